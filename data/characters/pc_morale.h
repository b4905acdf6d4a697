// The morale settings record: how much of a character's morale one roll may
// spend, and the operations on a character's morale and its categories.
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

  // Scales the categories down until they sum to the total (or, when they
  // sum to less, lowers the total to them). 1 when they agree afterwards.
  static int Update(CPCObject* character);
  // Adds to one category (0-based) and to the total, limited by a cap above
  // 0; 1 when handled, 0 on an error.
  static int Add(CPCObject* character, int32_t category, int16_t amount, int16_t cap);
  // "Morale: %d" with the categories after a positive total.
  static int Display(CPCObject* character);
  // Total and every category 0.
  static int Clear(CPCObject* character);
};
