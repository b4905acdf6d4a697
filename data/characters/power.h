// CGPower: a special attack or effect of a creature definition or of an
// effect of power type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "framework/lists/block_pool.h"

class CVPIList;

// An effects table holds thousands of powers, so they come from a pool of
// blocks; each is still made with new and freed with delete.
class CGPower {
 public:
  CGPower() = default;
  ~CGPower();
  CGPower(const CGPower&) = delete;
  CGPower& operator=(const CGPower&) = delete;

  // What IDRanges holds; it is freed by what it was made as, not by what
  // PowerType says later.
  enum : uint8_t { kRangesNone = 0, kRangesPairs = 1, kRangesScript = 2 };

  // Takes over count (low, high) pairs (new[]), freeing what IDRanges held.
  void SetIDRanges(uint16_t* pairs, uint16_t count);
  // Takes over a loaded script (power type 13), freeing what IDRanges held.
  void SetScript(CVPIList* script);
  // Frees what IDRanges holds, by what it was made as.
  void FreeIDRanges();
  uint16_t* GetIDRangePairs() const {
    return IDRangesKind == kRangesPairs ? static_cast<uint16_t*>(IDRanges) : nullptr;
  }
  CVPIList* GetScript() const { return IDRangesKind == kRangesScript ? static_cast<CVPIList*>(IDRanges) : nullptr; }

  // A percentile roll against Chance; 1 when the power fires.
  int RollChance() const;

  uint16_t EffectID = 0;
  char* Name = nullptr;
  uint16_t PowerType = 0;
  uint16_t Range = 0;
  uint8_t CheckLOS = 0;
  uint16_t Duration = 0;
  uint8_t PLevel = 0;
  uint8_t SaveType = 0;
  uint8_t Frequency = 0;
  uint8_t TurnRate = 0;
  uint8_t Save = 0;
  uint16_t ResItem = 0;
  uint16_t ResRepItem = 0;
  uint16_t ResItem2 = 0;
  uint16_t RID = 0;
  uint16_t Damage[3] = {0, 0, 0};
  uint16_t FX[2] = {0, 0};
  uint16_t RIFX[2] = {0, 0};
  uint16_t RangeFX = 0;
  uint16_t IDLow = 0;
  uint16_t IDHigh = 0;
  uint16_t IDRangeCount = 0;
  void* IDRanges = nullptr;  // owned; see IDRangesKind
  uint8_t IDRangesKind = kRangesNone;
  uint8_t Chance = 0;
  char* PMessage = nullptr;
  uint8_t PowerFlags = 0;

  static void* operator new(size_t size) { return PooledNew<CGPower>(size); }
  static void* operator new(size_t size, const std::nothrow_t& tag) noexcept { return PooledNew<CGPower>(size, tag); }
  static void operator delete(void* p, size_t size) noexcept { PooledDelete<CGPower>(p, size); }
};
