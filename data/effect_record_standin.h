// Stand-in for the effect record of the effects table until that table is
// read: the fields the item operations use (kind, flags, the power of a
// POWER effect), so that traps can be given to containers.
#pragma once

#include <cstdint>

class CGPower;

class CGEffect {
 public:
  enum : uint8_t { kTrapMulti = 0x01 };  // Flags
  enum : uint16_t { kPower = 1, kGet = 5, kUse = 7 };  // Type

  CGEffect() = default;
  ~CGEffect();
  CGEffect(const CGEffect&) = delete;
  CGEffect& operator=(const CGEffect&) = delete;

  uint16_t Type = 0;
  char* Message = nullptr;  // owned
  uint8_t Flags = 0;
  uint8_t HasScript = 0;
  uint16_t RefID = 0;
  CGPower* Power = nullptr;  // owned: the power of a POWER effect
};
