// How a creature stands toward the party.
#include "world/creatures/creature_attitude.h"

#include "data/maps/placed_objects.h"
#include "world/game.h"

int CGame::IsCreatureNonHostile(const CGCreature* creature) {
  return creature ? IsNonHostileCreature(*creature, AttackStateOn) : 0;
}
