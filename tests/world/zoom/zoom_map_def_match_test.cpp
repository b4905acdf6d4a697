// Choosing the zoom-map definition of a fight.
#include "world/zoom/zoom_map_def_match.h"

#include <gtest/gtest.h>

#include "data/maps/zoom_map_defs.h"
#include "framework/lists/vp_list.h"
#include "framework/random.h"
#include "support/engine_globals.h"

namespace {

// The tests fill a definition list and check which entry FindZoomMapDef picks for a fight. Each
// entry gets its own map number, by which Find() tells the entries apart, with 0 for no match. The
// list order matters, so a default entry is added last.
class ZoomMapDefMatch : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::ResetEngineGlobals(); }
  void TearDown() override {
    for (int32_t i = 1; i <= list.GetSize(); ++i) delete static_cast<CZoomMapDef*>(list.Get(i));
  }
  CZoomMapDef* Add(uint16_t map) {
    auto* d = new CZoomMapDef;
    d->Map = map;
    list.AddGrow(nullptr, d, 4);
    return d;
  }
  // The other fight values are fixed here; the entry named exact repeats them field by field.
  uint16_t Find(uint16_t pTile, uint8_t flags = 0) {
    const CZoomMapDef* d = FindZoomMapDef(&list, 5, 6, pTile, 2, 40, 8, 1, 3, flags);
    return d ? d->Map : 0;
  }
  CVPList list;
};

TEST_F(ZoomMapDefMatch, TheFirstMatchingEntryWinsAndZeroMatchesAny) {
  Add(10)->PTile = 9;
  CZoomMapDef* exact = Add(11);
  exact->PTerrain = 5, exact->ETerrain = 6, exact->PTile = 1, exact->ETile = 2, exact->TTile = 40;
  exact->EDef = 8, exact->VType = 1, exact->EType = 3;
  Add(12)->Flags = kZMDefEBMCol;
  Add(13);  // the default, last
  EXPECT_EQ(Find(9), 10);
  EXPECT_EQ(Find(1), 11);
  EXPECT_EQ(Find(4, kZMDefEBMCol), 12);
  EXPECT_EQ(Find(4), 13);
  CVPList only;
  only.AddGrow(nullptr, list.Get(1), 1);
  EXPECT_EQ(FindZoomMapDef(&only, 5, 6, 4, 2, 40, 8, 1, 3, 0), nullptr);
}

TEST_F(ZoomMapDefMatch, AChanceEntryIsTakenAboutThatOften) {
  Add(20)->Chance = 50;
  Add(21);
  SeedRandom(3);
  int taken = 0;
  for (int i = 0; i < 200; ++i) taken += Find(1) == 20;
  // With a chance of 50, about 100 of 200 searches should take the entry; the wide bounds allow
  // for chance, and the fixed seed makes the run repeatable.
  EXPECT_GT(taken, 70);
  EXPECT_LT(taken, 130);
}

}  // namespace
