// CBArraySet: the frames of a frame set, taken over from and lent back to CBArray pictures.
#include "framework/lists/b_array_set.h"

#include <new>

#include "framework/lists/b_array.h"
#include "framework/media/os_window.h"

CBArraySet::~CBArraySet() { FreeAll(); }

// Leaves the set empty but reusable, which Init relies on. The index goes too, because it
// describes the ids just deleted.
void CBArraySet::FreeAll() {
  if (items)
    for (int i = 0; i < size; ++i) delete[] items[i];
  delete[] items;
  delete[] ids;
  items = nullptr;
  ids = nullptr;
  index_.reset();
  size = reserved = rotating = 0;
}

// If the allocation fails the index stays null, and FindIndex scans the ids instead.
void CBArraySet::BuildIndex() const {
  index_.reset(new (std::nothrow) IDIndex);
  if (!index_) return;
  for (int i = 0; i < 65536; ++i) {
    index_->count[i] = 0;
    index_->first[i] = -1;
  }
  // Walking down from the last slot lets the lowest holder of an id write last: ids {7, 3, 7} give
  // first[7] = 0 and count[7] = 2.
  for (int i = size - 1; i >= 0; --i) {
    ++index_->count[ids[i]];
    index_->first[ids[i]] = i;
  }
}

// Needs an existing index. A postponed entry is settled here by one scan, and the result is stored
// through the reference for later lookups.
int32_t CBArraySet::FirstSlot(uint16_t id) const {
  int32_t& first = index_->first[id];
  if (first == IDIndex::kUnknown) {
    first = -1;
    for (int i = 0; i < size; ++i)
      if (ids[i] == id) {
        first = i;
        break;
      }
  }
  return first;
}

// Ids must change through here once the index exists, or its counts and first slots go stale.
void CBArraySet::SetID(int index, uint16_t id) {
  const uint16_t old = ids[index];
  ids[index] = id;
  if (!index_ || old == id) return;
  if (--index_->count[old] == 0) {
    index_->first[old] = -1;
  } else if (index_->first[old] == index) {
    // Other slots still hold the old id, but finding the lowest would take a scan, so that waits
    // for FirstSlot. With ids {7, 3, 7}, giving slot 0 the id 5 marks 7 as unknown, and the next
    // lookup of 7 stores slot 2.
    index_->first[old] = IDIndex::kUnknown;
  }
  int32_t& first = index_->first[id];
  if (++index_->count[id] == 1 || (first >= 0 && index < first)) first = index;
}

int CBArraySet::Init(int w, int h, int d, int count, int reservedSlots) {
  // Refused arguments leave the present frames untouched. At least one slot must remain beyond the
  // reserved ones.
  if (w < 1 || h < 1 || d < 1 || count < 1 || reservedSlots < 0 || reservedSlots >= count) return 0;
  // A second Init starts over; the old frames are the set's to free.
  FreeAll();
  // The parentheses zero the pointers; a null item marks an empty slot.
  items = new (std::nothrow) uint8_t*[count]();
  if (!items) {
    ASetLastError("ERROR (CBArraySet::Init): Failed to create container array");
    return 0;
  }
  ids = new (std::nothrow) uint16_t[count]();
  if (!ids) {
    delete[] items;
    items = nullptr;
    ASetLastError("ERROR (CBArraySet::Init): Failed to create IDs array");
    return 0;
  }
  size = count;
  reserved = rotating = reservedSlots;
  width = w;
  height = h;
  depth = d;
  return 1;
}

int CBArraySet::GetDims(int* w, int* h, int* d) const {
  if (w) *w = width;
  if (h) *h = height;
  if (d) *d = depth;
  return 1;
}

// Gives the lowest slot with the id, by index or by scan. Empty slots carry id 0, so a search for
// 0 can land on one.
int CBArraySet::FindIndex(uint16_t id, int* index) const {
  if (!index || !ids) return 0;
  if (!index_) BuildIndex();
  if (!index_) {
    for (int i = 0; i < size; ++i) {
      if (ids[i] == id) {
        *index = i;
        return 1;
      }
    }
    return 0;
  }
  const int32_t first = FirstSlot(id);
  if (first < 0) return 0;
  *index = first;
  return 1;
}

// Does not wrap: once rotating reaches size, it fails and the buffer remains the caller's.
int CBArraySet::Add(uint16_t id, uint8_t* buffer) {
  if (!items || rotating < 0 || rotating >= size) return 0;
  items[rotating] = buffer;
  SetID(rotating, id);
  ++rotating;
  return 1;
}

int CBArraySet::SetAt(int index, uint16_t id, uint8_t* buffer) {
  if (!items || index < 0 || index >= size) return 0;
  // Storing the slot's own buffer again must not free it.
  if (items[index] != buffer) delete[] items[index];
  items[index] = buffer;
  SetID(index, id);
  return 1;
}

uint8_t* CBArraySet::GetByID(uint16_t id) const {
  int index = 0;
  return FindIndex(id, &index) ? items[index] : nullptr;
}

int CBArraySet::FindByID(uint16_t id, uint8_t** buffer) const {
  int index = 0;
  if (!FindIndex(id, &index) || !items[index]) return 0;
  if (buffer) *buffer = items[index];
  return 1;
}

uint8_t* CBArraySet::GetAt(int index) const {
  if (!items || index < 0 || index >= size) return nullptr;
  return items[index];
}

// An id that is not found counts as removed. With free at 0 the buffer is not deleted, so the
// caller must already hold its pointer.
int CBArraySet::RemoveByID(uint16_t id, int free) {
  int index = 0;
  if (!FindIndex(id, &index)) return 1;
  if (free) delete[] items[index];
  items[index] = nullptr;
  SetID(index, 0);
  return 1;
}

int CBArraySet::RemoveAt(int index, int free) {
  if (!items || index < 0 || index >= size) return 0;
  if (!items[index]) return 1;
  if (free) delete[] items[index];
  items[index] = nullptr;
  SetID(index, 0);
  return 1;
}

bool CBArraySet::Fits(const CBArray* picture) const {
  return picture->width == width && picture->height == height && picture->depth == depth;
}

int CBArraySet::AddFrom(uint16_t id, CBArray* picture, int append) {
  if (!picture || !picture->data || !items) return 0;
  // Every frame is read with the set's dimensions; a picture of another size
  // would be read past its end, so it stays with its owner.
  if (!Fits(picture)) return 0;
  uint8_t* buffer = picture->data;
  picture->Detach();
  if (append) {
    if (Add(id, buffer)) return 1;
    delete[] buffer;
    return 0;
  }
  if (rotating < size && size - reserved >= 1) {
    // Tries each unreserved slot at most once, wrapping past the reserved ones: with size 5,
    // reserved 2 and rotating 4, the order is 4, 2, 3.
    for (int n = 0; n < size - reserved; ++n) {
      const int slot = rotating;
      if (++rotating >= size) rotating = reserved;
      if (!items[slot]) {
        items[slot] = buffer;
        SetID(slot, id);
        return 1;
      }
    }
  }
  // The picture has already given up the buffer, so with no empty slot it is freed here.
  delete[] buffer;
  return 0;
}

int CBArraySet::SetAtFrom(int index, uint16_t id, CBArray* picture) {
  if (!items || index < 0 || index >= size || !picture || !picture->data) return 0;
  if (!Fits(picture)) return 0;
  uint8_t* buffer = picture->data;
  picture->Detach();
  // The index was checked before Detach, so SetAt cannot refuse and strand the buffer.
  return SetAt(index, id, buffer);
}

// Lends the slot's own buffer, not a copy, and the slot keeps its pointer. The picture must Detach
// before it is destroyed, or both would free the same memory.
int CBArraySet::AttachItem(int index, CBArray* picture) const {
  if (!picture || picture->data) return 0;
  uint8_t* buffer = GetAt(index);
  if (!buffer) return 0;
  if (!picture->SetDims(width, height, depth)) return 0;
  return picture->Attach(buffer);
}
