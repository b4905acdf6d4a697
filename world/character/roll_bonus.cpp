// The bonus a player character's roll takes from its morale and point counters.
#include "data/characters/pc_object.h"
#include "data/characters/point_counter_mods.h"
#include "world/game.h"

namespace {

constexpr int8_t kRollAC = 2;

}  // namespace

int CGame::GetPCRollBonus(int8_t rollKind, CPCObject* character) {
  if (!character) character = ActivePC;
  if (!character) return 0;
  int bonus = rollKind != kRollAC ? MoraleSettings.Use(character) : 0;
  if (character->PointCMs && character->PointCMs->Head) bonus += ApplyPointCMList(character->PointCMs, rollKind);
  return bonus;
}
