// CIContainer: the contents of an interactive container item or of a
// vehicle's cargo hold, and InitLLInv.
#include "world/i_container.h"

#include <new>

#include "data/keyword_tables.h"
#include "data/object_defs.h"
#include "data/placed_objects.h"
#include "data/record_list.h"
#include "framework/messages.h"
#include "framework/vp_linked_list.h"
#include "framework/vp_list.h"

// Keeps owned item stacks in a linked chain and, for callers that pass a capacity, a running
// weight. Create has to come before Add or Append, which return 0 while Contents is null and leave
// the item with the caller. Append does not touch Weight; RecalcWeight rebuilds it but counts only
// stacks that have a Def, so InitLLInv has to link the chain first.
int CIContainer::Create() {
  Clear();
  Contents = new (std::nothrow) CVPLinkedList;
  return Contents ? 1 : 0;
}

void CIContainer::Clear() {
  if (!Contents) return;
  // Only the items are deleted in the loop, so node->next can still be read; the nodes go with the
  // list.
  for (CVPLLNode* node = Contents->GetHead(); node; node = node->next) delete static_cast<CGItem*>(node->item);
  delete Contents;
  Contents = nullptr;
}

int CIContainer::Add(CGItem* item, int32_t capacity) {
  if (!Contents || !item) return 0;
  int64_t weight = Weight;
  if (capacity != 0) {
    // Summed in 64 bits so a large stack cannot wrap past the test. With Weight 900, capacity 1000
    // and 3 units of 50, the sum is 1050 and the item is refused.
    weight += static_cast<int64_t>(item->Def ? item->Def->Weight : 0) * item->Quantity;
    if (weight > capacity) return 0;
  }
  if (!Contents->AddHead(item)) return 0;
  // Stored only once the item is in the chain, so a failed AddHead leaves the old total.
  if (capacity != 0) Weight = static_cast<int32_t>(weight);
  return 1;
}

int CIContainer::Append(CGItem* item) {
  if (!Contents || !item) return 0;
  return Contents->AddPos(item, Contents->GetTail());
}

int32_t CIContainer::GetItemQty(uint16_t defID) const {
  if (!Contents) return 0;
  int64_t sum = 0;
  for (CVPLLNode* node = Contents->GetHead(); node; node = node->next) {
    auto* item = static_cast<CGItem*>(node->item);
    if (item && item->DefID == defID) sum += item->Quantity;
  }
  // Two stacks of 2000000000 are reported as 2147483647 instead of wrapping negative.
  return sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
}

void CIContainer::RecalcWeight() {
  int64_t sum = 0;
  if (Contents) {
    for (CVPLLNode* node = Contents->GetHead(); node; node = node->next) {
      auto* item = static_cast<CGItem*>(node->item);
      if (item && item->Def) sum += static_cast<int64_t>(item->Def->Weight) * item->Quantity;
    }
  }
  Weight = sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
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
    // A null entry is skipped but still advances k, so the messages give 0-based places in the
    // chain.
    if (!item) continue;
    auto* def = RecordAt<CGItemDef>(itemDefs, item->DefID);
    if (!def) {
      PrintMessage("ERROR (InitLLInv, item %d): Could not apply item - no definition for %d", k, item->DefID);
      continue;
    }
    if (!item->Init(item->ObjID, def)) {
      PrintMessage("ERROR (InitLLInv, item %d): Item init failed", k);
      continue;
    }
    if (def->Type != kItemTypeVehicle) continue;
    // Contents has no type of its own, so ContentsKind must confirm a vehicle before the cast.
    auto* vehicle = item->ContentsKind == kItemTypeVehicle ? static_cast<CGVehicle*>(item->Contents) : nullptr;
    if (!vehicle) {
      PrintMessage("ERROR (InitLLInv, item %d): Vehicle missing object reference", k);
      continue;
    }
    if (!vehicleDefs) {
      PrintMessage("ERROR (InitLLInv): Could not apply vehicle - no definitions");
      continue;
    }
    auto* vdef = RecordAt<CGVehicleDef>(vehicleDefs, vehicle->DefID);
    if (!vdef) {
      PrintMessage("ERROR (InitLLInv, item %d): Could not apply vehicle item - no definition for %d", k, vehicle->DefID);
      continue;
    }
    vehicle->Def = vdef;
  }
  return 1;
}
