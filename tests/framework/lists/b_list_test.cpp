// CBList: 1-based bytes, stored 32-bit values sharing the bytes, and the listing.
#include "framework/lists/b_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/text/messages.h"

namespace {

// Valid positions run from 1 to count, so with three bytes both 0 and 4 are refused. A refused
// Init does not keep the former array's size: count drops to 0.
TEST(BList, BytesAreOneBased) {
  CBList list;
  uint8_t v = 9;
  EXPECT_EQ(list.Get(1, &v), 0);
  ASSERT_EQ(list.Init(3), 1);
  EXPECT_EQ(list.count, 3);
  EXPECT_EQ(list.Set(1, 10), 1);
  EXPECT_EQ(list.Set(3, 30), 1);
  EXPECT_EQ(list.Set(0, 1), 0);
  EXPECT_EQ(list.Set(4, 1), 0);
  ASSERT_EQ(list.Get(3, &v), 1);
  EXPECT_EQ(v, 30);
  ASSERT_EQ(list.Get(2, &v), 1);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(list.Get(4, &v), 0);
  ASSERT_EQ(list.Init(2), 1);  // a new, zeroed array
  ASSERT_EQ(list.Get(1, &v), 1);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(list.Init(-1), 0);
  EXPECT_EQ(list.count, 0);
}

// A position names the first of four consecutive bytes and need not be a multiple of four.
TEST(BList, DWordsShareTheBytesLowestFirst) {
  CBList list;
  ASSERT_EQ(list.Init(8), 1);
  ASSERT_EQ(list.SetDWord(1, 0x44332211u), 1);
  const uint8_t expected[8] = {0x11, 0x22, 0x33, 0x44, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(list.values, list.values + 8), std::vector<uint8_t>(expected, expected + 8));
  uint8_t byte = 0;
  ASSERT_EQ(list.Get(2, &byte), 1);
  EXPECT_EQ(byte, 0x22);
  uint32_t value = 0;
  ASSERT_EQ(list.GetDWord(2, &value), 1);
  // Positions 2 to 5 hold 0x22, 0x33, 0x44 and 0, and the lowest position gives the lowest byte.
  EXPECT_EQ(value, 0x00443322u);
  EXPECT_EQ(list.SetDWord(5, 1), 1);
  // In eight bytes the last start that fits is 5, covering 5 to 8; 6 would need a ninth byte.
  EXPECT_EQ(list.SetDWord(6, 1), 0);
  EXPECT_EQ(list.SetDWord(0, 1), 0);
  EXPECT_EQ(list.GetDWord(6, &value), 0);
  // Adding 3 to this position overflows a signed 32-bit integer, so the bounds check must not
  // depend on that sum.
  EXPECT_EQ(list.SetDWord(2147483647, 1), 0);
}

TEST(BList, DisplayListsTheNonZeroBytes) {
  ClearPrintedLines();
  DisplayBList(nullptr, 0);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"None!", ""}));
  CBList list;
  ASSERT_EQ(list.Init(4), 1);
  list.Set(1, 200);
  list.Set(3, 5);
  ClearPrintedLines();
  DisplayBList(&list, 0);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"1: 200", "3: 5", ""}));
  ClearPrintedLines();
  // A nonzero second argument adds the bits, highest first: 200 is 128 + 64 + 8, hence 1 1 0 0 1 0
  // 0 0.
  DisplayBList(&list, 1);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"1: 200 (1 1 0 0 1 0 0 0)", "3: 5 (0 0 0 0 0 1 0 1)", ""}));
}

}  // namespace
