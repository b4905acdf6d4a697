// Flag bytes and small number helpers.
#include "framework/flags.h"

// Stateless helpers that set, clear and test masked bits of a byte, build masks and find a
// greatest common divisor.
int SetFlagBits(uint8_t* flags, uint8_t mask, int on) {
  if (!flags) return 0;
  if (on)
    *flags = static_cast<uint8_t>(*flags | mask);
  else
    *flags = static_cast<uint8_t>(*flags & ~mask);
  return 1;
}

int TestFlagBits(uint8_t flags, uint8_t mask) { return (flags & mask) ? 1 : 0; }

uint8_t GetBitRangeMask(uint8_t low, uint8_t high) {
  if (high > 7) high = 7;
  // Clamped after high, so the loop below sets at least one bit: 9..12 becomes 7..7 and gives
  // 0x80.
  if (low > high) low = high;
  unsigned mask = 0;
  for (unsigned bit = low; bit <= high; ++bit) mask |= 1u << bit;
  return static_cast<uint8_t>(mask);
}

int GreatestCommonDivisor(int a, int b) {
  if (a < 1 || b < 1) return 1;
  while (b != 0) {
    int rest = a % b;
    a = b;
    b = rest;
  }
  return a;
}
