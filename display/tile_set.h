// CTileSet: the tiles of a tile set in slots, keyed by 16-bit tile ID, with a default tile and a one-entry cache.
#pragma once

#include <cstdint>
#include <memory>

class CTile;

// The set owns its tiles. Slots count from 0. The fields are public for the
// readers of the set; every change goes through the methods, which keep the
// ID index and the cache in step.
class CTileSet {
 public:
  CTile** items = nullptr;
  uint16_t* ids = nullptr;
  int32_t capacity = 0;
  int32_t start = 0;
  int32_t next = 0;
  uint16_t maxID = 0;
  uint16_t defaultID = 0;
  CTile* cachedTile = nullptr;
  uint16_t cachedID = 0;

  CTileSet() = default;
  ~CTileSet();
  CTileSet(const CTileSet&) = delete;
  CTileSet& operator=(const CTileSet&) = delete;

  // capacity >= 1 and 0 <= start < capacity; a second Init starts over.
  int Init(int capacity, int start, uint16_t defaultID);
  int Append(uint16_t id, CTile* tile);
  int AddFree(uint16_t id, CTile* tile);
  int SetAt(int index, uint16_t id, CTile* tile);
  // The tile of the ID, else the default tile, else null.
  CTile* Get(uint16_t id);
  // The tile of the ID itself, null when the set holds none of that ID.
  CTile* GetExact(uint16_t id) const { return FindSlot(id) >= 0 ? items[FindSlot(id)] : nullptr; }
  // The slot of the ID (the lowest holding it), -1 for none.
  int FindIndex(uint16_t id) const { return FindSlot(id); }
  int Remove(uint16_t id, int destroy);
  int RemoveAt(int index, int destroy);

 private:
  // The lowest slot holding each ID (-1 for none), so that a look-up finds
  // what a scan from slot 0 would find, in constant time.
  std::unique_ptr<int32_t[]> slotOf_;

  void Store(int slot, uint16_t id, CTile* tile);
  int FindSlot(uint16_t id) const { return slotOf_ ? slotOf_[id] : -1; }
  int ScanFrom(uint16_t id, int from) const;
  void ClearCache() {
    cachedTile = nullptr;
    cachedID = 0;
  }
  void FreeAll();
};
