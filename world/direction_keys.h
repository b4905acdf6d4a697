// The reading of a direction key: the step it names and its printed word.
#pragma once

#include <cstdint>

// Space "HERE" (0, 0), the arrows "WEST", "NORTH", "EAST", "SOUTH" (printed
// without a newline); any other key "NOTHING!" and *cancel = 1. Always 1.
int GetKeyDirection(int32_t* dx, int32_t* dy, uint8_t* cancel, uint32_t key);
// Waits for one key; space when HERE is not allowed prints "NOT HERE!" and
// cancels with (0, 0); otherwise GetKeyDirection. Always 1.
int PromptDirection(int32_t* dx, int32_t* dy, uint8_t* cancel, uint8_t hereAllowed);
