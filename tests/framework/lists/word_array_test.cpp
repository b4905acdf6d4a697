// CWordArray: growth by eight or by what is asked, appending, searching and taking over an array.
#include "framework/lists/word_array.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies the values in use, not the spare capacity, so a comparison also checks count.
std::vector<int> Values(const CWordArray& a) { return std::vector<int>(a.values, a.values + a.count); }

TEST(WordArray, GrowsByEightOrByWhatIsAsked) {
  CWordArray a;
  ASSERT_EQ(a.Add(1), 1);
  EXPECT_EQ(a.capacity, 8);
  EXPECT_EQ(a.count, 1);
  for (int i = 2; i <= 8; ++i) ASSERT_EQ(a.Add(static_cast<uint16_t>(i)), 1);
  EXPECT_EQ(a.capacity, 8);
  ASSERT_EQ(a.Add(9), 1);
  EXPECT_EQ(a.capacity, 16);
  EXPECT_EQ(Values(a), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  const uint16_t more[10] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  ASSERT_EQ(a.AddArray(more, 10), 1);  // 19 > 16: grows by 10
  EXPECT_EQ(a.capacity, 26);
  EXPECT_EQ(a.count, 19);
  // Index 25 is the last of the 26 slots and lies past the count of 19, so this shows that growth
  // zeroes it.
  EXPECT_EQ(a.values[25], 0);
  EXPECT_EQ(a.Contains(19), 1);
  EXPECT_EQ(a.Contains(20), 0);
  EXPECT_EQ(a.Reserve(-1), 0);
  EXPECT_EQ(a.AddArray(nullptr, 2), 0);
}

TEST(WordArray, TakesOverAnArrayWithACountItCanHold) {
  CWordArray a;
  // The array now belongs to the list, so the test does not delete it. Its capacity is 4 and its
  // count 3, which hides the 8.
  a.Set(new uint16_t[4]{5, 6, 7, 8}, 4, 3);
  EXPECT_EQ(Values(a), (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(a.Contains(8), 0);
  ASSERT_EQ(a.Add(9), 1);
  ASSERT_EQ(a.Add(10), 1);
  // The 9 fills the fourth slot; the 10 needs a fifth, so 4 + 8 = 12.
  EXPECT_EQ(a.capacity, 12);
  EXPECT_EQ(Values(a), (std::vector<int>{5, 6, 7, 9, 10}));
  // A count of 50 is cut to the capacity of 2.
  a.Set(new uint16_t[2]{1, 2}, 2, 50);
  EXPECT_EQ(a.count, 2);
  a.Set(nullptr, 0, 0);
  EXPECT_EQ(a.Contains(1), 0);
  EXPECT_EQ(a.Add(3), 1);
}

}  // namespace
