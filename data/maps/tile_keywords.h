// The blocking and terrain words of tile lines, shared with the other loaders and the script commands.
#pragma once

#include <cstdint>

// "UNBLOCKED" 1, "BLOCKED" 2, "CLEAR" 3; any other word its decimal value
// (optional sign and leading digits, 0 without a number) as a byte.
uint8_t ParseBlockKeyword(const char* word);
// "BLOCKED" 1, "UNBLOCKED" 2, "ALL" 3, "EMPTY" 4, "LAND" 5, "WATER" 6; any
// other word its decimal value as 16 bits.
uint16_t ParseTerrainKeyword(const char* word);
