// The character's inventory: its stacks, their definitions and the counts over it.
#include "data/items/inventory.h"

#include <climits>
#include <cstdio>
#include <new>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/keyword_tables.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/word_list.h"
#include "framework/text/messages.h"

// Answers questions about a character's item list and prints it. A stack sits at the list position
// of its item ID, so a lookup by ID is an index, while a lookup by type is a scan that meets the
// lowest ID first. InitList has to link the definitions before the type searches, the weight and
// the listings are of use, because they pass over a stack whose Def is null. The listings and the
// lookups by listed number share one walk, WalkHeld, so a number typed by the player finds the
// stack printed beside it as long as inventory, order list and filter stay the same.
CGInventory::~CGInventory() {
  FreeItemList(Items);
  Items = nullptr;
}

// A stack that cannot be linked is reported and passed over, so a result of 1 means the pass was
// made, not that every stack now has its definition. vehicleDefs may be null; that matters only
// once a held vehicle item turns up.
int CGInventory::InitList(CVPList* itemDefs, CVPList* vehicleDefs) {
  if (!Items || !itemDefs) return 0;
  // GetOrCreate looks definitions up here later and makes no new stack while this is null.
  ItemDefs = itemDefs;
  for (int32_t k = 1; k <= Items->GetSize(); ++k) {
    auto* item = static_cast<CGItem*>(Items->GetList()[k - 1]);
    if (!item) continue;
    // Definition IDs count from 1: ID 3 is read from index 2. ID 0 or an ID past the list leaves
    // def null.
    CGItemDef* def = item->DefID >= 1 && item->DefID <= itemDefs->GetSize()
                         ? static_cast<CGItemDef*>(itemDefs->GetList()[item->DefID - 1])
                         : nullptr;
    if (!def) {
      PrintMessage("ERROR (CGInventory::InitList, item %d): Could not apply item - no definition for %d", k,
                   item->DefID);
      continue;
    }
    if (!item->Init(item->ObjID, def)) {
      PrintMessage("ERROR (CGInventory::InitList, item %d): Item init failed", k);
      continue;
    }
    // Only a held vehicle item must have a vehicle behind it; an empty stack of that type is left
    // alone.
    if (def->Type != kItemTypeVehicle || item->Quantity < 1) continue;
    // Contents carries no type of its own, so ContentsKind must agree before the cast.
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

// Quantity is not looked at, so a stack of 0 pieces can be the answer even when a later stack of
// the type is held. FindHeldByType is the search that skips empty stacks.
CGItem* CGInventory::FindByType(uint16_t itemType) const {
  if (!Items) return nullptr;
  for (int32_t k = 0; k < Items->GetSize(); ++k) {
    auto* item = static_cast<CGItem*>(Items->GetList()[k]);
    if (item && item->Def && item->Def->Type == itemType) return item;
  }
  return nullptr;
}

CGItem* CGInventory::GetOrCreate(uint16_t id, uint16_t defID) {
  if (!Items || id < 1 || id > Items->GetSize()) return nullptr;
  // An existing stack is returned as it is, even when its definition is not defID.
  if (auto* held = static_cast<CGItem*>(Items->GetList()[id - 1])) return held;
  CGItemDef* def = ItemDefs && defID >= 1 && defID <= ItemDefs->GetSize()
                       ? static_cast<CGItemDef*>(ItemDefs->GetList()[defID - 1])
                       : nullptr;
  if (!def) return nullptr;
  auto* item = new (std::nothrow) CGItem;
  if (!item) return nullptr;
  // The item belongs to the list only once Set has succeeded; on either failure it is still ours
  // to delete.
  if (!item->Init(id, def) || !Items->Set(id, item)) {
    delete item;
    return nullptr;
  }
  // Finding or making a stack adds no pieces; raising the quantity is left to the caller.
  item->Quantity = 0;
  return item;
}

CGItem* CGInventory::FindHeldByType(uint16_t itemType) const {
  if (!Items) return nullptr;
  for (int32_t k = 0; k < Items->GetSize(); ++k) {
    auto* item = static_cast<CGItem*>(Items->GetList()[k]);
    if (item && item->Def && item->Quantity != 0 && item->Def->Type == itemType) return item;
  }
  return nullptr;
}

void CGInventory::Find(uint8_t* multiple, CGItem** found, uint16_t itemType) const {
  if (!multiple) {
    PrintMessage("ERROR (Inventory find): Missing parameter");
    return;
  }
  *multiple = 0;
  CGItem* first = nullptr;
  if (Items) {
    for (int32_t k = 0; k < Items->GetSize(); ++k) {
      auto* item = static_cast<CGItem*>(Items->GetList()[k]);
      if (!item || !item->Def || item->Quantity == 0 || item->Def->Type != itemType) continue;
      if (first) {
        *multiple = 1;
        // The second stack replaces the first as the answer, and the scan can end because a third
        // would change neither result.
        first = item;
        break;
      }
      first = item;
    }
  }
  if (found) *found = first;
}

// Reads one stack and does not add up several of the same type; if the first one is empty the
// answer is 0.
int32_t GetInvTypeQty(const CGInventory* inventory, uint16_t itemType) {
  const CGItem* item = inventory ? inventory->FindByType(itemType) : nullptr;
  return item ? item->Quantity : 0;
}

int32_t GetInvWeight(const CGInventory* inventory) {
  if (!inventory || !inventory->Items) return 0;
  // Summed wide: a read stack may hold more than a 32-bit weight can carry.
  int64_t total = 0;
  for (int32_t k = 0; k < inventory->Items->GetSize(); ++k) {
    auto* item = static_cast<const CGItem*>(inventory->Items->GetList()[k]);
    // Widening before the multiplication matters: a weight of 50000 times 50000 pieces is
    // 2500000000, which would overflow 32 bits. The sum is clamped at the end, so this stack alone
    // would report 2147483647.
    if (item && item->Def) total += static_cast<int64_t>(item->Def->Weight) * item->Quantity;
  }
  return total > INT32_MAX ? INT32_MAX : total < INT32_MIN ? INT32_MIN : static_cast<int32_t>(total);
}

// Checks the range itself and indexes the list directly, so an ID past the end is simply 0 and the
// list has nothing to report, unlike GetByID.
int32_t GetInvItemQty(const CGInventory* inventory, uint16_t id) {
  if (!inventory || !inventory->Items || id < 1 || id > inventory->Items->GetSize()) return 0;
  auto* item = static_cast<const CGItem*>(inventory->Items->GetList()[id - 1]);
  return item ? item->Quantity : 0;
}

uint16_t GetItemDefKind(const CGItemDef* def) {
  if (!def) return 0;
  // A type that is set wins over the flags. Without one, exactly one of the two flags must be set;
  // an item with both is neither kind and gives 0.
  if (def->Type != 0) return def->Type;
  const bool weapon = def->IFlags & CGItemDef::kWeapon, armour = def->IFlags & CGItemDef::kArmor;
  if (weapon && !armour) return kItemTypeWeapon;
  if (armour && !weapon) return kItemTypeArmor;
  return 0;
}

uint16_t GetItemKind(const CGItem* item) { return item ? GetItemDefKind(item->Def) : 0; }

int IsItemTwoHanded(CVPList* itemDefs, uint16_t defID) {
  if (!itemDefs || defID < 1 || defID > itemDefs->GetSize()) return 0;
  auto* def = static_cast<CGItemDef*>(itemDefs->GetList()[defID - 1]);
  return def && (def->IFlags & CGItemDef::kTwoHanded) ? 1 : 0;
}

int IsItemEquipped(const CGItem* item, const CPCObject* character) {
  // Equipment is matched by definition ID, not by item ID. Definition 0 is refused first because
  // it would equal any of the four fields that holds 0.
  if (!item || !character || item->DefID == 0) return 0;
  const uint16_t id = item->DefID;
  return id == character->Weapon || id == character->Armor || id == character->Shield || id == character->Ammo ? 1 : 0;
}

// Works in used charges rather than remaining ones, since those of both sides can simply be added.
// With 10 charges per piece, a stack at 4 has used 6 and an arrival at 3 has used 7, together 13:
// one whole piece is spent, *count drops by one, and the 3 left over leave the top piece at 7, the
// same 4 + 3 that came in.
int CombineItemCharges(int32_t* count, CGItem* item, int16_t charges) {
  if (!count || !item) {
    PrintMessage("ERROR (CombineItemCharges): Missing parameter(s)");
    return 0;
  }
  const int32_t full = item->Def ? item->Def->Charges : 0;
  // Arriving full pieces, or a kind without charges, leave both the count and the top piece alone.
  if (charges == 0 || full == 0) return 1;
  int32_t used = item->CurCharges > 0 ? full - item->CurCharges : 0;
  if (charges > 0) used += full - charges;
  int32_t n = *count;
  if (used >= full) {
    // Leaves before *count or the stack is written, so a refused merge changes nothing.
    if (--n < 0) return 0;
    used -= full;
  }
  *count = n;
  item->CurCharges = static_cast<int16_t>(full - used);
  return 1;
}

// A class without a case of its own is compared with the definition's type. Classes 6 and 7 go by
// flag instead, so an item with both flags passes either one although GetItemDefKind calls it 0.
int InvFilterPasses(const CGItem* item, uint8_t filterClass) {
  if (!item || !item->Def) return 0;
  // Class 0 takes everything: the definition itself need not be read.
  if (filterClass == 0) return 1;
  const uint8_t flags = item->Def->IFlags;
  const uint16_t type = item->Def->Type;
  switch (filterClass) {
    case 0: return 1;
    case 6: return flags & CGItemDef::kWeapon ? 1 : 0;
    case 7: return flags & CGItemDef::kArmor ? 1 : 0;
    case 8: return type == kItemTypeShield ? 1 : 0;
    case 18:
      // The remainder class: whatever is not core, weapon, armour, shield or spell.
      return !(flags & (CGItemDef::kCore | CGItemDef::kWeapon | CGItemDef::kArmor)) && type != kItemTypeShield &&
                     type != kItemTypeSpell
                 ? 1
                 : 0;
    case 19: return type == kItemTypeVehicle || type == kItemTypeScript ? 1 : 0;
    case 20: return (flags & CGItemDef::kWeapon) || type == kItemTypeShield || type == kItemTypeAmmo ? 1 : 0;
    default: return type == filterClass ? 1 : 0;
  }
}

namespace {

// Walks the held stacks with a definition in display order, calling visit
// (stack, slot index) until it answers false.
template <typename Visit>
void WalkHeld(const CGInventory* inventory, const CWORDList* order, Visit visit) {
  // Shared by every listing and number lookup below, which is what keeps their numbering alike.
  // The index given to visit counts skipped slots too, so it is a real position in the order list
  // or the item list, not the printed number.
  if (!inventory || !inventory->Items) return;
  const CVPList* items = inventory->Items;
  const int32_t size = items->GetSize();
  void* const* slots = items->GetList();
  if (order && order->values) {
    for (int32_t k = 0; k < order->count; ++k) {
      const uint16_t id = order->values[k];
      // Slot value 0 is a free slot, and an ID may exceed this inventory's list, so both are
      // skipped before indexing.
      if (id == 0 || id > size) continue;
      auto* item = static_cast<const CGItem*>(slots[id - 1]);
      if (!item || !item->Def || item->Quantity == 0) continue;
      if (!visit(const_cast<CGItem*>(item), k)) return;
    }
    return;
  }
  // Reached without an order list and also with one that has no values; here the index is the item
  // ID minus 1.
  for (int32_t k = 0; k < size; ++k) {
    auto* item = static_cast<const CGItem*>(slots[k]);
    if (!item || !item->Def || item->Quantity == 0) continue;
    if (!visit(const_cast<CGItem*>(item), k)) return;
  }
}

// The vehicle's own name held by a vehicle item, or null.
const char* HeldVehicleName(const CGItem* item) {
  if (!item || !item->Def || item->Def->Type != kItemTypeVehicle || item->ContentsKind != kItemTypeVehicle)
    return nullptr;
  auto* vehicle = static_cast<const CGVehicle*>(item->Contents);
  return vehicle && vehicle->VName ? vehicle->VName : nullptr;
}

// The item must have a definition, which WalkHeld ensures for its visitors.
const char* ItemName(const CGItem* item) { return item->Def->Name ? item->Def->Name : ""; }

}  // namespace

int DisplayInventory(const CGInventory* inventory, uint8_t showWeights, const CWORDList* order) {
  PrintMessage("INVENTORY:");
  PrintMessage("C=Charges");
  if (showWeights) PrintMessage("W=Weight");
  if (!inventory || !inventory->Items) {
    PrintMessage("None!");
    PrintNewLine();
    return 1;
  }
  WalkHeld(inventory, order, [&](CGItem* item, int32_t) {
    PrintMessageNNL("%s", ItemName(item));
    if (const char* own = HeldVehicleName(item)) PrintMessageNNL(" (%s)", own);
    PrintMessageNNL(": %d", item->Quantity);
    // Weights are stored in thousandths of the printed unit: 2 pieces of weight 1500 print as W:3.
    if (showWeights) PrintMessageNNL(" (W:%g)", static_cast<double>(item->Def->Weight) * item->Quantity * 0.001);
    if (item->CurCharges != 0) PrintMessageNNL(" (C:%d/%d)", item->CurCharges, item->Def->Charges);
    PrintNewLine();
    return true;
  });
  PrintNewLine();
  return 1;
}

// Numbers count only stacks that pass the filter, so GetInvListItem must be given the same
// filterClass and order to turn a number back into its stack. The result is how many were listed;
// style 2 shows no numbers but is counted as well.
int ListInvItems(const CGInventory* inventory, uint8_t style, uint8_t filterClass, const CWORDList* order) {
  int n = 0;
  WalkHeld(inventory, order, [&](CGItem* item, int32_t) {
    if (!InvFilterPasses(item, filterClass)) return true;
    ++n;
    const char* name = ItemName(item);
    // Declared outside the if because name may point into it until the switch has printed; a
    // longer text is cut to fit.
    char both[512];
    if (const char* own = HeldVehicleName(item); own && style != 2) {
      std::snprintf(both, sizeof both, "%s (%s)", name, own);
      name = both;
    }
    switch (style) {
      case 1: PrintMessage("%d: %s", n, name); break;
      case 2: PrintMessageNNL("%s-%d ", name, item->Quantity); break;
      case 3: PrintMessage("%d: %s (%d)", n, name, item->Quantity); break;
      case 4:
        PrintMessageNNL("%d: %s", n, name);
        if (item->Quantity > 1) PrintMessageNNL(" (%d)", item->Quantity);
        if (item->CurCharges != 0) PrintMessageNNL(" (C:%d/%d)", item->CurCharges, item->Def->Charges);
        PrintNewLine();
        break;
      default: PrintMessage("%d: %d %s", n, item->Quantity, name); break;
    }
    return true;
  });
  // Style 2 puts its entries on one line, which is ended here even when nothing was listed.
  if (style == 2) PrintNewLine();
  return n;
}

CGItem* GetInvListItem(const CGInventory* inventory, uint8_t filterClass, int32_t number, const CWORDList* order) {
  if (number < 1) return nullptr;
  CGItem* found = nullptr;
  int32_t n = 0;
  WalkHeld(inventory, order, [&](CGItem* item, int32_t) {
    // The order of the two tests matters: n goes up only for a stack that passed the filter, so it
    // follows the numbers of ListInvItems. Returning false ends the walk at the match.
    if (!InvFilterPasses(item, filterClass) || ++n != number) return true;
    found = item;
    return false;
  });
  return found;
}

int ListHeldInvItems(const CGInventory* inventory, const CWORDList* order) {
  int n = 0;
  WalkHeld(inventory, order, [&](CGItem* item, int32_t) {
    PrintMessage("%d: %s", ++n, ItemName(item));
    return true;
  });
  return n;
}

int32_t GetHeldInvItemPos(const CGInventory* inventory, int32_t number, CGItem** found, const CWORDList* order,
                          int32_t* slot) {
  CGItem* hit = nullptr;
  int32_t at = -1, n = 0;
  if (number >= 1) {
    // Counts like ListHeldInvItems, with no filter. With order slots 5, 0, 3 and both items held,
    // number 2 is item 3 and the position is 2, since the free slot counts in k but not in n.
    WalkHeld(inventory, order, [&](CGItem* item, int32_t k) {
      if (++n != number) return true;
      hit = item;
      at = k;
      return false;
    });
  }
  if (found) *found = hit;
  if (slot) *slot = at;
  return at;
}

// The part must take over charges and contents before the stack's own are reset, or it would
// receive the refilled values. Quantities are not touched here.
void TransferItemCharges(CGItem* stack, CGItem* part) {
  if (!stack || !part) return;
  part->CurCharges = stack->CurCharges;
  part->SetContents(stack->ContentsKind, stack->Contents);
  stack->Contents = nullptr;
  stack->ContentsKind = 0;
  stack->CurCharges = stack->Def ? static_cast<int16_t>(stack->Def->Charges) : 0;
}
