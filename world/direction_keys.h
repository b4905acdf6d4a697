// The prompt for a direction key.
#pragma once

#include <cstdint>

// Waits for one key; space when HERE is not allowed prints "NOT HERE!" and
// cancels with (0, 0); otherwise GetKeyDirection. Always 1.
int PromptDirection(int32_t* dx, int32_t* dy, uint8_t* cancel, uint8_t hereAllowed);
