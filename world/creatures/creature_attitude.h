// How a creature stands toward the party, as inline rules that the game's
// IsCreaturePeaceful and IsCreatureNonHostile and the loops over many
// creatures share.
#pragma once

#include <cstdint>

#include "data/maps/placed_objects.h"

// 0 for the hostile AI modes (3 hostile, 6 retreat, 7 enraged, 8 attack,
// 10 leaving the map, 11 cornered), else 1.
inline int IsPeacefulAIMode(uint8_t mode) {
  switch (mode) {
    case 3:
    case 6:
    case 7:
    case 8:
    case 10:
    case 11: return 0;
    default: return 1;
  }
}

// 1 when the creature is no enemy of the party: peaceful, or, while attack
// states are on, marked to attack neither the party nor everyone.
inline int IsNonHostileCreature(const CGCreature& creature, uint8_t attackStateOn) {
  constexpr uint8_t kAttacksPCs = 0x02, kAttacksAll = 0x04;
  if (IsPeacefulAIMode(creature.AIMode)) return 1;
  if (!attackStateOn) return 0;
  return (creature.TargetFlags & (kAttacksPCs | kAttacksAll)) ? 0 : 1;
}
