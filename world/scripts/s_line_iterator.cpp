// The line walk of CSLineIterator.
#include "world/scripts/s_line_iterator.h"

// Walks a straight line from the origin: each successful Next gives the cell Step cells away, then
// raises Step, which neither Init nor SetOrigin sets back. Distance 3 gives offsets 0, 1 and 2.
int CSLineIterator::Init(uint8_t direction, int16_t distance) {
  Direction = direction;
  Distance = distance;
  return 1;
}

void CSLineIterator::SetOrigin(uint16_t x, uint16_t y) {
  OriginX = x;
  OriginY = y;
}

int CSLineIterator::Next(int32_t* x, int32_t* y) {
  if (Direction > 3) return 0;
  if (Step >= Distance) return 2;
  int32_t cx = OriginX, cy = OriginY;
  switch (Direction) {
    case 0: cy -= Step; break;
    case 1: cx += Step; break;
    case 2: cy += Step; break;
    default: cx -= Step; break;
  }
  ++Step;
  if (x) *x = cx;
  if (y) *y = cy;
  return 1;
}
