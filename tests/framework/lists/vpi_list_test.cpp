// CVPIList: reserved slots, the rotating insert, appends, ID searches and the ID cache.
#include "framework/lists/vpi_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/media/os_window.h"
#include "framework/text/messages.h"

namespace {

class VPIListTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearPrintedLines(); }
  int objects[20] = {};
  void* Obj(int i) { return &objects[i]; }
  std::vector<uint16_t> IDs(const CVPIList& list) {
    std::vector<uint16_t> ids;
    for (int32_t i = 0; i < list.GetSize(); ++i) ids.push_back(list.GetID(i));
    return ids;
  }
};

TEST_F(VPIListTest, InitZeroesEverySlot) {
  CVPIList list;
  EXPECT_EQ(list.GetSize(), 0);
  ASSERT_EQ(list.Init(4, 1), 1);
  EXPECT_EQ(list.GetSize(), 4);
  EXPECT_EQ(list.GetReserved(), 1);
  EXPECT_EQ(list.GetRotatingPos(), 1);
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(list.Get(i), nullptr);
    EXPECT_EQ(list.GetID(i), 0);
  }
  EXPECT_EQ(list.Get(-1), nullptr);
  EXPECT_EQ(list.Get(4), nullptr);
  EXPECT_EQ(list.GetID(4), 0);
}

TEST_F(VPIListTest, InitRefusesCountsItCannotHold) {
  CVPIList list;
  ASSERT_EQ(list.Init(65535, 0), 1);
  const std::pair<int32_t, int32_t> kRefused[] = {{65536, 0}, {-1, 0}, {3, -1}};
  for (const auto& [size, reserved] : kRefused) {
    gLastErrorText[0] = '\0';
    EXPECT_EQ(list.Init(size, reserved), 0) << size << ", " << reserved;
    EXPECT_STREQ(gLastErrorText, "CVPIList::Init: Failed to create container list");
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_EQ(list.Add(1, Obj(1)), 0);
    EXPECT_EQ(list.AddToEmptySlot(1, Obj(1)), 0);
    EXPECT_EQ(list.Append(1, Obj(1)), 0);
  }
}

TEST_F(VPIListTest, AddRotatesPastTheReservedSlots) {
  CVPIList list;
  ASSERT_EQ(list.Init(3, 1), 1);
  std::vector<int32_t> written;
  for (uint16_t id = 1; id <= 5; ++id) {
    int32_t before = list.GetRotatingPos();
    ASSERT_EQ(list.Add(id, Obj(id)), 1);
    written.push_back(before);
  }
  EXPECT_EQ(written, (std::vector<int32_t>{1, 2, 1, 2, 1}));
  // A full ring overwrites its oldest entry; slot 0 is reached only by Set.
  EXPECT_EQ(IDs(list), (std::vector<uint16_t>{0, 5, 4}));
  EXPECT_EQ(list.Get(1), Obj(5));
  ASSERT_EQ(list.Set(0, 9, Obj(9)), 1);
  EXPECT_EQ(list.Set(3, 9, Obj(9)), 0);
  EXPECT_EQ(list.Set(-1, 9, Obj(9)), 0);
  EXPECT_EQ(IDs(list), (std::vector<uint16_t>{9, 5, 4}));
}

TEST_F(VPIListTest, AddToEmptySlotSearchesTheRingFromTheRotatingPosition) {
  CVPIList list;
  ASSERT_EQ(list.Init(5, 1), 1);
  ASSERT_EQ(list.Set(2, 20, Obj(2)), 1);
  ASSERT_EQ(list.Set(3, 30, Obj(3)), 1);
  // Slot 1 is empty and taken; the position moves past it.
  ASSERT_EQ(list.AddToEmptySlot(11, Obj(11)), 1);
  EXPECT_EQ(list.GetID(1), 11);
  EXPECT_EQ(list.GetRotatingPos(), 2);
  // Slots 2 and 3 are full, 4 is empty: the position ends after it, wrapped.
  ASSERT_EQ(list.AddToEmptySlot(14, Obj(14)), 1);
  EXPECT_EQ(list.GetID(4), 14);
  EXPECT_EQ(list.GetRotatingPos(), 1);
  // The ring is full: 0, the position back where it started, nothing written.
  EXPECT_EQ(list.AddToEmptySlot(15, Obj(15)), 0);
  EXPECT_EQ(list.GetRotatingPos(), 1);
  EXPECT_EQ(IDs(list), (std::vector<uint16_t>{0, 11, 20, 30, 14}));
  // The reserved slot stays out of reach even while it is empty.
  EXPECT_EQ(list.Get(0), nullptr);

  CVPIList allReserved;
  ASSERT_EQ(allReserved.Init(2, 2), 1);
  EXPECT_EQ(allReserved.AddToEmptySlot(1, Obj(1)), 0);
  EXPECT_EQ(allReserved.Add(1, Obj(1)), 0);
}

TEST_F(VPIListTest, AppendFillsWithoutWrappingAndGrowContinuesIt) {
  CVPIList list;
  ASSERT_EQ(list.Init(2, 0), 1);
  ASSERT_EQ(list.Append(10, Obj(1)), 1);
  ASSERT_EQ(list.Append(20, Obj(2)), 1);
  EXPECT_EQ(list.Append(30, Obj(3)), 0);
  EXPECT_EQ(list.GetRotatingPos(), 2);
  ASSERT_EQ(list.Grow(2), 1);
  EXPECT_EQ(list.GetSize(), 4);
  EXPECT_EQ(list.GetRotatingPos(), 2);
  EXPECT_EQ(list.GetReserved(), 0);
  EXPECT_EQ(IDs(list), (std::vector<uint16_t>{10, 20, 0, 0}));
  EXPECT_EQ(list.Get(1), Obj(2));
  ASSERT_EQ(list.Append(30, Obj(3)), 1);
  EXPECT_EQ(list.GetID(2), 30);
}

TEST_F(VPIListTest, GrowRefusesToPassSixteenBits) {
  CVPIList list;
  ASSERT_EQ(list.Init(65530, 0), 1);
  ASSERT_EQ(list.Set(65529, 7, Obj(7)), 1);
  EXPECT_EQ(list.Grow(6), 0);
  EXPECT_EQ(list.Grow(-1), 0);
  EXPECT_EQ(list.GetSize(), 65530);
  ASSERT_EQ(list.Grow(5), 1);
  EXPECT_EQ(list.GetSize(), 65535);
  EXPECT_EQ(list.GetID(65529), 7);
}

TEST_F(VPIListTest, SearchesByID) {
  CVPIList list;
  ASSERT_EQ(list.Init(6, 2), 1);
  const uint16_t kIDs[] = {7, 3, 5, 3, 9, 5};
  for (int32_t i = 0; i < 6; ++i) ASSERT_EQ(list.Set(i, kIDs[i], Obj(i)), 1);
  int32_t pos = -1;
  ASSERT_EQ(list.GetPosByID(7, &pos), 1);  // reserved slots are searched too
  EXPECT_EQ(pos, 0);
  ASSERT_EQ(list.GetPosByID(5, &pos), 1);
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(list.GetPosByID(4, &pos), 0);

  struct Case {
    uint16_t id;
    int32_t start;
    int forwardResult, forwardPos, backwardResult, backwardPos;
  };
  const Case kCases[] = {
      {3, 0, 1, 1, 0, -1}, {3, 1, 1, 1, 1, 1},  {3, 2, 1, 3, 1, 1},
      {5, 5, 1, 5, 1, 5},  {7, 1, 0, -1, 1, 0}, {9, 5, 0, -1, 1, 4},
  };
  for (const Case& c : kCases) {
    pos = -1;
    EXPECT_EQ(list.GetPosLSForward(c.id, &pos, c.start), c.forwardResult) << c.id << " from " << c.start;
    EXPECT_EQ(pos, c.forwardPos) << c.id << " from " << c.start;
    pos = -1;
    EXPECT_EQ(list.GetPosLSBackward(c.id, &pos, c.start), c.backwardResult) << c.id << " from " << c.start;
    EXPECT_EQ(pos, c.backwardPos) << c.id << " from " << c.start;
  }
  EXPECT_EQ(list.GetPosLSForward(9, nullptr, 0), 1);
  EXPECT_TRUE(PrintedLines().empty());
}

TEST_F(VPIListTest, AStartOutsideTheListIsReportedWhetherOrNotDebugIsOn) {
  CVPIList list;
  ASSERT_EQ(list.Init(4, 0), 1);
  list.Set(3, 1, Obj(1));
  int32_t pos = -1;
  EXPECT_EQ(list.GetPosLSForward(1, &pos, 4), 0);
  EXPECT_EQ(list.GetPosLSForward(1, &pos, -1), 0);
  EXPECT_EQ(list.GetPosLSBackward(1, &pos, 4), 0);
  EXPECT_EQ(pos, -1);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"DBG (CVPIList::GetPosLSForward): Invalid start position 4",
                                                      "DBG (CVPIList::GetPosLSForward): Invalid start position -1",
                                                      "DBG (CVPIList::GetPosLSBackward): Invalid start position 4"}));
}

TEST_F(VPIListTest, RemoveClearsTheSlotButKeepsTheIDOfAnEmptyOne) {
  CVPIList list;
  ASSERT_EQ(list.Init(3, 0), 1);
  ASSERT_EQ(list.Set(0, 4, Obj(4)), 1);
  ASSERT_EQ(list.Set(1, 6, nullptr), 1);
  EXPECT_EQ(list.Remove(0), 1);
  EXPECT_EQ(list.Get(0), nullptr);
  EXPECT_EQ(list.GetID(0), 0);
  EXPECT_EQ(list.Remove(1), 1);
  EXPECT_EQ(list.GetID(1), 6);
  EXPECT_EQ(list.Remove(3), 0);
  EXPECT_EQ(list.Remove(-1), 0);
  EXPECT_EQ(objects[4], 0);  // the item itself is left alone
}

TEST_F(VPIListTest, GetByIDCachesTheLastHit) {
  CVPIList list;
  ASSERT_EQ(list.Init(4, 0), 1);
  ASSERT_EQ(list.Set(1, 12, Obj(1)), 1);
  ASSERT_EQ(list.Set(2, 12, Obj(2)), 1);
  ASSERT_EQ(list.Set(3, 30, Obj(3)), 1);
  EXPECT_EQ(list.GetByID(0), nullptr);  // a fresh cache answers ID 0 with null
  EXPECT_EQ(list.GetByID(12), Obj(1));  // the first slot with the ID
  // A miss returns null and keeps the cached entry.
  EXPECT_EQ(list.GetByID(99), nullptr);
  EXPECT_EQ(list.GetByID(12), Obj(1));
  // Removing the cached entry clears the cache: the next lookup searches
  // again and finds the second slot.
  ASSERT_EQ(list.Remove(1), 1);
  EXPECT_EQ(list.GetByID(12), Obj(2));
  // Overwriting the cached slot clears it too.
  ASSERT_EQ(list.Set(2, 31, Obj(4)), 1);
  EXPECT_EQ(list.GetByID(12), nullptr);
  EXPECT_EQ(list.GetByID(31), Obj(4));
  // An earlier slot taking the cached ID becomes the first match.
  EXPECT_EQ(list.GetByID(30), Obj(3));
  ASSERT_EQ(list.Set(0, 30, Obj(0)), 1);
  EXPECT_EQ(list.GetByID(30), Obj(0));
  // Removing an entry that is not cached leaves the cache alone.
  ASSERT_EQ(list.Remove(2), 1);
  EXPECT_EQ(list.GetByID(30), Obj(0));
}

TEST_F(VPIListTest, InitAgainDropsTheCacheAndTheOldSlots) {
  CVPIList list;
  ASSERT_EQ(list.Init(2, 0), 1);
  ASSERT_EQ(list.Set(0, 5, Obj(5)), 1);
  EXPECT_EQ(list.GetByID(5), Obj(5));
  ASSERT_EQ(list.Init(3, 1), 1);
  EXPECT_EQ(list.GetByID(5), nullptr);
  EXPECT_EQ(list.GetSize(), 3);
  EXPECT_EQ(list.GetRotatingPos(), 1);
}

}  // namespace
