// CTileSet: slots, the insertion ring, the ID index and the cached look-up.
#include "display/tile_set.h"

#include <new>

#include "display/tile.h"
#include "framework/media/os_window.h"

namespace {
constexpr int kIDCount = 65536;
}

CTileSet::~CTileSet() { FreeAll(); }

void CTileSet::FreeAll() {
  if (items)
    for (int i = 0; i < capacity; ++i) delete items[i];
  delete[] items;
  delete[] ids;
  items = nullptr;
  ids = nullptr;
  slotOf_.reset();
  capacity = start = next = 0;
  maxID = 0;
  ClearCache();
}

int CTileSet::Init(int count, int startSlot, uint16_t defaultTile) {
  if (count < 1 || startSlot < 0 || startSlot >= count) return 0;
  FreeAll();
  items = new (std::nothrow) CTile*[count]();
  if (!items) {
    ASetLastError("ERROR (CTileSet::Init): Failed to create container array");
    return 0;
  }
  ids = new (std::nothrow) uint16_t[count]();
  slotOf_.reset(new (std::nothrow) int32_t[kIDCount]);
  if (!ids || !slotOf_) {
    delete[] items;
    delete[] ids;
    items = nullptr;
    ids = nullptr;
    slotOf_.reset();
    ASetLastError("ERROR (CTileSet::Init): Failed to create IDs array");
    return 0;
  }
  for (int i = 0; i < kIDCount; ++i) slotOf_[i] = -1;
  slotOf_[0] = 0;  // every slot starts empty, under ID 0
  capacity = count;
  start = next = startSlot;
  maxID = 0;
  defaultID = defaultTile;
  return 1;
}

int CTileSet::ScanFrom(uint16_t id, int from) const {
  for (int i = from; i < capacity; ++i)
    if (ids[i] == id) return i;
  return -1;
}

// Every change of a slot comes here. The cache is dropped whatever it held:
// it may point at the tile being replaced (also under another ID, when it was
// the default tile), or the new tile may be the better answer for its ID.
void CTileSet::Store(int slot, uint16_t id, CTile* tile) {
  const uint16_t old = ids[slot];
  ids[slot] = id;
  items[slot] = tile;
  if (old != id) {
    if (slotOf_[old] == slot) slotOf_[old] = ScanFrom(old, slot + 1);
    if (slotOf_[id] < 0 || slotOf_[id] > slot) slotOf_[id] = slot;
  }
  if (id > maxID) maxID = id;
  ClearCache();
}

int CTileSet::Append(uint16_t id, CTile* tile) {
  if (!items || next < 0 || next >= capacity) return 0;
  Store(next, id, tile);
  ++next;
  return 1;
}

int CTileSet::AddFree(uint16_t id, CTile* tile) {
  if (!items || next < 0 || next >= capacity) return 0;
  for (int n = 0; n < capacity - start; ++n) {
    const int slot = next;
    if (++next >= capacity) next = start;
    if (!items[slot]) {
      Store(slot, id, tile);
      return 1;
    }
  }
  return 0;
}

int CTileSet::SetAt(int index, uint16_t id, CTile* tile) {
  if (!items || index < 0 || index >= capacity) return 0;
  // Storing the slot's own tile again must not destroy it.
  if (items[index] != tile) delete items[index];
  Store(index, id, tile);
  return 1;
}

CTile* CTileSet::Get(uint16_t id) {
  if (id == cachedID) return cachedTile;
  if (!items) return nullptr;
  int slot = FindSlot(id);
  if (slot < 0 && defaultID != 0) slot = FindSlot(defaultID);
  if (slot < 0) return nullptr;
  cachedID = id;
  cachedTile = items[slot];
  return cachedTile;
}

int CTileSet::Remove(uint16_t id, int destroy) {
  if (!items) return 1;
  const int slot = FindSlot(id);
  if (slot < 0) return 1;
  if (destroy) delete items[slot];
  Store(slot, 0, nullptr);
  return 1;
}

int CTileSet::RemoveAt(int index, int destroy) {
  if (!items || index < 0 || index >= capacity) return 0;
  if (!items[index]) return 1;
  if (destroy) delete items[index];
  Store(index, 0, nullptr);
  return 1;
}
