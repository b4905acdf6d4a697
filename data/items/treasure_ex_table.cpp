// CGTreasureExTable and CGTreasureExEntry: the extended treasure tables, with
// the reading of their entries and the stored block a container item keeps.
#include "data/items/treasure_ex_table.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "data/record_list.h"
#include "framework/debug.h"
#include "framework/files/data_file_reader.h"
#include "framework/files/data_path.h"
#include "framework/lists/vp_list.h"
#include "framework/random.h"
#include "framework/text/keyword_table.h"
#include "framework/text/messages.h"
#include "framework/text/text_scan.h"

// Reads, stores, draws from and writes back treasure tables kept as text lines. The file loaders
// hand a reader to LoadTreasureExDefs, which walks the keywords, makes a table for each "TABLE:"
// line and passes each entry line to ReadEntry and on to Add. LoadTreasureExTable runs the same
// loop over one table of its own, in the form SaveTreasureExTable writes. A table owns its
// entries. In a SELECT table, Add turns chances into running totals, which Select searches and
// saving undoes, so Kind must be set before the first Add.
CGTreasureExTable::~CGTreasureExTable() { Clear(); }

// Total goes back to 0 with the entries, since Add builds each running total on it. Kind is kept,
// so it can be set ahead of Init.
void CGTreasureExTable::Clear() {
  for (int i = 0; i < size_; ++i) delete entries_[i];
  delete[] entries_;
  entries_ = nullptr;
  size_ = 0;
  Total = 0;
  selectOrder_.clear();
  selectTotals_.clear();
}

// The old entries go before n is checked, so a refused size leaves an empty table, not the former
// one.
int CGTreasureExTable::Init(int16_t n) {
  Clear();
  if (n < 1) return 0;
  // The trailing () sets every slot to null. Clear and Add delete slots without checking them, and
  // GetEntry gives null for a slot not yet filled.
  entries_ = new (std::nothrow) CGTreasureExEntry*[n]();
  if (!entries_) return 0;
  size_ = n;
  if (Kind == kSELECT) {
    selectOrder_.reserve(static_cast<size_t>(n));
    selectTotals_.reserve(static_cast<size_t>(n));
  }
  return 1;
}

// On 1 the table owns the entry; on 0 the caller still does and must delete it. Both refusals come
// before anything is changed, so a refused entry leaves the table as it was.
int CGTreasureExTable::Add(int32_t index, CGTreasureExEntry* entry) {
  if (index < 0 || index >= size_) {
    PrintMessage("ERROR (Add): Too many entries (increase table size)");
    return 0;
  }
  if (Kind == kSELECT) {
    // A total past what the 16-bit running totals hold would wrap and make
    // the later entries unreachable, so it is refused as a bad chance is.
    if (entry->Chance < 1 || Total + entry->Chance > INT16_MAX) {
      PrintMessage("ERROR (Add): Invalid chance for SELECT");
      return 0;
    }
    // Chances 10, 20 and 30 are stored as 10, 30 and 60. From here on the entry's Chance is no
    // longer its own share.
    Total = static_cast<int16_t>(Total + entry->Chance);
    entry->Chance = Total;
    selectOrder_.push_back(static_cast<int16_t>(index));
    selectTotals_.push_back(Total);
  }
  delete entries_[index];
  entries_[index] = entry;
  return 1;
}

CGTreasureExEntry* CGTreasureExTable::GetEntry(int32_t index) const {
  if (index < 0 || index >= size_) return nullptr;
  return entries_[index];
}

CGTreasureExEntry* CGTreasureExTable::Select() const {
  if (Total < 1) return nullptr;
  const int r = RandomInt(1, Total);
  // Total is a public field and can be above 0 with nothing added; the first element must not be
  // read then.
  if (selectTotals_.empty()) return nullptr;
  // The first total at least r, found by halves without a branch to guess.
  const int16_t* base = selectTotals_.data();
  size_t n = selectTotals_.size();
  // With totals 10, 30, 60 and a draw of 31, base moves to 30 and stays there as n falls from 3 to
  // 2 to 1. As 30 is below 31, lo becomes 2, the third entry. A draw of 30 ends on 10 and gives lo
  // 1, so draws 11 to 30 belong to the second entry.
  while (n > 1) {
    const size_t half = n / 2;
    base = base[half] < r ? base + half : base;
    n -= half;
  }
  const size_t lo = static_cast<size_t>(base - selectTotals_.data()) + (*base < r ? 1 : 0);
  return lo < selectOrder_.size() ? entries_[selectOrder_[lo]] : nullptr;
}

int CGTreasureExEntry::GetAmount() const {
  if (DiceCount) return DiceRoll(DiceCount, DiceSides, Amount);
  return Amount ? Amount : 1;
}

// A negative chance fails on every draw, as draws start at 1. The test suits entries outside a
// SELECT table, where Chance is still a percentage.
int CGTreasureExEntry::CheckChance() const {
  if (Chance == 0) return 1;
  return RandomInt(1, 100) <= Chance ? 1 : 0;
}

// Words are matched in capitals only. Null gives 0, which both loaders refuse as an invalid type.
int ParseTreasureTableKind(const char* text) {
  if (!text) return 0;
  if (strcmp(text, "IND") == 0) return CGTreasureExTable::kIND;
  if (strcmp(text, "SELECT") == 0) return CGTreasureExTable::kSELECT;
  return static_cast<int>(ParseDecimal(text));
}

void FreeTreasureExDefs(CVPList* list) { FreeRecordList<CGTreasureExTable>(list); }

namespace {

std::string RestOfLine(CDataFileReader* reader) {
  const char* rest = reader->RestOfLine();
  // Copied before SkipLine moves the reader, so the text outlives later reads.
  std::string text = rest ? rest : "";
  reader->SkipLine();
  return text;
}

// The rest of the line, read where it lies (valid until the reader's next
// read), and the line passed.
const char* TakeRestOfLine(CDataFileReader* reader) {
  const char* rest = reader->RestOfLine();
  reader->SkipLine();
  return rest ? rest : "";
}

// The integer conversions the lines are read with, as sscanf stores them;
// each moves *p past what it read.
bool ScanShort(const char** p, short* value) {
  long v = 0;
  if (!ScanfDecimal(p, true, &v)) return false;
  *value = static_cast<short>(v);
  return true;
}
// Only the low 16 bits are kept: 65536 is stored as 0, which ReadTableLine refuses as an ID. When
// nothing can be read, *value is left alone.
bool ScanUShort(const char** p, unsigned short* value) {
  long v = 0;
  if (!ScanfDecimal(p, false, &v)) return false;
  *value = static_cast<unsigned short>(static_cast<unsigned long>(v));
  return true;
}
bool ScanInt(const char** p, int* value) {
  long v = 0;
  if (!ScanfDecimal(p, true, &v)) return false;
  *value = static_cast<int>(v);
  return true;
}

// One "E:", "S:" or "A:" line into the table at index; 1 or 0 (printed).
int ReadEntry(char key, const char* rest, CGTreasureExTable* table, int32_t index) {
  auto* entry = new (std::nothrow) CGTreasureExEntry;
  if (!entry) {
    PrintMessage("ERROR (LoadTreasureExDefs): Could not create entry object");
    return 0;
  }
  int ok = 0;
  const char* p = rest;
  if (key == 'A') {
    unsigned short id = 0;
    int amount = 0;
    ok = ScanUShort(&p, &id) && ScanInt(&p, &amount);
    entry->Kind = CGTreasureExEntry::kAlways;
    entry->ID = id;
    entry->Amount = amount;
  } else {
    short chance = 0;
    unsigned short id = 0;
    int count = 0, sides = 0, amount = 0;
    // The order is chance, ID, dice count, dice sides, amount: "E: 25 40 2 6 3" is a 25 chance of
    // ID 40, with two six-sided dice plus 3. The first number that cannot be read stops the chain
    // and the whole entry is dropped.
    ok = ScanShort(&p, &chance) && ScanUShort(&p, &id) && ScanInt(&p, &count) && ScanInt(&p, &sides) &&
         ScanInt(&p, &amount);
    entry->Kind = key == 'S' ? CGTreasureExEntry::kSubTable : CGTreasureExEntry::kEntry;
    entry->Chance = chance;
    entry->ID = id;
    entry->DiceCount = static_cast<uint8_t>(count);
    entry->DiceSides = static_cast<uint8_t>(sides);
    entry->Amount = amount;
  }
  if (!ok) {
    delete entry;
    PrintMessage("ERROR (LoadTreasureExDefs): Invalid syntax for entry");
    return 0;
  }
  // Add refuses a chance below 1 in a SELECT table. An "A:" line leaves Chance at 0, so it fails
  // there and ends the load.
  if (!table->Add(index, entry)) {
    delete entry;
    return 0;
  }
  return 1;
}

// Reads "ID slots kind", as in "12 3 SELECT". *table changes only on success.
int ReadTableLine(const char* rest, CVPList* list, CGTreasureExTable** table) {
  unsigned short id = 0;
  int slots = 0;
  char kindWord[64] = "IND";
  const char* p = rest;
  const bool read = ScanUShort(&p, &id) && ScanInt(&p, &slots);
  // The kind may be left out; kindWord then still holds "IND".
  if (read) ScanfWord(&p, kindWord, sizeof(kindWord));
  // The upper limit keeps the cast to int16_t below exact. Nothing is printed here, so the
  // caller's "Failed" is the only report.
  if (!read || id == 0 || slots < 1 || slots > INT16_MAX) return 0;
  int kind = ParseTreasureTableKind(kindWord);
  if (kind == 0) {
    PrintMessage("ERROR (LoadTreasureExDefs): Invalid table type: %s", kindWord);
    return 0;
  }
  auto* made = new (std::nothrow) CGTreasureExTable;
  if (!made) {
    PrintMessage("ERROR (LoadTreasureExDefs): Could not create table object");
    return 0;
  }
  // Set before Init, which reserves the running totals only for a SELECT table.
  made->Kind = static_cast<uint8_t>(kind);
  if (!made->Init(static_cast<int16_t>(slots))) {
    delete made;
    PrintMessage("ERROR (LoadTreasureExDefs): Could not init table");
    return 0;
  }
  // A second table of one ID replaces the first.
  CGTreasureExTable* old = RecordAt<CGTreasureExTable>(list, id);
  if (!list->Set(id, made)) {
    delete made;
    PrintMessage("ERROR (LoadTreasureExDefs): Could not add table to list");
    return 0;
  }
  // Deleted only once the new table has its place. The caller's current table may be this very
  // one, so *table is moved on at once.
  delete old;
  *table = made;
  return 1;
}

enum class Key { kNone, kEnd, kTable, kEntry };

int LoadDefs(CDataFileReader* reader, CVPList* list, CGTreasureExTable* table) {
  static const KeywordTable<Key> kKeys(
      {{"END", Key::kEnd}, {"TABLE:", Key::kTable}, {"E:", Key::kEntry}, {"S:", Key::kEntry}, {"A:", Key::kEntry}},
      Key::kNone);
  int32_t index = 0;
  for (;;) {
    const char* word = reader->NextKeyword();
    // The end of the file counts as success, so a closing "END" is optional.
    if (!word) return 1;
    if (!*word) continue;
    switch (kKeys.Find(reader->PaddedKeyword())) {
      case Key::kEnd:
        reader->SkipLine();
        return 1;
      case Key::kTable: {
        const char* rest = TakeRestOfLine(reader);
        // Without a list there is nowhere to put a further table, so "TABLE:" is refused when a
        // single table is being read.
        if (!list) {
          PrintMessage("ERROR (LoadTreasureExDefs): List not defined");
          return 0;
        }
        if (!ReadTableLine(rest, list, &table)) return 0;
        // Slots are counted afresh for each table; entries fill them from 0 in file order.
        index = 0;
        break;
      }
      case Key::kEntry: {
        // Taken before the rest of the line is read, because word points at the reader's text. The
        // letter is needed as all three entry keywords share one Key.
        const char key = word[0];
        const char* rest = TakeRestOfLine(reader);
        if (!table) {
          PrintMessage("ERROR (LoadTreasureExDefs): Table not defined");
          return 0;
        }
        if (!ReadEntry(key, rest, table, index)) return 0;
        ++index;
        break;
      }
      case Key::kNone:
        reader->SkipLine();
        break;
    }
  }
}

}  // namespace

// After a failure the caller must not touch the list again. A table passed in is not freed here
// and stays with the caller.
int LoadTreasureExDefs(CDataFileReader* reader, CVPList* list, CGTreasureExTable* table) {
  if (!reader) {
    PrintMessage("ERROR (LoadTreasureExDefs): Missing parameter(s)");
    PrintMessage("ERROR (LoadTreasureExDefs): Failed");
    return 0;
  }
  if (LoadDefs(reader, list, table)) return 1;
  PrintMessage("ERROR (LoadTreasureExDefs): Failed");
  FreeTreasureExDefs(list);
  return 0;
}

CGTreasureExTable* LoadTreasureExTable(CDataFileReader* reader) {
  if (!reader) {
    PrintMessage("ERROR (LoadTreasureExTable): Missing parameter(s)");
    return nullptr;
  }
  std::string rest = RestOfLine(reader);
  int slots = 0;
  char kindWord[64] = "IND";
  // One number is enough, as the kind defaults to IND. The width 63 leaves room for the terminator
  // in kindWord.
  if (sscanf(rest.c_str(), "%d %63s", &slots, kindWord) < 1) return nullptr;
  auto* table = new (std::nothrow) CGTreasureExTable;
  if (!table) {
    PrintMessage("ERROR (LoadTreasureExDefs): Could not create table object");
    return nullptr;
  }
  // A table of no slots cannot be sized; that is reported before its kind.
  if (slots < 1 || slots > INT16_MAX || !table->Init(static_cast<int16_t>(slots))) {
    PrintMessage("ERROR (LoadTreasureExDefs): Could not init table");
    delete table;
    return nullptr;
  }
  int kind = ParseTreasureTableKind(kindWord);
  if (kind == 0) {
    PrintMessage("ERROR (LoadTreasureExDefs): Invalid table type: %s", kindWord);
    delete table;
    return nullptr;
  }
  // Must come before the entries are read, since Add looks at Kind to decide whether to keep
  // running totals.
  table->Kind = static_cast<uint8_t>(kind);
  if (!LoadTreasureExDefs(reader, nullptr, table)) {
    delete table;
    return nullptr;
  }
  return table;
}

int SaveTreasureExTable(FILE* file, const CGTreasureExTable* table, const char* key) {
  if (!file || !table) {
    PrintMessage("ERROR (SaveTreasureExTable): Missing parameter(s)");
    return 0;
  }
  if (table->GetSize() < 1) {
    PrintMessage("ERROR (SaveTreasureExTable): Invalid table; size is %d", table->GetSize());
    return 0;
  }
  // No ID is written, so the line fits LoadTreasureExTable, not the "TABLE:" lines of a list. The
  // size counts slots, including empty ones.
  fprintf(file, "%s: %d%s\n", key ? key : "TABLE", table->GetSize(),
          table->Kind == CGTreasureExTable::kSELECT ? " SELECT" : "");
  int previous = 0;
  for (int i = 0; i < table->GetSize(); ++i) {
    const CGTreasureExEntry* e = table->GetEntry(i);
    // Empty slots leave no line, so entries in slots 0 and 2 come back in slots 0 and 1.
    if (!e) continue;
    if (e->Kind == CGTreasureExEntry::kAlways) {
      fprintf(file, "A: %d %d\n", e->ID, e->Amount);
      continue;
    }
    // A SELECT table keeps running totals; each entry is written with its own
    // chance so that adding the entries again gives the same totals.
    int chance = e->Chance;
    // Stored totals 10, 30 and 60 are written as 10, 20 and 30. This relies on the entries having
    // been added in slot order.
    if (table->Kind == CGTreasureExTable::kSELECT) {
      chance = e->Chance - previous;
      previous = e->Chance;
    }
    fprintf(file, "%s: %d %d %d %d %d\n", e->Kind == CGTreasureExEntry::kSubTable ? "S" : "E", chance, e->ID,
            e->DiceCount, e->DiceSides, e->Amount);
  }
  fprintf(file, "END\n");
  // The stream's error flag stays set after a failed write, so one check covers the lines above.
  return ferror(file) ? 0 : 1;
}

CVPList* LoadTreasureExFile(const char* path) {
  DebugPrint("Loading treasure (Ex) definitions");
  CDataFileReader reader;
  if (!reader.Open(path)) {
    DebugPrint("WARNING: Could not open file: %s", path ? path : "");
    return nullptr;
  }
  CVPList* list = reader.ReadVPList(0);
  if (!list) {
    PrintMessage("ERROR (LoadTreasureExDefs): Could not get list");
    return nullptr;
  }
  // Passes what is left of the count's line before the keywords are read.
  reader.SkipLine();
  if (!LoadTreasureExDefs(&reader, list, nullptr)) return nullptr;  // the list is freed there
  return list;
}

CVPList* LoadTreasureExFileDefault(uint16_t scenarioNum) {
  char path[64];
  BuildDataPath(path, sizeof(path), scenarioNum, "treasureex.dat");
  return LoadTreasureExFile(path);
}
