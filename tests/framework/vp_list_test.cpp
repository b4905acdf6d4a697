// CVPList: 1-based positions, first-empty-slot adds, growth, resizing and texts.
#include "framework/vp_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/messages.h"

namespace {

// Checks a list of untyped pointers whose positions run from 1 to its size. The size is the number
// of slots and the count is how many of them hold a pointer; an empty slot reads as null. The
// tests fill slots with addresses from the fixture's array, which are compared but not read
// through, and follow what setting, adding and resizing do to them, refusals included.
class VPListTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearPrintedLines(); }
  int objects[20] = {};
  void* Obj(int i) { return &objects[i]; }
};

TEST_F(VPListTest, InitSetGetCountFromOne) {
  CVPList list;
  EXPECT_EQ(list.GetSize(), 0);
  ASSERT_EQ(list.Init(3), 1);
  EXPECT_EQ(list.GetSize(), 3);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.Set(0, Obj(0)), 0);
  EXPECT_EQ(list.Set(4, Obj(0)), 0);
  EXPECT_EQ(list.Set(1, Obj(1)), 1);
  EXPECT_EQ(list.Set(3, Obj(3)), 1);
  EXPECT_EQ(list.Get(1), Obj(1));
  EXPECT_EQ(list.Get(2), nullptr);
  EXPECT_EQ(list.Get(3), Obj(3));  // Get (size) is the last slot
  EXPECT_EQ(list.GetCount(), 2);
  // The raw array counts from 0: position 1 is at index 0 and position 3 at index 2.
  EXPECT_EQ(list.GetList()[0], Obj(1));
  EXPECT_EQ(list.GetList()[2], Obj(3));
  // The refused Set calls for positions 0 and 4 print nothing, unlike a Get out of range.
  EXPECT_TRUE(PrintedLines().empty());
}

TEST_F(VPListTest, GetOutsideTheListPrintsThePositionMinusOne) {
  CVPList list;
  ASSERT_EQ(list.Init(2), 1);
  // The printed number is the position minus one in 32 bits, so INT32_MIN wraps round to
  // 2147483647.
  const std::pair<int32_t, const char*> kCases[] = {
      {0, "ERROR (CVPList::Get): Position out of range: -1"},
      {3, "ERROR (CVPList::Get): Position out of range: 2"},
      {-5, "ERROR (CVPList::Get): Position out of range: -6"},
      {INT32_MIN, "ERROR (CVPList::Get): Position out of range: 2147483647"},
  };
  for (const auto& [pos, text] : kCases) {
    ClearPrintedLines();
    EXPECT_EQ(list.Get(pos), nullptr);
    EXPECT_EQ(PrintedLines(), std::vector<std::string>{text});
  }
}

TEST_F(VPListTest, AddTakesTheLowestEmptySlot) {
  CVPList list;
  ASSERT_EQ(list.Init(3), 1);
  int32_t pos = 0;
  ASSERT_EQ(list.Add(&pos, Obj(1)), 1);
  EXPECT_EQ(pos, 1);
  ASSERT_EQ(list.Add(&pos, Obj(2)), 1);
  EXPECT_EQ(pos, 2);
  // Storing null empties slot 1, so the next add goes there and not to slot 3.
  ASSERT_EQ(list.Set(1, nullptr), 1);
  ASSERT_EQ(list.Add(&pos, Obj(3)), 1);
  EXPECT_EQ(pos, 1);
  ASSERT_EQ(list.Add(nullptr, Obj(4)), 1);
  EXPECT_EQ(list.Get(3), Obj(4));
  // A marker value: an add refused by a full list must leave the caller's position as it was.
  pos = 99;
  EXPECT_EQ(list.Add(&pos, Obj(5)), 0);
  EXPECT_EQ(pos, 99);
}

TEST_F(VPListTest, AddGrowOnAFullList) {
  CVPList list;
  ASSERT_EQ(list.Init(10), 1);
  for (int i = 1; i <= 10; ++i) ASSERT_EQ(list.Set(i, Obj(i)), 1);
  int32_t pos = 0;
  // A full list needs a growth above zero, so 0 and -2 are refused and the size stays 10. A growth
  // of 4 makes it 14: the new item takes position 11, and 12 to 14 are empty.
  EXPECT_EQ(list.AddGrow(&pos, Obj(11), 0), 0);
  EXPECT_EQ(list.AddGrow(&pos, Obj(11), -2), 0);
  EXPECT_EQ(list.GetSize(), 10);
  ASSERT_EQ(list.AddGrow(&pos, Obj(11), 4), 1);
  EXPECT_EQ(pos, 11);
  EXPECT_EQ(list.GetSize(), 14);
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(list.Get(i), Obj(i));
  for (int i = 12; i <= 14; ++i) EXPECT_EQ(list.Get(i), nullptr);
  // With room left it adds without growing.
  ASSERT_EQ(list.AddGrow(&pos, Obj(12), 4), 1);
  EXPECT_EQ(pos, 12);
  EXPECT_EQ(list.GetSize(), 14);
  // An empty list grows from nothing.
  CVPList fresh;
  ASSERT_EQ(fresh.AddGrow(&pos, Obj(1), 10), 1);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(fresh.GetSize(), 10);
}

TEST_F(VPListTest, ResizeKeepsTheFirstItems) {
  CVPList list;
  ASSERT_EQ(list.Init(4), 1);
  for (int i = 1; i <= 4; ++i) list.Set(i, Obj(i));
  ASSERT_EQ(list.Resize(2), 1);
  EXPECT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list.Get(2), Obj(2));
  // Growing again must not bring back items 3 and 4, which the shrink cut off.
  ASSERT_EQ(list.Resize(5), 1);
  EXPECT_EQ(list.GetSize(), 5);
  EXPECT_EQ(list.Get(1), Obj(1));
  EXPECT_EQ(list.Get(2), Obj(2));
  EXPECT_EQ(list.Get(3), nullptr);
  EXPECT_EQ(list.Get(5), nullptr);
  EXPECT_EQ(list.Resize(-1), 0);
  EXPECT_EQ(list.GetSize(), 5);
  ASSERT_EQ(list.Resize(0), 1);
  EXPECT_EQ(list.GetSize(), 0);
}

TEST_F(VPListTest, InitAgainStartsEmptyAndRefusesCountsBeyondSixteenBits) {
  CVPList list;
  ASSERT_EQ(list.Init(4), 1);
  list.Set(2, Obj(2));
  ASSERT_EQ(list.Init(6), 1);
  EXPECT_EQ(list.GetSize(), 6);
  EXPECT_EQ(list.GetCount(), 0);
  ASSERT_EQ(list.Init(65535), 1);
  EXPECT_EQ(list.GetSize(), 65535);
  // A refused Init does not keep the old list: the size drops from 65535 to 0. A refused Resize,
  // by contrast, leaves the list as it was.
  EXPECT_EQ(list.Init(65536), 0);
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_EQ(list.Init(-1), 0);
  EXPECT_EQ(list.GetSize(), 0);
  // With no slots there is nothing to fill, and Add does not grow the list as AddGrow does.
  EXPECT_EQ(list.Add(nullptr, Obj(1)), 0);
  ASSERT_EQ(list.Init(0), 1);
  EXPECT_EQ(list.GetSize(), 0);
}

}  // namespace
