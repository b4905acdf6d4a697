// The random-encounter tables: entries, the weighted pick and the loader.
#include "data/enc_table.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "data/keyword_tables.h"
#include "data/tile_keywords.h"
#include "framework/data_path.h"
#include "framework/debug.h"
#include "framework/field_readers.h"
#include "framework/file_utils.h"
#include "framework/messages.h"
#include "framework/random.h"
#include "framework/text_scan.h"

// Loads tables of weighted encounter entries from text files and draws entries from them at
// random. LoadEncTable builds the path, and LoadEncTableFile reads the header and calls Init and
// SetParams before ReadEncLines adds the entries. AddEntry stores in each entry the sum of the
// weights so far, and Pick searches those sums. Cursor, Chance, CurrentCount and Cap decide how
// often Pick yields an entry at all, and DecCount gives a counted place back.
CGEncTable::~CGEncTable() { Clear(); }

void CGEncTable::Clear() {
  for (int32_t i = 0; i < count_; ++i) delete entries_[i];
  delete[] entries_;
  entries_ = nullptr;
  size_ = count_ = capacity_ = 0;
}

int CGEncTable::Init(int32_t n) {
  Clear();
  if (n < 0 || n > 65535) return 0;
  size_ = n;  // a limit: the slots are made as entries come
  return 1;
}

int CGEncTable::SetParams(int32_t period, int32_t chance, int32_t cap) {
  Period = period;
  Chance = chance;
  Cap = cap;
  return 1;
}

int CGEncTable::AddEntry(CGEncEntry** entry, int32_t weight) {
  if (entry) *entry = nullptr;
  // The limit is tested by subtraction because adding first could overflow. A weight of 0 is
  // accepted, but such an entry repeats the running weight before it, so Pick does not choose it.
  if (weight < 0 || weight > std::numeric_limits<int32_t>::max() - TotalWeight) return 0;
  TotalWeight += weight;
  if (count_ >= size_) return 0;
  if (count_ == capacity_) {
    // Capacity starts at 8 at most and doubles, but stops at the size limit: with a limit of 20 it
    // goes 8, 16, 20. Comparing with half the limit keeps the doubling from passing it.
    const int32_t grown = capacity_ ? (capacity_ > size_ / 2 ? size_ : capacity_ * 2) : (size_ < 8 ? size_ : 8);
    auto** larger = new (std::nothrow) CGEncEntry*[grown];
    if (!larger) return 0;
    if (count_) memcpy(larger, entries_, sizeof(CGEncEntry*) * count_);
    delete[] entries_;
    entries_ = larger;
    capacity_ = grown;
  }
  auto* made = new (std::nothrow) CGEncEntry;
  if (!made) return 0;
  // Weights 5, 0 and 10 give running weights 5, 5 and 15. Entries must stay in the order they were
  // added, or the search in Pick fails.
  made->RunningWeight = TotalWeight;
  entries_[count_++] = made;
  if (entry) *entry = made;
  return 1;
}

CGEncEntry* CGEncTable::Pick(uint8_t mode) {
  // Mode 0 lets one call in Period through: with Period 3 the first two calls only move Cursor and
  // the third goes on. A Period of 1 or less holds nothing back.
  if (mode == 0) {
    if (Cursor < Period - 1) {
      ++Cursor;
      return nullptr;
    }
    Cursor = 0;
  }
  // Mode 2 ignores the cap, though its picks still raise CurrentCount. Modes other than 0 also
  // skip the percentage roll below.
  if (mode != 2 && CurrentCount >= Cap) return nullptr;
  if (mode == 0 && RandomInt(1, 100) > Chance) return nullptr;
  if (TotalWeight < 1) return nullptr;
  const int32_t r = RandomInt(1, TotalWeight);
  // Running weights never fall, so the first at or above r is found by halving.
  int32_t lo = 0, hi = count_;
  // With running weights 5, 5 and 15, a draw of 5 ends at index 0 and a draw of 6 at index 2.
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (entries_[mid]->RunningWeight >= r)
      hi = mid;
    else
      lo = mid + 1;
  }
  if (lo >= count_) return nullptr;
  ++CurrentCount;
  return entries_[lo];
}

void CGEncTable::DecCount() {
  if (CurrentCount > 0) --CurrentCount;
}

void CGEncTable::SetEncCount(int32_t value) {
  if (value < 0 || value > Cap) PrintMessage("ERROR (SetEncCount): Value outside limits (%d not in 0-%d)", value, Cap);
  CurrentCount = value;
}

CGEncEntry* CGEncTable::GetEntry(int32_t index) const {
  if (index < 0 || index >= count_) return nullptr;
  return entries_[index];
}

namespace {

// TCAP: and TEMPDEF lines apply to the entry added last, so they have to follow its ENC: line;
// before the first entry they are ignored.
void ReadEncLines(FILE* file, CGEncTable* table) {
  char word[64];
  std::string rest;
  CGEncEntry* last = nullptr;
  for (;;) {
    if (ScanToken(file, word, sizeof word) == kScanEnd) return;
    ScanRestOfLineInto(file, &rest);
    SkipRestOfLine(file);
    if (!strcmp(word, "ENC:")) {
      int64_t weight = 0;
      const char* after = nullptr;
      if (ParseNumbers(rest.c_str(), &weight, 1, &after) < 1) continue;
      char kind[32] = "";
      int64_t id = 0;
      // The kind word is read bounded, then the number after it.
      const char* p = after;
      while (*p == ' ' || *p == '\t') ++p;
      size_t n = 0;
      while (p[n] && p[n] != ' ' && p[n] != '\t' && p[n] != '\r' && p[n] != '\n') ++n;
      if (n == 0) continue;
      // A long kind word is cut to 31 characters for the lookup, while n keeps its full length so
      // that the ID is read from behind the whole word.
      const size_t copy = n < sizeof kind - 1 ? n : sizeof kind - 1;
      memcpy(kind, p, copy);
      kind[copy] = 0;
      if (ParseNumbers(p + n, &id, 1) < 1) continue;
      CGEncEntry* entry = nullptr;
      if (weight < 0 || weight > std::numeric_limits<int32_t>::max() || !table->AddEntry(&entry, ToInt32(weight))) {
        PrintMessage("ERROR (Random encounter table loader): Could not add entry");
        continue;
      }
      entry->Kind = static_cast<uint8_t>(GetObjectTypeID(kind));
      entry->ObjID = ToU16(id);
      last = entry;
    } else if (!strcmp(word, "TCAP:")) {
      char terrain[32] = "";
      if (!last || sscanf(rest.c_str(), "%31s", terrain) != 1) continue;
      last->Terrain = ParseTerrainKeyword(terrain);
    } else if (!strcmp(word, "TEMPDEF")) {
      if (last) last->Flags |= CGEncEntry::kTempDef;
    } else if (!strcmp(word, "FILL")) {
      table->Fill = 1;
    } else if (!strcmp(word, "AGRO:")) {
      int64_t v = 0;
      if (ParseNumbers(rest.c_str(), &v, 1) == 1) table->Agro = static_cast<uint8_t>(ToU16(v));
    }
  }
}

}  // namespace

// The caller's pointer stays null until the whole file has been read; after that the caller owns
// the table.
int LoadEncTableFile(CGEncTable** table, const char* path) {
  if (!table) return 0;
  *table = nullptr;
  DebugPrint("Loading encounter table");
  FILE* file = CheckedFOpen(path, "r");
  if (!file) {
    DebugPrint("WARNING: Could not open file: %s", path ? path : "");
    return 0;
  }
  char header[128];
  int64_t v[4] = {0, 0, 0, 0};
  // The header needs four numbers, in this order: entry limit, period, chance, cap.
  if (!GetKeyValue(file, "ENCTABLE", header, sizeof header) || ParseNumbers(header, v, 4) < 4) {
    fclose(file);
    return 0;
  }
  auto* made = new (std::nothrow) CGEncTable;
  if (!made || v[0] < 0 || v[0] > 65535 || !made->Init(static_cast<int32_t>(v[0]))) {
    delete made;
    fclose(file);
    return 0;
  }
  made->SetParams(ToInt32(v[1]), ToInt32(v[2]), ToInt32(v[3]));
  ReadEncLines(file, made);
  fclose(file);
  *table = made;
  return 1;
}

int LoadEncTable(CGEncTable** table, uint16_t scenarioNum, uint16_t tableNum) {
  char name[32];
  snprintf(name, sizeof name, "enctab%d.dat", tableNum);
  char path[64];
  BuildDataPath(path, sizeof path, scenarioNum, name);
  return LoadEncTableFile(table, path);
}
