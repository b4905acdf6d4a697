// The amount texts of the scripts' damage and healing commands.
#pragma once

#include <cstdint>

// A signed decimal number n (leading blanks skipped, no digits 0) and what
// follows it: "%" for n percent of the maximum (rounded down, at least 1),
// "count d sides [+bonus]" for a dice roll, anything else n itself. The
// words DEATH and MAX are the commands' own.
int64_t ReadScriptAmount(const char* text, int64_t maximum);
