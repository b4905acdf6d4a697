// Numbers read from a line held in memory the way scanf's integer
// conversions read them (blanks skipped, an optional sign, digits), without
// scanf's cost per call: object lists hold thousands of such lines.
#pragma once

#include <cstdint>

// Reads up to n numbers from *text, each after optional blanks; stops at the
// first thing that is no number, leaving *text there. Returns how many were read.
inline int ScanNumbers(const char** text, int64_t* out, int n) {
  const char* p = *text;
  int read = 0;
  while (read < n) {
    const char* q = p;
    while (*q == ' ' || *q == '\t') ++q;
    bool negative = false;
    if (*q == '-' || *q == '+') negative = *q++ == '-';
    if (*q < '0' || *q > '9') break;
    int64_t value = 0;
    while (*q >= '0' && *q <= '9') {
      if (value < (int64_t{1} << 40)) value = value * 10 + (*q - '0');
      ++q;
    }
    out[read++] = negative ? -value : value;
    p = q;
  }
  *text = p;
  return read;
}

// Passes over blanks and then the character c; false (nothing passed) when
// another character comes first.
inline bool SkipPast(const char** text, char c) {
  const char* p = *text;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p != c) return false;
  *text = p + 1;
  return true;
}

// The first blank-separated word of text into out (size bytes, cut to fit);
// empty when there is none. Returns the length stored.
inline int CopyFirstWord(const char* text, char* out, int size) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  int n = 0;
  while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') {
    if (n < size - 1) out[n++] = *p;
    ++p;
  }
  out[n] = 0;
  return n;
}
