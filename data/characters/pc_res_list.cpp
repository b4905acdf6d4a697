// The resistance chain of a character.
#include "data/characters/pc_res_list.h"

#include <new>

#include "data/characters/resistance_groups.h"
#include "data/definitions/item_res_def.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/lists/fixed_array.h"
#include "framework/text/messages.h"

// Keeps a character's resistances in one owning chain, where an entry's kind decides what its ID,
// RepItem and Points mean. AddItem, AddPointDef and AddPointPool insert at the head, so a search
// meets their newest entries first. A pool counts in its ID the definitions drawing on it:
// AddPointDef raises the count, and RemoveDecRefUsage lowers it and frees the pool at 0. Removing
// a pool takes its definitions along. Item entries follow the held quantity instead:
// CheckAddItemPCRes must run before the first piece is counted, RemoveItemPCRes after the last one
// is taken off.
CPCResEntry* CPCResList::AddHead() { return AddAfter(nullptr); }

CPCResEntry* CPCResList::AddAfter(CPCResEntry* after) {
  auto* entry = new (std::nothrow) CPCResEntry;
  if (!entry) return nullptr;
  // The pointer that will lead to the new entry, either Head or a Next, so both cases share the
  // same two assignments.
  CPCResEntry** link = after ? &after->Next : &Head;
  entry->Next = *link;
  *link = entry;
  return entry;
}

// Compares addresses and never reads through entry, so callers can ask whether an entry that may
// be deleted is still in the chain. Null gives 0.
int32_t CPCResList::GetIndex(const CPCResEntry* entry) const {
  int32_t position = 1;
  for (const CPCResEntry* e = Head; e; e = e->Next, ++position)
    if (e == entry) return position;
  return 0;
}

CPCResEntry* CPCResList::GetAt(int32_t n) const {
  if (n < 1) return nullptr;
  CPCResEntry* e = Head;
  while (e && --n > 0) e = e->Next;
  return e;
}

void CPCResList::DeleteAll() {
  while (Head) {
    // Next has to be read before the entry that holds it is deleted.
    CPCResEntry* next = Head->Next;
    delete Head;
    Head = next;
  }
}

CPCResEntry* CPCResList::FindByResID(uint16_t resID) const {
  // Pools are passed over because their ResID stays 0 and would match a search for ID 0.
  for (CPCResEntry* e = Head; e; e = e->Next)
    if (e->Kind != kResPointPool && e->ResID == resID) return e;
  return nullptr;
}

int CPCResList::Unlink(CPCResEntry* entry) {
  for (CPCResEntry** link = &Head; *link; link = &(*link)->Next) {
    if (*link != entry) continue;
    *link = entry->Next;
    delete entry;
    return 1;
  }
  return 0;
}

int CPCResList::Remove(CPCResEntry* entry) {
  // Membership is tested before Kind is read, so a pointer from outside this list is not followed.
  if (!entry || !GetIndex(entry)) return 0;
  if (entry->Kind == kResPointPool) return RemovePPoolAndRefs(this, entry);
  // The use count of a definition's pool is not touched here; RemoveDecRefUsage lowers it before
  // it calls Remove.
  return Unlink(entry);
}

int CPCResList::RemoveByItemID(uint16_t itemID) {
  int removed = 0;
  // One item can have several entries, from a resistance group. After a removal link already leads
  // to the next entry, so it moves on only when an entry stays.
  for (CPCResEntry** link = &Head; *link;) {
    CPCResEntry* e = *link;
    if (e->Kind == kResItem && e->ID == itemID) {
      *link = e->Next;
      delete e;
      removed = 1;
    } else {
      link = &e->Next;
    }
  }
  return removed;
}

CPCResEntry* CPCResList::AddItem(uint16_t resID, uint8_t chance, uint16_t itemID, uint8_t charges,
                                 uint16_t repairItem) {
  CPCResEntry* e = AddHead();
  if (!e) return nullptr;
  e->Kind = kResItem;
  e->ResID = resID;
  e->Chance = chance;
  e->ID = itemID;
  e->Points = charges;
  e->RepItem = repairItem;
  return e;
}

CPCResEntry* CPCResList::AddPointDef(uint16_t resID, uint8_t chance, uint16_t points, uint16_t trid,
                                     CPCResEntry* pool) {
  CPCResEntry* old = nullptr;
  for (CPCResEntry* e = Head; e; e = e->Next)
    if (e->Kind == kResPointDef && e->ResID == resID) {
      old = e;
      break;
    }
  // An equal chance replaces the old definition: with 20 in the list, 15 is refused and 20 or 25
  // takes over.
  if (old && old->Chance > chance) return nullptr;
  if (old) {
    if (old->Pool && old->Pool == pool) {
      // The pool handed in stays: only the replaced entry lets go of it.
      if (pool->ID > 0) --pool->ID;
      // RemoveDecRefUsage would free the pool if its count fell to 0, yet the new entry needs it.
      // Here a count of 1 drops to 0 and returns to 1 below.
      Unlink(old);
    } else if (old->Pool && trid != 0 && old->RepItem == trid) {
      // The old entry carries the same source tag as the new one, so its pool goes at once with
      // every definition on it, whatever the count.
      RemovePPoolAndRefs(this, old->Pool);
    } else {
      RemoveDecRefUsage(this, old);
    }
  }
  // A pool that is not in this list counts as none, and the new entry then has its own points.
  if (pool && !GetIndex(pool)) pool = nullptr;
  CPCResEntry* e = AddHead();
  if (!e) return nullptr;
  e->Kind = kResPointDef;
  e->ResID = resID;
  e->Chance = chance;
  e->Points = static_cast<int16_t>(points);
  e->RepItem = trid;
  e->Pool = pool;
  if (pool) ++pool->ID;
  return e;
}

CPCResEntry* CPCResList::AddPointPool(uint16_t points) {
  CPCResEntry* e = AddHead();
  if (!e) return nullptr;
  e->Kind = kResPointPool;
  e->Points = static_cast<int16_t>(points);
  return e;
}

int32_t CPCResList::GetPoolPoints(uint16_t excludedTRID) const {
  int32_t sum = 0;
  for (const CPCResEntry* e = Head; e; e = e->Next) {
    // The tag is compared with RepItem, which for the two kinds summed below holds the TRID.
    if (excludedTRID != 0 && e->RepItem == excludedTRID) continue;
    // A definition with a pool is left out, since its Points are a cost per use and the pool's are
    // already counted. A pool of 10, a definition drawing 2 from it and one with 4 of its own give
    // 5 * (10 + 4) = 70.
    if (e->Kind == kResPointPool || (e->Kind == kResPointDef && !e->Pool)) sum += e->Points;
  }
  return 5 * sum;
}

int CPCResList::RemoveChargeRes() {
  int removed = 0;
  for (CPCResEntry** link = &Head; *link;) {
    CPCResEntry* e = *link;
    // Definitions and pools leave in the same pass, so use counts need no upkeep and no Pool
    // pointer is left over.
    if (e->Kind == kResPointDef || e->Kind == kResPointPool) {
      *link = e->Next;
      delete e;
      removed = 1;
    } else {
      link = &e->Next;
    }
  }
  return removed;
}

void CPCResList::Display() const {
  for (const CPCResEntry* e = Head; e; e = e->Next) {
    switch (e->Kind) {
      case kResItem:
        PrintMessageNNL("ITEM: ResID: %d  Chance: %d  ID: %d", e->ResID, e->Chance, e->ID);
        if (e->Points) PrintMessageNNL("  Charges: %d  RepItem: %d", e->Points, e->RepItem);
        PrintNewLine();
        // Goes on with the next entry of the loop, past the TRID output below, because an item's
        // RepItem is not a tag.
        continue;
      case kResPointDef:
        if (e->Pool)
          PrintMessageNNL("POINTDEF: ResID: %d  Chance: %d  UsePoints: %d  Points: %d (pool)", e->ResID, e->Chance,
                          e->Points, e->Pool->Points);
        else
          PrintMessageNNL("POINTDEF: ResID: %d  Chance: %d  UsePoints: 1  Points: %d", e->ResID, e->Chance, e->Points);
        break;
      case kResPointPool: PrintMessageNNL("POINTPOOL: Points: %d", e->Points); break;
      default: PrintMessage("UNKNOWN"); continue;
    }
    if (e->RepItem) PrintMessageNNL("  TRID: %d", e->RepItem);
    PrintNewLine();
  }
}

void CPCResList::DisplayCharges() const {
  bool first = true;
  for (const CPCResEntry* e = Head; e; e = e->Next) {
    if (e->Kind != kResPointDef) continue;
    // The heading waits for the first definition, so a list without one prints nothing.
    if (first) PrintMessage("Charge-based resistances:");
    first = false;
    if (e->Pool)
      PrintMessage(" Type: %d  Chance: %d  Points: %d %d (pool)", e->ResID, e->Chance, e->Points, e->Pool->Points);
    else
      PrintMessage(" Type: %d  Chance: %d  Points: 1 %d", e->ResID, e->Chance, e->Points);
  }
}

int RemoveDecRefUsage(CPCResList* list, CPCResEntry* entry) {
  if (!list || !entry) return 0;
  if (entry->Kind == kResPointPool) return RemovePPoolAndRefs(list, entry);
  CPCResEntry* pool = entry->Kind == kResPointDef ? entry->Pool : nullptr;
  if (pool) {
    // The test keeps the unsigned count from wrapping round to 65535.
    if (pool->ID > 0) --pool->ID;
    if (pool->ID == 0) {
      // Cleared first, because removing the pool deletes every definition that still points to it,
      // and this entry is removed separately below.
      entry->Pool = nullptr;
      if (!list->Remove(pool)) PrintMessage("ERROR (RemoveDecRefUsage): Remove of referenced pool failed");
    }
  }
  // The pool's removal may already have taken the entry with it.
  if (!list->GetIndex(entry)) return 1;
  if (!list->Remove(entry)) {
    PrintMessage("ERROR (RemoveDecRefUsage): Remove failed");
    return 0;
  }
  return 1;
}

int RemovePPoolAndRefs(CPCResList* list, CPCResEntry* pool) {
  bool found = false;
  if (list && pool) {
    for (CPCResEntry** link = &list->Head; *link;) {
      CPCResEntry* e = *link;
      // Definitions may stand before or after their pool, so the walk covers the whole chain and
      // compares Pool only as an address, even once the pool is deleted.
      if (e == pool || (e->Kind == kResPointDef && e->Pool == pool)) {
        found = found || e == pool;
        *link = e->Next;
        delete e;
      } else {
        link = &e->Next;
      }
    }
  }
  if (!found) {
    PrintMessage("ERROR (RemovePPoolAndRefs): Remove failed");
    return 0;
  }
  return 1;
}

int RemovePPoolIfEmpty(CPCResList* list, CPCResEntry* pool) {
  // No pool, or one with points left, needs no work and counts as success.
  if (!pool || pool->Points >= 1) return 1;
  return RemovePPoolAndRefs(list, pool);
}

void SetPCResTRID(CPCResEntry* entry, uint16_t trid) {
  // An item entry keeps its repair item in RepItem, so it must not be overwritten with a tag.
  if (entry && (entry->Kind == kResPointDef || entry->Kind == kResPointPool)) entry->RepItem = trid;
}

uint16_t GetPCResTRID(const CPCResEntry* entry) {
  return entry && (entry->Kind == kResPointDef || entry->Kind == kResPointPool) ? entry->RepItem : 0;
}

int CheckCreatePCResList(CPCResList** place) {
  if (!place) {
    PrintMessage("ERROR (CheckCreatePCResList): Missing param(s)");
    return 0;
  }
  if (*place) return 1;
  *place = new (std::nothrow) CPCResList;
  if (!*place) {
    PrintMessage("ERROR (CheckCreatePCResList): Could not create list");
    return 0;
  }
  return 1;
}

// One charge covers 5 points of the value above the level, rounded down, up to the charges there
// are. With level 10 and 3 charges, a value of 13 uses 0, 22 uses 12 / 5 = 2, and 30 uses all 3.
int32_t GetPCResChargeUse(int32_t level, uint16_t charges, int32_t value) {
  if (value <= level) return 0;
  const int16_t d = static_cast<int16_t>(value - level);
  if (static_cast<int32_t>(charges) * 5 <= d) return charges;
  return d / 5;
}

int CheckAddItemPCRes(CPCResList** place, CGItem* item, CVPList* resGroups) {
  if (!place || !item || !item->Def) return 0;
  CGItemDef* def = item->Def;
  // A quantity above 0 means pieces are already held and their entries exist, so adding again
  // would double them.
  if (!(def->IFlags & CGItemDef::kOwnsRes) || item->Quantity > 0) return 1;
  const int id = item->DefID;
  ItemResDef* res = def->Res;
  if (!res) {
    PrintMessage("ERROR (CheckAddItemPCRes): Could not get resistance object for item %d", id);
    return 0;
  }
  if (!*place) {
    *place = new (std::nothrow) CPCResList;
    if (!*place) {
      PrintMessage("ERROR (CheckAddItemPCRes): Could not create PC resistance list for item %d", id);
      return 0;
    }
  }
  CPCResList* list = *place;
  // Without the group flag ResID is the resistance type itself; with it, ResID is the index of a
  // record in resGroups.
  if (!(res->Flags & ItemResDef::kGroup)) {
    if (!list->AddItem(res->ResID, res->Chance, item->DefID, res->Charges, res->RepairItem)) {
      PrintMessage("ERROR (CheckAddItemPCRes): Could not add PC resistance entry for item %d", id);
      return 0;
    }
    return 1;
  }
  if (!resGroups) {
    PrintMessage("ERROR (CheckAddItemPCRes): Missing PC resistance table for item %d", id);
    return 0;
  }
  auto* group = RecordAt<CFixedArray>(resGroups, res->ResID);
  if (!group) {
    PrintMessage("ERROR (CheckAddItemPCRes): Missing resistance table entry %d for item %d", res->ResID, id);
    return 0;
  }
  if (group->count < 1 || !group->data) {
    PrintMessage("ERROR (CheckAddItemPCRes): Invalid size %d in resistance table entry %d for item %d",
                 static_cast<int>(group->count), res->ResID, id);
    return 0;
  }
  const auto* entries = static_cast<const ResGroupEntry*>(group->data);
  for (uint32_t i = 0; i < group->count; ++i) {
    // Type and chance come from the group's entry, while charges and repair item are shared from
    // the item's definition. All carry the item's ID, by which RemoveByItemID finds them.
    if (!list->AddItem(entries[i].Type, entries[i].Chance, item->DefID, res->Charges, res->RepairItem)) {
      PrintMessage("ERROR (CheckAddItemPCRes): Could not add PC resistance entry for item %d", id);
      return 0;
    }
  }
  return 1;
}

CGItem* RemoveItemPCRes(CPCResList* list, CGItem* item) {
  // The quantity must already be lowered when this is called, or the entries stay. The item comes
  // back in every case.
  if (list && item && item->Def && (item->Def->IFlags & CGItemDef::kOwnsRes) && item->Quantity <= 0)
    list->RemoveByItemID(item->DefID);
  return item;
}
