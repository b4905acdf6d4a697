// CIContainer: the contents of a container item or of a vehicle's cargo, an
// ordered chain of item stacks with a running weight; and InitLLInv, which
// links such a chain to its definitions after it was read.
#pragma once

#include <cstdint>

class CGItem;
class CGItemDef;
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
  // How many of count pieces of the definition do not fit under the
  // capacity (0: unlimited).
  int32_t GetExcess(const CGItemDef* def, int32_t count, int32_t capacity) const;
  // The item at the head of the chain; 0 when it would pass the capacity.
  int Add(CGItem* item, int32_t capacity);
  // The first stack of the definition, or null.
  CGItem* FindByID(uint16_t defID) const;
  // One piece of the stack taken; the stack's last piece unlinks and deletes
  // it. The weight is not recounted. 0 when the stack is not in the chain.
  int DecDelItemNC(CGItem* item);

  CVPLinkedList* Contents = nullptr;  // owned with its items
  int32_t Weight = 0;
};

// Links every stack of the chain to its definition, and vehicle items'
// vehicles to theirs, printing what it cannot link; 0 for a missing list or
// definitions, else 1.
int InitLLInv(CVPLinkedList* items, CVPList* itemDefs, CVPList* vehicleDefs);
