// CVPIIndex: the first slot of every ID of a list, rebuilt when the list's stamp moves.
#include "framework/lists/vpi_index.h"

#include <new>

#include "framework/lists/vpi_list.h"

namespace {
constexpr int kIDCount = 65536;
}

int CVPIIndex::Sync(CVPIList* list) {
  if (list && list == list_ && valid_ && list->GetStamp() == stamp_) return 1;
  // The IDs to clear are those of the build, which the list no longer holds
  // once it changed: clear the whole table then.
  if (slotOf_ && valid_)
    for (int i = 0; i < kIDCount; ++i) slotOf_[i] = -1;
  list_ = list;
  valid_ = false;
  if (!list) return 1;
  if (!slotOf_) {
    slotOf_.reset(new (std::nothrow) int32_t[kIDCount]);
    if (!slotOf_) return 0;
    for (int i = 0; i < kIDCount; ++i) slotOf_[i] = -1;
  }
  for (int32_t pos = list->GetSize() - 1; pos >= 0; --pos) slotOf_[list->GetID(pos)] = pos;
  stamp_ = list->GetStamp();
  valid_ = true;
  return 1;
}

void* CVPIIndex::Find(uint16_t id) const {
  // The list's own search never answers ID 0 (its cache starts there).
  if (!list_ || id == 0) return nullptr;
  if (!valid_) return list_->GetByID(id);
  const int32_t slot = slotOf_[id];
  return slot >= 0 ? list_->Get(slot) : nullptr;
}
