// Placing a zoom-map fight's enemies in rows from a side or by a pattern.
#include "world/zoom/zm_placement.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "data/characters/e_group.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vp_list.h"
#include "support/engine_globals.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

// These tests run the two placement functions on small maps and compare the cells of the new
// creatures, in list order, with cells written out by hand. The fixture owns the creature list: a
// placement fills it, Placed() reads it back and Clear() deletes what was placed. A test that
// places more than once must call Clear() in between, or creatures of the earlier placement could
// still be read.
class ZMPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    list.Init(40);
  }
  void TearDown() override { Clear(); }
  // List positions count from 1. Each slot is set to null after the delete, so the Clear() in
  // TearDown() does not delete a creature twice.
  void Clear() {
    for (int32_t i = 1; i <= list.GetSize(); ++i) {
      delete static_cast<CGCreature*>(list.Get(i));
      list.Set(i, nullptr);
    }
  }
  // Empty slots are skipped but the list order is kept, so a comparison also checks the order in
  // which cells are filled.
  Cells Placed() {
    Cells cells;
    for (int32_t i = 1; i <= list.GetSize(); ++i)
      if (auto* c = static_cast<CGCreature*>(list.Get(i))) cells.emplace_back(c->X, c->Y);
    return cells;
  }
  CVPList list;
};

TEST_F(ZMPlacement, TenFromTheTopOnANineWideMapMakeRowsOfSevenAndThree) {
  int32_t placed = 0;
  ASSERT_EQ(PlaceZMFormation(&list, 9, 7, 10, 5, nullptr, 0, nullptr, &placed), 1);
  EXPECT_EQ(placed, 10);
  // The full row stands in front at y 2 and the other three behind it at y 1. Each row starts in
  // the middle column, 4, and spreads to both sides in turn.
  EXPECT_EQ(Placed(), (Cells{{4, 2}, {3, 2}, {5, 2}, {2, 2}, {6, 2}, {1, 2}, {7, 2}, {4, 1}, {5, 1}, {3, 1}}));
  auto* first = static_cast<CGCreature*>(list.Get(1));
  EXPECT_EQ(first->ObjID, 1);
  EXPECT_EQ(first->DefID, 5);
}

TEST_F(ZMPlacement, EachSideTurnsTheRows) {
  struct Case {
    int side;
    uint8_t back;
    Cells cells;
  };
  // Three creatures in rows of 7 from each side of a 9 x 7 map.
  const Case cases[] = {
      {0, 0, {{4, 1}, {3, 1}, {5, 1}}}, {1, 0, {{7, 3}, {7, 2}, {7, 4}}}, {2, 0, {{4, 5}, {5, 5}, {3, 5}}},
      {3, 0, {{1, 3}, {1, 4}, {1, 2}}}, {2, 1, {{4, 5}, {5, 5}, {3, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    Clear();
    ZMFormationOpts opts;
    opts.back = c.back;
    ASSERT_EQ(PlaceZMFormation(&list, 9, 7, 3, 5, nullptr, c.side, &opts, nullptr), 1);
    EXPECT_EQ(Placed(), c.cells);
  }
  // With the back option two rows from the top start at the edge.
  Clear();
  ZMFormationOpts back;
  back.back = 1;
  ASSERT_EQ(PlaceZMFormation(&list, 9, 7, 8, 5, nullptr, 0, &back, nullptr), 1);
  EXPECT_EQ(Placed().front(), (std::pair<int, int>{4, 1}));
  EXPECT_EQ(Placed().back(), (std::pair<int, int>{4, 0}));
}

TEST_F(ZMPlacement, SpecPairsNarrowRowsAndCellsOffTheMap) {
  // Position 2 stays empty on purpose: the gap must be passed over. The amounts 2 and 1 allow
  // three creatures although five are asked for.
  CVPList specs;
  specs.Init(3);
  CSpecPair a{12, 2}, b{13, 1};
  specs.Set(1, &a);
  specs.Set(3, &b);
  int32_t placed = 0;
  ASSERT_EQ(PlaceZMFormation(&list, 9, 7, 5, 0, &specs, 0, nullptr, &placed), 1);
  EXPECT_EQ(placed, 3);  // the kind list ran out
  std::vector<int> defs;
  for (int32_t i = 1; i <= 3; ++i) defs.push_back(static_cast<CGCreature*>(list.Get(i))->DefID);
  EXPECT_EQ(defs, (std::vector<int>{12, 12, 13}));

  // A negative widening below one cell gives rows of one; the rows beyond
  // the map's bottom are not placed.
  Clear();
  ZMFormationOpts narrow;
  narrow.widen = -5;
  ASSERT_EQ(PlaceZMFormation(&list, 9, 7, 9, 5, nullptr, 0, &narrow, &placed), 1);
  EXPECT_EQ(placed, 6);
  // Nine rows of one fill column 4 from y 9 down to y 1. The map ends at y 6, so the first three
  // are dropped and six remain.
  EXPECT_EQ(Placed().front(), (std::pair<int, int>{4, 6}));

  EXPECT_EQ(PlaceZMFormation(&list, 3, 7, 2, 5, nullptr, 0, nullptr, &placed), 0);
  EXPECT_EQ(PlaceZMFormation(&list, 9, 7, 0, 5, nullptr, 0, nullptr, &placed), 0);
  EXPECT_EQ(PlaceZMFormation(nullptr, 9, 7, 2, 5, nullptr, 0, nullptr, &placed), 0);
}

TEST_F(ZMPlacement, APatternFromEachCorner) {
  const int16_t offsets[3][2] = {{1, 2}, {3, 0}, {-1, 0}};
  const ZMPattern pattern{3, offsets};
  // Each side turns the offset (x, y) within the 9 x 7 map: side 1 gives (8 - y, x), side 2 (8 -
  // x, 6 - y) and side 3 (y, 6 - x). So (1, 2) becomes (6, 1), (7, 4) and (2, 5), while (-1, 0)
  // falls off the map each time.
  const Cells expected[4] = {
      {{1, 2}, {3, 0}},  // (-1, 0) lies off the map
      {{6, 1}, {8, 3}},
      {{7, 4}, {5, 6}},
      {{2, 5}, {0, 3}},
  };
  for (int side = 0; side < 4; ++side) {
    SCOPED_TRACE(side);
    Clear();
    int32_t placed = 0;
    ASSERT_EQ(PlaceZMPattern(&list, 9, 7, &pattern, 5, 5, nullptr, side, &placed), 1);
    EXPECT_EQ(placed, 2);
    EXPECT_EQ(Placed(), expected[side]);
  }
  EXPECT_EQ(PlaceZMPattern(&list, 9, 7, &pattern, 5, 0, nullptr, 0, nullptr), 0);
  EXPECT_EQ(PlaceZMPattern(&list, 9, 7, nullptr, 5, 5, nullptr, 0, nullptr), 0);
}

}  // namespace
