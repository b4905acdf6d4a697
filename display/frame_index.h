// CFrameIndex: a constant-time look-up of a frame set's frames by ID for the display engines.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CBArraySet;

// The frame set itself searches its IDs slot by slot. A display looks up a
// frame for every screen cell on every redraw, so it keeps the slot of each
// ID beside the set. The index is rebuilt whenever the set's ID array differs
// from the copy it was built from, so frames added, replaced or removed
// between redraws are always seen; a look-up gives exactly what the set's own
// search (CBArraySet::FindByID) would give.
class CFrameIndex {
 public:
  // Brings the index in step with the set; 0 for a null set or when the
  // index cannot be allocated (look-ups then go to the set's own search).
  // Allocates only when the set's slot count changes.
  int Sync(const CBArraySet* set);
  // The frame of the ID in the set last synced, null when there is none.
  uint8_t* Find(uint16_t id) const;
  // Forgets the set (the next Sync rebuilds).
  void Reset();

 private:
  const CBArraySet* set_ = nullptr;
  bool valid_ = false;
  std::vector<uint16_t> ids_;          // the IDs the index was built from
  std::unique_ptr<int32_t[]> slotOf_;  // lowest slot of each ID, -1 for none
};
