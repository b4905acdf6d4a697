// CVPIIndex: a constant-time look-up of a CVPIList's items by ID, kept beside the list.
#pragma once

#include <cstdint>
#include <memory>

class CVPIList;

// CVPIList searches its IDs slot by slot. A display looks items up for every
// cell of every redraw, so it keeps the first slot of each ID beside the list.
// The index is rebuilt whenever the list's stamp differs from the one it was
// built at, so items added, replaced or removed between look-ups are always
// seen; a look-up gives exactly what CVPIList::GetByID would give.
class CVPIIndex {
 public:
  CVPIIndex() = default;
  CVPIIndex(const CVPIIndex&) = delete;
  CVPIIndex& operator=(const CVPIIndex&) = delete;

  // Brings the index in step with the list (null forgets it). 0 when the
  // index cannot be allocated: look-ups then go to the list's own search.
  // Allocates only on the first build.
  int Sync(CVPIList* list);
  // The item of the first slot holding the ID in the list last synced; null
  // for none and for ID 0.
  void* Find(uint16_t id) const;
  CVPIList* GetList() const { return list_; }

 private:
  CVPIList* list_ = nullptr;
  uint64_t stamp_ = 0;
  bool valid_ = false;
  std::unique_ptr<int32_t[]> slotOf_;  // first slot of each ID, -1 for none
};
