// CGMap: its cells, the shared border records freed once, and the border of a position beyond the edge with wrapping.
#include "data/maps/g_map.h"

#include <gtest/gtest.h>

#include "framework/lists/b_array.h"

namespace {

// A map is built in memory, and its cell reading, its ownership of border records and its edge
// lookup are checked. Borders holds one pointer per side at index side - 1, and several sides may
// point to the same record. The map deletes whatever records it still holds when it is destroyed,
// so tests that lend it stack objects must clear them first.
TEST(GMap, DefaultsAndCells) {
  CGMap map;
  EXPECT_EQ(map.StartX, -1);
  EXPECT_EQ(map.StartFacing, 255);
  EXPECT_EQ(map.AltStartFacing, 255);
  EXPECT_EQ(map.GetCell(0, 0), 0);
  CBArray* grid = map.CreateArray();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(map.CreateArray(), nullptr);
  ASSERT_EQ(grid->Init(3, 2, 2), 1);
  // Cells are stored row by row, two bytes each, low byte first. Cell (2, 1) of a map 3 wide
  // starts at byte (1 * 3 + 2) * 2 = 10.
  grid->data[(1 * 3 + 2) * 2] = 0x34;
  grid->data[(1 * 3 + 2) * 2 + 1] = 0x12;
  EXPECT_EQ(map.GetCell(2, 1), 0x1234);
  EXPECT_EQ(map.GetCell(3, 1), 0);
  EXPECT_EQ(map.GetWidth(), 3);
  EXPECT_EQ(map.GetHeight(), 2);
  CGMapBorder border;
  EXPECT_EQ(border.LinkFacing, 255);
  CGMapUDBorder ud;
  EXPECT_EQ(ud.StartX, -1);
}

// Run under the sanitizers: a record shared by several sides, and one up/down
// record serving both ways, are each freed exactly once.
TEST(GMap, SharedRecordsAreFreedOnce) {
  auto* map = new CGMap;
  auto* shared = new CGMapBorder;
  shared->Message = new char[4]{'a', 'b', 'c', 0};
  map->SetBorders(shared);
  // The east side now has its own record while the others still share one, so the destructor meets
  // both repeated and single pointers.
  map->Borders[kSideE - 1] = new CGMapBorder;
  auto* ud = new CGMapUDBorder;
  map->UpBorder = map->DownBorder = ud;
  map->GameDataName = new char[2]{'x', 0};
  delete map;

  CGMap other;
  CGMapBorder kept;
  other.SetBorders(&kept);
  other.SetBorders(nullptr);  // clears the sides and frees nothing
  for (auto* side : other.Borders) EXPECT_EQ(side, nullptr);
  auto* up = new CGMapUDBorder;
  other.UpBorder = up;
  other.FreeUDBorders();
  EXPECT_EQ(other.UpBorder, nullptr);
}

TEST(GMap, TheBorderOfAPositionBeyondTheEdge) {
  CGMap map;
  ASSERT_EQ(map.CreateArray()->Init(10, 20, 2), 1);
  CGMapBorder records[8];
  for (int i = 0; i < 8; ++i) map.Borders[i] = &records[i];
  records[kSideW - 1].MoveMode = kMoveWrap;
  records[kSideNE - 1].MoveMode = kMoveWrap;
  struct Case {
    int x, y;
    uint8_t side;
    int wx, wy;
  };
  // Only west and north-east wrap. There -25 becomes 5 on a width of 10, and (31, -45) becomes (1,
  // 15) on 10 by 20; elsewhere the position is left as given.
  const Case kCases[] = {
      {10, 15, kSideE, 10, 15}, {10, 20, kSideSE, 10, 20}, {-1, 19, kSideW, 9, 19},   {5, 5, kSideNone, 5, 5},
      {5, -1, kSideN, 5, -1},   {5, 20, kSideS, 5, 20},    {-1, 20, kSideSW, -1, 20}, {-1, -1, kSideNW, -1, -1},
      {-25, 3, kSideW, 5, 3},   {31, -45, kSideNE, 1, 15}, {0, 0, kSideNone, 0, 0},   {9, 19, kSideNone, 9, 19},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    CGMapBorder* record = nullptr;
    uint8_t side = 99;
    int32_t x = c.x, y = c.y;
    map.GetBorderAt(&record, &side, &x, &y);
    EXPECT_EQ(side, c.side);
    EXPECT_EQ(record, c.side ? &records[c.side - 1] : nullptr);
    EXPECT_EQ(x, c.wx);
    EXPECT_EQ(y, c.wy);
  }
  // The records live on the stack, so they have to be taken out before the map's destructor could
  // delete them.
  map.SetBorders(nullptr);
}

}  // namespace
