// CVPTList: 1-based tagged slots.
#include "framework/lists/vpt_list.h"

#include <gtest/gtest.h>

namespace {

TEST(VPTList, SetAddGetAndTags) {
  int a = 0, b = 0, c = 0;
  CVPTList list;
  EXPECT_EQ(list.GetSize(), 0);
  // Before Init the list has no slots, so Add returns 0.
  EXPECT_EQ(list.Add(nullptr, &a, 1), 0);
  ASSERT_EQ(list.Init(3), 1);
  EXPECT_EQ(list.GetSize(), 3);
  EXPECT_EQ(list.Set(0, &a, 1), 0);
  EXPECT_EQ(list.Set(4, &a, 1), 0);
  ASSERT_EQ(list.Set(2, &a, 24), 1);
  int32_t pos = 0;
  // Slot 2 is already filled, so the two adds land in 1 and 3, and the third finds every slot
  // taken and returns 0.
  ASSERT_EQ(list.Add(&pos, &b, 7), 1);
  EXPECT_EQ(pos, 1);
  ASSERT_EQ(list.Add(&pos, &c, 8), 1);
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(list.Add(&pos, &c, 9), 0);
  EXPECT_EQ(list.Get(1), &b);
  EXPECT_EQ(list.GetTag(1), 7);
  EXPECT_EQ(list.Get(2), &a);
  EXPECT_EQ(list.GetTag(2), 24);
  EXPECT_EQ(list.GetTag(3), 8);
  // Positions run from 1 to 3 here; 0, 4 and -1 read as an empty slot with tag 0.
  for (int32_t outside : {0, 4, -1}) {
    EXPECT_EQ(list.Get(outside), nullptr);
    EXPECT_EQ(list.GetTag(outside), 0);
  }
  // A slot emptied by Set is found again by Add; its tag is replaced.
  ASSERT_EQ(list.Set(2, nullptr, 24), 1);
  ASSERT_EQ(list.Add(&pos, &c, 2), 1);
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(list.GetTag(2), 2);
}

TEST(VPTList, InitAgainAndRefusedCounts) {
  int a = 0;
  CVPTList list;
  ASSERT_EQ(list.Init(2), 1);
  list.Set(1, &a, 5);
  ASSERT_EQ(list.Init(4), 1);
  EXPECT_EQ(list.Get(1), nullptr);
  EXPECT_EQ(list.GetTag(1), 0);
  // A refused Init does not keep the old slots: the size drops from 4 to 0.
  EXPECT_EQ(list.Init(65536), 0);
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_EQ(list.Init(-3), 0);
  EXPECT_EQ(list.GetSize(), 0);
}

}  // namespace
