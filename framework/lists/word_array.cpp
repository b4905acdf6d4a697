// CWordArray: a growable array of 16-bit values with a capacity and a count (spell lists).
#include "framework/lists/word_array.h"

#include <cstring>
#include <limits>
#include <new>

void CWordArray::Set(uint16_t* newValues, int16_t newCapacity, int16_t newCount) {
  if (values != newValues) delete[] values;
  values = newValues;
  // A count beyond the array (a damaged character file) would read and grow
  // past its end; it is held to what the array holds.
  capacity = newValues && newCapacity > 0 ? newCapacity : 0;
  count = newCount < 0 ? 0 : (newCount > capacity ? capacity : newCount);
}

int CWordArray::Reserve(int n) {
  if (n < 0) return 0;
  if (count + n <= capacity) return 1;
  int grown = capacity + (n <= 8 ? 8 : n);
  if (grown > std::numeric_limits<int16_t>::max()) return 0;
  uint16_t* larger = new (std::nothrow) uint16_t[grown]();
  if (!larger) return 0;
  if (values && count > 0) memcpy(larger, values, static_cast<size_t>(count) * sizeof(uint16_t));
  delete[] values;
  values = larger;
  capacity = static_cast<int16_t>(grown);
  return 1;
}

int CWordArray::Add(uint16_t value) {
  if (!Reserve(1)) return 0;
  values[count++] = value;
  return 1;
}

int CWordArray::AddArray(const uint16_t* newValues, int n) {
  if (n > 0 && !newValues) return 0;
  if (!Reserve(n)) return 0;
  if (n > 0) memcpy(values + count, newValues, static_cast<size_t>(n) * sizeof(uint16_t));
  count = static_cast<int16_t>(count + n);
  return 1;
}

int CWordArray::Contains(uint16_t value) const {
  if (!values) return 0;
  for (int16_t i = 0; i < count; ++i)
    if (values[i] == value) return 1;
  return 0;
}
