// CGTrigger and CGTriggerZone: a script bound to map cells, and a rectangle
// of cells in which a trigger fires.
#pragma once

#include <cstdint>

class CVPIList;

class CGTrigger {
 public:
  // Bits of TrigFlags.
  enum : uint8_t {
    kOnce = 0x01,
    kDone = 0x02,
    kRemove = 0x04,
    kNoIncap = 0x10,
    kMoveOnly = 0x20,
    kImmediate = 0x40,
    kRunning = 0x80,
  };
  // Bits of TrigFlags2.
  enum : uint8_t { kNoDark = 0x01 };

  CGTrigger() = default;
  // Frees the script the trigger holds.
  ~CGTrigger();
  CGTrigger(const CGTrigger&) = delete;
  CGTrigger& operator=(const CGTrigger&) = delete;

  CVPIList* TrigScript = nullptr;  // owned
  uint8_t TrigFlags = 0;
  uint8_t TrigFlags2 = 0;
  uint8_t Redraw = 1;
  uint16_t TCap = 0;
  uint16_t NPCTerrain = 0;
  uint8_t SFlag = 0;
};

class CGTriggerZone {
 public:
  uint16_t X1 = 0;
  uint16_t Y1 = 0;
  uint16_t X2 = 0;
  uint16_t Y2 = 0;
  uint16_t TriggerID = 0;
};
