// The character's inventory: its stacks, their definitions and the counts over it.
#include "data/inventory.h"

#include "data/keyword_tables.h"
#include "data/object_defs.h"
#include "data/placed_objects.h"
#include "framework/messages.h"
#include "framework/vp_list.h"

// Ties the stacks of an inventory to their definitions and takes counts over them. InitList has to
// run once the items are there, because FindByType and the two counting functions pass over a
// stack whose Def is null. The destructor frees the items but leaves the definitions, which are
// shared.
CGInventory::~CGInventory() {
  FreeItemList(Items);
  Items = nullptr;
}

int CGInventory::InitList(CVPList* itemDefs, CVPList* vehicleDefs) {
  if (!Items || !itemDefs) return 0;
  ItemDefs = itemDefs;
  for (int32_t k = 1; k <= Items->GetSize(); ++k) {
    auto* item = static_cast<CGItem*>(Items->GetList()[k - 1]);
    if (!item) continue;
    // Definition IDs start at 1 and the array at 0, so ID 3 reads slot 2. ID 0 and IDs beyond the
    // list give null.
    CGItemDef* def = item->DefID >= 1 && item->DefID <= itemDefs->GetSize()
                         ? static_cast<CGItemDef*>(itemDefs->GetList()[item->DefID - 1])
                         : nullptr;
    if (!def) {
      PrintMessage("ERROR (CGInventory::InitList, item %d): Could not apply item - no definition for %d", k,
                   item->DefID);
      // A stack that cannot be linked does not stop the others, and the result is still 1.
      continue;
    }
    if (!item->Init(item->ObjID, def)) {
      PrintMessage("ERROR (CGInventory::InitList, item %d): Item init failed", k);
      continue;
    }
    // Stacks with quantity 0 stay in the list, so a vehicle is expected only where at least one
    // piece is held.
    if (def->Type != kItemTypeVehicle || item->Quantity < 1) continue;
    // Contents carries no type of its own; ContentsKind must be checked before the cast.
    auto* vehicle = item->ContentsKind == kItemTypeVehicle ? static_cast<CGVehicle*>(item->Contents) : nullptr;
    if (!vehicle) {
      PrintMessage("ERROR (CGInventory::InitList, item %d): Vehicle missing object reference", k);
      continue;
    }
    if (!vehicleDefs) {
      PrintMessage("ERROR (CGInventory::InitList): Could not apply vehicle - no definitions");
      continue;
    }
    CGVehicleDef* vdef = vehicle->DefID >= 1 && vehicle->DefID <= vehicleDefs->GetSize()
                             ? static_cast<CGVehicleDef*>(vehicleDefs->GetList()[vehicle->DefID - 1])
                             : nullptr;
    if (!vdef) {
      PrintMessage("ERROR (CGInventory::InitList, item %d): Could not apply vehicle item - no definition for %d", k,
                   vehicle->DefID);
      continue;
    }
    vehicle->Def = vdef;
  }
  return 1;
}

CGItem* CGInventory::GetByID(uint16_t id) const { return Items ? static_cast<CGItem*>(Items->Get(id)) : nullptr; }

CGItem* CGInventory::FindByType(uint16_t itemType) const {
  if (!Items) return nullptr;
  for (int32_t k = 0; k < Items->GetSize(); ++k) {
    auto* item = static_cast<CGItem*>(Items->GetList()[k]);
    if (item && item->Def && item->Def->Type == itemType) return item;
  }
  return nullptr;
}

int32_t GetInvTypeQty(const CGInventory* inventory, uint16_t itemType) {
  // Later stacks of the same type are not added: if the first has 0 and the second 5, the result
  // is 0.
  const CGItem* item = inventory ? inventory->FindByType(itemType) : nullptr;
  return item ? item->Quantity : 0;
}

int32_t GetInvWeight(const CGInventory* inventory) {
  if (!inventory || !inventory->Items) return 0;
  int32_t total = 0;
  for (int32_t k = 0; k < inventory->Items->GetSize(); ++k) {
    auto* item = static_cast<const CGItem*>(inventory->Items->GetList()[k]);
    // A weight of 4 and a quantity of 3 add 12; a stack without a definition adds nothing.
    if (item && item->Def) total += static_cast<int32_t>(item->Def->Weight) * item->Quantity;
  }
  return total;
}
