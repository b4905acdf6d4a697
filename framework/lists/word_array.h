// CWordArray: a growable array of 16-bit values with a capacity and a count (spell lists).
#pragma once

#include <cstdint>

class CWordArray {
 public:
  uint16_t* values = nullptr;  // owned, new[]
  int16_t capacity = 0;
  int16_t count = 0;

  CWordArray() = default;
  ~CWordArray() { delete[] values; }
  CWordArray(const CWordArray&) = delete;
  CWordArray& operator=(const CWordArray&) = delete;

  // Takes over an array made with new[] (an earlier one is freed); the count
  // is held to 0..capacity.
  void Set(uint16_t* newValues, int16_t newCapacity, int16_t newCount);
  // Room for n more values: the capacity grows by 8 (n <= 8) or by n, the old
  // values kept and the rest 0. 0 when it cannot grow (allocation failure, or
  // a capacity beyond what 16 bits count).
  int Reserve(int n);
  int Add(uint16_t value);
  int AddArray(const uint16_t* newValues, int n);
  // 1 when one of the first count values equals the value.
  int Contains(uint16_t value) const;
};
