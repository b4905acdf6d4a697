// CIContainer: the contents of an interactive container item or of a
// vehicle's cargo hold, an ordered chain of item stacks with a running weight;
// and InitLLInv, which links such a chain's items to their definitions.
#pragma once

#include <cstdint>

class CGItem;
class CVPLinkedList;
class CVPList;

class CIContainer {
 public:
  CIContainer() = default;
  ~CIContainer() { Clear(); }
  CIContainer(const CIContainer&) = delete;
  CIContainer& operator=(const CIContainer&) = delete;

  // 1 when the empty Contents list was made (an earlier one is cleared).
  int Create();
  // Deletes every item and node and the list; Contents becomes null.
  void Clear();
  // Puts the item at the head of the chain. With a capacity other than 0 the
  // weight is kept and an item that would pass the capacity is refused.
  int Add(CGItem* item, int32_t capacity);
  // Puts the item at the end of the chain (the order of a file being read).
  int Append(CGItem* item);
  // The sum of Quantity over the stacks of one definition.
  int32_t GetItemQty(uint16_t defID) const;
  // Weight = the sum of definition weight x quantity over the stacks.
  void RecalcWeight();

  CVPLinkedList* Contents = nullptr;  // owned with its items and nodes
  int32_t Weight = 0;
};

// Links every stack of the chain to its definition (and a held vehicle to
// its vehicle definition); errors are printed and the walk goes on. 0 only
// for a missing chain or missing item definitions.
int InitLLInv(CVPLinkedList* items, CVPList* itemDefs, CVPList* vehicleDefs);
