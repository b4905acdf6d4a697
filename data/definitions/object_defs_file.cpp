// The "objdefs.dat" loader: the file read once into memory, the search for a
// kind's section and the choice of its reader (one file per kind beside this
// one), and the freeing of a list whose section was abandoned.
#include "data/definitions/object_defs_file.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string_view>

#include "data/definitions/defs_section.h"
#include "data/definitions/object_defs.h"
#include "framework/debug.h"
#include "framework/files/data_path.h"
#include "framework/files/file_utils.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"

namespace {

using namespace objdefs;

// SeekKeyword's rules: the keyword as the first word of a line, outside
// block comments; any other first word has its line passed over.
bool SeekSection(DefsStream& in, std::string_view keyword) {
  std::string_view word;
  bool inBlock = false;
  while (in.NextWord(&word)) {
    if (inBlock) {
      if (word == "*/") inBlock = false;
    } else if (word == "/*") {
      inBlock = true;
    } else if (word == keyword) {
      return true;
    }
    in.SkipLine();
  }
  return false;
}

template <typename Def>
void FreeSectionList(CVPList* list) {
  void** items = list->GetList();
  for (int32_t i = 0; i < list->GetSize(); ++i) delete static_cast<Def*>(items[i]);
  delete list;
}

bool ReadKind(DefsStream& in, CVPList* list, char kind) {
  switch (kind) {
    case 'C': return ReadCreatureSection(in, list);
    case 'N': return ReadNPCSection(in, list);
    case 'L': return ReadLocationSection(in, list);
    case 'V': return ReadVehicleSection(in, list);
    case 'I': return ReadItemSection(in, list);
    default: return false;
  }
}

void FreeKindList(CVPList* list, char kind) {
  switch (kind) {
    case 'C': FreeSectionList<CGCreatureDef>(list); break;
    case 'N': FreeSectionList<CGNPCDef>(list); break;
    case 'L': FreeSectionList<CGLocationDef>(list); break;
    case 'V': FreeSectionList<CGVehicleDef>(list); break;
    case 'I': FreeSectionList<CGItemDef>(list); break;
    default: delete list; break;
  }
}

}  // namespace

namespace {

bool IsKind(char kind) { return kind == 'C' || kind == 'N' || kind == 'L' || kind == 'V' || kind == 'I'; }

// The whole file in memory. It is read as bytes in one piece: the parser
// takes a CR as a blank and drops one that ends a quoted text, so a file
// with CR LF line ends reads as it would in text mode, without the text
// layer's extra copies of a file that is read five times over.
struct FileText {
  std::unique_ptr<char[]> bytes;
  size_t size = 0;
  const char* begin() const { return bytes.get(); }
  const char* end() const { return bytes.get() + size; }
};

// False when the file cannot be opened or read.
bool ReadWholeFile(const char* path, FileText* text) {
  FILE* file = CheckedFOpenTextBytes(path);
  if (!file) return false;
  long length = -1;
  if (fseek(file, 0, SEEK_END) == 0) length = ftell(file);
  bool ok = length >= 0 && fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    text->bytes.reset(new (std::nothrow) char[static_cast<size_t>(length) + 1]);
    ok = text->bytes != nullptr;
  }
  if (ok) {
    text->size = fread(text->bytes.get(), 1, static_cast<size_t>(length), file);
    ok = !ferror(file);
  }
  fclose(file);
  return ok;
}

// One section from the file's text, searched from its start.
int LoadSection(CVPList** list, char kind, const FileText& text) {
  DebugPrint("Loading %c definitions", kind);
  DefsStream stream(text.begin(), text.end());
  char keyword[8];
  snprintf(keyword, sizeof(keyword), "%cLIST:", kind);
  int count = 0;
  if (!SeekSection(stream, keyword) || !stream.Number(&count) || count < 0 || count > 65535) return 0;
  auto* made = new (std::nothrow) CVPList;
  if (!made) return 0;
  if (!made->Init(count)) {
    delete made;
    return 0;
  }
  if (!ReadKind(stream, made, kind)) {
    FreeKindList(made, kind);
    return 0;
  }
  *list = made;
  return 1;
}

}  // namespace

int LoadCreateDefsFile(CVPList** list, char kind, const char* path) {
  if (!list || !IsKind(kind)) return 0;
  FileText text;
  if (!ReadWholeFile(path, &text)) {
    PrintMessage("WARNING (loading defs %c): Could not open file: %s", kind, path ? path : "");
    return 0;
  }
  return LoadSection(list, kind, text);
}

int LoadCreateDefs(CVPList** list, char kind, uint16_t scenarioNum) {
  char path[64];
  BuildDataPath(path, sizeof(path), scenarioNum, "objdefs.dat");
  return LoadCreateDefsFile(list, kind, path);
}

void LoadCreateAllDefs(CVPList** creatures, CVPList** npcs, CVPList** locations, CVPList** vehicles, CVPList** items,
                       uint16_t scenarioNum) {
  char path[64];
  BuildDataPath(path, sizeof(path), scenarioNum, "objdefs.dat");
  const char kinds[] = {'C', 'N', 'L', 'V', 'I'};
  CVPList** lists[] = {creatures, npcs, locations, vehicles, items};
  FileText text;
  const bool read = ReadWholeFile(path, &text);
  for (int i = 0; i < 5; ++i) {
    if (!read) {
      PrintMessage("WARNING (loading defs %c): Could not open file: %s", kinds[i], path);
      continue;
    }
    if (lists[i]) LoadSection(lists[i], kinds[i], text);
  }
}
