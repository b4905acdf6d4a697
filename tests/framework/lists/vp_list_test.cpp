// CVPList: 1-based positions, first-empty-slot adds, growth, resizing and texts.
#include "framework/lists/vp_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/text/messages.h"

namespace {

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
  EXPECT_EQ(list.GetList()[0], Obj(1));
  EXPECT_EQ(list.GetList()[2], Obj(3));
  EXPECT_TRUE(PrintedLines().empty());
}

TEST_F(VPListTest, GetOutsideTheListPrintsThePositionMinusOne) {
  CVPList list;
  ASSERT_EQ(list.Init(2), 1);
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
  ASSERT_EQ(list.Set(1, nullptr), 1);
  ASSERT_EQ(list.Add(&pos, Obj(3)), 1);
  EXPECT_EQ(pos, 1);
  ASSERT_EQ(list.Add(nullptr, Obj(4)), 1);
  EXPECT_EQ(list.Get(3), Obj(4));
  pos = 99;
  EXPECT_EQ(list.Add(&pos, Obj(5)), 0);
  EXPECT_EQ(pos, 99);
}

TEST_F(VPListTest, AddGrowOnAFullList) {
  CVPList list;
  ASSERT_EQ(list.Init(10), 1);
  for (int i = 1; i <= 10; ++i) ASSERT_EQ(list.Set(i, Obj(i)), 1);
  int32_t pos = 0;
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

// Add remembers where the filled run ends; every way a slot can empty again
// (Set to null, a shrink, the raw array) must bring the lowest one back.
TEST_F(VPListTest, AddFindsTheLowestEmptySlotAfterRemovalsAndReorders) {
  CVPList list;
  ASSERT_EQ(list.Init(8), 1);
  int32_t pos = 0;
  for (int i = 1; i <= 6; ++i) ASSERT_EQ(list.Add(&pos, Obj(i)), 1);
  EXPECT_EQ(pos, 6);
  // Removals above and below the hint: the lowest wins, then the next.
  ASSERT_EQ(list.Set(5, nullptr), 1);
  ASSERT_EQ(list.Set(2, nullptr), 1);
  ASSERT_EQ(list.Add(&pos, Obj(7)), 1);
  EXPECT_EQ(pos, 2);
  ASSERT_EQ(list.Add(&pos, Obj(8)), 1);
  EXPECT_EQ(pos, 5);
  ASSERT_EQ(list.Add(&pos, Obj(9)), 1);
  EXPECT_EQ(pos, 7);
  // A null item takes no slot for good: the next add lands in the same one.
  ASSERT_EQ(list.Add(&pos, nullptr), 1);
  EXPECT_EQ(pos, 8);
  ASSERT_EQ(list.Add(&pos, Obj(10)), 1);
  EXPECT_EQ(pos, 8);
  EXPECT_EQ(list.Add(&pos, Obj(11)), 0);
  // The raw array reordered by a caller: the hole moved to the front.
  void** raw = list.GetList();
  for (int i = 7; i > 0; --i) raw[i] = raw[i - 1];
  raw[0] = nullptr;
  ASSERT_EQ(list.Add(&pos, Obj(11)), 1);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(list.Get(2), Obj(1));
  // A hole made through the raw array after a full pass.
  EXPECT_EQ(list.Add(&pos, Obj(12)), 0);
  list.GetList()[3] = nullptr;
  ASSERT_EQ(list.Add(&pos, Obj(12)), 1);
  EXPECT_EQ(pos, 4);
  // Shrinking and growing again: the slots past the old end are the empty ones.
  ASSERT_EQ(list.Resize(3), 1);
  EXPECT_EQ(list.Add(&pos, Obj(13)), 0);
  ASSERT_EQ(list.Resize(5), 1);
  ASSERT_EQ(list.Add(&pos, Obj(13)), 1);
  EXPECT_EQ(pos, 4);
  // Init starts over from the first slot.
  ASSERT_EQ(list.Init(2), 1);
  ASSERT_EQ(list.Add(&pos, Obj(14)), 1);
  EXPECT_EQ(pos, 1);
}

// Growing step by step keeps every position and leaves exactly the new
// slots empty, whatever the array behind them holds in reserve.
TEST_F(VPListTest, AddGrowOneSlotAtATimeKeepsPositionsAndEmptySlots) {
  CVPList list;
  std::vector<int> many(1000);
  int32_t pos = 0;
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(list.AddGrow(&pos, &many[i], 1), 1);
    ASSERT_EQ(pos, i + 1);
    ASSERT_EQ(list.GetSize(), i + 1);
  }
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(list.Get(i + 1), &many[i]);
  // Emptied slots are refilled before the list grows again.
  ASSERT_EQ(list.Set(500, nullptr), 1);
  ASSERT_EQ(list.AddGrow(&pos, Obj(1), 3), 1);
  EXPECT_EQ(pos, 500);
  EXPECT_EQ(list.GetSize(), 1000);
  ASSERT_EQ(list.AddGrow(&pos, Obj(2), 3), 1);
  EXPECT_EQ(pos, 1001);
  EXPECT_EQ(list.GetSize(), 1003);
  EXPECT_EQ(list.Get(1002), nullptr);
  EXPECT_EQ(list.Get(1003), nullptr);
  // A shrink within the reserve and a grow again give null slots, not the
  // items that were dropped.
  ASSERT_EQ(list.Resize(10), 1);
  ASSERT_EQ(list.AddGrow(&pos, Obj(3), 5), 1);
  EXPECT_EQ(pos, 11);
  for (int i = 12; i <= 15; ++i) EXPECT_EQ(list.Get(i), nullptr);
  EXPECT_EQ(list.GetCount(), 11);
}

TEST_F(VPListTest, ResizeKeepsTheFirstItems) {
  CVPList list;
  ASSERT_EQ(list.Init(4), 1);
  for (int i = 1; i <= 4; ++i) list.Set(i, Obj(i));
  ASSERT_EQ(list.Resize(2), 1);
  EXPECT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list.Get(2), Obj(2));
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
  EXPECT_EQ(list.Init(65536), 0);
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_EQ(list.Init(-1), 0);
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_EQ(list.Add(nullptr, Obj(1)), 0);
  ASSERT_EQ(list.Init(0), 1);
  EXPECT_EQ(list.GetSize(), 0);
}

}  // namespace
