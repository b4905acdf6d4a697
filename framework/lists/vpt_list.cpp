// CVPTList: the tagged pointer array of vector frames, stores and repair shops.
#include "framework/lists/vpt_list.h"

#include <new>

namespace {
// Slot counts come from data (element counts of vector frames).
constexpr int32_t kMaxListSlots = 65535;
}  // namespace

CVPTList::~CVPTList() {
  delete[] items;
  delete[] tags;
}

// The size is set only once both arrays exist, so after a failed call Set, Add, Get and GetTag
// turn down every position. n of 0 succeeds with an empty list.
int CVPTList::Init(int32_t n) {
  delete[] items;
  delete[] tags;
  items = nullptr;
  tags = nullptr;
  size = 0;
  if (n < 0 || n > kMaxListSlots) return 0;
  items = new (std::nothrow) void*[n]();
  tags = new (std::nothrow) uint16_t[n]();
  // One allocation may have failed alone; delete[] of null does nothing, so both are freed without
  // asking which.
  if (!items || !tags) {
    delete[] items;
    delete[] tags;
    items = nullptr;
    tags = nullptr;
    return 0;
  }
  size = n;
  return 1;
}

int CVPTList::Set(int32_t pos, void* item, uint16_t tag) {
  if (pos < 1 || pos > size) return 0;
  items[pos - 1] = item;
  tags[pos - 1] = tag;
  return 1;
}

// Only a null item marks a slot as free, whatever its tag, and adding a null item leaves its slot
// free.
int CVPTList::Add(int32_t* pos, void* item, uint16_t tag) {
  for (int32_t i = 0; i < size; ++i) {
    if (!items[i]) {
      items[i] = item;
      tags[i] = tag;
      if (pos) *pos = i + 1;
      return 1;
    }
  }
  return 0;
}

void* CVPTList::Get(int32_t pos) const { return (pos < 1 || pos > size) ? nullptr : items[pos - 1]; }

uint16_t CVPTList::GetTag(int32_t pos) const { return (pos < 1 || pos > size) ? 0 : tags[pos - 1]; }
