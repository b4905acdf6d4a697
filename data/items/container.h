// CIContainer: the contents of a container item or of a vehicle's cargo, an
// ordered chain of item stacks with a running weight; and InitLLInv, which
// links such a chain to its definitions after it was read.
#pragma once

#include <cstdint>

class CGItem;
class CGItemDef;
class CGVehicle;
class CVPLinkedList;
class CVPList;

class CIContainer {
 public:
  CIContainer() = default;
  ~CIContainer() { Clear(); }
  CIContainer(const CIContainer&) = delete;
  CIContainer& operator=(const CIContainer&) = delete;

  // 1 when the empty Contents list was made (an existing one is kept).
  int Create();
  // Deletes every item and node and the list; Contents becomes null.
  void Clear();
  // The sum of Quantity over the stacks of one definition.
  int32_t GetItemQty(uint16_t defID) const;
  // How many of count pieces do not fit under the capacity, 0..count: 0
  // without definition, for capacity 0 (unlimited) or a weightless item.
  int32_t GetExcess(const CGItemDef* def, int32_t count, int32_t capacity) const;
  // The item becomes the head of the chain; with a capacity the weight is
  // kept and an item that would pass it is refused (0).
  int Add(CGItem* item, int32_t capacity);
  // Unlinks the stack at a 0-based position and hands it out (not deleted).
  CGItem* Remove(uint32_t position, uint8_t adjustWeight);
  // Takes count pieces from the stack; 0 when it holds fewer.
  int DecItem(CGItem* item, int32_t count, uint8_t adjustWeight);
  // Takes one piece; the last one unlinks the stack (the caller owns it).
  int DecDelItemNC(CGItem* item, uint32_t position, uint8_t adjustWeight);
  void RecalcWeight();
  // "%d: %d %s" for every stack (of the item type unless 0), numbered from
  // first + 1; the number listed.
  int List(uint8_t itemType, int16_t first) const;
  int ListAll() const { return List(0, 0); }
  // The stack listed under number by List with that type, and its 0-based
  // position; null when none.
  CGItem* GetListed(uint32_t* position, uint8_t itemType, int32_t number) const;
  // The first stack of that definition and its position, or null.
  CGItem* FindByID(uint32_t* position, uint16_t defID) const;

  CVPLinkedList* Contents = nullptr;  // owned with its items
  int32_t Weight = 0;
};

// Links every stack of the chain to its definition, and vehicle items'
// vehicles to theirs, printing what it cannot link; 0 for a missing list or
// definitions, else 1.
int InitLLInv(CVPLinkedList* items, CVPList* itemDefs, CVPList* vehicleDefs);

// The quantity of a definition in the vehicle's cargo; 0 without cargo.
int32_t GetVehicleItemQty(const CGVehicle* vehicle, uint16_t defID);
