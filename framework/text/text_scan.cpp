// Bounded scanning of data-file text on an open file: words, runs up to stop characters, blanks, numbers.
#include "framework/text/text_scan.h"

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

int ParseNumbers(const char* text, int64_t* values, int max, const char** end) {
  int read = 0;
  const char* p = text;
  while (p && read < max) {
    const char* q = p;
    while (text_scan::IsSpace(static_cast<unsigned char>(*q))) ++q;
    bool negative = false;
    if (*q == '+' || *q == '-') negative = *q++ == '-';
    if (*q < '0' || *q > '9') break;
    int64_t result = 0;
    for (; *q >= '0' && *q <= '9'; ++q) result = text_scan::Accumulate(result, *q - '0', negative);
    values[read++] = result;
    p = q;
  }
  if (end) *end = p;
  return read;
}
