// CGInventory: what a character carries, one stack per item ID at that
// position of its item list; and the counts taken over an inventory.
#pragma once

#include <cstdint>

class CGItem;
class CVPList;

class CGInventory {
 public:
  CGInventory() = default;
  // Deletes every item of Items, then the list; ItemDefs is not owned.
  ~CGInventory();
  CGInventory(const CGInventory&) = delete;
  CGInventory& operator=(const CGInventory&) = delete;

  // Links every stack to its definition, and every held vehicle item's
  // vehicle to its vehicle definition, printing what it cannot link. 0 when
  // the inventory has no list or no definitions are given, else 1.
  int InitList(CVPList* itemDefs, CVPList* vehicleDefs);
  // The stack at that position, or null (an ID beyond the list is reported
  // by the list).
  CGItem* GetByID(uint16_t id) const;
  // The first stack in ID order whose definition has that type, held or
  // not; null when none.
  CGItem* FindByType(uint16_t itemType) const;

  CVPList* Items = nullptr;     // owned with its items
  CVPList* ItemDefs = nullptr;  // the game's item definitions
};

// Quantity of the first stack of the type (FindByType); 0 when none or for a
// null inventory or list.
int32_t GetInvTypeQty(const CGInventory* inventory, uint16_t itemType);
// Definition weight times quantity over all stacks; 0 for a null inventory.
int32_t GetInvWeight(const CGInventory* inventory);
