// CGInventory: what a character carries, one stack per item ID at that
// position of its item list; and the counts taken over an inventory.
#pragma once

#include <cstdint>

class CGItem;
class CGItemDef;
class CPCObject;
class CVPList;
class CWORDList;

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
  // The stack at that position; when there is none a new one of the
  // definition (its charges full) with quantity 0 is stored there. Null when
  // the definition is missing, the object cannot be made or the position is
  // outside the list.
  CGItem* GetOrCreate(uint16_t id, uint16_t defID);
  // The first held stack of that type, or null.
  CGItem* FindHeldByType(uint16_t itemType) const;
  // Counts held stacks of the type in ID order: none gives *multiple 0 and
  // null; one gives 0 and that stack; at a second it stops with 1 and the
  // second.
  void Find(uint8_t* multiple, CGItem** found, uint16_t itemType) const;

  CVPList* Items = nullptr;     // owned with its items
  CVPList* ItemDefs = nullptr;  // the game's item definitions
};

// Quantity of the first stack of the type (FindByType); 0 when none or for a
// null inventory or list.
int32_t GetInvTypeQty(const CGInventory* inventory, uint16_t itemType);
// Definition weight times quantity over all stacks; 0 for a null inventory.
int32_t GetInvWeight(const CGInventory* inventory);

// Quantity of the stack of that item ID; 0 when none.
int32_t GetInvItemQty(const CGInventory* inventory, uint16_t id);
// The definition's type; for an untyped item 6 with only the weapon flag, 7
// with only the armour flag, else 0.
uint16_t GetItemKind(const CGItem* item);
uint16_t GetItemDefKind(const CGItemDef* def);
// 1 when that definition is two-handed; 0 for ID 0 or a missing definition.
int IsItemTwoHanded(CVPList* itemDefs, uint16_t defID);
// 1 when the item is the character's weapon, armour, shield or ammunition.
int IsItemEquipped(const CGItem* item, const CPCObject* character);
// Merges the charges of *count pieces arriving with the given charges (0:
// full) into the stack, whose top piece is the only partly used one; *count
// drops by one when two partly used pieces make a full one. 0 for a missing
// parameter, or when the count would go below 0 (nothing changes).
int CombineItemCharges(int32_t* count, CGItem* item, int16_t charges);
// 1 when a stack passes the listing filter class.
int InvFilterPasses(const CGItem* item, uint8_t filterClass);

// The listings walk the order list's slots when one is given (free slots
// and stacks not held skipped; an item in no slot is never shown), else the
// item IDs 1 to the list size; a stack without definition is never listed.
int DisplayInventory(const CGInventory* inventory, uint8_t showWeights, const CWORDList* order);
int ListInvItems(const CGInventory* inventory, uint8_t style, uint8_t filterClass, const CWORDList* order);
CGItem* GetInvListItem(const CGInventory* inventory, uint8_t filterClass, int32_t number, const CWORDList* order);
int ListHeldInvItems(const CGInventory* inventory, const CWORDList* order);
// The stack listed under number by ListHeldInvItems and the index of its
// slot in the walk (order slot, or ID - 1); -1 and null when none.
int32_t GetHeldInvItemPos(const CGInventory* inventory, int32_t number, CGItem** found, const CWORDList* order,
                          int32_t* slot);

// When part of a stack leaves it: the part takes the stack's charges and
// contents; the stack's charges refill and its contents become none.
void TransferItemCharges(CGItem* stack, CGItem* part);
