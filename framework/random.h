// The engine's one random generator (the standard C library's linear
// congruential kind) and RandomInt, the inclusive range draw built on it.
#pragma once

#include <cstdint>

// Sets the generator's 32-bit state; start-up passes AGetTimeSeed().
void SeedRandom(uint32_t seed);

// A value from min to max, both included: one draw r (0..32767) gives
// r mod (max - min + 1) + min, so a range wider than 32768 values never
// reaches its top part. min > max prints an error and gives 0.
int RandomInt(int min, int max);
