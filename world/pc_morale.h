// The morale settings record: how much of a character's morale one roll may
// spend. (The morale operations on characters join it with the characters.)
#pragma once

#include <cstdint>

struct CPCMorale {
  uint8_t MaxPerUse = 5;       // most points spent by one use
  uint8_t PercentPerUse = 10;  // percent of the total spent by one use
};
