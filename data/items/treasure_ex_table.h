// CGTreasureExTable and CGTreasureExEntry: the extended treasure tables, with
// the reading of their entries and the stored block a container item keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <new>
#include <vector>

#include "framework/lists/block_pool.h"

class CDataFileReader;
class CVPList;

// Entries are read by the thousand with their tables, so they come from a
// pool of blocks; each is still made with new and freed with delete.
class CGTreasureExEntry {
 public:
  enum : uint16_t { kEntry = 1, kAlways = 2, kSubTable = 3 };
  uint16_t Kind = kEntry;
  int16_t Chance = 0;  // in a SELECT table, the running total up to this entry
  uint16_t ID = 0;
  int32_t Amount = 0;
  uint8_t DiceCount = 0;
  uint8_t DiceSides = 0;

  // With a dice count, the roll of the dice plus the amount; else the amount,
  // or 1 when it is 0.
  int GetAmount() const;
  // 1 for a chance of 0, else 1 when a percentile draw is at most the chance.
  int CheckChance() const;

  static void* operator new(size_t size) { return PooledNew<CGTreasureExEntry>(size); }
  static void* operator new(size_t size, const std::nothrow_t& tag) noexcept {
    return PooledNew<CGTreasureExEntry>(size, tag);
  }
  static void operator delete(void* p, size_t size) noexcept { PooledDelete<CGTreasureExEntry>(p, size); }
};

class CGTreasureExTable {
 public:
  enum : uint8_t { kIND = 1, kSELECT = 2 };

  CGTreasureExTable() = default;
  ~CGTreasureExTable();
  CGTreasureExTable(const CGTreasureExTable&) = delete;
  CGTreasureExTable& operator=(const CGTreasureExTable&) = delete;

  // n empty slots (earlier entries are deleted); 0 for n < 1 or when the
  // slots cannot be made. A SELECT table (Kind set first) makes room for the
  // running totals of n entries at once.
  int Init(int16_t n);
  // Takes the entry into slot index (0-based); see the messages in the .cpp.
  int Add(int32_t index, CGTreasureExEntry* entry);
  int16_t GetSize() const { return size_; }
  CGTreasureExEntry* GetEntry(int32_t index) const;
  // One entry of a SELECT table: a draw r of 1..Total and the first entry, in
  // slot order, whose running total is at least r. Null (and no draw) while
  // the total is below 1.
  CGTreasureExEntry* Select() const;

  int16_t Total = 0;
  uint8_t Kind = kIND;

 private:
  void Clear();
  CGTreasureExEntry** entries_ = nullptr;
  int16_t size_ = 0;
  // The slots of a SELECT table's entries in the order they were added, and
  // beside them their running totals, which therefore never fall: Select
  // searches the totals by halves without touching the entries.
  std::vector<int16_t> selectOrder_;
  std::vector<int16_t> selectTotals_;
};

// "IND" 1, "SELECT" 2, else the number in the text (0 for another word).
int ParseTreasureTableKind(const char* text);

// Reads "TABLE:" blocks into list, or (list null) the entries of table, up
// to "END" or the end of the file. On failure the list given is freed with
// its tables and the result is 0.
int LoadTreasureExDefs(CDataFileReader* reader, CVPList* list, CGTreasureExTable* table);
// The block after its key: the rest of the key's line ("%d %s": slots and
// kind), then its entries up to "END". A new table, or null.
CGTreasureExTable* LoadTreasureExTable(CDataFileReader* reader);
// Writes the block under the key (TABLE when null); 1 or 0.
int SaveTreasureExTable(FILE* file, const CGTreasureExTable* table, const char* key);

// "LIST:" and its count, then the tables of treasureex.dat; null when the file
// is missing or a line is refused (reported).
CVPList* LoadTreasureExFile(const char* path);
CVPList* LoadTreasureExFileDefault(uint16_t scenarioNum);

// Deletes every table at positions 1..size, then the list.
void FreeTreasureExDefs(CVPList* list);
