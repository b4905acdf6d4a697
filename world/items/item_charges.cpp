// The charges of items: parts of a stack that leave it, and uses spent.
#include "world/items/item_charges.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/maps/placed_objects.h"
#include "world/game.h"

// An item that is null or has no definition never has enough.
int ItemHasCharges(const CGItem* item, int32_t n) {
  if (!item || !item->Def) return 0;
  if (item->Def->Charges != 0) return item->CurCharges >= n ? 1 : 0;
  return item->Quantity >= n ? 1 : 0;
}

// CurCharges belongs to the piece in use. With 5 charges per piece, 3 pieces and 1 charge left, a
// use leaves 2 pieces and 5 charges.
void CGame::UseItemCharge(CGItem* item) {
  if (!item || !item->Def || !item->Def->UseCharges) return;
  if (item->Def->Charges != 0) {
    if (item->CurCharges > 0) --item->CurCharges;
    if (item->CurCharges < 1) {
      DecInvItem(item);
      item->CurCharges = static_cast<int16_t>(item->Def->Charges);
    }
  } else if (item->Quantity > 0) {
    DecInvItem(item);
  }
}

// Spends all n or nothing. The piece in use must cover them alone: 3 charges left refuse 4,
// however many pieces remain.
int CGame::SpendItemCharges(CGItem* item, int32_t n) {
  if (!item || !item->Def || !item->Def->UseCharges) return 0;
  if (item->Def->Charges != 0) {
    if (item->CurCharges < n) return 0;
    item->CurCharges = static_cast<int16_t>(item->CurCharges - n);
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
