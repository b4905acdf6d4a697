// The container record and the linking of a read chain of items.
#include "data/items/container.h"

#include <climits>
#include <new>

#include "data/definitions/object_defs.h"
#include "data/keyword_tables.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vp_linked_list.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"

// Keeps item stacks in a linked chain with a running weight, and links a chain to its definitions
// after reading. Create has to come before Add, and InitLLInv before weights are worked out, since
// an item without a definition weighs nothing. The adding and removing methods adjust Weight step
// by step, and RecalcWeight rebuilds it from the chain when a subtraction takes it below zero.
// List and GetListed count stacks by the same rule, so a printed number leads back to its stack.
int CIContainer::Create() {
  if (Contents) return 1;
  Contents = new (std::nothrow) CVPLinkedList;
  return Contents ? 1 : 0;
}

void CIContainer::Clear() {
  if (!Contents) return;
  CVPLLNode* node = Contents->Detach();
  while (node) {
    // The next pointer has to be read before its node is deleted. Items are deleted here too, so
    // no pointer to one may be used after Clear.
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
  // Summed in 64 bits and capped at the end, so that many large stacks give INT32_MAX and not a
  // negative number.
  int64_t sum = 0;
  for (CVPLLNode* node = Contents->GetHead(); node; node = node->next) {
    auto* item = static_cast<CGItem*>(node->item);
    if (item && item->DefID == defID) sum += item->Quantity;
  }
  return sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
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
  // Counts from 0 and also counts nodes without an item, so the number in a message is the
  // position in the chain.
  int k = 0;
  for (CVPLLNode* node = items->GetHead(); node; node = node->next, ++k) {
    auto* item = static_cast<CGItem*>(node->item);
    if (!item) continue;
    // IDs start at 1: ID 1 is slot 0, and ID 0 has no definition.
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
    auto* vehicle = item->ContentsKind == kItemTypeVehicle ? static_cast<CGVehicle*>(item->Contents) : nullptr;
    if (!vehicle) {
      PrintMessage("ERROR (InitLLInv, item %d): Vehicle missing object reference", k);
      continue;
    }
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

namespace {

// Widened to 64 bits so that callers can multiply by a quantity before ClampWeight brings the
// result back into range.
int64_t PieceWeight(const CGItem* item) { return item && item->Def ? static_cast<int64_t>(item->Def->Weight) : 0; }

int32_t ClampWeight(int64_t w) {
  return w > INT32_MAX ? INT32_MAX : w < INT32_MIN ? INT32_MIN : static_cast<int32_t>(w);
}

}  // namespace

int32_t CIContainer::GetExcess(const CGItemDef* def, int32_t count, int32_t capacity) const {
  if (!def || capacity == 0 || def->Weight == 0 || count < 1) return 0;
  const int64_t room = static_cast<int64_t>(capacity) - Weight;
  // With capacity 100, Weight 70 and pieces of 8, the room of 30 takes 3 pieces, so of 5 pieces 2
  // are in excess. If the container is already over its capacity, nothing fits and the whole count
  // is returned.
  const int64_t fit = room < 0 ? 0 : room / def->Weight;
  if (fit >= count) return 0;
  return static_cast<int32_t>(count - fit);
}

int CIContainer::Add(CGItem* item, int32_t capacity) {
  if (!Contents || !item) return 0;
  int64_t weight = Weight;
  // Capacity 0 means no limit: the weight is then neither tested nor changed.
  if (capacity != 0) {
    weight += PieceWeight(item) * item->Quantity;
    if (weight > capacity) return 0;
  }
  // Weight is stored only after the item is in the chain, so a failed add changes nothing. On a 0
  // result the item still belongs to the caller.
  if (!Contents->AddHead(item)) return 0;
  if (capacity != 0) Weight = ClampWeight(weight);
  return 1;
}

CGItem* CIContainer::Remove(uint32_t position, uint8_t adjustWeight) {
  // The position is checked before the cast to int, where a large value could turn negative.
  if (!Contents || position > INT32_MAX || !Contents->Get(static_cast<int>(position))) return nullptr;
  auto* item = static_cast<CGItem*>(Contents->Remove(static_cast<int>(position)));
  if (item && adjustWeight) {
    Weight = ClampWeight(Weight - PieceWeight(item) * item->Quantity);
    if (Weight < 0) {
      PrintMessage("ERROR (CIContainer::Remove): Container weight has attempted to drop to %d; recalculating", Weight);
      // The item is already unlinked here, so the new sum leaves it out.
      RecalcWeight();
    }
  }
  return item;
}

int CIContainer::DecItem(CGItem* item, int32_t count, uint8_t adjustWeight) {
  // The count may equal the quantity, which leaves an empty stack in the chain; unlinking it is up
  // to the caller. The item must be one of this container's, or Weight loses pieces it did not
  // include.
  if (!item || item->Quantity < count) return 0;
  item->Quantity -= count;
  if (adjustWeight) {
    Weight = ClampWeight(Weight - PieceWeight(item) * count);
    if (Weight < 0) {
      PrintMessage("ERROR (CIContainer::DecItem): Container weight has attempted to drop to %d; recalculating", Weight);
      RecalcWeight();
    }
  }
  return 1;
}

int CIContainer::DecDelItemNC(CGItem* item, uint32_t position, uint8_t adjustWeight) {
  if (!item) return 0;
  if (item->Quantity >= 2) {
    --item->Quantity;
  } else if (item->Quantity == 1) {
    // The position must still lead to this very item; if the chain has changed since it was looked
    // up, the call fails before anything is altered. The unlinked stack keeps its quantity of 1,
    // so the caller receives a whole piece.
    if (!Contents || position > INT32_MAX || Contents->Get(static_cast<int>(position)) != item ||
        !Contents->Remove(static_cast<int>(position))) {
      PrintMessage("ERROR (CIContainer::DecDelItemNC): Content remove of item object failed");
      return 0;
    }
  } else {
    PrintMessage("ERROR (CIContainer::DecDelItemNC): Cannot decrement item with quantity %d", item->Quantity);
    return 0;
  }
  if (adjustWeight) {
    // One piece leaves in both cases, so its weight is taken once and not multiplied by the
    // quantity.
    Weight = ClampWeight(Weight - PieceWeight(item));
    if (Weight < 0) {
      PrintMessage("ERROR (CIContainer::DecDelItemNC): Container weight has attempted to drop to %d; recalculating",
                   Weight);
      RecalcWeight();
    }
  }
  return 1;
}

void CIContainer::RecalcWeight() {
  int64_t sum = 0;
  if (Contents)
    for (CVPLLNode* node = Contents->GetHead(); node; node = node->next) {
      auto* item = static_cast<CGItem*>(node->item);
      if (item) sum += PieceWeight(item) * item->Quantity;
    }
  Weight = ClampWeight(sum);
}

int CIContainer::List(uint8_t itemType, int16_t first) const {
  int n = 0;
  if (!Contents) return 0;
  for (CVPLLNode* node = Contents->GetHead(); node; node = node->next) {
    auto* item = static_cast<CGItem*>(node->item);
    // This test must stay the same as the one in GetListed, or printed numbers would lead to other
    // stacks.
    if (!item || !item->Def || (itemType != 0 && item->Def->Type != itemType)) continue;
    ++n;
    PrintMessageNNL("%d: %d %s", first + n, item->Quantity, item->Def->Name ? item->Def->Name : "");
    if (item->Def->Type == kItemTypeVehicle && item->ContentsKind == kItemTypeVehicle && item->Contents) {
      auto* vehicle = static_cast<CGVehicle*>(item->Contents);
      if (vehicle->VName) PrintMessageNNL(" (%s)", vehicle->VName);
    }
    PrintNewLine();
  }
  return n;
}

CGItem* CIContainer::GetListed(uint32_t* position, uint8_t itemType, int32_t number) const {
  if (!Contents || number < 1) return nullptr;
  int n = 0;
  uint32_t k = 0;
  // Here k counts every node and n only those that match. In a chain of types 2, 5, 5, asking for
  // number 1 of type 5 gives position 1, which Remove can use directly.
  for (CVPLLNode* node = Contents->GetHead(); node; node = node->next, ++k) {
    auto* item = static_cast<CGItem*>(node->item);
    if (!item || !item->Def || (itemType != 0 && item->Def->Type != itemType)) continue;
    if (++n == number) {
      if (position) *position = k;
      return item;
    }
  }
  return nullptr;
}

CGItem* CIContainer::FindByID(uint32_t* position, uint16_t defID) const {
  if (!Contents) return nullptr;
  uint32_t k = 0;
  for (CVPLLNode* node = Contents->GetHead(); node; node = node->next, ++k) {
    auto* item = static_cast<CGItem*>(node->item);
    // Compares the item's own DefID, so this also works before InitLLInv has linked the chain.
    if (item && item->DefID == defID) {
      if (position) *position = k;
      return item;
    }
  }
  return nullptr;
}

int32_t GetVehicleItemQty(const CGVehicle* vehicle, uint16_t defID) {
  return vehicle && vehicle->Cargo ? vehicle->Cargo->GetItemQty(defID) : 0;
}
