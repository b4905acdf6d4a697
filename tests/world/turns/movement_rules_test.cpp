// The small movement rules: terrain against move types, cells beyond the
// edge by the border's outside mode, and the offset ahead.
#include "framework/lists/fixed_array.h"
#include "world/map_fixture.h"

namespace {

// Asks the game three things a step depends on and compares the answers with tables: whether a
// terrain stops a move type, what lies at a cell past the map's edge, and how a facing shifts the
// position. The edge test needs a loaded map with borders hung on it. Objects lent to the game or
// its map are locals of the test, so they are taken back before it ends.
class MovementRules : public MapTest {};

TEST_F(MovementRules, TerrainKeepsOutMoveTypes) {
  struct Case {
    uint16_t terrain, move;
    int blocked;
  };
  const Case cases[] = {
      {0, 0, 1}, {5, 1, 1}, {1, 3, 0}, {7, 3, 0}, {0, 5, 0},    {1, 5, 1},
      {2, 5, 0}, {9, 2, 0}, {5, 5, 0}, {6, 5, 1}, {7, 1000, 1}, {1000, 1000, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game->IsTerrainBlocked(c.terrain, c.move), c.blocked) << c.terrain << " " << c.move;
  // A move type of 1000 or more names a terrain group.
  CVPIList groups;
  ASSERT_EQ(groups.Init(4, 0), 1);
  CFixedArray water;
  auto* codes = static_cast<uint16_t*>(water.Init(2, sizeof(uint16_t)));
  codes[0] = 7;
  codes[1] = 9;
  groups.Add(1001, &water);
  game->TerrainGroups = &groups;
  EXPECT_EQ(game->IsTerrainBlocked(9, 1001), 0);
  EXPECT_EQ(game->IsTerrainBlocked(8, 1001), 1);
  EXPECT_EQ(game->IsTerrainBlocked(7, 1002), 1);  // no such group
  game->TerrainGroups = nullptr;
}

TEST_F(MovementRules, CellsBeyondTheEdge) {
  Grid(1, 4, 3);
  ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
  CGMapBorder fill, wrap, echo;
  fill.OutsideMode = kOutsideFill;
  fill.FillTile = 9;
  wrap.OutsideMode = kOutsideWrap;
  echo.OutsideMode = kOutsideEcho;
  CGMap* map = game->MapObject;
  // Sides count from 1 and slots from 0. No border is hung on the west, which the case at -1,1
  // relies on.
  map->Borders[kSideN - 1] = &fill;
  map->Borders[kSideE - 1] = &wrap;
  map->Borders[kSideS - 1] = &echo;
  map->Borders[kSideSE - 1] = &echo;
  struct Case {
    int x, y;
    int result;
    uint16_t tile;
    int outX, outY;
  };
  // On this map of 4 by 3 cells only the wrap rewrites the position: x 5 becomes 5 - 4 = 1 and the
  // result is 0, as for a cell inside. Fill and echo answer 1 and leave x and y alone.
  const Case cases[] = {
      {1, 1, 0, kGround, 1, 1}, {1, -1, 1, 9, 1, -1}, {5, 1, 0, kGround, 1, 1},
      {2, 4, 1, kGround, 2, 4}, {4, 3, 1, 0, 4, 3},   {-1, 1, 1, 0, -1, 1},
  };
  for (const Case& c : cases) {
    int32_t x = c.x, y = c.y;
    uint16_t tile = 77;
    EXPECT_EQ(game->ResolveBorderCellXY(&x, &y, &tile), c.result) << c.x << "," << c.y;
    EXPECT_EQ(tile, c.tile) << c.x << "," << c.y;
    EXPECT_EQ(x, c.outX);
    EXPECT_EQ(y, c.outY);
  }
  map->SetBorders(nullptr);
}

TEST_F(MovementRules, TheOffsetAheadFollowsTheFacing) {
  const int expected[5][2] = {{0, -2}, {2, 0}, {0, 2}, {-2, 0}, {0, 0}};
  for (uint8_t facing = 0; facing < 5; ++facing) {
    game->Facing = facing;
    // Starting at 9 shows that both offsets are written, even when the answer is 0.
    int32_t dx = 9, dy = 9;
    game->GetForwardOffset(&dx, &dy, 2);
    EXPECT_EQ(dx, expected[facing][0]);
    EXPECT_EQ(dy, expected[facing][1]);
  }
}

}  // namespace
