// The tile-set file: the "FS:" header and "F:" frame lines, the "TS:" header and "T:" tile lines, and the frame files.
#include "display/tile_set_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "data/maps/tile_keywords.h"
#include "display/tile.h"
#include "display/tile_set.h"
#include "framework/debug.h"
#include "framework/files/data_path.h"
#include "framework/files/file_utils.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/text/field_readers.h"
#include "framework/text/messages.h"
#include "framework/text/text_scan.h"

namespace {

constexpr int kMaxTileFrames = 256;
// The capacities of the headers are what the file asks for, not what it
// holds. Frames and tiles are keyed by 16-bit IDs (tile ID 0 adds nothing),
// so a set never needs more slots than there are IDs, and a capacity of
// millions must not become an allocation of its size.
constexpr int64_t kMaxFrameSlots = 65536;
constexpr int64_t kMaxTileSlots = 65535;
// A frame is a map tile; the displays make screen buffers of its size before
// any frame file has shown it, so the header's size is held to this much.
constexpr int64_t kMaxFrameSide = 1024;
constexpr int64_t kMaxFrameDepth = 4;
constexpr size_t kPathSize = 1024;

// Where the set's files lie: the data directory of a data set (names go
// through the data-path resolver) or a directory given by the caller.
struct SetDirectory {
  const char* directory;  // used when dataSet < 0
  int dataSet;
};

// The path of a file of the set. The file name is made from the prefix, so it
// must be a plain name: nothing that climbs out of the directory or names
// another one.
bool MakePath(char* out, const SetDirectory& where, const std::string& fileName) {
  out[0] = 0;
  if (!IsPlainFileName(fileName.c_str())) return false;
  if (where.dataSet >= 0) return BuildDataPath(out, kPathSize, where.dataSet, fileName.c_str()) == 1;
  if (!where.directory) return false;
  int n = snprintf(out, kPathSize, "%s\\%s", where.directory, fileName.c_str());
  if (n < 0 || static_cast<size_t>(n) >= kPathSize) {
    out[0] = 0;
    return false;
  }
  return true;
}

std::string SetFileName(const char* prefix) { return std::string(prefix ? prefix : "") + "TILESET.dat"; }

// How a refused name is shown in a message: as it would have been joined.
void ShowPath(char* out, const SetDirectory& where, const std::string& fileName) {
  if (where.dataSet >= 0)
    snprintf(out, kPathSize, "DATA%d\\%s", where.dataSet, fileName.c_str());
  else
    snprintf(out, kPathSize, "%s\\%s", where.directory ? where.directory : "", fileName.c_str());
}

FILE* OpenSetFile(char* path, const SetDirectory& where, const char* prefix) {
  const std::string name = SetFileName(prefix);
  if (!MakePath(path, where, name)) {
    ShowPath(path, where, name);
    return nullptr;
  }
  return CheckedFOpen(path, "r");
}

// The numbers of a header value, in order; false when one is missing.
bool ReadHeaderNumbers(const char* text, int64_t* values, int count) {
  const char* p = text;
  for (int i = 0; i < count; ++i) {
    char* end = nullptr;
    long long v = strtoll(p, &end, 10);
    if (end == p) return false;
    values[i] = v;
    p = end;
  }
  return true;
}

int LoadFrame(CBArraySet* frameSet, uint16_t frameID, const SetDirectory& where, const char* prefix) {
  if (!frameSet) return 0;
  char path[kPathSize];
  const std::string name = std::string(prefix ? prefix : "") + std::to_string(frameID) + ".til";
  CBArray picture;
  bool loaded = false;
  if (MakePath(path, where, name))
    loaded = picture.Load(path) == 1;
  else
    ShowPath(path, where, name);
  if (!loaded) {
    PrintMessage("ERROR (LoadFrameByID): Could not load %s", path);
    return 0;
  }
  // Every frame of a set is drawn with the set's size; a picture of another
  // size would be read past its end.
  if (picture.width != frameSet->width || picture.height != frameSet->height || picture.depth != frameSet->depth) {
    PrintMessage("ERROR (LoadFrameByID): %s is %d x %d x %d, not the frame size %d x %d x %d", path, picture.width,
                 picture.height, picture.depth, frameSet->width, frameSet->height, frameSet->depth);
    return 0;
  }
  if (!frameSet->AddFrom(frameID, &picture, 1)) {
    PrintMessage("ERROR (LoadFrameByID): Could not add frame %d; the frame set is full", frameID);
    return 0;
  }
  return 1;
}

// The frame-set part: "FS:" then "F:" lines up to "END". The file is left rewound.
int ReadFrameSetPart(FILE* file, CBArraySet** out, const SetDirectory& where, const char* prefix) {
  char value[256];
  int64_t header[5];
  if (!GetKeyValue(file, "FS", value, sizeof(value)) || !ReadHeaderNumbers(value, header, 5)) return 0;
  if (header[1] > kMaxFrameSide || header[2] > kMaxFrameSide || header[3] > kMaxFrameDepth) {
    rewind(file);
    return 0;
  }
  auto set = std::unique_ptr<CBArraySet>(new (std::nothrow) CBArraySet);
  const int32_t capacity = ToInt32(std::min(header[4], kMaxFrameSlots));
  if (!set || !set->Init(ToInt32(header[1]), ToInt32(header[2]), ToInt32(header[3]), capacity, 0)) {
    rewind(file);
    return 0;
  }
  DebugPrintNoNewLine("DBG: Creating frames:");
  char word[256];
  int ok = 1;
  while (ok && ScanToken(file, word, sizeof(word)) == 1) {
    if (strcmp(word, "END") == 0) break;
    if (strcmp(word, "F:") != 0) {
      SkipRestOfLine(file);
      continue;
    }
    int64_t first = 0;
    // Without a first ID the next word is read as a line's first word.
    if (ScanNumber(file, &first) != 1) continue;
    int64_t last = first;
    int c = getc(file);
    if (c == ' ' || c == '\t') {
      int64_t given = 0;
      int got = 0;
      do c = getc(file);
      while (c == ' ' || c == '\t');
      if (c != EOF) ungetc(c, file);
      if (c != '\n' && c != EOF) got = ScanNumber(file, &given);
      if (got == 1) last = given;
    } else if (c != EOF) {
      ungetc(c, file);
    }
    const uint16_t from = ToU16(first), to = ToU16(last);
    for (int32_t id = from; id <= to && ok; ++id) {
      DebugPrintNoNewLine(" %d", id);
      ok = LoadFrame(set.get(), static_cast<uint16_t>(id), where, prefix);
    }
    if (ok) SkipRestOfLine(file);
  }
  DebugNewLine();
  rewind(file);
  if (!ok) return 0;
  *out = set.release();
  return 1;
}

// ---- tile lines ------------------------------------------------------------------

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void SkipBlanksIn(const char*& p) {
  while (IsBlank(*p)) ++p;
}

// A word up to a blank, a semicolon or the line end.
std::string FieldWord(const char*& p) {
  const char* begin = p;
  while (*p && !IsBlank(*p) && *p != ';') ++p;
  return std::string(begin, p);
}

// The text after "T:". Returns the new tile, or null for ID 0 or a failure.
CTile* ParseTileLine(const char* p, uint16_t* id) {
  SkipBlanksIn(p);
  if (!(*p >= '0' && *p <= '9') && !((*p == '+' || *p == '-') && p[1] >= '0' && p[1] <= '9')) return nullptr;
  char* end = nullptr;
  *id = ToU16(strtoll(p, &end, 10));
  p = end;
  if (*id == 0) return nullptr;

  uint16_t frames[kMaxTileFrames];
  int count = 0;
  SkipBlanksIn(p);
  if (!*p || *p == ';') {
    frames[count++] = *id;
  } else {
    while (*p && *p != ';') {
      std::string word = FieldWord(p);
      const uint16_t frame = ToU16(ParseDecimal(word.c_str()));
      if ((count == 0 || frame != 0) && count < kMaxTileFrames) frames[count++] = frame;
      SkipBlanksIn(p);
    }
  }

  std::unique_ptr<CTile> tile(new (std::nothrow) CTile);
  if (!tile || !tile->InitFrames(count)) return nullptr;
  for (int i = 0; i < count; ++i) tile->SetFrame(i, frames[i]);

  if (*p == ';') {
    ++p;
    SkipBlanksIn(p);
    std::string blocking = FieldWord(p);
    if (!blocking.empty()) {
      tile->blocking = ParseBlockKeyword(blocking.c_str());
      SkipBlanksIn(p);
      std::string terrain = FieldWord(p);
      if (!terrain.empty()) tile->terrain = ParseTerrainKeyword(terrain.c_str());
      SkipBlanksIn(p);
      std::string number = FieldWord(p);
      if (!number.empty()) tile->number = ToU16(ParseDecimal(number.c_str()));
      SkipBlanksIn(p);
      if (*p == '"') ++p;
      const char* nameBegin = p;
      while (*p && *p != '"' && *p != ';') ++p;
      if (!tile->SetName(std::string(nameBegin, p).c_str())) return nullptr;
    }
  }
  return tile.release();
}

bool ReadLine(FILE* file, std::string* line) {
  line->clear();
  int c;
  while ((c = getc(file)) != EOF && c != '\n') line->push_back(static_cast<char>(c));
  return c != EOF || !line->empty();
}

// The tile-set part: "TS:" then every "T:" line of the file. The file is left rewound.
int ReadTileSetPart(FILE* file, CTileSet** out) {
  char value[256];
  int64_t header[3];
  if (!GetKeyValue(file, "TS", value, sizeof(value)) || !ReadHeaderNumbers(value, header, 3)) return 0;
  auto set = std::unique_ptr<CTileSet>(new (std::nothrow) CTileSet);
  if (!set || !set->Init(ToInt32(std::min(header[1], kMaxTileSlots)), 0, ToU16(header[2]))) return 0;
  DebugPrintNoNewLine("DBG: Creating tiles:");
  std::string line;
  while (ReadLine(file, &line)) {
    const char* p = line.c_str();
    SkipBlanksIn(p);
    if (strncmp(p, "T:", 2) != 0 || (p[2] && !IsBlank(p[2]))) continue;
    uint16_t id = 0;
    CTile* tile = ParseTileLine(p + 2, &id);
    // A tile the full set cannot take is dropped.
    if (tile && !set->Append(id, tile)) delete tile;
  }
  DebugNewLine();
  rewind(file);
  *out = set.release();
  return 1;
}

// Opens the set file, hands it to read and closes it after. The debug lines
// lead with warning when it cannot be opened, and name what is loaded.
template <typename Read>
int ReadSetFile(const SetDirectory& where, const char* prefix, const char* warning, const char* what, Read read) {
  char path[kPathSize];
  FILE* file = OpenSetFile(path, where, prefix);
  if (!file) {
    DebugPrint("%s: Could not open file: %s", warning, path);
    return 0;
  }
  DebugPrint("Loading %s: %s", what, path);
  int result = read(file);
  fclose(file);
  return result;
}

int LoadFS(CBArraySet** frameSet, const SetDirectory& where, const char* prefix) {
  if (!frameSet) return 0;
  return ReadSetFile(where, prefix, "WARNING (LoadCreateFS)", "frameset",
                     [&](FILE* file) { return ReadFrameSetPart(file, frameSet, where, prefix); });
}

int LoadTS(CTileSet** tileSet, const SetDirectory& where, const char* prefix) {
  if (!tileSet) return 0;
  return ReadSetFile(where, prefix, "WARNING (LoadCreateTS)", "TileSet",
                     [&](FILE* file) { return ReadTileSetPart(file, tileSet); });
}

}  // namespace

int LoadCreateFSByDataID(CBArraySet** frameSet, int dataSet, const char* prefix) {
  return LoadFS(frameSet, SetDirectory{nullptr, dataSet < 0 ? 0 : dataSet}, prefix);
}

int LoadCreateFS(CBArraySet** frameSet, const char* directory, const char* prefix) {
  return LoadFS(frameSet, SetDirectory{directory, -1}, prefix);
}

int LoadCreateTSByDataID(CTileSet** tileSet, int dataSet, const char* prefix) {
  return LoadTS(tileSet, SetDirectory{nullptr, dataSet < 0 ? 0 : dataSet}, prefix);
}

int LoadCreateTS(CTileSet** tileSet, const char* directory, const char* prefix) {
  return LoadTS(tileSet, SetDirectory{directory, -1}, prefix);
}

int LoadCreateTSFSByDataID(CTileSet** tileSet, CBArraySet** frameSet, int dataSet, const char* prefix) {
  if (!tileSet || !frameSet) return 0;
  const SetDirectory where{nullptr, dataSet < 0 ? 0 : dataSet};
  return ReadSetFile(where, prefix, "WARNING", "TileSet", [&](FILE* file) {
    CBArraySet* frames = nullptr;
    CTileSet* tiles = nullptr;
    if (!ReadFrameSetPart(file, &frames, where, prefix)) return 0;
    if (!ReadTileSetPart(file, &tiles)) {
      delete frames;
      return 0;
    }
    *frameSet = frames;
    *tileSet = tiles;
    return 1;
  });
}

int LoadFrameByID(CBArraySet* frameSet, uint16_t frameID, const char* directory, const char* prefix) {
  return LoadFrame(frameSet, frameID, SetDirectory{directory, -1}, prefix);
}
