// Stand-in for the effects table's record until the table is read: CGEffect
// with the fields the turn cycle looks at (its kind and, for a POWER, the
// power it owns).
#pragma once

#include <cstdint>

#include "data/power.h"

class CGEffect {
 public:
  enum : uint16_t { kPower = 1, kMulti = 9 };

  CGEffect() = default;
  // Deletes the power of a POWER effect and the message.
  ~CGEffect() {
    if (Type == kPower) delete static_cast<CGPower*>(RefObject);
    delete[] Message;
  }
  CGEffect(const CGEffect&) = delete;
  CGEffect& operator=(const CGEffect&) = delete;

  uint16_t Type = 0;
  char* Message = nullptr;  // owned
  uint8_t Flags = 0;
  uint8_t HasScript = 0;
  uint16_t ScriptID = 0;
  void* RefObject = nullptr;  // owned: the CGPower of a POWER effect
};
