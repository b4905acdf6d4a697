// The formation and pattern placement of a zoom-map fight's enemies.
#include "world/zoom/zm_placement.h"

#include <new>

#include "data/characters/e_group.h"
#include "data/maps/placed_objects.h"
#include "data/maps/zoom_map_defs.h"
#include "framework/debug.h"
#include "framework/lists/vp_list.h"

namespace {

// Hands out the definition of each next creature: the given one, or the
// kind list's pairs each for as many creatures as its amount.
class DefSource {
 public:
  DefSource(const CVPList* specs, uint16_t defId) : specs_(specs), defId_(defId) {}
  // false when the kind list is used up.
  bool Next(uint16_t* id) {
    // Without a kind list the source never runs out, so the caller's count alone ends the placing.
    if (!specs_) {
      *id = defId_;
      return true;
    }
    void* const* items = specs_->GetList();
    // Loops past empty slots and amounts below 1. Pairs of 2 x 7, 0 x 8 and 1 x 9 hand out 7, 7, 9
    // and then false.
    while (left_ < 1) {
      if (slot_ >= specs_->GetSize()) return false;
      current_ = static_cast<const CSpecPair*>(items[slot_++]);
      if (!current_ || current_->amount < 1) {
        left_ = 0;
        continue;
      }
      left_ = current_->amount;
      DebugPrint("Creating %d of type %d", current_->amount, current_->id);
    }
    --left_;
    *id = current_->id;
    return true;
  }

 private:
  const CVPList* specs_;
  uint16_t defId_;
  int32_t slot_ = 0;
  int32_t left_ = 0;
  const CSpecPair* current_ = nullptr;
};

bool Inside(int64_t x, int64_t y, int32_t w, int32_t h) { return x >= 0 && y >= 0 && x < w && y < h; }

}  // namespace

// The list owns the creature once Add succeeds; before that a failure deletes it here.
CGCreature* AddZMCreature(CVPList* creatures, uint16_t defId, int16_t x, int16_t y) {
  if (!creatures) return nullptr;
  auto* c = new (std::nothrow) CGCreature;
  if (!c) return nullptr;
  int32_t pos = 0;
  if (!creatures->Add(&pos, c)) {
    delete c;
    return nullptr;
  }
  c->ObjID = static_cast<uint16_t>(pos);
  c->DefID = defId;
  c->X = x;
  c->Y = y;
  return c;
}

int PlaceZMFormation(CVPList* creatures, int32_t width, int32_t height, int32_t count, uint16_t defId,
                     const CVPList* specList, int side, const ZMFormationOpts* opts, int32_t* placed) {
  if (placed) *placed = 0;
  if (!creatures || width < 4 || height < 4 || count < 1) return 0;
  int32_t sx = 0, sy = 0;
  if (!GetZMStartPos(&sx, &sy, width, height, side)) return 0;
  int64_t rowLength = width - 2;
  // Both ends grow by widen: a map 7 wide gives rows of 5, and widen 1 makes them 7. A negative
  // widen shortens them, and the floor of 1 below keeps the division by rowLength valid.
  if (opts && opts->widen) rowLength += 2 * static_cast<int64_t>(opts->widen);
  if (rowLength < 1) rowLength = 1;
  // Rounds up: 12 creatures in rows of 5 need 11 / 5 + 1 = 3 rows.
  const int64_t rows = (count - 1) / rowLength + 1;
  if (opts && opts->back) sy = sy >= rows - 1 ? static_cast<int32_t>(sy + 1 - rows) : 0;
  DefSource defs(specList, defId);
  // Placing begins with the row farthest in from the side (r = 2 for three rows) and works back to
  // r = 0, so an incomplete row ends up at the rear.
  int64_t r = rows - 1, o = 0, k = 1;
  int32_t done = 0;
  for (int32_t n = 1; n <= count; ++n) {
    uint16_t id = 0;
    if (!defs.Next(&id)) break;
    int64_t x = 0, y = 0;
    switch (side) {
      case 0: x = sx + o, y = sy + r; break;
      case 1: x = sx - r, y = sy + o; break;
      case 2: x = sx - o, y = sy - r; break;
      default: x = sx + r, y = sy - o; break;
    }
    // A creature off the map still uses up its turn and its definition, so fewer than count may be
    // placed. The check also comes before the narrowing to 16 bits.
    if (Inside(x, y, width, height)) {
      if (!AddZMCreature(creatures, id, static_cast<int16_t>(x), static_cast<int16_t>(y))) break;
      ++done;
    }
    if (k >= rowLength) {
      --r;
      o = 0;
      k = 1;
    } else {
      // Swings outwards from the middle: from n = 1 the offsets are 0, -1, 1, -2, 2. As n runs on
      // across rows, a second row after five creatures starts with an even n and is mirrored: 0,
      // 1, -1, 2, -2.
      o += (n & 1) ? -k : k;
      ++k;
    }
  }
  if (placed) *placed = done;
  return 1;
}

int PlaceZMPattern(CVPList* creatures, int32_t width, int32_t height, const ZMPattern* pattern, int32_t count,
                   uint16_t defId, const CVPList* specList, int side, int32_t* placed) {
  if (placed) *placed = 0;
  // Without a kind list a definition of 0 would leave nothing to create.
  if (!creatures || !pattern || !pattern->offsets || count < 1 || (!specList && !defId)) return 0;
  int32_t cx = 0, cy = 0;
  if (!GetZMCornerPos(&cx, &cy, width, height, side)) return 0;
  DefSource defs(specList, defId);
  int32_t done = 0;
  for (int32_t i = 0; i < count && i < pattern->count; ++i) {
    uint16_t id = 0;
    if (!defs.Next(&id)) break;
    const int64_t dx = pattern->offsets[i][0], dy = pattern->offsets[i][1];
    int64_t x = 0, y = 0;
    // Turns the offset a quarter per side. The offset (1, 2) becomes (1, 2), (-2, 1), (-1, -2) and
    // (2, -1) for sides 0 to 3.
    switch (side) {
      case 0: x = cx + dx, y = cy + dy; break;
      case 1: x = cx - dy, y = cy + dx; break;
      case 2: x = cx - dx, y = cy - dy; break;
      default: x = cx + dy, y = cy - dx; break;
    }
    if (Inside(x, y, width, height)) {
      // A failed add ends the placing but keeps the creatures already there; the result is still 1
      // and placed tells how many.
      if (!AddZMCreature(creatures, id, static_cast<int16_t>(x), static_cast<int16_t>(y))) break;
      ++done;
    }
  }
  if (placed) *placed = done;
  return 1;
}
