// CVPIList: the ID-keyed pointer array of scripts, triggers and sets.
#include "framework/lists/vpi_list.h"

#include <algorithm>
#include <new>

#include "framework/media/os_window.h"
#include "framework/text/messages.h"

namespace {
// The slot counts come from data (script and trigger list sizes); every
// entry carries a 16-bit ID.
constexpr int32_t kMaxListSlots = 65535;

// Stamps are handed out from one counter, so a list freed and another made
// at the same address never repeat the stamp an index was built from.
uint64_t NextStamp() {
  static uint64_t last = 0;
  return ++last;
}
}  // namespace

CVPIList::~CVPIList() {
  delete[] items;
  delete[] ids;
}

int CVPIList::Init(int32_t newSize, int32_t newReserved) {
  delete[] items;
  delete[] ids;
  items = nullptr;
  ids = nullptr;
  size = reserved = rotating = 0;
  cachedItem = nullptr;
  cachedID = 0;
  stamp = NextStamp();
  if (newSize < 0 || newSize > kMaxListSlots || newReserved < 0) {
    ASetLastError("CVPIList::Init: Failed to create container list");
    return 0;
  }
  items = new (std::nothrow) void*[newSize]();
  if (!items) {
    ASetLastError("CVPIList::Init: Failed to create container list");
    return 0;
  }
  ids = new (std::nothrow) uint16_t[newSize]();
  if (!ids) {
    delete[] items;
    items = nullptr;
    ASetLastError("CVPIList::Init: Failed to create ID list");
    return 0;
  }
  size = newSize;
  reserved = newReserved;
  rotating = newReserved;
  return 1;
}

void CVPIList::ClearCacheFor(uint16_t id) {
  if (id == cachedID) {
    cachedID = 0;
    cachedItem = nullptr;
  }
}

int CVPIList::Set(int32_t pos, uint16_t id, void* item) {
  if (pos < 0 || pos >= size) return 0;
  ClearCacheFor(ids[pos]);
  // A slot before the cached one taking the cached ID would become the first
  // match, so the cache must not answer for it either.
  ClearCacheFor(id);
  ids[pos] = id;
  items[pos] = item;
  stamp = NextStamp();
  return 1;
}

int CVPIList::Add(uint16_t id, void* item) {
  int result = Set(rotating, id, item);
  if (result) {
    ++rotating;
    if (rotating >= size) rotating = reserved;
  }
  return result;
}

int CVPIList::AddToEmptySlot(uint16_t id, void* item) {
  if (rotating >= size || size - reserved < 1) return 0;
  for (int32_t examined = 0; examined < size - reserved; ++examined) {
    int32_t pos = rotating;
    ++rotating;
    if (rotating >= size) rotating = reserved;
    if (!items[pos]) {
      Set(pos, id, item);
      return 1;
    }
  }
  return 0;
}

int CVPIList::Append(uint16_t id, void* item) {
  if (rotating >= size) return 0;
  int result = Set(rotating, id, item);
  if (result) ++rotating;
  return result;
}

int CVPIList::GetPosByID(uint16_t id, int32_t* pos) const { return size > 0 ? GetPosLSForward(id, pos, 0) : 0; }

void* CVPIList::GetByID(uint16_t id) {
  // A fresh or cleared cache holds ID 0 with no item, so ID 0 (never used by
  // a real entry) is answered null here without a search.
  if (id == cachedID) return cachedItem;
  int32_t pos = 0;
  if (!GetPosByID(id, &pos)) return nullptr;
  cachedID = id;
  cachedItem = items[pos];
  return cachedItem;
}

void* CVPIList::Get(int32_t pos) const { return (pos < 0 || pos >= size) ? nullptr : items[pos]; }

uint16_t CVPIList::GetID(int32_t pos) const { return (pos < 0 || pos >= size) ? 0 : ids[pos]; }

int CVPIList::Remove(int32_t pos) {
  if (pos < 0 || pos >= size) return 0;
  if (!items[pos]) return 1;
  ClearCacheFor(ids[pos]);
  items[pos] = nullptr;
  ids[pos] = 0;
  stamp = NextStamp();
  return 1;
}

int CVPIList::GetPosLSForward(uint16_t id, int32_t* pos, int32_t start) const {
  if (start < 0 || start >= size) {
    PrintMessage("DBG (CVPIList::GetPosLSForward): Invalid start position %d", start);
    return 0;
  }
  const uint16_t* hit = std::find(ids + start, ids + size, id);
  if (hit == ids + size) return 0;
  if (pos) *pos = static_cast<int32_t>(hit - ids);
  return 1;
}

int CVPIList::GetPosLSBackward(uint16_t id, int32_t* pos, int32_t start) const {
  if (start < 0 || start >= size) {
    PrintMessage("DBG (CVPIList::GetPosLSBackward): Invalid start position %d", start);
    return 0;
  }
  for (int32_t i = start; i >= 0; --i) {
    if (ids[i] == id) {
      if (pos) *pos = i;
      return 1;
    }
  }
  return 0;
}

int CVPIList::Grow(int32_t n) {
  if (n < 0 || static_cast<int64_t>(size) + n > kMaxListSlots) return 0;
  int32_t newSize = size + n;
  void** newItems = new (std::nothrow) void*[newSize]();
  uint16_t* newIDs = new (std::nothrow) uint16_t[newSize]();
  if (!newItems || !newIDs) {
    delete[] newItems;
    delete[] newIDs;
    return 0;
  }
  std::copy(items, items + size, newItems);
  std::copy(ids, ids + size, newIDs);
  delete[] items;
  delete[] ids;
  items = newItems;
  ids = newIDs;
  size = newSize;
  stamp = NextStamp();
  return 1;
}
