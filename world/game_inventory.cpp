// The game's operations on the active character's inventory.
#include "data/object_defs.h"
#include "data/placed_objects.h"
#include "framework/messages.h"
#include "world/game.h"
#include "data/inventory.h"
#include "data/pc_object.h"

void CGame::DecInvItemNoRes(CGItem* item) {
  if (!item) return;
  --item->Quantity;
  if (EncumbranceOn && ActivePC && item->Def) {
    ActivePC->Weight -= static_cast<int32_t>(item->Def->Weight);
    VerifyWeight();
  }
}

void CGame::VerifyWeight() {
  CPCObject* pc = ActivePC;
  if (!pc || pc->Weight >= 0) return;
  PrintMessage("ERROR (VerifyWeight): Inventory weight has attempted to drop to %d; recalculating", pc->Weight);
  pc->Weight = GetInvWeight(pc->Inventory);
  if (pc->Weight > pc->MaxWeight) {
    PrintMessage("ERROR (VerifyWeight): Inventory weight %d greater than maximum of %d; using 0", pc->Weight,
                 pc->MaxWeight);
    pc->Weight = 0;
  }
}
