// How a creature stands toward the party.
#include "data/placed_objects.h"
#include "world/game.h"

namespace {

constexpr uint8_t kAttacksPCs = 0x02;
constexpr uint8_t kAttacksAll = 0x04;

}  // namespace

int CGame::IsCreatureNonHostile(const CGCreature* creature) {
  if (!creature) return 0;
  if (IsCreaturePeaceful(creature)) return 1;
  if (!AttackStateOn) return 0;
  return (creature->TargetFlags & (kAttacksPCs | kAttacksAll)) ? 0 : 1;
}
