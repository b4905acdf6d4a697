// The rule routines the game shares: dice and percentages, comparison by an
// operator word, direction keys and the names of directions, blocking
// states, standard sounds and conditions.
#pragma once

#include <cstdint>

#include "framework/random.h"

class CGCreature;
class CPCObject;

// DiceRoll lives with the random generator (framework/random.h).
// 1 when a draw of 1..100 is at or below the chance.
int PercentRoll(int chance);
int DiceRollAverage(int count, int sides, int bonus);
// The larger of the two plus half the smaller.
int ApproxDistance(int a, int b);
// part / whole × 100, whole part; 0 when either is negative or whole is 0.
uint16_t CalcPercent(int part, int whole);
// value × percent / 100, whole part, at least 1.
int CalcPercentOf(uint16_t value, int percent);
// The smallest k for which the steps 2 .. k + 1 of the series (step i adds
// max(1, the whole part of i × factor taken as a byte)) sum above the limit;
// 0 for a negative limit.
int16_t CountSeriesSteps(int16_t limit, float factor);
// 1 when the value meets the operator against lo and hi (null or "==",
// "!=", ">", "<", ">=", "<="), 0 when not, -1 for any other operator text.
int CompareByOperator(int value, const char* op, int lo, int hi);
// The same in two steps, for a line that finds its operator once: the code
// of the operator text (0 for null or "==", then "!=", ">", "<", ">=", "<="
// as 1 to 5, -1 for any other), and the test by that code (-1 for a code
// outside 0 to 5).
int CompareOperatorCode(const char* op);
inline int CompareByOperatorCode(int value, int code, int lo, int hi) {
  switch (code) {
    case 0: return lo <= value && value <= hi;
    case 1: return value < lo || value > hi;
    case 2: return value > hi;
    case 3: return value < lo;
    case 4: return value >= hi;
    case 5: return value <= lo;
    default: return -1;
  }
}
// 0 north, 1 east, 2 south, 3 west, else "NONE".
const char* GetDirName(int facing);
// 1 "UNBLOCKED", 2 "BLOCKED", else "NONE".
const char* GetBlockName(int state);
// The facing of a step: north whenever it goes up, else east, south, west;
// 255 for no step.
uint8_t DeltaToFacing(int dx, int dy);
// 1 when the creature's behaviour state is RETREAT (6), leaving the map (10)
// or CORNERED (11).
int IsCreatureRetreating(const CGCreature* creature);
// The number of a standard sound's name; 0 for any other text.
uint16_t GetStdSoundID(const char* name);
// 1 "No effect"; any other number "[Invalid SHMSG %d]" in this module's one
// buffer, which the next call for an unknown number overwrites.
const char* GetSHMSGText(int number);
// One line of the creature's conditions (with the character's own marks
// when one is given).
void DisplayConditions(const CGCreature* creature, const CPCObject* character);

// The step of a direction key (space HERE, the arrows), its word printed
// without a line end; any other key prints "NOTHING!" and sets cancel.
// Always 1.
int GetKeyDirection(int* dx, int* dy, uint8_t* cancel, uint32_t key);
// The same relative to a first-person facing: the arrows are LEFT, AHEAD,
// RIGHT and BEHIND.
int GetKeyDirectionFP(int* dx, int* dy, uint8_t* cancel, uint32_t key, uint8_t facing);
