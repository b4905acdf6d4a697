// CGTreasureTable and CGTreasureEntry: the simple treasure tables of
// treasure.dat, their loader and their free routine.
#pragma once

#include <cstdint>

class CVPList;

class CGTreasureEntry {
 public:
  // 0 when a percentile draw is above the chance, else the dice roll.
  int Roll() const;

  int32_t Chance = 0;
  uint16_t TreasureID = 0;
  int32_t DiceCount = 0;
  int32_t DiceSides = 0;
  int32_t Bonus = 0;
};

class CGTreasureTable {
 public:
  CGTreasureTable() = default;
  ~CGTreasureTable();
  CGTreasureTable(const CGTreasureTable&) = delete;
  CGTreasureTable& operator=(const CGTreasureTable&) = delete;

  // n empty slots (earlier entries are deleted); 0 for n < 0 or when the
  // slots cannot be made.
  int Init(int32_t n);
  // A new entry in the next slot, handed out; 0 when every slot is used.
  int AddEntry(CGTreasureEntry** entry);
  int32_t GetSize() const { return size_; }
  int32_t GetCount() const { return count_; }
  // 0-based; null outside the entries added.
  const CGTreasureEntry* GetEntry(int32_t index) const;

 private:
  void Clear();
  CGTreasureEntry** entries_ = nullptr;
  int32_t size_ = 0;
  int32_t count_ = 0;
  int32_t capacity_ = 0;  // slots made so far; the size is the limit
};

// Reads treasure.dat into a new list (null for a file without "LIST:");
// 1, or 0 with the list freed and nothing handed out.
int LoadTreasureDefs(CVPList** list, const char* path);
int LoadTreasureDefsDefault(CVPList** list, uint16_t scenarioNum);
// Deletes every table, then the list. Null does nothing.
void FreeTreasureDefs(CVPList* list);
