// CGTreasureTable and CGTreasureEntry: the simple treasure tables of
// treasure.dat, their loader and their free routine.
#include "data/items/treasure_table.h"

#include <cstring>
#include <new>
#include <string>

#include "data/record_list.h"
#include "framework/debug.h"
#include "framework/files/data_path.h"
#include "framework/files/file_utils.h"
#include "framework/lists/vp_list.h"
#include "framework/random.h"
#include "framework/text/keyword_table.h"
#include "framework/text/messages.h"
#include "framework/text/text_scan.h"

// Loads treasure tables from a text file and rolls amounts from their entries. The loader builds a
// list that owns its tables, and each table owns its entries. A table takes its limit from Init
// before entries can be added, and its slot array grows as they arrive. The first bad line or
// failed allocation ends the load and frees the partly built list, so a caller gets the whole file
// or nothing.
int CGTreasureEntry::Roll() const {
  // A Chance of 25 lets draws 1 to 25 through to the dice; 100 or more passes every draw, 0 or
  // less none.
  if (RandomInt(1, 100) > Chance) return 0;
  return DiceRoll(DiceCount, DiceSides, Bonus);
}

CGTreasureTable::~CGTreasureTable() { Clear(); }

void CGTreasureTable::Clear() {
  // Only the first count_ slots hold pointers. The slots from there to capacity_ were never
  // written, so this loop must not run further.
  for (int32_t i = 0; i < count_; ++i) delete entries_[i];
  delete[] entries_;
  entries_ = nullptr;
  size_ = 0;
  count_ = 0;
  capacity_ = 0;
}

int CGTreasureTable::Init(int32_t n) {
  // Clearing comes before the range check, so a refused n still empties the table.
  Clear();
  if (n < 0) return 0;
  // The size the file gives is a limit; the slots are made as entries come.
  size_ = n;
  return 1;
}

int CGTreasureTable::AddEntry(CGTreasureEntry** entry) {
  if (count_ >= size_) return 0;
  if (count_ == capacity_) {
    // Doubles from 8 but stops at the limit: a size of 20 gives 8, 16, then 20, and a size of 5
    // gives 5 at once. Comparing with half the size keeps the doubling from overflowing.
    int32_t grown = capacity_ ? (capacity_ > size_ / 2 ? size_ : capacity_ * 2) : (size_ < 8 ? size_ : 8);
    auto** larger = new (std::nothrow) CGTreasureEntry*[grown];
    if (!larger) return 0;
    if (count_) memcpy(larger, entries_, sizeof(CGTreasureEntry*) * count_);
    delete[] entries_;
    entries_ = larger;
    capacity_ = grown;
  }
  auto* made = new (std::nothrow) CGTreasureEntry;
  if (!made) return 0;
  // The count rises only once the entry exists, so a failed allocation leaves no empty slot inside
  // the counted range.
  entries_[count_++] = made;
  if (entry) *entry = made;
  return 1;
}

const CGTreasureEntry* CGTreasureTable::GetEntry(int32_t index) const {
  if (index < 0 || index >= count_) return nullptr;
  return entries_[index];
}

void FreeTreasureDefs(CVPList* list) { FreeRecordList<CGTreasureTable>(list); }

namespace {

// The words of treasure.dat, matched whole and in their case.
enum class Key { kNone, kList, kTable, kEntry };

// The colon is part of the word: "LIST" without it gives kNone, and the loader passes over that
// line.
Key FindKey(const char* word) {
  static const KeywordTable<Key> kKeys({{"LIST:", Key::kList}, {"TABLE:", Key::kTable}, {"E:", Key::kEntry}},
                                       Key::kNone);
  return kKeys.Find(word);
}

// Reads the lines; false after the message of the first error.
bool ReadTreasureLines(FILE* file, CVPList** list) {
  CGTreasureTable* table = nullptr;
  char word[64];
  std::string rest;
  for (;;) {
    if (ScanToken(file, word, sizeof word) == kScanEnd) return true;
    ScanRestOfLineInto(file, &rest);
    SkipRestOfLine(file);
    int64_t v[6] = {0, 0, 0, 0, 0, 0};
    const Key key = FindKey(word);
    if (key == Key::kList) {
      if (ParseNumbers(rest.c_str(), v, 1) < 1) {
        PrintMessage("ERROR (LoadTreasureDefs): Invalid syntax in LIST command");
        return false;
      }
      auto* made = new (std::nothrow) CVPList;
      if (!made) {
        PrintMessage("ERROR (LoadTreasureDefs): Could not create list");
        return false;
      }
      if (!made->Init(ToInt32(v[0]))) {
        delete made;
        PrintMessage("ERROR (LoadTreasureDefs): Could not init list");
        return false;
      }
      // A second list replaces the first with everything it held.
      FreeTreasureDefs(*list);
      *list = made;
      // The current table went with the old list. Without this reset, an E: line before the next
      // TABLE: would write into freed memory.
      table = nullptr;
    } else if (key == Key::kTable) {
      if (!*list) {
        PrintMessage("ERROR (LoadTreasureDefs): List not defined");
        return false;
      }
      auto* made = new (std::nothrow) CGTreasureTable;
      if (!made) {
        PrintMessage("ERROR (LoadTreasureDefs): Could not create table");
        return false;
      }
      if (ParseNumbers(rest.c_str(), v, 2) < 2) {
        delete made;
        PrintMessage("ERROR (LoadTreasureDefs): Invalid syntax in TABLE command");
        return false;
      }
      if (!made->Init(ToInt32(v[1]))) {
        delete made;
        PrintMessage("ERROR (LoadTreasureDefs): Could not init table");
        return false;
      }
      const uint16_t id = ToU16(v[0]);
      // Fetched before Set overwrites the slot, and deleted only after Set has succeeded.
      CGTreasureTable* old = RecordAt<CGTreasureTable>(*list, id);
      if (id < 1 || !(*list)->Set(id, made)) {
        delete made;
        PrintMessage("ERROR (LoadTreasureDefs): Could not add table to list");
        return false;
      }
      delete old;  // a second table of one ID replaces the first
      // The list owns the table from here on; this pointer only tells the following E: lines where
      // to go.
      table = made;
    } else if (key == Key::kEntry) {
      if (!table) {
        PrintMessage("ERROR (LoadTreasureDefs): Table not defined");
        return false;
      }
      CGTreasureEntry* entry = nullptr;
      // The second TABLE: number is the limit, so after "TABLE: 3 2" a third E: line fails the
      // whole load.
      if (!table->AddEntry(&entry)) {
        PrintMessage("ERROR (LoadTreasureDefs): Could not add entry to table");
        return false;
      }
      if (ParseNumbers(rest.c_str(), v, 6) < 6) {
        PrintMessage("ERROR (LoadTreasureDefs): Could not read entry");
        return false;
      }
      // v[1] is a number of the line that nothing uses.
      entry->Chance = ToInt32(v[0]);
      entry->TreasureID = ToU16(v[2]);
      entry->DiceCount = ToInt32(v[3]);
      entry->DiceSides = ToInt32(v[4]);
      entry->Bonus = ToInt32(v[5]);
    }
  }
}

}  // namespace

int LoadTreasureDefs(CVPList** list, const char* path) {
  if (!list) return 0;
  *list = nullptr;
  DebugPrint("Loading treasure definitions");
  FILE* file = CheckedFOpen(path, "r");
  if (!file) {
    DebugPrint("WARNING: Could not open file: %s", path ? path : "");
    return 0;
  }
  // Built in a local, so the caller's pointer stays null until the whole file has been read.
  CVPList* made = nullptr;
  const bool ok = ReadTreasureLines(file, &made);
  fclose(file);
  if (!ok) {
    FreeTreasureDefs(made);
    return 0;
  }
  *list = made;
  return 1;
}

int LoadTreasureDefsDefault(CVPList** list, uint16_t scenarioNum) {
  char path[64];
  BuildDataPath(path, sizeof(path), scenarioNum, "treasure.dat");
  return LoadTreasureDefs(list, path);
}
