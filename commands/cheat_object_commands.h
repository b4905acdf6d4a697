// The quick combat estimate of the cheat menu's balance command: a side's
// chance to hit, its average damage a round, and the rounds of a fight
// between two such sides. The cheat commands themselves are CGame methods.
#pragma once

#include <cstdint>

class CGCreature;

// The attacker's chance to hit the defender a round, in percent (1 to 99).
int CalcHitChance(const CGCreature* attacker, const CGCreature* defender);
// The creature's average damage a round at that chance; never below 0.
double CalcAverageDamage(const CGCreature* creature, int chance);
// Fights the two sides out, B striking first each round, from the hit
// points given; writes both final hit points (rounded) and the rounds.
// Stops after a million rounds with the values reached.
void SimulateCombatRounds(int32_t* hpA, int32_t* hpB, int32_t* rounds, float damageA, float damageB);
