// CQMap: for every cell of the current map the stack of objects on it (kind
// and list ID, top first) and the trigger that covers it.
#pragma once

#include <cstdint>
#include <memory>
#include <queue>
#include <vector>

class CBArray;
class CVPList;

// Object kinds of the entries.
enum : uint16_t { kQMCreature = 1, kQMVehicle = 2, kQMLocation = 3, kQMItem = 4 };

struct QMapEntry {
  uint16_t Kind = 0;
  uint16_t ID = 0;
  uint16_t Next = 0;  // index of the entry below; 0 at the bottom
  uint8_t Mark = 0;   // the trigger mark
};

// The quality map. Each cell of the cell array keeps its head's two 16-bit
// words itself (top entry index, trigger ID), so no pointer is stored in a
// cell. Entry indexes are the 1-based positions in the entry list.
class CQMap {
 public:
  CQMap();
  ~CQMap();
  CQMap(const CQMap&) = delete;
  CQMap& operator=(const CQMap&) = delete;

  // An empty map of width x height cells and an entry list of n slots, which
  // grows by n (at most 256) when full. 0 when a size is below 1 or the
  // memory cannot be had.
  int Init(int16_t width, int16_t height, int32_t n);
  // Deletes every entry, the entry list and the cells; Init may follow.
  void Free();
  void GetSize(int16_t* width, int16_t* height) const;
  int FreeEntries();

  // A new entry in the first empty slot of the list (grown when full).
  QMapEntry* NewEntry(uint16_t* index, uint16_t kind, uint16_t id);
  // The entry at index; null when a kind is given and differs. With detach
  // the slot is emptied (the entry is not deleted).
  QMapEntry* GetEntry(uint16_t index, uint16_t kind, int detach);
  // Puts an existing entry (or the one at index when null) on top of the cell.
  int PushEntry(int x, int y, uint16_t index, QMapEntry* entry);
  // Unlinks the top entry: its index, 0 when the cell is empty. With erase
  // the entry is also deleted and its slot emptied.
  uint16_t PopEntry(int x, int y, int erase);
  // Unlinks that entry wherever it is in the cell's stack.
  uint16_t RemoveEntry(int* depth, int x, int y, const QMapEntry* entry, int erase);
  // Unlinks the topmost entry with that ID (and kind, when not 0).
  uint16_t RemoveTypeID(int* depth, int x, int y, uint16_t kind, uint16_t id, int erase);
  QMapEntry* Add(int x, int y, uint16_t kind, uint16_t id);
  int RemoveTop(int x, int y);
  int IsCellEmpty(int x, int y) const;
  // The top entry when it has that kind (any for 0).
  QMapEntry* GetTop(int x, int y, uint16_t kind) const;
  // The index of the top entry, 0 for an empty cell or one off the map.
  uint16_t GetTopIndex(int x, int y) const { return OnMap(x, y) ? Cell(x, y)[0] : 0; }

  int SetTriggerRect(uint16_t trigger, int x1, int y1, int x2, int y2);
  // Inline: a save walks every cell of the map for its triggers.
  uint16_t GetTrigger(int x, int y) const { return OnMap(x, y) ? Cell(x, y)[1] : 0; }
  uint16_t GetTriggerAt(int x, int y) const;
  int ClearTriggers();

  int32_t GetEntrySlots() const;
  uint16_t GetGrowBy() const { return growBy_; }

 private:
  bool OnMap(int x, int y) const { return cells_ && x >= 0 && y >= 0 && x < width_ && y < height_; }
  uint16_t* Cell(int x, int y) const { return cells_ + 2 * (static_cast<int32_t>(y) * width_ + x); }
  QMapEntry* EntryAt(uint16_t index) const;
  void FreeSlot(uint16_t index);
  uint16_t Unlink(int x, int y, uint16_t index, uint16_t above, int erase);

  std::unique_ptr<CBArray> cellArray_;
  uint16_t* cells_ = nullptr;
  CVPList* entries_ = nullptr;
  int16_t width_ = 0;
  int16_t height_ = 0;
  uint16_t growBy_ = 0;
  // The empty slots, lowest first, so that a new entry takes the first empty
  // slot without a walk of the list. A slot may be listed after it was
  // filled again; such stale positions are passed over.
  std::priority_queue<int32_t, std::vector<int32_t>, std::greater<int32_t>> free_;
  // For each row, the columns [first, last] that may hold a trigger (first
  // above last when none can), so that clearing the triggers touches only
  // those cells and not the whole map.
  struct TriggerSpan {
    int16_t first;
    int16_t last;
  };
  std::vector<TriggerSpan> triggerSpans_;
};
