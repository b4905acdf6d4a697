// Trading within the party: the active character takes items from another
// member's inventory.
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/keyword_tables.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "world/game.h"
#include "world/party/party_list.h"

namespace {

bool Living(const CPCObject* m) { return m && m->Creature && m->Creature->CurHP >= 1; }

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
  // The member's stacks as the player's own inventory order shows them.
  PrintMessage("0: None");
  ListInvItems(m->Inventory, 3, 0, InvOrderList);
  PrintMessageNNL("Which? ");
  RestoreTextPause();
  uint16_t number = 0;
  CGItem* stack = InputU16(&number) ? GetInvListItem(m->Inventory, 0, number, InvOrderList) : nullptr;
  if (!stack) {
    PrintMessage("NONE!");
    return 1;
  }
  const uint16_t defID = stack->DefID;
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
  // What a dead member wore may be taken off it.
  if (count == stack->Quantity && Living(m) && IsItemEquipped(stack, m)) {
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
  // A vehicle is handed over as the stack's own, so that no new one is made for it.
  auto* vehicle = stack->ContentsKind == kItemTypeVehicle ? static_cast<CGVehicle*>(stack->Contents) : nullptr;
  if (!ApplyIncInvItem(mine, moving, charges, vehicle)) return 0;
  if (vehicle) {
    stack->Contents = nullptr;
    stack->ContentsKind = 0;
  } else if (stack->Contents) {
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
