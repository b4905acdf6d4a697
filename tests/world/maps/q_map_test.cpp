// CQMap: the growth of its entry list, the stacks of its cells and their triggers.
#include "world/maps/q_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint16_t> StackIDs(CQMap& q, int x, int y) {
  std::vector<uint16_t> ids;
  for (uint16_t i = q.GetTopIndex(x, y); i; i = q.GetEntry(i, 0, 0)->Next) ids.push_back(q.GetEntry(i, 0, 0)->ID);
  return ids;
}

TEST(QMap, TheEntryListGrowsByItsInitialSlotsCappedAt256) {
  struct Case {
    int slots;
    int growBy;
  };
  for (const Case& c : {Case{1000, 256}, Case{10, 10}, Case{256, 256}, Case{257, 256}, Case{1, 1}}) {
    CQMap q;
    ASSERT_EQ(q.Init(4, 4, c.slots), 1);
    EXPECT_EQ(q.GetGrowBy(), c.growBy) << c.slots;
    for (int i = 0; i < c.slots + 1; ++i) ASSERT_NE(q.Add(i % 4, 0, kQMItem, static_cast<uint16_t>(i + 1)), nullptr);
    EXPECT_EQ(q.GetEntrySlots(), c.slots + c.growBy) << c.slots;
  }
  CQMap none;
  EXPECT_EQ(none.Init(0, 4, 10), 0);
  EXPECT_EQ(none.Add(0, 0, kQMItem, 1), nullptr);
}

TEST(QMap, ANewEntryTakesTheFirstEmptySlot) {
  CQMap q;
  ASSERT_EQ(q.Init(3, 3, 4), 1);
  for (uint16_t id = 1; id <= 4; ++id) q.Add(0, 0, kQMItem, id);
  // Entries 3 and 2 leave (the stack is 4 3 2 1 from the top).
  int depth = -1;
  EXPECT_EQ(q.RemoveTypeID(&depth, 0, 0, kQMItem, 3, 1), 3);
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(q.RemoveTypeID(&depth, 0, 0, 0, 2, 1), 2);
  EXPECT_EQ(depth, 1);
  uint16_t index = 0;
  ASSERT_NE(q.NewEntry(&index, kQMCreature, 9), nullptr);
  EXPECT_EQ(index, 2);
  ASSERT_NE(q.NewEntry(&index, kQMCreature, 10), nullptr);
  EXPECT_EQ(index, 3);
  ASSERT_NE(q.NewEntry(&index, kQMCreature, 11), nullptr);
  EXPECT_EQ(index, 5);  // full: grown
}

TEST(QMap, StacksPushPopAndRemoveAnywhere) {
  CQMap q;
  ASSERT_EQ(q.Init(5, 4, 8), 1);
  EXPECT_EQ(q.IsCellEmpty(2, 3), 1);
  EXPECT_EQ(q.IsCellEmpty(5, 0), 0);  // off the map
  EXPECT_EQ(q.Add(5, 0, kQMItem, 1), nullptr);
  EXPECT_EQ(q.Add(0, -1, kQMItem, 1), nullptr);
  q.Add(2, 3, kQMLocation, 7);
  q.Add(2, 3, kQMItem, 8);
  QMapEntry* top = q.Add(2, 3, kQMCreature, 9);
  EXPECT_EQ(StackIDs(q, 2, 3), (std::vector<uint16_t>{9, 8, 7}));
  EXPECT_EQ(q.GetTop(2, 3, 0), top);
  EXPECT_EQ(q.GetTop(2, 3, kQMItem), nullptr);
  // The item in the middle leaves; the others keep their order.
  int depth = -1;
  QMapEntry* middle = q.GetEntry(2, 0, 0);
  EXPECT_EQ(q.RemoveEntry(&depth, 2, 3, middle, 0), 2);
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(StackIDs(q, 2, 3), (std::vector<uint16_t>{9, 7}));
  // Unlinked but kept, it can go on top of another cell.
  EXPECT_EQ(q.PushEntry(0, 0, 2, nullptr), 1);
  EXPECT_EQ(StackIDs(q, 0, 0), (std::vector<uint16_t>{8}));
  EXPECT_EQ(q.PopEntry(2, 3, 0), 3);
  EXPECT_NE(q.GetEntry(3, kQMCreature, 0), nullptr);
  EXPECT_EQ(q.GetEntry(3, kQMItem, 0), nullptr);
  EXPECT_EQ(q.RemoveTop(2, 3), 1);
  EXPECT_EQ(q.IsCellEmpty(2, 3), 1);
  EXPECT_EQ(q.GetEntry(1, 0, 0), nullptr);  // deleted with its slot
  EXPECT_EQ(q.RemoveTop(2, 3), 0);
  // Detaching empties the slot without deleting the entry.
  QMapEntry* detached = q.GetEntry(3, 0, 1);
  ASSERT_NE(detached, nullptr);
  EXPECT_EQ(q.GetEntry(3, 0, 0), nullptr);
  delete detached;
}

TEST(QMap, TriggerRectangles) {
  struct Case {
    int x1, y1, x2, y2;
    int result;
    std::vector<std::pair<int, int>> marked;
  };
  const Case cases[] = {
      {1, 1, -1, -1, 1, {{1, 1}}},
      {1, 1, 2, -1, 1, {{1, 1}, {2, 1}}},
      {0, 2, 1, 3, 1, {{0, 2}, {1, 2}, {0, 3}, {1, 3}}},
      {3, 1, 2, 1, 1, {}},  // x2 < x1: nothing
      {1, 3, 1, 2, 1, {}},
      {4, 4, 4, 4, 1, {{4, 4}}},
      {5, 0, -1, -1, 0, {}},
      {0, 0, 5, 0, 0, {}},
      {0, 0, 0, 5, 0, {}},
      {-1, 0, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    CQMap q;
    ASSERT_EQ(q.Init(5, 5, 4), 1);
    EXPECT_EQ(q.SetTriggerRect(6, c.x1, c.y1, c.x2, c.y2), c.result) << c.x1 << "," << c.y1;
    int count = 0;
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) count += q.GetTrigger(x, y) == 6;
    EXPECT_EQ(count, static_cast<int>(c.marked.size())) << c.x1 << "," << c.y1;
    for (auto [x, y] : c.marked) EXPECT_EQ(q.GetTrigger(x, y), 6);
  }
  CQMap q;
  q.Init(2, 2, 1);
  q.SetTriggerRect(3, 0, 0, 1, 1);
  q.Add(0, 0, kQMItem, 1);
  EXPECT_EQ(q.GetTrigger(-1, 0), 0);
  EXPECT_EQ(q.ClearTriggers(), 1);
  EXPECT_EQ(q.GetTrigger(1, 1), 0);
  EXPECT_EQ(q.IsCellEmpty(0, 0), 0);  // the stacks stay
}

// Clearing touches only the cells that were given a trigger: every one of
// them, scattered over rows and at the map's edges, and again after a clear.
TEST(QMap, ClearingTriggersReachesEveryMarkedCell) {
  CQMap q;
  ASSERT_EQ(q.Init(40, 30, 4), 1);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    q.SetTriggerRect(1, 0, 0, -1, -1);
    q.SetTriggerRect(2, 39, 29, -1, -1);
    q.SetTriggerRect(3, 5, 3, 12, 7);
    q.SetTriggerRect(4, 30, 3, -1, -1);
    q.SetTriggerRect(0, 6, 4, -1, -1);  // a cleared cell within a marked span
    q.SetTriggerRect(5, 39, 0, 39, 29);
    EXPECT_EQ(q.ClearTriggers(), 1);
    int left = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) left += q.GetTrigger(x, y) != 0;
    EXPECT_EQ(left, 0);
  }
  q.Free();
  EXPECT_EQ(q.ClearTriggers(), 1);
  ASSERT_EQ(q.Init(3, 2, 1), 1);
  q.SetTriggerRect(7, 2, 1, -1, -1);
  EXPECT_EQ(q.ClearTriggers(), 1);
  EXPECT_EQ(q.GetTrigger(2, 1), 0);
}

}  // namespace
