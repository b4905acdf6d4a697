// The game's operations on the active character's inventory.
#include "data/inventory.h"
#include "data/object_defs.h"
#include "data/pc_object.h"
#include "data/pc_res_list.h"
#include "data/placed_objects.h"
#include "framework/messages.h"
#include "world/game.h"
#include "world/item_charges.h"

// Takes units and charges off an item stack while keeping ActivePC's carried weight in step.
// SpendItemCharges chooses between charges and whole units; units go through SubInvItemQty, which
// lowers Quantity, then Weight, then drops the resistances of an emptied stack. The stack object
// itself stays, even at Quantity 0.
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
  // A total below 0 means the running weight has drifted, so it is recounted from Inventory.
  if (!pc || pc->Weight >= 0) return;
  PrintMessage("ERROR (VerifyWeight): Inventory weight has attempted to drop to %d; recalculating", pc->Weight);
  pc->Weight = GetInvWeight(pc->Inventory);
  if (pc->Weight > pc->MaxWeight) {
    PrintMessage("ERROR (VerifyWeight): Inventory weight %d greater than maximum of %d; using 0", pc->Weight,
                 pc->MaxWeight);
    pc->Weight = 0;
  }
}

void CGame::SubInvItemQty(CGItem* item, int32_t count) {
  if (!item) return;
  item->Quantity -= count;
  if (EncumbranceOn && ActivePC && item->Def) {
    ActivePC->Weight -= static_cast<int32_t>(item->Def->Weight) * count;
    VerifyWeight();
  }
  if (item->Quantity < 1 && ActivePC) RemoveItemPCRes(ActivePC->Resistances, item);
}

void CGame::DecInvItem(CGItem* item) { SubInvItemQty(item, 1); }

int ItemHasCharges(const CGItem* item, int32_t n) {
  if (!item || !item->Def) return 0;
  // Spare units do not count: with Quantity 3 and CurCharges 2, a request for 4 charges gives 0.
  if (item->Def->Charges) return item->CurCharges >= n ? 1 : 0;
  return item->Quantity >= n ? 1 : 0;
}

int CGame::SpendItemCharges(CGItem* item, int32_t n) {
  if (!item || !item->Def || item->Def->UseCharges == 0) return 0;
  if (item->Def->Charges) {
    if (item->CurCharges < n) return 0;
    item->CurCharges = static_cast<int16_t>(item->CurCharges - n);
    // The last charge uses up one unit and the next starts full: Charges 5, Quantity 3, CurCharges
    // 1 and n 1 leave Quantity 2, CurCharges 5.
    if (item->CurCharges < 1) {
      DecInvItem(item);
      item->CurCharges = static_cast<int16_t>(item->Def->Charges);
    }
    return 1;
  }
  if (item->Quantity < n) return 0;
  SubInvItemQty(item, n);
  return 1;
}
