// The vector-tile set file: "TS:", "T:", "P:", "CDEF:" and "C:" lines; loading both first-person sets; freeing tile
// sets.
#include "display/v_tile_set_file.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "data/maps/tile_keywords.h"
#include "display/v_frame.h"
#include "display/v_frame_set_file.h"
#include "display/v_tile.h"
#include "framework/files/data_file_reader.h"
#include "framework/files/data_path.h"
#include "framework/lists/vpi_list.h"
#include "framework/text/keyword_table.h"
#include "framework/text/line_fields.h"
#include "framework/text/messages.h"
#include "framework/text/text_scan.h"

namespace {

constexpr size_t kPathSize = 1024;

class VTileLoader {
 public:
  ~VTileLoader() { FreeVTileSet(set_); }

  CVPIList* Run(CDataFileReader& reader) {
    while (char* keyword = reader.NextKeyword()) {
      // The word is looked up before the rest of the line is read over it.
      const Key key = FindKey(keyword);
      if (!ScanRestOfLineInto(reader.file, &line_)) line_.clear();
      reader.SkipLine();
      if (!Line(key)) {
        PrintMessage("ERROR (LoadCreateVTileSet): Failed");
        return nullptr;
      }
    }
    CVPIList* set = set_;
    set_ = nullptr;
    return set;
  }

 private:
  // The words of a tile-set file, matched whole and in their case.
  enum class Key { kNone, kSet, kTile, kFrames, kRuleCount, kRule };

  static Key FindKey(const char* word) {
    static const KeywordTable<Key> kKeys(
        {{"TS:", Key::kSet}, {"T:", Key::kTile}, {"P:", Key::kFrames}, {"CDEF:", Key::kRuleCount}, {"C:", Key::kRule}},
        Key::kNone);
    return kKeys.Find(word);
  }

  bool Line(Key key) {
    CLineFields f(line_.c_str());
    switch (key) {
      case Key::kSet: return NewSet(f);
      case Key::kTile: return NewTile(f);
      case Key::kFrames: return Frames(f);
      case Key::kRuleCount: return RuleCount(f);
      case Key::kRule: return Rule(f);
      default: return true;  // an unknown keyword: its line is passed over
    }
  }

  bool NewSet(CLineFields& f) {
    int32_t count = 0;
    if (!f.Int(&count) || count < 0) return false;
    auto* set = new (std::nothrow) CVPIList;
    if (!set || !set->Init(count, 0)) {
      delete set;
      return false;
    }
    // An earlier set of this file is not returned: it goes now.
    FreeVTileSet(set_);
    set_ = set;
    tile_ = nullptr;
    return true;
  }

  bool NewTile(CLineFields& f) {
    uint16_t id = 0, number = 0;
    int32_t rows = 0, steps = 0;
    std::string view, terrain;
    if (!set_ || set_->GetSize() < 1) return false;
    if (!f.U16(&id) || !f.Int(&rows) || !f.Int(&steps) || !f.Word(&view) || !f.Word(&terrain) || !f.U16(&number))
      return false;
    if (rows < 0 || steps < 0) return false;
    // The name is the text in double quotes on this line, up to the closing
    // quote or a semicolon; a line without one gives an empty name.
    std::string name;
    if (f.Char('"')) {
      const char* p = f.Here();
      const char* end = p + strcspn(p, "\";");
      name.assign(p, end);
    }
    auto tile = std::unique_ptr<CVTile>(new (std::nothrow) CVTile);
    if (!tile || !tile->InitFrames(rows, steps) || !tile->SetName(name.c_str())) return false;
    tile->viewCode = ParseBlockKeyword(view.c_str());
    tile->terrainCode = ParseTerrainKeyword(terrain.c_str());
    tile->number = number;
    // A tile displaced by the rotating insert is out of reach: it goes now.
    auto* displaced = static_cast<CVTile*>(set_->Get(set_->GetRotatingPos()));
    if (!set_->Add(id, tile.get())) return false;
    delete displaced;
    tile_ = tile.release();
    nextRule_ = 0;
    return true;
  }

  bool Frames(CLineFields& f) {
    int32_t row = 0;
    uint16_t first = 0;
    if (!tile_ || !f.Int(&row) || !f.U16(&first)) return false;
    if (!tile_->SetFrame(row, 0, first)) return false;
    std::string word;
    for (int32_t step = 1; f.Word(&word); ++step)
      if (!tile_->SetFrame(row, step, ToU16(ParseDecimal(word.c_str())))) return false;
    return true;
  }

  bool RuleCount(CLineFields& f) {
    int32_t count = 0;
    if (!tile_ || !f.Int(&count) || count < 0) return false;
    std::string word;
    uint8_t fallback = tile_->fallback;
    if (f.Word(&word) && !ParsePosKeyword(word.c_str(), &fallback)) return false;
    if (!tile_->ResetRules(count)) return false;
    tile_->fallback = fallback;
    nextRule_ = 0;
    return true;
  }

  bool Rule(CLineFields& f) {
    uint16_t target = 0;
    if (!tile_ || !f.U16(&target)) return false;
    CVTileRule* rule = tile_->GetRule(nextRule_);
    if (!rule) return false;
    rule->targetRow = static_cast<uint8_t>(target);
    std::string word;
    bool pending = f.Word(&word);
    while (pending) {
      if (word == "POS") {
        uint16_t pos = 0;
        if (!f.U16(&pos)) return false;
        rule->position = static_cast<uint8_t>(pos);
      } else if (word == "DIS") {
        std::string range;
        if (!f.Word(&range)) return false;
        if (range == "ALL") {
          rule->distanceTest = 0;
        } else {
          CLineFields r(range.c_str());
          uint16_t low = 0, high = 0;
          if (!r.U16(&low)) return false;
          // A bound missing after the dash leaves the single number: "6-" tests for 6.
          if (r.Char('-', false) && !r.U16(&high)) high = 0;
          rule->low = static_cast<uint8_t>(low);
          rule->high = static_cast<uint8_t>(high);
          rule->distanceTest = rule->low < rule->high ? 2 : 1;
        }
      } else if (word == "DIR") {
        // Letters until the first word that is none: that one is the next option.
        while ((pending = f.Word(&word)) && ParseDirectionFlag(word.c_str(), &rule->facings)) {
        }
        continue;
      }
      pending = f.Word(&word);
    }
    ++nextRule_;
    return true;
  }

  CVPIList* set_ = nullptr;  // freed unless returned
  CVTile* tile_ = nullptr;
  int32_t nextRule_ = 0;
  std::string line_;
};

}  // namespace

CVPIList* LoadCreateVTileSet(const char* directory, const char* fileName) {
  char path[kPathSize];
  if (!fileName || BuildDirPath(path, sizeof(path), directory, fileName) != 1) return nullptr;
  CDataFileReader reader;
  if (!reader.Open(path)) return nullptr;
  VTileLoader loader;
  return loader.Run(reader);
}

int LoadCreateVFVTSets(CVPIList** tileSet, CVPIList** frameSet, int dataNumber) {
  if (!tileSet || !frameSet) return 0;
  char directory[32];
  snprintf(directory, sizeof(directory), "DATA%d", dataNumber);
  CVPIList* frames = LoadCreateVFrameSet(directory, "VFSET.dat", nullptr);
  if (!frames) return 0;
  CVPIList* tiles = LoadCreateVTileSet(directory, "VTSET.dat");
  if (!tiles) {
    FreeVFrameSet(frames);
    return 0;
  }
  *tileSet = tiles;
  *frameSet = frames;
  return 1;
}

void FreeVTileSet(CVPIList* set) {
  if (!set) return;
  for (int32_t pos = 0; pos < set->GetSize(); ++pos) delete static_cast<CVTile*>(set->Get(pos));
  delete set;
}

int RemoveVTile(CVPIList* set, uint16_t tileID) {
  if (!set || tileID == 0) return 0;
  int32_t pos = 0;
  if (!set->GetPosByID(tileID, &pos)) return 0;
  auto* tile = static_cast<CVTile*>(set->Get(pos));
  if (!tile) return 0;
  set->Remove(pos);
  delete tile;
  return 1;
}
