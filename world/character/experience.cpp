// Experience for defeated creatures: to one character, shared among the
// party's living members, and for a kill.
#include <cstdint>

#include "data/characters/class_def.h"
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "world/game.h"

int CGame::ApplyXPToPC(CPCObject* pc, int32_t amount) {
  if (!pc) {
    PrintMessage("Error (ApplyXP): Missing PC object param");
    return 0;
  }
  const int64_t xp = static_cast<int64_t>(pc->XP) + amount;
  pc->XP = xp > INT32_MAX ? INT32_MAX : (xp < INT32_MIN ? INT32_MIN : static_cast<int32_t>(xp));
  if (pc->Class) {
    // A class of XP base 0 (the "None" of a classless character) never
    // levels: there is nothing to check, and no error in that.
    if (pc->Class->XPBase != 0 && !pc->Class->LevelUp(pc, PartyList ? 1 : 0)) {
      PrintMessage("Error (ApplyXP): Could not check level up");
      return 0;
    }
  } else {
    PrintMessage("WARNING (ApplyXP): Could not check level up (no class)");
  }
  return 1;
}

int CGame::ApplyXP(int32_t amount) {
  if (Verbosity == 1) PrintMessage("--EXP.+%.2d", amount);
  if (!PartyList) return ApplyXPToPC(ActivePC, amount);
  if (PartyList->GetSize() < 1) return 0;
  int32_t living = 0;
  for (int32_t p = 1; p <= PartyList->GetSize(); ++p)
    if (GetLivePM(p)) ++living;
  if (living == 0) return 1;
  int result = 1;
  for (int32_t p = 1; p <= PartyList->GetSize(); ++p) {
    CPCObject* member = GetLivePM(p);
    if (member && !ApplyXPToPC(member, amount / living)) result = 0;
  }
  return result;
}

int CGame::ApplyKillXP(CGCreature* c) {
  if (!c || !c->Def) return 1;
  if ((RuleFlags & kRuleNoEvilXP) && (c->CrFlags2 & CGCreature::kPeaceful)) return 1;
  return ApplyXP(c->Def->XP);
}
