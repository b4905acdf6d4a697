// The power types and the small rules that the power routines share.
#pragma once

#include <cstdint>
#include <string>

class CGCreature;
class CGPower;

enum : uint16_t {
  kPowerLParalyze = 1,
  kPowerAParalyze = 2,
  kPowerTheft = 3,
  kPowerDarkness = 4,
  kPowerDamage = 5,
  kPowerPoison = 6,
  kPowerSleep = 7,
  kPowerStun = 8,
  kPowerHealSelf = 9,
  kPowerTransferHP = 10,
  kPowerSleepEx = 11,
  kPowerPenalty = 12,
  kPowerScript = 13,
  kPowerCircle = 14,
  kPowerTest = 15,
};

// PowerFlags.
enum : uint8_t { kPowerDoInitialFX = 0x01, kPowerDoSave = 0x02, kPowerFlag1 = 0x04 };

// A power's message from the data with the value in place of its first
// "%d" and "%%" as "%"; any other "%" sequence stays as it is.
std::string FormatPowerMessage(const char* text, int32_t value);
// A hit-point value held to the 16-bit range.
int16_t SaturateHP(int32_t value);
// The save a power type rolls: 1 Fortitude, 2 Reflex, 3 Will.
uint8_t PowerSaveKind(uint16_t type);
const char* PowerName(const CGPower* power);
const char* CreatureName(const CGCreature* creature);
