// InitZeroedBytes: the counted array of zeroed bytes behind the byte lists.
#pragma once

#include <cstdint>
#include <new>

// Frees *values, then makes newCount zeroed bytes there and sets *count to
// match: 1 (a count of 0 leaves the array null). 0 for a negative count or a
// failed allocation, the array then null and the count 0.
template <typename Count>
int InitZeroedBytes(uint8_t** values, Count* count, Count newCount) {
  delete[] * values;
  *values = nullptr;
  *count = 0;
  if (newCount < 0) return 0;
  if (newCount == 0) return 1;
  *values = new (std::nothrow) uint8_t[newCount]();
  if (!*values) return 0;
  *count = newCount;
  return 1;
}
