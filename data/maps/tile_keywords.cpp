// The blocking and terrain words of tile lines.
#include "data/maps/tile_keywords.h"

#include <cstring>

#include "framework/text/text_scan.h"

// Turns the words of tile lines into small codes, with a number as the fallback; the two functions
// number BLOCKED and UNBLOCKED the opposite way round, so their results must not be mixed.
uint8_t ParseBlockKeyword(const char* word) {
  if (!word) return 0;
  if (strcmp(word, "UNBLOCKED") == 0) return 1;
  if (strcmp(word, "BLOCKED") == 0) return 2;
  if (strcmp(word, "CLEAR") == 0) return 3;
  return static_cast<uint8_t>(ToU16(ParseDecimal(word)));
}

uint16_t ParseTerrainKeyword(const char* word) {
  static const char* const kWords[] = {"BLOCKED", "UNBLOCKED", "ALL", "EMPTY", "LAND", "WATER"};
  if (!word) return 0;
  // The position decides the code: LAND at index 4 gives 5.
  for (int i = 0; i < 6; ++i)
    if (strcmp(word, kWords[i]) == 0) return static_cast<uint16_t>(i + 1);
  return ToU16(ParseDecimal(word));
}
