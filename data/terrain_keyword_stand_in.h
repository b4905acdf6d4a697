// Stand-in for the tile set's terrain keyword reader until the tile sets are
// written: BLOCKED 1, UNBLOCKED 2, ALL 3, EMPTY 4, LAND 5, WATER 6, any other
// word its decimal value, as 16 bits.
#pragma once

#include <cstdint>
#include <cstring>

#include "data/decimal_text.h"

inline int TerrainKeywordStandIn(const char* word) {
  static const char* const kWords[] = {"BLOCKED", "UNBLOCKED", "ALL", "EMPTY", "LAND", "WATER"};
  if (!word) return 0;
  for (int i = 0; i < 6; ++i)
    if (word[0] == kWords[i][0] && strcmp(word, kWords[i]) == 0) return i + 1;
  return static_cast<uint16_t>(DecimalToInt(word));
}
