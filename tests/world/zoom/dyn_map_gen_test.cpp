// Generating the map of a first-person zoom-map fight, and preparing a
// fixed zoom map's start and borders.
#include "world/zoom/dyn_map_gen.h"

#include <gtest/gtest.h>

#include "data/maps/g_map.h"
#include "data/maps/zoom_map_defs.h"
#include "framework/lists/b_array.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "support/engine_globals.h"
#include "support/text_match.h"

namespace {

// Draws small zoom maps from a 5 x 5 outer map and a table of tile entries, and checks them cell
// by cell. The generating tests fill both through Entry and SetOuter, then call Init, and then
// Generate, which turns the surroundings of an outer cell to the given facing. Finish sets the
// start and the borders, and TakeMap hands the map over. The rest covers tiles past the outer
// edge, refused input, a fixed map's start and the move away from a blocked side.
constexpr uint16_t kFloor = 10, kWall = 11;

class DynMapGen : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    ClearPrintedLines();
    defs.Entries = new CVPList;
    defs.Entries->Init(8);
    // Odd sizes give a true middle, column 9 / 2 = 4 and row 7 / 2 = 3, where the tests look for
    // the centre and the side tiles.
    defs.Width = 9;
    defs.Height = 7;
    defs.Floor = kFloor;
    defs.Wall = kWall;
    outer.CreateArray()->Init(5, 5, 2);
  }
  void TearDown() override {
    // Positions count from 1, and the entries are deleted through their real type before the list
    // that points to them.
    for (int32_t i = 1; i <= defs.Entries->GetSize(); ++i) delete static_cast<CDynMapEntry*>(defs.Entries->Get(i));
    delete defs.Entries;
    defs.Entries = nullptr;
  }
  void Entry(uint16_t tile, uint16_t dtile, uint8_t type, uint16_t wparam = 0, uint16_t efloor = 0) {
    defs.Entries->Add(nullptr, new CDynMapEntry{tile, dtile, type, wparam, efloor});
  }
  // A cell is two bytes, low byte first, and 5 is the row length set in SetUp: (2, 1) is cell 7,
  // bytes 14 and 15.
  void SetOuter(int x, int y, uint16_t tile) {
    outer.Grid->data[(y * 5 + x) * 2] = static_cast<uint8_t>(tile);
    outer.Grid->data[(y * 5 + x) * 2 + 1] = static_cast<uint8_t>(tile >> 8);
  }
  static uint16_t Cell(const CDynMapGen& g, int x, int y) {
    const uint8_t* c = g.NewGrid->data + (y * g.NewGrid->width + x) * 2;
    return static_cast<uint16_t>(c[0] | c[1] << 8);
  }
  CDynMapDefs defs;
  CGMap outer;
};

TEST_F(DynMapGen, ANorthWallFacingEastIsTheLeftSide) {
  Entry(40, 40, 2);
  SetOuter(2, 1, 40);  // north of (2, 2)
  CDynMapGen gen;
  ASSERT_EQ(gen.Init(&defs, 1, &outer), 1);
  ASSERT_EQ(gen.Generate(2, 2, 1), 1);
  // Facing east brings the north to column 0. The entry's tile takes only the middle row, with
  // wall above and below it.
  for (int y = 1; y <= 5; ++y) EXPECT_EQ(Cell(gen, 0, y), y == 3 ? 40 : kWall) << y;
  EXPECT_EQ(Cell(gen, 8, 3), kFloor);
  EXPECT_EQ(Cell(gen, 4, 0), kFloor);
  EXPECT_EQ(Cell(gen, 0, 0), kWall);
  EXPECT_EQ(Cell(gen, 8, 6), kWall);
  EXPECT_EQ(Cell(gen, 4, 3), kFloor);
  // Side 1 is the right one: the start lands on column 7, one in from the last column 8, in the
  // middle row 3.
  ASSERT_EQ(gen.Finish(1), 1);
  CGMap* map = gen.TakeMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->StartX, 7);
  EXPECT_EQ(map->StartY, 3);
  EXPECT_EQ(map->StartFacing, 0);
  for (CGMapBorder* b : map->Borders) {
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->MoveMode, kMoveExit);
  }
  // The map is given away once: the caller owns it and deletes it, and a second call gets null.
  EXPECT_EQ(gen.TakeMap(), nullptr);
  delete map;
}

TEST_F(DynMapGen, AWideCentreSquareCoversEveryCellBeforeTheSides) {
  // A square 10 wide outgrows the 9 x 7 map, so even the corners hold 70 instead of wall.
  Entry(7, 70, 4, 10);
  SetOuter(2, 2, 7);
  CDynMapGen gen;
  ASSERT_EQ(gen.Init(&defs, 1, &outer), 1);
  ASSERT_EQ(gen.Generate(2, 2, 0), 1);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_EQ(Cell(gen, x, y), 70) << x << "," << y;
}

TEST_F(DynMapGen, DoorwayCentres) {
  Entry(3, 30, 3);
  Entry(2, 20, 2);
  SetOuter(2, 2, 3);
  {
    // Walls left and right: a wall across the middle row.
    SetOuter(1, 2, 2);
    SetOuter(3, 2, 2);
    CDynMapGen gen;
    ASSERT_EQ(gen.Init(&defs, 1, &outer), 1);
    ASSERT_EQ(gen.Generate(2, 2, 0), 1);
    EXPECT_EQ(Cell(gen, 1, 3), kWall);
    EXPECT_EQ(Cell(gen, 4, 3), 30);
    EXPECT_EQ(Cell(gen, 7, 3), kWall);
    // Sides run clockwise from 0 at the top, so walls to the right and left block 1 and 3.
    EXPECT_EQ(CheckBlocked(&gen, 1), 1);
    EXPECT_EQ(CheckBlocked(&gen, 3), 1);
    EXPECT_EQ(CheckBlocked(&gen, 0), 0);
    // Turned a quarter, the same walls lie above and below: the middle column.
    CDynMapGen turned;
    ASSERT_EQ(turned.Init(&defs, 1, &outer), 1);
    ASSERT_EQ(turned.Generate(2, 2, 1), 1);
    EXPECT_EQ(Cell(turned, 4, 1), kWall);
    EXPECT_EQ(Cell(turned, 4, 3), 30);
    EXPECT_EQ(CheckBlocked(&turned, 0), 1);
    EXPECT_EQ(CheckBlocked(&turned, 2), 1);
  }
  {
    // One wall only: every open side is closed with the doorway tile.
    SetOuter(3, 2, 0);
    CDynMapGen gen;
    ASSERT_EQ(gen.Init(&defs, 1, &outer), 1);
    ASSERT_EQ(gen.Generate(2, 2, 0), 1);
    EXPECT_EQ(Cell(gen, 4, 0), 30);
    EXPECT_EQ(Cell(gen, 8, 3), 30);
    EXPECT_EQ(Cell(gen, 4, 6), 30);
    EXPECT_EQ(Cell(gen, 0, 3), 20);
    EXPECT_EQ(Cell(gen, 4, 3), kFloor);
    EXPECT_EQ(gen.Blocked, 0);
  }
  // The position is reported even with a null generator; 4 lies outside the sides 0 to 3.
  EXPECT_EQ(CheckBlocked(nullptr, 4), 0);
  EXPECT_TRUE(testsupport::Has(PrintedLines(), "ERROR (CheckBlocked): Invalid position 4"));
}

TEST_F(DynMapGen, TilesBeyondTheOuterEdge) {
  SetOuter(0, 0, 5);
  SetOuter(4, 0, 6);
  SetOuter(0, 4, 8);
  CGMapBorder fill, wrap, echo;
  fill.OutsideMode = kOutsideFill;
  fill.FillTile = 99;
  wrap.OutsideMode = kOutsideWrap;
  echo.OutsideMode = kOutsideEcho;
  CDynMapGen gen;
  ASSERT_EQ(gen.Init(&defs, 1, &outer), 1);
  EXPECT_EQ(gen.GetOuterTile(0, -1), 0);  // no border record
  // The slots are the side constants less one. Fill gives its own tile 99, wrap takes column -1 as
  // column 4 and finds 6, and echo takes row 6 as the last row, 4, and finds 8.
  outer.Borders[kSideN - 1] = &fill;
  outer.Borders[kSideW - 1] = &wrap;
  outer.Borders[kSideS - 1] = &echo;
  EXPECT_EQ(gen.GetOuterTile(0, 0), 5);
  EXPECT_EQ(gen.GetOuterTile(2, -1), 99);
  EXPECT_EQ(gen.GetOuterTile(-1, 0), 6);
  EXPECT_EQ(gen.GetOuterTile(0, 6), 8);
  // The three records are locals that die before the fixture's outer map, so the map must let go
  // of them here.
  outer.SetBorders(nullptr);
}

TEST_F(DynMapGen, RefusedSizesAndAFixedMapsStart) {
  CDynMapGen gen;
  defs.Height = 2;
  EXPECT_EQ(gen.Init(&defs, 1, &outer), 0);
  defs.Height = 7;
  EXPECT_EQ(gen.Init(&defs, 1, nullptr), 0);
  EXPECT_EQ(gen.Generate(0, 0, 0), 0);

  CGMap fixed;
  fixed.CreateArray()->Init(12, 12, 2);
  fixed.StartY = 4;
  // With StartX unset, the StartY of 4 is not kept: side 2 is the bottom, so the start becomes
  // column 12 / 2 = 6 and row 10, one in from the last row 11.
  ASSERT_EQ(PrepareStaticZoomMap(&fixed, 2), 1);
  EXPECT_EQ(fixed.StartX, 6);
  EXPECT_EQ(fixed.StartY, 10);
  // One record stands in both slots, so freeing the borders slot by slot would free it twice.
  EXPECT_EQ(fixed.Borders[0], fixed.Borders[7]);
  EXPECT_EQ(fixed.Borders[0]->MoveMode, kMoveExit);
  fixed.StartX = 2;
  fixed.StartY = 3;
  ASSERT_EQ(PrepareStaticZoomMap(&fixed, 2), 1);  // a set start stays
  EXPECT_EQ(fixed.StartX, 2);
  EXPECT_EQ(fixed.StartY, 3);
}

TEST(DynamicZMAdjustPos, ABlockedSideMovesToTheNextFreeOne) {
  struct Case {
    uint8_t blocked;
    int side, base, mode, expected;
  };
  // Sides wrap at 4, and bit n of blocked closes side n. Mode 0 tries side + 1, + 3, + 2; mode 1
  // tries base + 2, + 1, + 3. With bits 2 and 0 set and base 2, side 0 is closed, so 3 is taken.
  const Case cases[] = {
      {0, 2, 0, 0, 2},                // free: kept
      {1 << 2, 2, 0, 0, 3},           // side + 1
      {1 << 2 | 1 << 3, 2, 0, 0, 1},  // side + 3
      {0x0f & ~1, 2, 0, 0, 0},        // side + 2
      {0x0f, 2, 0, 0, 2},             // none free: kept
      {1 << 2, 2, 2, 1, 0},           // base + 2
      {1 << 2 | 1, 2, 2, 1, 3},       // base + 1
      {0x0f & ~2, 2, 2, 1, 1},        // base + 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.blocked) << " " << c.side << " " << c.mode);
    CDynMapGen gen;
    // The mask is set by hand, since the choice needs no generated map.
    gen.Blocked = c.blocked;
    int side = c.side;
    ASSERT_EQ(DynamicZMAdjustPos(&gen, &side, c.base, c.mode), 1);
    EXPECT_EQ(side, c.expected);
  }
  int side = 0;
  EXPECT_EQ(DynamicZMAdjustPos(nullptr, &side, 0, 0), 0);
}

}  // namespace
