// CVPList: the pointer array behind the definition and object lists.
#include "framework/lists/vp_list.h"

#include <algorithm>
#include <new>

#include "framework/text/messages.h"

namespace {
// Sizes come from the data files' "LIST:" lines; a position is a 16-bit ID.
constexpr int32_t kMaxListSlots = 65535;
}  // namespace

CVPList::~CVPList() { delete[] items; }

int CVPList::Init(int32_t n) {
  delete[] items;
  items = nullptr;
  size = capacity_ = firstFree_ = 0;
  if (n < 0 || n > kMaxListSlots) return 0;
  items = new (std::nothrow) void*[n]();
  if (!items) return 0;
  size = capacity_ = n;
  return 1;
}

int CVPList::Set(int32_t pos, void* item) {
  if (pos < 1 || pos > size) return 0;
  items[pos - 1] = item;
  if (!item && pos - 1 < firstFree_) firstFree_ = pos - 1;
  return 1;
}

int CVPList::Add(int32_t* pos, void* item) {
  void** slot = std::find(items + firstFree_, items + size, nullptr);
  firstFree_ = static_cast<int32_t>(slot - items);
  if (slot == items + size) return 0;
  *slot = item;
  if (item) ++firstFree_;  // a null item leaves its slot empty
  if (pos) *pos = static_cast<int32_t>(slot - items) + 1;
  return 1;
}

int CVPList::AddGrow(int32_t* pos, void* item, int32_t growBy) {
  if (Add(pos, item)) return 1;
  if (growBy < 1) return 0;
  int64_t newSize = static_cast<int64_t>(size) + growBy;
  if (newSize > INT32_MAX) return 0;
  if (newSize > capacity_) {
    // At least double, so that a list grown one step at a time is copied a
    // logarithmic number of times; the exact size when that cannot be had.
    const int64_t doubled = std::min<int64_t>(std::max<int64_t>(newSize, 2 * static_cast<int64_t>(size)), INT32_MAX);
    if (!Reallocate(static_cast<int32_t>(doubled)) && !Reallocate(static_cast<int32_t>(newSize))) return 0;
  }
  int32_t oldSize = size;
  size = static_cast<int32_t>(newSize);
  items[oldSize] = item;
  if (item && firstFree_ == oldSize) firstFree_ = oldSize + 1;
  if (pos) *pos = oldSize + 1;
  return 1;
}

void* CVPList::Get(int32_t pos) const {
  if (pos < 1 || pos > size) {
    // Counted in unsigned so that the lowest position does not overflow.
    PrintMessage("ERROR (CVPList::Get): Position out of range: %d",
                 static_cast<int32_t>(static_cast<uint32_t>(pos) - 1u));
    return nullptr;
  }
  return items[pos - 1];
}

int32_t CVPList::GetCount() const {
  int32_t count = 0;
  for (int32_t i = 0; i < size; ++i)
    if (items[i]) ++count;
  return count;
}

int CVPList::Resize(int32_t n) {
  if (n < 0) return 0;
  const int32_t kept = std::min(n, size);
  void** resized = new (std::nothrow) void*[n]();
  if (!resized) return 0;
  std::copy(items, items + kept, resized);
  delete[] items;
  items = resized;
  size = capacity_ = n;
  firstFree_ = std::min(firstFree_, kept);
  return 1;
}

bool CVPList::Reallocate(int32_t capacity) {
  void** grown = new (std::nothrow) void*[capacity]();
  if (!grown) return false;
  std::copy(items, items + size, grown);
  delete[] items;
  items = grown;
  capacity_ = capacity;
  return true;
}
