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

  CPCResEntry* Head = nullptr;
};
