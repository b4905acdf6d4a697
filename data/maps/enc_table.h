// The random-encounter tables "enctab%d.dat": CGEncEntry, CGEncTable with its
// weighted pick, and their loaders.
#pragma once

#include <cstdint>

// Kinds of an entry (the object kinds of the data files).
enum : uint8_t {
  kEncCreature = 1,
  kEncVehicle = 2,
  kEncLocation = 3,
  kEncItem = 4,
  kEncTrigger = 5,
  kEncScript = 6,
};

class CGEncEntry {
 public:
  enum : uint8_t { kTempDef = 0x01 };  // Flags

  int32_t RunningWeight = 0;  // the table's weight up to and including this entry
  uint8_t Kind = 0;
  uint16_t ObjID = 0;
  uint16_t Terrain = 0;  // the move type of the cell it is placed on; 0 its own
  uint8_t Flags = 0;
};

class CGEncTable {
 public:
  CGEncTable() = default;
  ~CGEncTable();
  CGEncTable(const CGEncTable&) = delete;
  CGEncTable& operator=(const CGEncTable&) = delete;

  // n empty slots, 0 <= n <= 65535 (earlier entries are deleted); 0 outside.
  int Init(int32_t n);
  int SetParams(int32_t period, int32_t chance, int32_t cap);
  // A new entry whose running weight is the total after adding the weight;
  // 0 when the table is full (the total has grown all the same), and 0 with
  // nothing changed for a weight below 0 or one taking the total past the
  // 32-bit limit.
  int AddEntry(CGEncEntry** entry, int32_t weight);
  // Mode 0: the end-of-turn check (period, cap, chance); 1: within the cap;
  // 2: regardless of the cap. The current count rises for each entry given.
  CGEncEntry* Pick(uint8_t mode);
  void DecCount();
  void SetEncCount(int32_t value);
  int32_t GetCount() const { return CurrentCount; }
  // 0-based; null outside the slots.
  CGEncEntry* GetEntry(int32_t index) const;
  CGEncEntry* LastEntry() const { return count_ > 0 ? entries_[count_ - 1] : nullptr; }
  int32_t GetSize() const { return size_; }
  int32_t GetEntryCount() const { return count_; }

  int32_t Cursor = 0;
  int32_t Period = 0;
  int32_t Cap = 0;
  int32_t CurrentCount = 0;
  int32_t Chance = 0;
  int32_t TotalWeight = 0;
  uint8_t Fill = 0;
  uint8_t Agro = 0;

 private:
  void Clear();
  int BuildIndex();
  CGEncEntry** entries_ = nullptr;
  int32_t* weights_ = nullptr;      // the entries' running weights, side by side
  int32_t* bucketStart_ = nullptr;  // buckets_ + 1 first entries of the weight buckets
  int32_t buckets_ = 0;
  bool indexed_ = false;
  int32_t size_ = 0;
  int32_t count_ = 0;
  int32_t capacity_ = 0;  // slots made so far; the size is the limit
};

// 1 and a new table, or 0 (nothing handed out).
int LoadEncTableFile(CGEncTable** table, const char* path);
int LoadEncTable(CGEncTable** table, uint16_t scenarioNum, uint16_t tableNum);
