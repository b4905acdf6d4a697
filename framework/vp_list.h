// CVPList: an array of object pointers with 1-based positions; empty slots
// hold null. The list never owns the objects it holds.
#pragma once

#include <cstdint>

class CVPList {
 public:
  CVPList() = default;
  ~CVPList();
  CVPList(const CVPList&) = delete;
  CVPList& operator=(const CVPList&) = delete;

  // n null slots (an earlier array is freed, its items are not). 0 when n is
  // negative, above 65535 (positions are 16-bit IDs) or cannot be allocated;
  // the list is then empty.
  int Init(int32_t n);
  // 0 when pos < 1 or pos > size.
  int Set(int32_t pos, void* item);
  // Puts the item into the first empty slot and reports its position when
  // pos is given; 0 when no slot is empty.
  int Add(int32_t* pos, void* item);
  // Add; a full list first grows by growBy null slots and the item takes the
  // first of them. 0 when full and growBy < 1, or when growing fails (the
  // list is then unchanged).
  int AddGrow(int32_t* pos, void* item, int32_t growBy);
  // The item at pos; outside 1..size prints the error and gives null.
  void* Get(int32_t pos) const;
  int32_t GetSize() const { return size; }
  // The number of non-null slots.
  int32_t GetCount() const;
  // Exactly n slots, the first min(n, size) items kept; items beyond n are
  // dropped, not freed. 0 (list unchanged) for a negative n or a failed
  // allocation.
  int Resize(int32_t n);
  // The raw item array, 0-based, for callers that walk or reorder it.
  void** GetList() { return items; }
  void* const* GetList() const { return items; }

 private:
  void** items = nullptr;
  int32_t size = 0;
};
