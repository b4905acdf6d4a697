// Trading within the party: the active character takes items from another
// member's inventory.
#include "data/inventory.h"
#include "data/object_defs.h"
#include "data/pc_object.h"
#include "data/placed_objects.h"
#include "framework/messages.h"
#include "framework/text_display.h"
#include "framework/vp_list.h"
#include "world/game.h"
#include "world/party_list.h"

namespace {

// The member's stacks that hold something, in inventory order; a stack's
// slot is its item definition's ID.
CGItem* ListedStack(const CGInventory* inv, int32_t number, bool print, uint16_t* defID = nullptr) {
  if (!inv || !inv->Items) return nullptr;
  int32_t n = 0;
  for (int32_t i = 1; i <= inv->Items->GetSize(); ++i) {
    auto* item = static_cast<CGItem*>(inv->Items->GetList()[i - 1]);
    if (!item || item->Quantity < 1) continue;
    ++n;
    if (print)
      PrintMessage("%d: %s (%d)", n, item->Def && item->Def->Name ? item->Def->Name : "", item->Quantity);
    else if (n == number) {
      if (defID) *defID = static_cast<uint16_t>(i);
      return item;
    }
  }
  return nullptr;
}

bool Equipped(const CPCObject* m, uint16_t defID) {
  return defID && (m->Weapon == defID || m->Armor == defID || m->Shield == defID || m->Ammo == defID);
}

}  // namespace

int CGame::PartyTakeInv(uint8_t position) {
  if (!PartyList) {
    PrintMessage("ERROR (PartyTakeInv): No party");
    return 0;
  }
  CPCObject* m = GetPartyMemberAt(PartyList, position);
  if (!m) {
    PrintMessage("NONE!");
    return 1;
  }
  if (m == ActivePC) {
    PrintMessage("You cannot trade to yourself!");
    return 1;
  }
  if (MainTextDisplay) MainTextDisplay->SetAutoPause(0);
  PrintMessage("0: None");
  ListedStack(m->Inventory, 0, true);
  PrintMessageNNL("Which? ");
  RestoreTextPause();
  uint16_t number = 0, defID = 0;
  CGItem* stack = InputU16(&number) && number ? ListedStack(m->Inventory, number, false, &defID) : nullptr;
  if (!stack) {
    PrintMessage("NONE!");
    return 1;
  }
  CGItem* mine = GetInvItemObj(defID);
  if (!mine) return 0;
  int32_t count = stack->Quantity;
  if (stack->Quantity > 1) {
    PrintMessageNNL("There are %d; move how many? ", stack->Quantity);
    int32_t asked = 0;
    if (!InputInt(&asked) || asked < 1 || asked > stack->Quantity) {
      PrintMessage("NONE!");
      return 1;
    }
    count = asked;
  }
  if (count == stack->Quantity && Equipped(m, defID)) {
    PrintMessage("In use!  You may not take this item.");
    return 1;
  }
  // The contents (a vehicle or a container) travel with the stack; a
  // receiving stack that holds contents of its own keeps them.
  if (stack->Contents && mine->Contents) {
    PrintMessage("You already hold contents in your own; you may not take this item.");
    return 1;
  }
  const int32_t over = OverMaxInvItem(mine, count);
  const int32_t moving = count - over;
  if (moving < 1) return 1;
  int16_t charges = stack->CurCharges;
  if (over > 0) {
    PrintMessage("You are only able to take %d", moving);
    charges = stack->Def ? static_cast<int16_t>(stack->Def->Charges) : 0;
  }
  if (!ApplyIncInvItem(mine, moving, charges, nullptr)) return 0;
  if (stack->Contents) {
    mine->Contents = stack->Contents;
    mine->ContentsKind = stack->ContentsKind;
    stack->Contents = nullptr;
    stack->ContentsKind = 0;
  }
  UpdateSBItemField(mine);
  CPCObject* active = ActivePC;
  ActivePC = m;
  DecInvItemQty(stack, moving);
  ActivePC = active;
  return 1;
}
