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
  // pos is given; 0 when no slot is empty. The search starts at a hint below
  // which every slot is known to be filled, so filling a list costs one pass
  // over it, not one per item.
  int Add(int32_t* pos, void* item);
  // Add; a full list first grows by growBy null slots and the item takes the
  // first of them. 0 when full and growBy < 1, or when growing fails (the
  // list is then unchanged). The array behind the slots grows geometrically,
  // so appending n items one at a time copies O(n) pointers.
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
  // The raw item array, 0-based, for callers that walk or reorder it. A
  // caller may empty or move slots through it, so the search hint of Add is
  // dropped; a caller that keeps the pointer and empties a slot after a later
  // Add asks for it again first.
  void** GetList() {
    firstFree_ = 0;
    return items;
  }
  void* const* GetList() const { return items; }

 private:
  // A new array of capacity slots holding the first size items; false (the
  // list unchanged) when it cannot be allocated.
  bool Reallocate(int32_t capacity);

  void** items = nullptr;
  int32_t size = 0;
  int32_t capacity_ = 0;   // slots allocated; those from size on are null
  int32_t firstFree_ = 0;  // every slot below it holds an item
};
