// Reading the inventory order list against the item definitions.
#include "data/items/inventory_order.h"

#include <algorithm>
#include <new>
#include <vector>

#include "data/items/inventory.h"
#include "framework/lists/array_moves.h"

#include "framework/files/data_file_reader.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/word_list.h"
#include "framework/text/messages.h"

// Reads, builds and repairs the list of item IDs that sets the display order, and lets the player
// rearrange it. Each slot holds one ID, with 0 for a free slot. LoadInvOrder checks only the
// length of what it reads, so CheckInvOrderList is the step that makes the contents agree with the
// definitions. ReorderInventory creates a list when there is none and moves IDs by the numbers
// shown in the held item listing. Lists returned by the load and create functions belong to the
// caller.
CWORDList* LoadInvOrder(CDataFileReader* reader, CVPList* itemDefs) {
  CWORDList* list = nullptr;
  if (reader && reader->file) list = LoadCreateWListSWOpenFile(reader->file, 0);
  const int32_t defined = itemDefs ? itemDefs->GetCount() : 0;
  if (list && list->count > defined) {
    delete list;
    list = nullptr;
  }
  if (!list) PrintMessage("ERROR (LoadInvOrder): Failed to load or create list");
  return list;
}

// The field is signed 16-bit: a list of 40000 slots is stored as -25536 and becomes 40000 again
// through the cast.
int32_t InvOrderSize(const CWORDList* order) { return order ? static_cast<uint16_t>(order->count) : 0; }

CWORDList* CreateInvOrderList(CVPList* itemDefs) {
  if (!itemDefs) {
    PrintMessage("ERROR (CreateInvOrderList): Missing param(s)");
    return nullptr;
  }
  auto* list = new (std::nothrow) CWORDList;
  if (!list) {
    PrintMessage("ERROR (CreateInvOrderList): Failed to create object");
    return nullptr;
  }
  // Sized by the number of defined items, not by the highest ID: definitions at 1, 3 and 4 give
  // three slots holding 1, 3, 4.
  const int32_t size = std::min<int32_t>(itemDefs->GetCount(), 65535);
  // The trailing () zeroes the array, so a slot not filled below reads as free. With no defined
  // items values stays null and the failure branch below is taken.
  list->values = size > 0 ? new (std::nothrow) uint16_t[size]() : nullptr;
  if (!list->values) {
    PrintMessage("ERROR (CreateInvOrderList): Could not allocate list size %d", size);
    delete list;
    return nullptr;
  }
  list->count = static_cast<int16_t>(static_cast<uint16_t>(size));
  int32_t k = 0;
  void* const* defs = static_cast<const CVPList*>(itemDefs)->GetList();
  for (int32_t id = 1; id <= itemDefs->GetSize() && id <= 65535 && k < size; ++id)
    if (defs[id - 1]) list->values[k++] = static_cast<uint16_t>(id);
  return list;
}

// Works in two passes, first clearing bad slots, then placing missing IDs in the free ones. With
// items 1, 2 and 4 defined, the slots 4, 9, 4 become 4, 0, 0 and then 4, 1, 2. Repairs are made in
// place, and those already made stay when a later ID finds no room.
int CheckInvOrderList(CWORDList* order, CVPList* itemDefs) {
  if (!order) return 1;
  if (!itemDefs) {
    PrintMessage("ERROR (CheckInvOrderList): Missing parameter(s)");
    return 0;
  }
  if (!order->values) {
    PrintMessage("ERROR (CheckInvOrderList): Missing order list");
    return 0;
  }
  const int32_t count = InvOrderSize(order);
  if (count == 0) {
    PrintMessage("ERROR (CheckInvOrderList): Invalid order list size 0");
    return 0;
  }
  const int32_t size = itemDefs->GetSize();
  if (size < 1) {
    PrintMessage("ERROR (CheckInvOrderList): Invalid definitions list size %d", size);
    return 0;
  }
  void* const* defs = static_cast<const CVPList*>(itemDefs)->GetList();
  // One extra element lets an ID index it directly, with index 0 unused.
  std::vector<uint8_t> seen(static_cast<size_t>(size) + 1, 0);
  uint16_t* slots = order->values;
  for (int32_t k = 0; k < count; ++k) {
    const uint16_t id = slots[k];
    if (id == 0) continue;
    // The range test has to come first, because the two tests after it index by id.
    if (id > size) {
      PrintMessage("ERROR (CheckInvOrderList): Item ID %d invalid (out of range 0-%d); removing from order", id, size);
      slots[k] = 0;
    } else if (seen[id]) {
      PrintMessage("WARNING (CheckInvOrderList): Item ID %d order already defined; removing duplicate entry from order",
                   id);
      slots[k] = 0;
    } else if (!defs[id - 1]) {
      PrintMessage("ERROR (CheckInvOrderList): Item ID %d undefined; removing from order", id);
      slots[k] = 0;
    } else {
      seen[id] = 1;
    }
  }
  // The cursor only moves forward: the slots behind it are taken, so one sweep serves all missing
  // IDs.
  int32_t cursor = 0;
  for (int32_t id = 1; id <= size; ++id) {
    if (seen[id] || !defs[id - 1]) continue;
    while (cursor < count && slots[cursor] != 0) ++cursor;
    if (cursor >= count) {
      PrintMessage("ERROR (CheckInvOrderList): No open positions in the order list to automatically define item ID %d",
                   id);
      return 0;
    }
    slots[cursor++] = static_cast<uint16_t>(id);
  }
  return 1;
}

int ReorderInventory(CGInventory* inventory, CWORDList** order, CVPList* itemDefs) {
  if (!order || !itemDefs) {
    PrintMessage("ERROR (ReorderInventory): Missing parameter(s)");
    return 0;
  }
  if (!inventory || !inventory->Items) {
    PrintMessage("Not allowed; no inventory");
    return 1;
  }
  bool changed = false;
  if (!*order) {
    PrintMessageNNL("No user list defined; create? ");
    // Declining leaves everything unchanged and is not an error.
    if (!AskYesNo()) return 1;
    *order = CreateInvOrderList(itemDefs);
    if (!*order) return 0;
    // A newly made list counts as a change even if the player then moves nothing.
    changed = true;
  }
  CWORDList* list = *order;
  if (!list->values) {
    PrintMessage("ERROR (ReorderInventory): Missing order list");
    return 0;
  }
  if (InvOrderSize(list) == 0) {
    PrintMessage("ERROR (ReorderInventory): Invalid order list size 0");
    return 0;
  }
  for (;;) {
    ListHeldInvItems(inventory, list);
    PrintMessage("(<RETURN> to exit");
    PrintMessageNNL("Move which? ");
    uint16_t first = 0;
    // No number here ends the dialogue, while none at the second question only drops this move and
    // shows the list again.
    if (!InputWord(&first)) break;
    int32_t from = -1, to = -1;
    // The typed number counts held items only, so it must be turned into a slot index. With slots
    // 5, 0, 8, 3 and only items 5 and 3 held, number 2 is slot 3. A number not listed starts the
    // round again.
    if (GetHeldInvItemPos(inventory, first, nullptr, list, &from) < 0) continue;
    PrintMessageNNL("To where? ");
    uint16_t second = 0;
    if (!InputWord(&second)) continue;
    if (GetHeldInvItemPos(inventory, second, nullptr, list, &to) < 0) continue;
    if (!MoveWORDArrayItem(list->values, InvOrderSize(list), from, to)) {
      PrintMessage("ERROR (ReorderInventory): Reordering failed");
      return 0;
    }
    changed = true;
  }
  return changed ? 2 : 1;
}
