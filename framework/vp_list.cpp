// CVPList: the pointer array behind the definition and object lists.
#include "framework/vp_list.h"

#include <algorithm>
#include <new>

#include "framework/messages.h"

namespace {
// Sizes come from the data files' "LIST:" lines; a position is a 16-bit ID.
constexpr int32_t kMaxListSlots = 65535;
}  // namespace

CVPList::~CVPList() { delete[] items; }

int CVPList::Init(int32_t n) {
  delete[] items;
  items = nullptr;
  size = 0;
  if (n < 0 || n > kMaxListSlots) return 0;
  items = new (std::nothrow) void*[n]();
  if (!items) return 0;
  size = n;
  return 1;
}

int CVPList::Set(int32_t pos, void* item) {
  if (pos < 1 || pos > size) return 0;
  items[pos - 1] = item;
  return 1;
}

int CVPList::Add(int32_t* pos, void* item) {
  void** slot = std::find(items, items + size, nullptr);
  if (slot == items + size) return 0;
  *slot = item;
  if (pos) *pos = static_cast<int32_t>(slot - items) + 1;
  return 1;
}

int CVPList::AddGrow(int32_t* pos, void* item, int32_t growBy) {
  if (Add(pos, item)) return 1;
  if (growBy < 1) return 0;
  int64_t newSize = static_cast<int64_t>(size) + growBy;
  if (newSize > INT32_MAX) return 0;
  int32_t oldSize = size;
  if (!Resize(static_cast<int32_t>(newSize))) return 0;
  items[oldSize] = item;
  if (pos) *pos = oldSize + 1;
  return 1;
}

void* CVPList::Get(int32_t pos) const {
  if (pos < 1 || pos > size) {
    // Counted in unsigned so that the lowest position does not overflow.
    PrintMessage("ERROR (CVPList::Get): Position out of range: %d", static_cast<int32_t>(static_cast<uint32_t>(pos) - 1u));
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
  void** resized = new (std::nothrow) void*[n]();
  if (!resized) return 0;
  std::copy(items, items + std::min(n, size), resized);
  delete[] items;
  items = resized;
  size = n;
  return 1;
}
