// Bounded scanning of data-file text on an open file: words, runs up to stop characters, blanks, numbers.
#include "framework/text_scan.h"

// The scanners on a file are inline (text_scan.h); what is left here works
// on text already in memory.

int64_t ParseDecimal(const char* text) {
  if (!text) return 0;
  while (text_scan::IsSpace(static_cast<unsigned char>(*text))) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  int64_t result = 0;
  for (; *text >= '0' && *text <= '9'; ++text) result = text_scan::Accumulate(result, *text - '0', negative);
  return result;
}
