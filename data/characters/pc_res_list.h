// CPCResList: a character's resistances: from held items (ITEM), from charges
// a power or script gave (POINTDEF) and from charge pools (POINTPOOL) that
// point definitions draw on.
#pragma once

#include <cstdint>

enum : uint8_t { kResItem = 1, kResPointDef = 2, kResPointPool = 3 };

struct CPCResEntry {
  uint16_t ResID = 0;  // resistance type (ITEM, POINTDEF)
  uint8_t Kind = 0;
  uint8_t Chance = 0;    // percent (ITEM, POINTDEF)
  uint16_t ID = 0;       // ITEM: item definition; POINTPOOL: how many point definitions draw on it
  uint16_t RepItem = 0;  // ITEM: the repair item; POINTDEF, POINTPOOL: the tag (TRID) of the source
  int16_t Points = 0;    // ITEM: charges (0 unlimited); POINTDEF: per use from its pool, or its own; POINTPOOL: left
  CPCResEntry* Pool = nullptr;  // POINTDEF: the pool it draws on
  CPCResEntry* Next = nullptr;
};

// A singly linked chain that owns its entries.
class CPCResList {
 public:
  CPCResList() = default;
  ~CPCResList() { DeleteAll(); }
  CPCResList(const CPCResList&) = delete;
  CPCResList& operator=(const CPCResList&) = delete;

  // A new zeroed entry at the head / after the given one (null: the head);
  // null when it cannot be allocated.
  CPCResEntry* AddHead();
  CPCResEntry* AddAfter(CPCResEntry* after);
  // 1-based position, 0 when the entry is not in the list.
  int32_t GetIndex(const CPCResEntry* entry) const;
  // The n-th entry (1-based), null when there is none.
  CPCResEntry* GetAt(int32_t n) const;
  void DeleteAll();

  // The first entry with that resistance ID, null when none.
  CPCResEntry* FindByResID(uint16_t resID) const;
  // Unlinks and deletes the entry: 1; 0 when it is not in the list. A pool
  // takes the entries that draw on it with it, so no entry is ever left
  // pointing at a freed pool.
  int Remove(CPCResEntry* entry);
  // Removes every ITEM entry of the item: 1 when any went.
  int RemoveByItemID(uint16_t itemID);
  CPCResEntry* AddItem(uint16_t resID, uint8_t chance, uint16_t itemID, uint8_t charges, uint16_t repairItem);
  // A new POINTDEF entry at the head drawing on the pool (or on its own
  // points); null when an entry of the ID with a higher chance exists.
  CPCResEntry* AddPointDef(uint16_t resID, uint8_t chance, uint16_t points, uint16_t trid, CPCResEntry* pool);
  CPCResEntry* AddPointPool(uint16_t points);
  // 5 x the points of every pool and every POINTDEF without one, leaving out
  // entries tagged with the excluded TRID (0 none).
  int32_t GetPoolPoints(uint16_t excludedTRID) const;
  // Removes every POINTDEF and POINTPOOL entry: 1 when any went.
  int RemoveChargeRes();
  void Display() const;
  void DisplayCharges() const;

  CPCResEntry* Head = nullptr;

 private:
  // Unlinks and deletes exactly that entry, nothing else.
  int Unlink(CPCResEntry* entry);
};

// Removes a POINTDEF (or other) entry, releasing its pool when its use count
// reaches 0.
int RemoveDecRefUsage(CPCResList* list, CPCResEntry* entry);
// Removes the pool and every POINTDEF entry that draws on it.
int RemovePPoolAndRefs(CPCResList* list, CPCResEntry* pool);
// RemovePPoolAndRefs when the pool's points are below 1.
int RemovePPoolIfEmpty(CPCResList* list, CPCResEntry* pool);
void SetPCResTRID(CPCResEntry* entry, uint16_t trid);
uint16_t GetPCResTRID(const CPCResEntry* entry);
int CheckCreatePCResList(CPCResList** place);
// The charges a resistance of the level uses against a value.
int32_t GetPCResChargeUse(int32_t level, uint16_t charges, int32_t value);

class CGItem;
class CVPList;
// Adds the resistances of an item not yet held (its definition's single
// resistance, or every entry of its resistance group).
int CheckAddItemPCRes(CPCResList** place, CGItem* item, CVPList* resGroups);
// The item's ITEM entries leave when no piece of it is left; the item.
CGItem* RemoveItemPCRes(CPCResList* list, CGItem* item);
