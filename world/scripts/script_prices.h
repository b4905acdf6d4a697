// The prices of the scripts' trade, by the store price factor.
#pragma once

#include <cstdint>

class CGame;

// A payment the party makes becomes factor x amount, a receipt amount /
// factor; both are rounded half up, cut towards zero and held to 32 bits.
int64_t ScriptPrice(CGame& game, int64_t amount, bool receipt, uint8_t percent);
