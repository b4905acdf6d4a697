// The trigger-list file with its loader and free routines, and the trigger
// save with its writer and reader.
#include "world/saves/trigger_list_file.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "data/maps/tile_keywords.h"
#include "data/saves/save_dirs.h"
#include "framework/debug.h"
#include "framework/files/data_file_reader.h"
#include "framework/files/data_path.h"
#include "framework/files/file_utils.h"
#include "framework/files/staged_files.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/text/keyword_table.h"
#include "framework/text/messages.h"
#include "framework/text/text_scan.h"
#include "script/script_file.h"
#include "world/maps/q_map.h"
#include "world/saves/g_trigger.h"

// Turns a text trigger list into CGTrigger objects and cell marks in a CQMap, and keeps their
// changing state in a separate save. TriggerLoader works through the file keyword by keyword: a
// list line must come before its triggers, and the lines after a trigger apply to that trigger
// until the next one. The list owns its triggers and each trigger owns its script, so freeing the
// list frees them all. The save holds just the done and remove flags and the marked cells, so it
// can be applied only to a list already loaded from the same trigger-list data.
CGTrigger::~CGTrigger() { FreeScript(TrigScript); }

void FreeTriggerList(CVPIList* list) {
  if (!list) return;
  // The cast gives delete the real type, so the destructor runs and frees the script. A null entry
  // is harmless to delete.
  for (int32_t i = 0; i < list->GetSize(); ++i) delete static_cast<CGTrigger*>(list->Get(i));
  delete list;
}

void FreeTriggerZoneList(CVPList* list) {
  if (!list) return;
  for (int32_t i = 0; i < list->GetSize(); ++i) delete static_cast<CGTriggerZone*>(list->GetList()[i]);
  delete list;
}

namespace {

// The number in decimal at the end of text, as "%d" writes it.
void AppendDecimal(std::string* text, long value) {
  // A 64-bit number takes at most 20 characters with its sign, so to_chars cannot run out of room.
  // It writes no terminator, which is why the append goes by the end pointer.
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
  text->append(digits, end);
}

// The numbers at the start of a line's rest, at most max of them, as strtol
// reads them one after another (blanks, a sign, digits; saturated).
int ReadNumbers(const char* rest, long* values, int max) {
  static_assert(sizeof(long) == sizeof(int64_t));
  int64_t read[4];
  // The local buffer holds four numbers, so a larger max is cut to that.
  if (max > 4) max = 4;
  int count = ParseNumbers(rest, read, max);
  // Entries past count keep what the caller put there, so callers preset their defaults and
  // compare the count with what they need.
  for (int i = 0; i < count; ++i) values[i] = static_cast<long>(read[i]);
  return count;
}

// The first word of a line's rest, cut to fit.
void FirstWord(const char* rest, char* word, size_t size) {
  word[0] = 0;
  if (!rest) return;
  while (*rest == ' ' || *rest == '\t') ++rest;
  // One byte is held back for the terminator: with a size of 8, a longer word is cut to 7
  // characters.
  size_t n = 0;
  while (rest[n] && rest[n] != ' ' && rest[n] != '\t' && n + 1 < size) ++n;
  std::memcpy(word, rest, n);
  word[n] = 0;
}

// Owns the list and the zones while reading. A caller that gives up just lets the loader go out of
// scope, and whatever was not taken is freed with it.
class TriggerLoader {
 public:
  TriggerLoader(uint16_t scenario, CQMap* qmap, bool wantZones)
      : scenario_(scenario), qmap_(qmap), wantZones_(wantZones) {}
  ~TriggerLoader() {
    FreeTriggerList(list_);
    FreeTriggerZoneList(zones_);
  }

  // 1 read to its end, 0 on a failure of the whole file.
  int Read(CDataFileReader* reader) {
    // Running out of keywords counts as success just like an END line.
    while (char* keyword = reader->NextKeyword()) {
      if (!*keyword) continue;
      if (std::strcmp(keyword, "END") == 0) return 1;
      // This is handled before the rest of the line is fetched, because ParseScript reads on from
      // the reader's own file.
      if (std::strcmp(keyword, "SCRIPT:") == 0) {
        if (!Script(reader)) return 0;
        continue;
      }
      // The keyword is copied because RestOfLine reads over the reader's word. The longest key
      // compared later, "NPCTERRAIN:", has 11 characters and fits easily.
      char key[32];
      std::snprintf(key, sizeof(key), "%s", keyword);
      const char* rest = reader->RestOfLine();
      if (std::strcmp(key, "INCLUDE:") == 0) {
        char name[256];
        FirstWord(rest, name, sizeof(name));
        char path[300];
        // The name is already copied out, so the INCLUDE: line can be finished before the reader
        // is sent to the other file.
        reader->SkipLine();
        // The name comes from the scenario: it must stay inside the data root.
        if (!BuildDataPath(path, sizeof(path), scenario_, name)) {
          // A refused include is reported and skipped; the rest of the list still loads.
          PrintMessage("ERROR (Include): Could not open file %s", name);
          continue;
        }
        reader->Include(path);
        continue;
      }
      // A result of 0 ends the whole load. Mistakes confined to one line are reported inside Line
      // and come back as 1.
      int r = Line(key, rest);
      reader->SkipLine();
      if (!r) return 0;
    }
    return 1;
  }

  CVPIList* TakeList() {
    CVPIList* l = list_;
    // Clearing the member hands over ownership; otherwise the destructor would free the list the
    // caller now holds.
    list_ = nullptr;
    return l;
  }
  CVPList* TakeZones() {
    CVPList* z = zones_;
    zones_ = nullptr;
    return z;
  }

 private:
  int Fail(const char* text) {
    PrintMessage("%s", text);
    return 0;
  }
  // Callers answer false by returning 1, so a line that has no trigger to act on is reported and
  // skipped. An ID of 0 counts as no trigger.
  bool HaveTrigger() {
    if (current_ && currentID_ != 0) return true;
    PrintMessage("ERROR (Trigger loader): Trigger not created");
    return false;
  }

  int Script(CDataFileReader* reader) {
    // The script is parsed even when no trigger can take it, so that its lines are consumed and
    // not read as trigger keywords.
    CVPIList* script = ParseScript(reader->file, scenario_);
    if (!HaveTrigger()) {
      FreeScript(script);
      return 1;
    }
    if (!script) {
      PrintMessage("ERROR (Trigger loader): Could not load internal script (trigger %d)", currentID_);
      return 1;
    }
    // An internal script replaces one the trigger already has, such as the external script named
    // on its T: line, so the old one is freed first.
    FreeScript(current_->TrigScript);
    current_->TrigScript = script;
    return 1;
  }

  int Line(const char* key, const char* rest) {
    long v[4] = {0, 0, 0, 0};
    if (std::strcmp(key, "LIST:") == 0 || std::strcmp(key, "ZLIST:") == 0) {
      bool zoneList = key[0] == 'Z';
      if (zoneList && !wantZones_) {
        PrintMessage("ERROR (Trigger loader): Missing zone trigger param");
        return 1;
      }
      // A missing size is forgiven for the zone list but fatal for the trigger list, which every
      // T: line needs.
      if (ReadNumbers(rest, v, 1) < 1) {
        if (zoneList) return 1;
        return Fail("ERROR (Trigger loader): Missing list size");
      }
      if (v[0] < 0 || v[0] > 65535) {
        PrintMessage("ERROR (Trigger loader): Invalid list size %ld", v[0]);
        return 0;
      }
      if (zoneList) {
        FreeTriggerZoneList(zones_);
        zones_ = new (std::nothrow) CVPList;
        if (!zones_ || !zones_->Init(static_cast<int32_t>(v[0]))) return 0;
      } else {
        // A second list replaces the first with everything in it.
        FreeTriggerList(list_);
        // The current trigger was freed with the old list, so a flag line before the next T: must
        // find none. autoID_ is kept, and numbering continues across the lists.
        current_ = nullptr;
        currentID_ = 0;
        list_ = new (std::nothrow) CVPIList;
        if (!list_ || !list_->Init(static_cast<int32_t>(v[0]), 0)) return 0;
      }
      return 1;
    }
    if (std::strcmp(key, "T:") == 0) return NewTrigger(rest);
    if (std::strcmp(key, "AUTOID:") == 0) {
      // The number is kept in its low 16 bits; a line without a number leaves the counter as it
      // was.
      if (ReadNumbers(rest, v, 1) == 1) autoID_ = static_cast<uint16_t>(v[0]);
      return 1;
    }
    // One keyword without a value: the bits it sets, and whether they belong in TrigFlags2 instead
    // of TrigFlags.
    struct Flag {
      const char* key;
      uint8_t bits;
      bool second;
    };
    // DONE sets kOnce as well as kDone, so a trigger marked done in the list is also a once-only
    // one.
    static const Flag kFlags[] = {
        {"ONCE", CGTrigger::kOnce, false},         {"DONE", CGTrigger::kOnce | CGTrigger::kDone, false},
        {"REMOVE", CGTrigger::kRemove, false},     {"NOINCAP", CGTrigger::kNoIncap, false},
        {"MOVEONLY", CGTrigger::kMoveOnly, false}, {"IMMEDIATE", CGTrigger::kImmediate, false},
        {"NODARK", CGTrigger::kNoDark, true},
    };
    for (const Flag& f : kFlags) {
      if (std::strcmp(key, f.key) != 0) continue;
      if (!HaveTrigger()) return 1;
      (f.second ? current_->TrigFlags2 : current_->TrigFlags) |= f.bits;
      return 1;
    }
    bool redraw = std::strcmp(key, "REDRAW:") == 0, sflag = std::strcmp(key, "SFLAG:") == 0;
    if (redraw || sflag) {
      if (!HaveTrigger()) return 1;
      // The value is stored in 8 bits, so 256 would become 0. Without a number the field stays
      // unchanged.
      if (ReadNumbers(rest, v, 1) == 1) (redraw ? current_->Redraw : current_->SFlag) = static_cast<uint8_t>(v[0]);
      return 1;
    }
    bool tcap = std::strcmp(key, "TCAP:") == 0, npc = std::strcmp(key, "NPCTERRAIN:") == 0;
    if (tcap || npc) {
      if (!HaveTrigger()) return 1;
      char word[64];
      FirstWord(rest, word, sizeof(word));
      (tcap ? current_->TCap : current_->NPCTerrain) = ParseTerrainKeyword(word);
      return 1;
    }
    if (std::strcmp(key, "P:") == 0) return Position(rest);
    if (std::strcmp(key, "ZONE:") == 0) return Zone(rest);
    return 1;  // any other keyword is passed over with its line
  }

  // Reads ID, external script and once flag; missing numbers count as 0. With autoID_ at 5, "T: 0
  // 12 1" makes trigger 5 with script 12 and kOnce, and the next automatic ID is 6.
  int NewTrigger(const char* rest) {
    if (!list_) {
      PrintMessage("ERROR (Trigger loader): List not created");
      return 1;
    }
    long v[3] = {0, 0, 0};
    ReadNumbers(rest, v, 3);
    auto id = static_cast<uint16_t>(v[0]);
    if (id == 0) {
      id = autoID_++;
    } else if (id >= autoID_) {
      // Automatic IDs continue above the highest explicit one: after "T: 10" the counter is 11,
      // and a later "T: 7" leaves it there.
      autoID_ = static_cast<uint16_t>(id + 1);
    }
    auto* t = new (std::nothrow) CGTrigger;
    if (!t) return 0;
    if (v[2]) t->TrigFlags |= CGTrigger::kOnce;
    auto script = static_cast<uint16_t>(v[1]);
    if (script) {
      t->TrigScript = LoadScriptFileByID(scenario_, script);
      // A script that cannot be loaded is reported, but the trigger is still added without one.
      if (!t->TrigScript)
        PrintMessage("ERROR (Trigger loader): Could not load external script %d (trigger %d)", script, id);
    }
    // Until Append succeeds the list does not own the trigger, so a refusal must delete it here.
    if (!list_->Append(id, t)) {
      delete t;
      PrintMessage("ERROR (Trigger loader): Could not add trigger ID %d", id);
      return 0;
    }
    // Set only after the append, so the lines that follow change a trigger that is really in the
    // list.
    current_ = t;
    currentID_ = id;
    return 1;
  }

  int Position(const char* rest) {
    if (!HaveTrigger()) return 1;
    long v[4] = {0, 0, 0, 0};
    int n = ReadNumbers(rest, v, 4);
    if (n < 2) {
      PrintMessage("ERROR (Trigger loader): Must provide x,y pair (trigger %d)", currentID_);
      return 1;
    }
    if (!qmap_) {
      PrintMessage("ERROR (Trigger loader): Invalid quality map preventing setting position");
      return 1;
    }
    // Four numbers give a rectangle and two give a single cell. With three, the third is ignored:
    // "P: 3 4 9" marks cell 3,4.
    long x2 = n >= 4 ? v[2] : v[0], y2 = n >= 4 ? v[3] : v[1];
    // The limits are tested on the long values, before the casts to int could change them. A
    // position that fails is reported and loading goes on.
    bool fits =
        v[0] >= 0 && v[1] >= 0 && v[0] < 32768 && v[1] < 32768 && x2 >= 0 && y2 >= 0 && x2 < 32768 && y2 < 32768;
    if (!fits || !qmap_->SetTriggerRect(currentID_, static_cast<int>(v[0]), static_cast<int>(v[1]),
                                        static_cast<int>(x2), static_cast<int>(y2)))
      PrintMessage("ERROR (Trigger loader): Failed to set triggers into qmap (trigger %d)", currentID_);
    return 1;
  }

  // Takes either four numbers or the word ALL. The zone is freed on every way out that does not
  // add it to zones_.
  int Zone(const char* rest) {
    if (!HaveTrigger()) return 1;
    if (!zones_) {
      PrintMessage("ERROR (Trigger loader): Zone list not created");
      return 1;
    }
    long v[4] = {0, 0, 0, 0};
    char word[8];
    FirstWord(rest, word, sizeof(word));
    auto* z = new (std::nothrow) CGTriggerZone;
    if (!z) return 0;
    if (ReadNumbers(rest, v, 4) == 4) {
      z->X1 = static_cast<uint16_t>(v[0]), z->Y1 = static_cast<uint16_t>(v[1]);
      z->X2 = static_cast<uint16_t>(v[2]), z->Y2 = static_cast<uint16_t>(v[3]);
    } else if (std::strcmp(word, "ALL") == 0) {
      if (!qmap_) {
        delete z;
        PrintMessage("ERROR (Trigger loader): Invalid quality map preventing setting position");
        return 1;
      }
      int16_t w = 0, h = 0;
      qmap_->GetSize(&w, &h);
      // The far corner is inclusive: a map of 64 by 48 gives X2 = 63 and Y2 = 47. X1 and Y1 keep
      // the values a new zone starts with.
      z->X2 = static_cast<uint16_t>(w - 1), z->Y2 = static_cast<uint16_t>(h - 1);
    } else {
      delete z;
      PrintMessage("ERROR (Trigger loader): Missing params (trigger %d)", currentID_);
      return 1;
    }
    // The zone names its trigger by ID and holds no pointer to it, so the two lists can be freed
    // in either order.
    z->TriggerID = currentID_;
    int32_t pos = 0;
    if (!zones_->Add(&pos, z)) {
      delete z;
      return 0;
    }
    return 1;
  }

  uint16_t scenario_;
  // May be null: P: lines and ZONE: ALL are then reported and skipped, while the rest of the list
  // loads.
  CQMap* qmap_;
  bool wantZones_;
  CVPIList* list_ = nullptr;
  CVPList* zones_ = nullptr;
  CGTrigger* current_ = nullptr;  // the list owns it
  uint16_t currentID_ = 0;
  // The ID the next T: line with a 0 receives.
  uint16_t autoID_ = 0;
};

}  // namespace

CVPIList* LoadTriggerList(uint16_t scenario, uint16_t number, CQMap* qmap, CVPList** zones) {
  char name[32], path[64];
  std::snprintf(name, sizeof(name), "triglist%d.dat", number);
  if (!BuildDataPath(path, sizeof(path), scenario, name)) return nullptr;
  return LoadTriggerListFile(path, scenario, qmap, zones);
}

CVPIList* LoadTriggerListFile(const char* path, uint16_t scenario, CQMap* qmap, CVPList** zones) {
  // Cleared first, so that every failure below leaves the caller with null and not an old pointer.
  if (zones) *zones = nullptr;
  if (!path || !FileExists(path)) {
    PrintMessage("ERROR (Trigger loader): Could not open file \"%s\"", path ? path : "");
    return nullptr;
  }
  CDataFileReader reader;
  if (!reader.Open(path)) {
    PrintMessage("ERROR (Trigger loader): Could not get file handle");
    return nullptr;
  }
  TriggerLoader loader(scenario, qmap, zones != nullptr);
  // On failure the loader's destructor frees the part already read.
  if (!loader.Read(&reader)) return nullptr;
  if (zones) *zones = loader.TakeZones();
  return loader.TakeList();
}

int GetTrigSavePath(char* out, size_t outSize, uint16_t slot, uint16_t number) {
  if (!out || outSize == 0) return 0;
  char dir[64];
  if (!GetSaveDir(dir, sizeof(dir), slot)) {
    out[0] = 0;
    return 0;
  }
  int n = std::snprintf(out, outSize, "%s\\trigsave%d.dat", dir, number);
  // snprintf returns the length it wanted to write, so a value of outSize or more means the path
  // was cut.
  if (n < 0 || static_cast<size_t>(n) >= outSize) {
    out[0] = 0;
    return 0;
  }
  return 1;
}

int SaveTriggerList(uint16_t slot, uint16_t number, CVPIList* list, CQMap* qmap) {
  if (number == 0) return 1;
  char path[80];
  if (!GetTrigSavePath(path, sizeof(path), slot, number)) return 0;
  CStagedFiles staged;
  // Commit runs only when the file was written and closed without error.
  return SaveTriggerListFile(staged.Stage(path), list, qmap) && staged.Commit() ? 1 : 0;
}

int SaveTriggerListFile(const char* path, CVPIList* list, CQMap* qmap) {
  if (!list || !qmap) return 0;
  FILE* file = CheckedFOpen(path, "wb");
  if (!file) return 0;
  // The lines are gathered in memory and written at once: a large map has
  // tens of thousands of them.
  std::string text = "QUORVELDAN1987 DATA V1\n\nTRIGGERS: ";
  // The count includes empty slots, which get no T: line, because the reader compares it with the
  // list's full size.
  AppendDecimal(&text, list->GetSize());
  text += '\n';
  for (int32_t pos = 0; pos < list->GetSize(); ++pos) {
    auto* t = static_cast<CGTrigger*>(list->Get(pos));
    if (!t) continue;
    text += "T: ";
    // Both slot and ID are written so that the reader can check one against the other: "T: 3 12 1"
    // says slot 3 holds trigger 12 and it is done.
    AppendDecimal(&text, pos);
    text += ' ';
    AppendDecimal(&text, list->GetID(pos));
    text += (t->TrigFlags & CGTrigger::kDone) ? " 1\n" : " 0\n";
    // REMOVE carries no ID; it belongs to the T: line just before it.
    if (t->TrigFlags & CGTrigger::kRemove) text += "REMOVE\n";
  }
  int16_t w = 0, h = 0;
  qmap->GetSize(&w, &h);
  text += "\nPOSITIONS: ";
  AppendDecimal(&text, w);
  text += ' ';
  AppendDecimal(&text, h);
  text += '\n';
  // Cells without a trigger are left out, which works because the reader clears the map before it
  // sets the saved cells.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (uint16_t id = qmap->GetTrigger(x, y)) {
        text += "P: ";
        AppendDecimal(&text, x);
        text += ' ';
        AppendDecimal(&text, y);
        text += ' ';
        AppendDecimal(&text, id);
        text += '\n';
      }
  const bool whole = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // The close comes first in the condition so that the file is closed even after a short write.
  return CheckedFClose(file) && whole ? 1 : 0;
}

int LoadSavedTriggerList(uint16_t slot, uint16_t number, CVPIList* list, CQMap* qmap) {
  if (number == 0) return 1;
  char path[80];
  if (!GetTrigSavePath(path, sizeof(path), slot, number)) return 0;
  return LoadSavedTriggerListFile(path, list, qmap);
}

int LoadSavedTriggerListFile(const char* path, CVPIList* list, CQMap* qmap) {
  auto failed = []() {
    PrintMessage("ERROR (LoadSavedTriggerList): Trigger load of save file failed");
    return 0;
  };
  if (!list || !qmap) return failed();
  CDataFileReader reader;
  if (!reader.Open(path)) {
    DebugPrint("Could not open %s", path ? path : "");
    return 1;
  }
  if (!reader.FindKey("TRIGGERS:")) return failed();
  long v[3] = {0, 0, 0};
  if (ReadNumbers(reader.RestOfLine(), v, 1) < 1) return failed();
  // Saved triggers are found by slot, so a list of another size cannot be matched.
  if (v[0] != list->GetSize()) {
    PrintMessage("ERROR (LoadSavedTriggerList): Size %ld of saved list mismatch, %d expected", v[0], list->GetSize());
    return failed();
  }
  reader.SkipLine();
  // Everything is read and checked first; the list and the map change only
  // once the whole file has passed.
  struct Mark {
    int32_t pos;
    bool done;
    bool remove;
  };
  std::vector<Mark> marks;
  struct Cell {
    int32_t x, y;
    uint16_t id;
  };
  std::vector<Cell> cells;
  // Splits the file into two parts: T: and REMOVE count before the POSITIONS: line, P: after it.
  bool positions = false;
  int16_t w = 0, h = 0;
  qmap->GetSize(&w, &h);
  // The words of the save, matched whole and in their case.
  enum class Key { kNone, kTrigger, kRemove, kPositions, kPosition };
  static const KeywordTable<Key> kKeys(
      {{"T:", Key::kTrigger}, {"REMOVE", Key::kRemove}, {"POSITIONS:", Key::kPositions}, {"P:", Key::kPosition}},
      Key::kNone);
  while (char* keyword = reader.NextKeyword()) {
    if (!*keyword) continue;
    // The word is looked up before the rest of the line is read over it.
    const Key key = kKeys.Find(reader.PaddedKeyword());
    const char* rest = reader.RestOfLine();
    if (!positions) {
      if (key == Key::kTrigger) {
        if (ReadNumbers(rest, v, 3) < 3) return failed();
        // The range test must come first, as it guards the Get and GetID calls. A slot that is
        // empty or holds another ID refuses the save.
        if (v[0] < 0 || v[0] >= list->GetSize() || !list->Get(static_cast<int32_t>(v[0])) ||
            list->GetID(static_cast<int32_t>(v[0])) != v[1])
          return failed();
        marks.push_back(Mark{static_cast<int32_t>(v[0]), v[2] != 0, false});
      } else if (key == Key::kRemove) {
        if (marks.empty()) return failed();
        marks.back().remove = true;
      } else if (key == Key::kPositions) {
        // The two numbers must be present, but the cells below are checked against the size of the
        // map in memory.
        if (ReadNumbers(rest, v, 2) < 2) return failed();
        positions = true;
      }
    } else if (key == Key::kPosition) {
      if (ReadNumbers(rest, v, 3) < 3) return failed();
      if (v[0] < 0 || v[1] < 0 || v[0] >= w || v[1] >= h || v[2] < 0 || v[2] > 65535) return failed();
      cells.push_back(Cell{static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]), static_cast<uint16_t>(v[2])});
    }
    reader.SkipLine();
  }
  // Without a POSITIONS: line the file is incomplete, and applying it would wipe the map's
  // triggers.
  if (!positions) return failed();
  for (const Mark& m : marks) {
    auto* t = static_cast<CGTrigger*>(list->Get(m.pos));
    // Flags are only added, so a flag set by the trigger list itself stays even when the save does
    // not mention it.
    if (m.done) t->TrigFlags |= CGTrigger::kDone;
    if (m.remove) t->TrigFlags |= CGTrigger::kRemove;
  }
  // Clearing first drops cells the scenario marked but the save no longer lists.
  qmap->ClearTriggers();
  for (const Cell& c : cells) qmap->SetTriggerRect(c.id, c.x, c.y, c.x, c.y);
  return 1;
}
