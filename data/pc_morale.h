// The morale settings record: how much of a character's morale one roll may
// spend, and the spending itself.
#pragma once

#include <cstdint>

class CPCObject;

struct CPCMorale {
  uint8_t MaxPerUse = 5;       // most points spent by one use
  uint8_t PercentPerUse = 10;  // percent of the total spent by one use

  // Spends morale of the character for one roll and returns the points
  // spent: the percentage of the total, at least 1 and at most the maximum;
  // 0 when the total is below 1 (or for no character). The categories follow
  // the total at their next update.
  int Use(CPCObject* character) const;
};
