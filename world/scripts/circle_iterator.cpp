// The ring walk of CCircleIterator.
#include "world/scripts/circle_iterator.h"

namespace {

// The largest value an int8_t holds, so Radius and the steps up to it fit their fields.
constexpr int kLargestRadius = 127;

int8_t Clamp(int r) { return static_cast<int8_t>(r < 0 ? 0 : r > kLargestRadius ? kLargestRadius : r); }

}  // namespace

void CCircleIterator::StartSide(uint8_t side) {
  Side = side;
  // Position starts as the distance of Step from 0 and stays so: for radius 2, Step runs -2, -1,
  // 0, 1 while Position runs 2, 1, 0, 1.
  Position = Radius;
  Step = static_cast<int8_t>(-Radius);
}

int CCircleIterator::Init(int startRadius, int maxRadius) {
  Radius = Clamp(startRadius);
  MaxRadius = static_cast<uint8_t>(Clamp(maxRadius));
  StartSide(0);
  return 1;
}

void CCircleIterator::SetOrigin(uint16_t x, uint16_t y) {
  OriginX = x;
  OriginY = y;
}

void CCircleIterator::GetOrigin(uint16_t* x, uint16_t* y) const {
  if (x) *x = OriginX;
  if (y) *y = OriginY;
}

int CCircleIterator::Next(int32_t* x, int32_t* y) {
  for (;;) {
    if (Side > 3) return 0;
    // A side of radius 0 ends before its first step, which is why the centre is never given.
    if (Step >= Radius) {
      if (Side < 3) {
        StartSide(static_cast<uint8_t>(Side + 1));
        continue;
      }
      // The walk ends at the last ring; it never wraps the radius round.
      if (Radius >= MaxRadius) return 3;
      ++Radius;
      StartSide(0);
      continue;
    }
    const int8_t h = static_cast<int8_t>(Position / 2);
    const int8_t d = static_cast<int8_t>(Radius - h);
    const int8_t s = Step;
    // Drops steps beyond the side's diagonal and leaves its far corner to the next side, so no
    // cell comes twice. Radius 1 gives two cells a side, eight in all.
    const bool gives = !(d < Position || d <= Step);
    Position = static_cast<int8_t>(Step < 0 ? Position - 1 : Position + 1);
    Step = static_cast<int8_t>(Step + 1);
    if (!gives) continue;
    int32_t cx = OriginX, cy = OriginY;
    switch (Side) {
      case 0: cx += s, cy -= d; break;
      case 1: cx += d, cy += s; break;
      case 2: cx -= s, cy += d; break;
      default: cx -= d, cy -= s; break;
    }
    if (x) *x = cx;
    if (y) *y = cy;
    return 1;
  }
}
