// Flag bytes, bit-range masks and the greatest common divisor.
#include "framework/flags.h"

#include <gtest/gtest.h>

namespace {

// Checks the helpers that set, clear and test bits in a byte, build a mask from two bit positions
// and find a greatest common divisor, each against fixed inputs.
TEST(Flags, SetAndTestFlagBits) {
  uint8_t flags = 0x81;
  EXPECT_EQ(SetFlagBits(&flags, 0x06, 1), 1);
  EXPECT_EQ(flags, 0x87);
  EXPECT_EQ(SetFlagBits(&flags, 0x81, 0), 1);
  EXPECT_EQ(flags, 0x06);
  EXPECT_EQ(SetFlagBits(nullptr, 0x01, 1), 0);
  EXPECT_EQ(TestFlagBits(0x06, 0x04), 1);
  EXPECT_EQ(TestFlagBits(0x06, 0x09), 0);
  EXPECT_EQ(TestFlagBits(0x06, 0x0C), 1);  // any bit of the mask
  EXPECT_EQ(TestFlagBits(0xFF, 0x00), 0);
}

TEST(Flags, GetBitRangeMask) {
  struct Case {
    uint8_t low, high, expected;
  };
  // Positions above 7 count as 7, so 0..9 gives 255 and 9..12 gives 128. A low above the high is
  // no error: 6..3 gives bit 3 alone, 8.
  const Case kCases[] = {{2, 4, 28}, {0, 9, 255}, {6, 3, 8}, {0, 0, 1}, {7, 7, 128}, {9, 12, 128}, {0, 7, 255}};
  for (const Case& c : kCases) EXPECT_EQ(GetBitRangeMask(c.low, c.high), c.expected) << +c.low << ".." << +c.high;
}

TEST(Flags, GreatestCommonDivisor) {
  struct Case {
    int a, b, expected;
  };
  // An operand of zero or below gives 1.
  const Case kCases[] = {{12, 18, 6},   {18, 12, 6}, {7, 13, 1}, {5, 5, 5},
                         {100, 25, 25}, {0, 9, 1},   {9, -3, 1}, {1, 1, 1}};
  for (const Case& c : kCases) EXPECT_EQ(GreatestCommonDivisor(c.a, c.b), c.expected) << c.a << ", " << c.b;
}

}  // namespace
