// The rules that tie a character's fighting values to its attributes, level,
// race and class: the limits of the base combat values and the level gain.
#pragma once

#include <cstdint>

class CPCObject;

// BaseAC and BaseAB not below 0; a negative BaseDDB stays only while the least
// damage (dice + bonus, with at least one side) is not negative.
void ClampPCCombatStats(CPCObject* character);
// Adds (level / divisor) x increment, or level x increment for divisor 0;
// nothing below level 1.
void AddLevelBonus(int32_t* value, int32_t level, uint8_t divisor, int32_t increment);
// An attribute times a scale factor in single precision, truncated toward
// zero (and kept within 32 bits).
int32_t ScaleAttribute(int32_t attribute, float factor);
// (STA + STR) x multiplier x 1000, computed in 64 bits and kept within 32.
int32_t WeightLimitOf(int32_t sta, int32_t str, int32_t multiplier);
