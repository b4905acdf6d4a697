// CBListEx: a byte array with a 16-bit count read from a list line of a declared size.
#pragma once

#include <cstdint>
#include <cstdio>

class CBListEx {
 public:
  uint8_t* values = nullptr;  // owned, new[]
  int16_t count = 0;

  CBListEx() = default;
  ~CBListEx() { delete[] values; }
  CBListEx(const CBListEx&) = delete;
  CBListEx& operator=(const CBListEx&) = delete;

  // count zeroed bytes (an earlier array is freed); 0 for a negative count or
  // a failed allocation.
  int Init(int16_t newCount);
  // 1 when one of the count bytes equals the value.
  int Contains(uint8_t value) const;
};

// A size (1 to 255) and up to that many blank-preceded values of the same
// line, each stored as its low byte; missing values are 0. On success *list
// receives the new list (the caller deletes it) and 1; on failure (printed)
// nothing is handed out and 0.
int LoadCreateBListExOpenFile(FILE* file, CBListEx** list);
