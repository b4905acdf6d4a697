// Random numbers of the standard C kind, seeded once at start-up.
#pragma once

#include <cstdint>

void SeedRandom(uint32_t seed);
int RandomInt(int min, int max);
