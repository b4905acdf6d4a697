// The party's flags, which stay with the active character, and the test for
// danger near the party.
#include <cstdlib>

#include "data/characters/pc_object.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vp_list.h"
#include "world/game.h"
#include "world/rules.h"

void CGame::SwapPCFlags(CPCObject* a, CPCObject* b) {
  if (!a || !b || a == b) return;
  CBList* flags = a->FlagList;
  a->FlagList = b->FlagList;
  b->FlagList = flags;
}

int CGame::CheckDangerNearby(uint8_t distance) {
  if (!CreatureList) return 0;
  const int32_t limit = distance ? distance : 11;
  for (int32_t pos = 1; pos <= CreatureList->GetSize(); ++pos) {
    auto* c = static_cast<CGCreature*>(CreatureList->GetList()[pos - 1]);
    // A creature taken off the map is no danger on it. The distance goes
    // first: it is the cheap test, and the approximate distance is never
    // below the larger of the two offsets.
    if (!c || c->State == 1) continue;
    const int32_t dx = std::abs(c->X - PartyX), dy = std::abs(c->Y - PartyY);
    if (dx >= limit || dy >= limit || ApproxDistance(dx, dy) >= limit) continue;
    if (IsCreatureNonHostile(c)) continue;
    uint8_t sight = 1;
    CheckLOS(&sight, c->X, c->Y, PartyX, PartyY);
    if (sight != 2) return 1;
  }
  return 0;
}
