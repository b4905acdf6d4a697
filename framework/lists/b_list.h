// CBList: a counted array of bytes with 1-based positions (flag lists), and its listing.
#pragma once

#include <cstdint>

// Stored 32-bit values share bytes with the flags: SetDWord (i, v) writes the
// four bytes i .. i + 3, lowest first, so scenarios space them by four.
class CBList {
 public:
  uint8_t* values = nullptr;  // owned, new[]
  int32_t count = 0;

  CBList() = default;
  ~CBList() { delete[] values; }
  CBList(const CBList&) = delete;
  CBList& operator=(const CBList&) = delete;

  // count zeroed bytes (an earlier array is freed); 0 for a negative count or
  // when the allocation fails (the list is then empty).
  int Init(int32_t newCount);
  // 1-based; 0 outside 1..count.
  int Set(int32_t index, uint8_t value);
  int Get(int32_t index, uint8_t* value) const;
  // 0 when index < 1 or index + 3 > count.
  int SetDWord(int32_t index, uint32_t value);
  int GetDWord(int32_t index, uint32_t* value) const;
};

// Prints "i: v" for every nonzero byte (with showBits its eight bits too),
// then an empty line; "None!" and an empty line for no list.
void DisplayBList(const CBList* list, int showBits);
