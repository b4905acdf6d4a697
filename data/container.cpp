// The container record and the linking of a read chain of items.
#include "data/container.h"

#include <climits>
#include <new>

#include "data/keyword_tables.h"
#include "data/object_defs.h"
#include "data/placed_objects.h"
#include "framework/messages.h"
#include "framework/vp_linked_list.h"
#include "framework/vp_list.h"

// Keeps item stacks in a linked chain that owns them. Create has to succeed before Add can take an
// item, while the counting, searching and removing methods treat a missing list as empty. After a
// chain is read from data, InitLLInv ties each stack to its definition, and Add relies on that
// link to know what a piece weighs.
int CIContainer::Create() {
  if (Contents) return 1;
  Contents = new (std::nothrow) CVPLinkedList;
  return Contents ? 1 : 0;
}

void CIContainer::Clear() {
  if (!Contents) return;
  // The chain is taken off the list first, so items and nodes can be deleted here one by one; next
  // is read before its node goes.
  CVPLLNode* node = Contents->Detach();
  while (node) {
    CVPLLNode* next = node->next;
    delete static_cast<CGItem*>(node->item);
    delete node;
    node = next;
  }
  delete Contents;
  Contents = nullptr;
}

int32_t CIContainer::GetItemQty(uint16_t defID) const {
  if (!Contents) return 0;
  int64_t sum = 0;
  for (CVPLLNode* node = Contents->GetHead(); node; node = node->next) {
    auto* item = static_cast<CGItem*>(node->item);
    if (item && item->DefID == defID) sum += item->Quantity;
  }
  return sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
}

int32_t CIContainer::GetExcess(const CGItemDef* def, int32_t count, int32_t capacity) const {
  if (!def || capacity == 0 || def->Weight == 0) return 0;
  // Whole pieces that fit in the room left: with capacity 100, Weight 70 and pieces of 8, 30 / 8
  // gives 3, so a count of 5 has an excess of 2.
  const int64_t fit = (static_cast<int64_t>(capacity) - Weight) / static_cast<int64_t>(def->Weight);
  if (fit >= count) return 0;
  const int64_t excess = static_cast<int64_t>(count) - fit;
  return excess > INT32_MAX ? INT32_MAX : static_cast<int32_t>(excess);
}

int CIContainer::Add(CGItem* item, int32_t capacity) {
  if (!Contents || !item) return 0;
  int64_t weight = Weight;
  if (capacity != 0) {
    // Summed in 64 bits so a large stack cannot overflow before the test. At Weight 90 and
    // capacity 100, two pieces of 5 just fit and three are refused. On a refusal the item stays
    // with the caller.
    weight += static_cast<int64_t>(item->Def ? item->Def->Weight : 0) * item->Quantity;
    if (weight > capacity) return 0;
  }
  if (!Contents->AddHead(item)) return 0;
  // Updated only once the item is linked, and not at all for an unlimited container.
  if (capacity != 0) Weight = static_cast<int32_t>(weight);
  return 1;
}

CGItem* CIContainer::FindByID(uint16_t defID) const {
  if (!Contents) return nullptr;
  for (CVPLLNode* node = Contents->GetHead(); node; node = node->next) {
    auto* item = static_cast<CGItem*>(node->item);
    if (item && item->DefID == defID) return item;
  }
  return nullptr;
}

int CIContainer::DecDelItemNC(CGItem* item) {
  if (!Contents || !item) return 0;
  int pos = 0;
  for (CVPLLNode* node = Contents->GetHead(); node; node = node->next, ++pos) {
    if (node->item != item) continue;
    if (item->Quantity > 1) {
      --item->Quantity;
      return 1;
    }
    // Remove works by position, hence the count kept along the walk. The caller's pointer is dead
    // after this, although the result is 1 just as for a reduced stack.
    Contents->Remove(pos);
    delete item;
    return 1;
  }
  return 0;
}

int InitLLInv(CVPLinkedList* items, CVPList* itemDefs, CVPList* vehicleDefs) {
  if (!items) {
    PrintMessage("ERROR (InitLLInv): Missing parameter (item list)");
    return 0;
  }
  if (!itemDefs) {
    PrintMessage("ERROR (InitLLInv): Missing parameter (item definition list)");
    return 0;
  }
  int k = 0;
  for (CVPLLNode* node = items->GetHead(); node; node = node->next, ++k) {
    auto* item = static_cast<CGItem*>(node->item);
    if (!item) continue;
    // Definition IDs start at 1 and the array at 0, so ID 1 reads slot 0 and ID 0 has no
    // definition.
    CGItemDef* def = item->DefID >= 1 && item->DefID <= itemDefs->GetSize()
                         ? static_cast<CGItemDef*>(itemDefs->GetList()[item->DefID - 1])
                         : nullptr;
    if (!def) {
      PrintMessage("ERROR (InitLLInv, item %d): Could not apply item - no definition for %d", k, item->DefID);
      continue;
    }
    if (!item->Init(item->ObjID, def)) {
      PrintMessage("ERROR (InitLLInv, item %d): Item init failed", k);
      continue;
    }
    if (def->Type != kItemTypeVehicle) continue;
    // Contents is untyped; ContentsKind must confirm a vehicle before the cast.
    auto* vehicle = item->ContentsKind == kItemTypeVehicle ? static_cast<CGVehicle*>(item->Contents) : nullptr;
    if (!vehicle) {
      PrintMessage("ERROR (InitLLInv, item %d): Vehicle missing object reference", k);
      continue;
    }
    // Tested only here, because a chain without vehicle items needs no vehicle definitions.
    if (!vehicleDefs) {
      PrintMessage("ERROR (InitLLInv): Could not apply vehicle - no definitions");
      continue;
    }
    CGVehicleDef* vdef = vehicle->DefID >= 1 && vehicle->DefID <= vehicleDefs->GetSize()
                             ? static_cast<CGVehicleDef*>(vehicleDefs->GetList()[vehicle->DefID - 1])
                             : nullptr;
    if (!vdef)
      PrintMessage("ERROR (InitLLInv, item %d): Could not apply vehicle item - no definition for %d", k,
                   vehicle->DefID);
    else
      vehicle->Def = vdef;
  }
  return 1;
}
