// CQMap: the object stacks of the current map's cells and their triggers.
#include "world/maps/q_map.h"

#include <cstring>
#include <new>

#include "framework/lists/b_array.h"
#include "framework/lists/vp_list.h"

namespace {
// Keeps the object stacks as chains of 16-bit indexes: a cell's first word names its top entry,
// and Next leads down until 0. The entries themselves sit in a slot list, where position 1 is
// index 1, and a queue of empty slots decides where a new one goes. Adding takes a slot and links
// it to the cell; removing unlinks it first and, with erase, deletes it and gives the slot back.
// The trigger words in the cells are independent of the stacks and have their own per-row spans
// for quick clearing. Init must succeed before a cell can be used, since until then every position
// counts as off the map.
constexpr int32_t kMaxGrowBy = 256;
constexpr int32_t kMaxEntries = 65535;  // indexes are 16-bit
}  // namespace

CQMap::CQMap() = default;
CQMap::~CQMap() { Free(); }

// The old map is freed first and the new parts are built in locals, so a failure at any step
// leaves an empty map and not a half-built one.
int CQMap::Init(int16_t width, int16_t height, int32_t n) {
  Free();
  if (width < 1 || height < 1 || n < 0) return 0;
  if (n > kMaxEntries) n = kMaxEntries;
  auto array = std::make_unique<CBArray>();
  // Four bytes a cell hold its two 16-bit words.
  if (!array->Init(width, height, 4)) return 0;
  std::memset(array->data, 0, static_cast<size_t>(array->GetByteSize()));
  std::vector<TriggerSpan> spans;
  try {
    spans.assign(static_cast<size_t>(height), TriggerSpan{width, -1});
  } catch (const std::bad_alloc&) {
    return 0;
  }
  auto* list = new (std::nothrow) CVPList;
  if (!list || !list->Init(n)) {
    delete list;
    return 0;
  }
  cellArray_ = std::move(array);
  cells_ = reinterpret_cast<uint16_t*>(cellArray_->data);
  triggerSpans_ = std::move(spans);
  entries_ = list;
  width_ = width;
  height_ = height;
  // The growth step is kept from 1 to 256: n = 0 gives 1, 100 gives 100 and 1000 gives 256. A step
  // of 0 would leave a full list unable to grow.
  growBy_ = static_cast<uint16_t>(n < 1 ? 1 : (n > kMaxGrowBy ? kMaxGrowBy : n));
  for (int32_t i = 1; i <= n; ++i) free_.push(i);
  return 1;
}

// The entries go first, because FreeEntries still needs the cells and both sizes to clear the
// stack heads.
void CQMap::Free() {
  FreeEntries();
  cellArray_.reset();
  cells_ = nullptr;
  triggerSpans_.clear();
  width_ = height_ = 0;
  growBy_ = 0;
}

void CQMap::GetSize(int16_t* width, int16_t* height) const {
  if (width) *width = width_;
  if (height) *height = height_;
}

// The cells and their trigger words stay. With the list gone, NewEntry returns null until Init is
// called again.
int CQMap::FreeEntries() {
  if (entries_) {
    void** items = entries_->GetList();
    for (int32_t i = 0; i < entries_->GetSize(); ++i) delete static_cast<QMapEntry*>(items[i]);
    delete entries_;
    entries_ = nullptr;
  }
  free_ = {};
  if (cells_) {
    // No stack can point at an entry that is gone.
    for (int32_t i = 0; i < static_cast<int32_t>(width_) * height_; ++i) cells_[2 * i] = 0;
  }
  return 1;
}

int32_t CQMap::GetEntrySlots() const { return entries_ ? entries_->GetSize() : 0; }

QMapEntry* CQMap::EntryAt(uint16_t index) const {
  if (!entries_ || index < 1 || index > entries_->GetSize()) return nullptr;
  return static_cast<QMapEntry*>(entries_->GetList()[index - 1]);
}

void CQMap::FreeSlot(uint16_t index) {
  if (!entries_ || index < 1 || index > entries_->GetSize()) return;
  entries_->Set(index, nullptr);
  free_.push(index);
}

QMapEntry* CQMap::NewEntry(uint16_t* index, uint16_t kind, uint16_t id) {
  if (!entries_) return nullptr;
  while (!free_.empty() && EntryAt(static_cast<uint16_t>(free_.top()))) free_.pop();
  if (free_.empty()) {
    int32_t size = entries_->GetSize();
    // Near the limit the step is cut: 65500 slots with a step of 256 become 65535. At 65535 the
    // list cannot grow and the call fails.
    int32_t grown = size + growBy_;
    if (grown > kMaxEntries) grown = kMaxEntries;
    if (grown <= size || !entries_->Resize(grown)) return nullptr;
    for (int32_t i = size + 1; i <= grown; ++i) free_.push(i);
  }
  auto slot = static_cast<uint16_t>(free_.top());
  auto* entry = new (std::nothrow) QMapEntry;
  // The slot is still in the queue here, so a failed allocation does not lose it.
  if (!entry) return nullptr;
  free_.pop();
  entry->Kind = kind;
  entry->ID = id;
  entries_->Set(slot, entry);
  if (index) *index = slot;
  return entry;
}

QMapEntry* CQMap::GetEntry(uint16_t index, uint16_t kind, int detach) {
  QMapEntry* entry = EntryAt(index);
  if (!entry || (kind && entry->Kind != kind)) return nullptr;
  // Detaching hands the entry to the caller but leaves the stack links alone. An entry that is
  // still in a cell must be unlinked first, or the chain would lead to an empty slot.
  if (detach) {
    entries_->Set(index, nullptr);
    free_.push(index);
  }
  return entry;
}

int CQMap::PushEntry(int x, int y, uint16_t index, QMapEntry* entry) {
  if (!OnMap(x, y)) return 0;
  if (!entry) entry = EntryAt(index);
  // Index and entry must belong together, since the cell stores just the index. The entry must not
  // be in another stack, because its Next is overwritten.
  if (!entry || EntryAt(index) != entry) return 0;
  uint16_t* cell = Cell(x, y);
  entry->Next = cell[0];
  cell[0] = index;
  return 1;
}

// The caller passes the index of the entry directly above, or 0 for the top. In a stack 7, 3, 9,
// taking out 3 with above = 7 makes 7 lead to 9. With erase the returned index is already free for
// reuse and serves as a sign of success.
uint16_t CQMap::Unlink(int x, int y, uint16_t index, uint16_t above, int erase) {
  QMapEntry* entry = EntryAt(index);
  if (!entry) return 0;
  if (above)
    EntryAt(above)->Next = entry->Next;
  else
    Cell(x, y)[0] = entry->Next;
  entry->Next = 0;
  if (erase) {
    delete entry;
    FreeSlot(index);
  }
  return index;
}

uint16_t CQMap::PopEntry(int x, int y, int erase) {
  if (!OnMap(x, y)) return 0;
  uint16_t top = Cell(x, y)[0];
  if (!top) return 0;
  return Unlink(x, y, top, 0, erase);
}

uint16_t CQMap::RemoveEntry(int* depth, int x, int y, const QMapEntry* entry, int erase) {
  if (!OnMap(x, y) || !entry) return 0;
  uint16_t above = 0;
  int d = 0;
  // The step saves i in above before moving down, so above trails by one entry. The depth counts
  // from 0 at the top and is written just when the entry is found.
  for (uint16_t i = Cell(x, y)[0]; i; above = i, i = EntryAt(i)->Next, ++d) {
    if (EntryAt(i) == entry) {
      if (depth) *depth = d;
      return Unlink(x, y, i, above, erase);
    }
    if (!EntryAt(i)) break;
  }
  return 0;
}

uint16_t CQMap::RemoveTypeID(int* depth, int x, int y, uint16_t kind, uint16_t id, int erase) {
  if (!OnMap(x, y)) return 0;
  uint16_t above = 0;
  int d = 0;
  for (uint16_t i = Cell(x, y)[0]; i && EntryAt(i); above = i, i = EntryAt(i)->Next, ++d) {
    QMapEntry* e = EntryAt(i);
    if (e->ID == id && (!kind || e->Kind == kind)) {
      if (depth) *depth = d;
      return Unlink(x, y, i, above, erase);
    }
  }
  return 0;
}

QMapEntry* CQMap::Add(int x, int y, uint16_t kind, uint16_t id) {
  if (!OnMap(x, y)) return nullptr;
  uint16_t index = 0;
  QMapEntry* entry = NewEntry(&index, kind, id);
  if (!entry) return nullptr;
  if (!PushEntry(x, y, index, entry)) {
    delete entry;
    FreeSlot(index);
    return nullptr;
  }
  return entry;
}

int CQMap::RemoveTop(int x, int y) { return PopEntry(x, y, 1) ? 1 : 0; }

// A position off the map gives 0, the same answer as an occupied cell.
int CQMap::IsCellEmpty(int x, int y) const {
  if (!OnMap(x, y)) return 0;
  return Cell(x, y)[0] == 0 ? 1 : 0;
}

QMapEntry* CQMap::GetTop(int x, int y, uint16_t kind) const {
  if (!OnMap(x, y)) return nullptr;
  QMapEntry* entry = EntryAt(Cell(x, y)[0]);
  if (!entry || (kind && entry->Kind != kind)) return nullptr;
  return entry;
}

// A negative x2 or y2 means the same column or row as the start, so (4, 7, -1, -1) covers one
// cell. A reversed rectangle changes nothing and still returns 1.
int CQMap::SetTriggerRect(uint16_t trigger, int x1, int y1, int x2, int y2) {
  if (!OnMap(x1, y1)) return 0;
  if (x2 < 0) x2 = x1;
  if (y2 < 0) y2 = y1;
  if (x2 >= width_ || y2 >= height_) return 0;
  if (y1 > y2 || x1 > x2) return 1;
  for (int y = y1; y <= y2; ++y) {
    // The span grows to cover the new columns: in a map 20 wide, {20, -1} becomes {4, 6} and then
    // {4, 12} after columns 10 to 12. Trigger 0 erases cells without narrowing the span, which may
    // therefore be too wide but not too narrow.
    if (trigger) {
      TriggerSpan& span = triggerSpans_[static_cast<size_t>(y)];
      if (x1 < span.first) span.first = static_cast<int16_t>(x1);
      if (x2 > span.last) span.last = static_cast<int16_t>(x2);
    }
    for (int x = x1; x <= x2; ++x) Cell(x, y)[1] = trigger;
  }
  return 1;
}

uint16_t CQMap::GetTriggerAt(int x, int y) const { return GetTrigger(x, y); }

int CQMap::ClearTriggers() {
  if (!cells_) return 1;
  for (int y = 0; y < height_; ++y) {
    TriggerSpan& span = triggerSpans_[static_cast<size_t>(y)];
    for (int x = span.first; x <= span.last; ++x) Cell(x, y)[1] = 0;
    span = TriggerSpan{width_, -1};
  }
  return 1;
}
