// The engine's one random generator (the standard C library's linear
// congruential kind), RandomInt, the inclusive range draw built on it, and
// the dice roll.
#pragma once

#include <cstdint>

// Sets the generator's 32-bit state; start-up passes AGetTimeSeed().
void SeedRandom(uint32_t seed);

// A value from min to max, both included: one draw r (0..32767) gives
// r mod (max - min + 1) + min, so a range wider than 32768 values never
// reaches its top part. min > max prints an error and gives 0.
int RandomInt(int min, int max);

// bonus + count draws of 1..sides; a count below 1 gives the bonus. More
// than 50 dice, or dice of no sides (a side count below 1 is taken as 0),
// print their error and give 0. The sum is held at the ends of int.
int DiceRoll(int count, int sides, int bonus);
