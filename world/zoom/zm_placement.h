// Placing the enemies of a zoom-map fight: one creature at a cell, rows
// facing the party from one side, or a pattern of offsets from a corner.
#pragma once

#include <cstdint>

class CVPList;
class CGCreature;

struct ZMFormationOpts {
  uint8_t back = 0;  // the rows start at the side's edge and run inwards
  int8_t widen = 0;  // each row is this much longer at both ends
};

// A pattern: count (dx, dy) offsets, relative to the side's corner as seen
// from that side.
struct ZMPattern {
  int32_t count = 0;
  const int16_t (*offsets)[2] = nullptr;
};

// A new creature of the definition at (x, y) in the first free slot of the
// list, its ID that slot's position; null when the list is full.
CGCreature* AddZMCreature(CVPList* creatures, uint16_t defId, int16_t x, int16_t y);

// Both place count creatures of defId, or those of the kind list in its
// order, from the given side; a creature whose cell lies off the map is not
// placed. placed (may be null) gets the number placed. 0 when refused.
int PlaceZMFormation(CVPList* creatures, int32_t width, int32_t height, int32_t count, uint16_t defId,
                     const CVPList* specList, int side, const ZMFormationOpts* opts, int32_t* placed);
int PlaceZMPattern(CVPList* creatures, int32_t width, int32_t height, const ZMPattern* pattern, int32_t count,
                   uint16_t defId, const CVPList* specList, int side, int32_t* placed);
