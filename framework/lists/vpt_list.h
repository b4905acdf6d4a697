// CVPTList: an array of object pointers with a 16-bit tag (the item's kind)
// per slot, 1-based positions. It never owns its items.
#pragma once

#include <cstdint>

class CVPTList {
 public:
  CVPTList() = default;
  ~CVPTList();
  CVPTList(const CVPTList&) = delete;
  CVPTList& operator=(const CVPTList&) = delete;

  // n empty slots with tag 0 (earlier arrays are freed, their items are
  // not). 0 when n is negative, above 65535 or cannot be allocated; the list
  // is then empty.
  int Init(int32_t n);
  // 0 outside 1..size.
  int Set(int32_t pos, void* item, uint16_t tag);
  // The first slot whose item is null; pos may be null. 0 when full.
  int Add(int32_t* pos, void* item, uint16_t tag);
  // null / 0 outside 1..size.
  void* Get(int32_t pos) const;
  uint16_t GetTag(int32_t pos) const;
  int32_t GetSize() const { return size; }

 private:
  void** items = nullptr;
  uint16_t* tags = nullptr;
  int32_t size = 0;
};
