// CFrameIndex: the slot of every frame ID, checked against the set before each run of look-ups.
#include "display/frame_index.h"

#include <cstring>
#include <new>

#include "framework/lists/b_array_set.h"

namespace {
// One entry for each value a uint16_t can hold, so Find can index the table by ID without a range
// check.
constexpr int kIDCount = 65536;
}

void CFrameIndex::Reset() {
  // Puts back only the entries that ids_ names, so it must run before ids_ is cleared.
  if (slotOf_)
    for (uint16_t id : ids_) slotOf_[id] = -1;
  ids_.clear();
  set_ = nullptr;
  valid_ = false;
}

int CFrameIndex::Sync(const CBArraySet* set) {
  if (!set) {
    Reset();
    return 0;
  }
  const size_t size = set->ids && set->size > 0 ? static_cast<size_t>(set->size) : 0;
  if (valid_ && set == set_ && ids_.size() == size &&
      (size == 0 || memcmp(ids_.data(), set->ids, size * sizeof(uint16_t)) == 0))
    return 1;
  Reset();
  set_ = set;
  if (!slotOf_) {
    slotOf_.reset(new (std::nothrow) int32_t[kIDCount]);
    if (!slotOf_) return 0;
    for (int i = 0; i < kIDCount; ++i) slotOf_[i] = -1;
  }
  try {
    ids_.assign(set->ids, set->ids + size);
  } catch (const std::bad_alloc&) {
    ids_.clear();
    return 0;
  }
  // Going from the last slot down lets the lowest slot win for a repeated ID: with IDs 7, 9, 7,
  // slot 2 is stored for 7 first and then replaced by slot 0.
  for (size_t i = size; i-- > 0;) slotOf_[ids_[i]] = static_cast<int32_t>(i);
  valid_ = true;
  return 1;
}

uint8_t* CFrameIndex::Find(uint16_t id) const {
  if (!set_) return nullptr;
  // Reached when Sync took the set but could not allocate the index.
  if (!valid_) {
    uint8_t* frame = nullptr;
    return set_->FindByID(id, &frame) ? frame : nullptr;
  }
  const int32_t slot = slotOf_[id];
  return slot >= 0 ? set_->items[slot] : nullptr;
}
