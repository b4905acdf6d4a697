// CBList: a counted array of bytes with 1-based positions (flag lists), and its listing.
#include "framework/lists/b_list.h"

#include <cstdio>
#include <string>

#include "framework/lists/zeroed_bytes.h"
#include "framework/text/messages.h"

// Stores bytes under positions counted from 1 and reads or writes them singly or as 32-bit values
// over four neighbours. Until Init has made the array, the accessors return 0. DisplayBList walks
// the public fields directly.
int CBList::Init(int32_t newCount) { return InitZeroedBytes(&values, &count, newCount); }

int CBList::Set(int32_t index, uint8_t value) {
  if (!values || index < 1 || index > count) return 0;
  values[index - 1] = value;
  return 1;
}

int CBList::Get(int32_t index, uint8_t* value) const {
  if (!values || index < 1 || index > count) return 0;
  if (value) *value = values[index - 1];
  return 1;
}

int CBList::SetDWord(int32_t index, uint32_t value) {
  // Widened to 64 bits so that index + 3 cannot overflow near INT32_MAX. With count 10, index 7
  // passes and 8 is refused.
  if (!values || index < 1 || static_cast<int64_t>(index) + 3 > count) return 0;
  for (int i = 0; i < 4; ++i) values[index - 1 + i] = static_cast<uint8_t>(value >> (8 * i));
  return 1;
}

int CBList::GetDWord(int32_t index, uint32_t* value) const {
  if (!values || index < 1 || static_cast<int64_t>(index) + 3 > count) return 0;
  uint32_t result = 0;
  // Widened to unsigned first: a promoted int would shift a byte of 128 or more into its sign bit.
  for (int i = 0; i < 4; ++i) result |= static_cast<uint32_t>(values[index - 1 + i]) << (8 * i);
  if (value) *value = result;
  return 1;
}

void DisplayBList(const CBList* list, int showBits) {
  if (!list) {
    PrintMessage("None!");
    PrintNewLine();
    return;
  }
  for (int32_t i = 1; i <= list->count; ++i) {
    uint8_t v = list->values[i - 1];
    if (!v) continue;
    if (!showBits) {
      PrintMessage("%d: %d", i, v);
      continue;
    }
    char part[32];
    snprintf(part, sizeof(part), "%d: %d (", i, v);
    std::string line = part;
    // Stops before bit 1, which closes the parenthesis: 5 prints as 0 0 0 0 0 1 0 1).
    for (int bit = 128; bit >= 2; bit >>= 1) line += (v & bit) ? "1 " : "0 ";
    line += (v & 1) ? "1)" : "0)";
    PrintMessage("%s", line.c_str());
  }
  PrintNewLine();
}
