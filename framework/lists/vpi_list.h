// CVPIList: an array of object pointers with a parallel array of 16-bit IDs,
// 0-based positions, reserved low slots, a rotating insert position and a
// one-entry cache of the last ID looked up. It never owns its items.
#pragma once

#include <cstdint>

class CVPIList {
 public:
  CVPIList() = default;
  ~CVPIList();
  CVPIList(const CVPIList&) = delete;
  CVPIList& operator=(const CVPIList&) = delete;

  // size zeroed slots of which the first `reserved` are filled only by Set;
  // the rotating position starts at reserved. An earlier array is freed (its
  // items are not). 0 with the reason in the last-error text when the arrays
  // cannot be made, or when size is negative or above 65535 (IDs are 16-bit)
  // or reserved is negative; the list is then empty.
  int Init(int32_t size, int32_t reserved);
  // Stores item and ID at pos; 0 outside 0..size-1.
  int Set(int32_t pos, uint16_t id, void* item);
  // Set at the rotating position, overwriting what is there; the position
  // then advances, wrapping from size back to reserved.
  int Add(uint16_t id, void* item);
  // Fills the first slot without an item from the rotating position on
  // (wrapping within the ring); 0 when the ring has no empty slot.
  int AddToEmptySlot(uint16_t id, void* item);
  // Set at the rotating position, which advances without wrapping; 0 once
  // it has reached size.
  int Append(uint16_t id, void* item);
  // The first position holding the ID (reserved slots included).
  int GetPosByID(uint16_t id, int32_t* pos) const;
  // The item of the first slot with the ID, null when none; a repeated
  // lookup of one ID is answered from the cache.
  void* GetByID(uint16_t id);
  // null / 0 outside 0..size-1.
  void* Get(int32_t pos) const;
  uint16_t GetID(int32_t pos) const;
  // Clears the item and ID at pos (the item is not freed); a slot without
  // an item keeps its ID. 0 outside the list.
  int Remove(int32_t pos);
  // Searches from start up to size-1 (forward) or down to 0 (backward); pos
  // may be null. A start outside the list is reported and gives 0.
  int GetPosLSForward(uint16_t id, int32_t* pos, int32_t start) const;
  int GetPosLSBackward(uint16_t id, int32_t* pos, int32_t start) const;
  // n more zeroed slots, entries kept; reserved and the rotating position
  // stay. 0 (list unchanged) when it cannot grow.
  int Grow(int32_t n);
  int32_t GetSize() const { return size; }
  // Changes whenever an ID or item of the list changes (or the list is made
  // again); no two states of any lists share a stamp, so an index built
  // beside a list knows from it alone whether it is still right.
  uint64_t GetStamp() const { return stamp; }
  int32_t GetReserved() const { return reserved; }
  int32_t GetRotatingPos() const { return rotating; }

 private:
  void ClearCacheFor(uint16_t id);

  void** items = nullptr;
  uint16_t* ids = nullptr;
  int32_t size = 0;
  int32_t reserved = 0;
  int32_t rotating = 0;
  void* cachedItem = nullptr;
  uint16_t cachedID = 0;
  uint64_t stamp = 0;
};
