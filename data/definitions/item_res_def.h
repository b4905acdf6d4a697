// ItemResDef: the resistance an item gives to whoever holds it.
#pragma once

#include <cstdint>

struct ItemResDef {
  enum : uint8_t { kGroup = 0x01 };  // ResID names a resistance group

  uint8_t Flags = 0;
  uint16_t ResID = 0;  // resistance type, or group ID with kGroup
  uint8_t Chance = 100;
  uint16_t RepairItem = 0;
  uint8_t Charges = 0;  // charges used per resisted power
};
