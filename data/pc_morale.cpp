// Spending a character's morale on a roll.
#include "data/pc_morale.h"

#include "data/pc_object.h"

// Truncates a percentage of the character's Morale, so 39 at 10 percent spends 3.
int CPCMorale::Use(CPCObject* character) const {
  if (!character || character->Morale < 1) return 0;
  int spend = static_cast<int>(PercentPerUse * character->Morale * 0.01);
  // At 10 percent a Morale of 9 truncates to 0.
  if (spend < 1) {
    character->Morale = static_cast<int16_t>(character->Morale - 1);
    return 1;
  }
  if (spend > MaxPerUse) spend = MaxPerUse;
  character->Morale = static_cast<int16_t>(character->Morale - spend);
  return spend;
}
