// The random generator: state * 214013 + 2531011 modulo 2^32, output bits 16-30.
#include "framework/random.h"

#include <cstdint>
#include <limits>

#include "framework/debug.h"
#include "framework/text/messages.h"

namespace {
// Saves and scenarios replay the same rolls only if every draw goes through
// this one sequence (never the C library's rand, whose sequence differs).
uint32_t gRandomState = 1;  // the C library's state before any seeding

int DrawRandom() {
  gRandomState = gRandomState * 214013u + 2531011u;
  return static_cast<int>((gRandomState >> 16) & 0x7FFF);
}
}  // namespace

void SeedRandom(uint32_t seed) { gRandomState = seed; }

int RandomInt(int min, int max) {
  if (min > max) {
    PrintMessage("ERROR (RandomInt): Min %d > Max %d", min, max);
    return 0;
  }
  // The width of INT_MIN..INT_MAX does not fit 32 bits; the result always does.
  int64_t width = static_cast<int64_t>(max) - min + 1;
  int result = static_cast<int>(DrawRandom() % width + min);
  DebugPrint("Modified random number = %u", static_cast<unsigned>(result));
  return result;
}

int DiceRoll(int count, int sides, int bonus) {
  constexpr int kMaxDice = 50;
  if (count < 1) return bonus;
  if (count > kMaxDice) {
    PrintMessage("ERROR (DiceRoll): Amount %d > max of %d", count, kMaxDice);
    return 0;
  }
  if (sides < 1) {
    PrintMessage("ERROR (DiceRoll): Type %d > min of 1 when amount < 1", 0);
    return 0;
  }
  // Summed in 64 bits: 50 dice of the largest sides do not wrap; the
  // result is held at the ends of int.
  int64_t total = bonus;
  for (int i = 0; i < count; ++i) total += RandomInt(1, sides);
  if (total > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (total < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(total);
}
