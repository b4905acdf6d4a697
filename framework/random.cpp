// The engine's one random generator: state * 214013 + 2531011, output bits 16-30.
#include "framework/random.h"

namespace {
uint32_t gRandomState = 1;

int NextRandom() {
  gRandomState = gRandomState * 214013u + 2531011u;
  return static_cast<int>((gRandomState >> 16) & 0x7FFF);
}
}  // namespace

void SeedRandom(uint32_t seed) { gRandomState = seed; }

int RandomInt(int min, int max) {
  if (max <= min) return min;
  int64_t width = static_cast<int64_t>(max) - min + 1;
  return static_cast<int>(min + NextRandom() % width);
}
