// The zoom-map and dynamic-map definition files, and the side cells of a
// zoom map.
#include "data/maps/zoom_map_defs.h"

#include <gtest/gtest.h>

#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "support/engine_globals.h"
#include "support/scenario_dir.h"
#include "support/text_match.h"

namespace {

using testsupport::Has;

// Loads zoom-map and dynamic-map definition files from a scenario directory and checks the values,
// messages and refusals. In both formats DEFS: creates the main object, E: opens an entry, and
// later keys fill the newest entry. A key that comes too early is reported and loading goes on,
// whereas an unreadable value or an entry too many gives null. The loaders' second argument picks
// the file by the number in its name. The side-cell test at the end is plain arithmetic and needs
// no fixture.
class ZoomMapDefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    ClearPrintedLines();
  }
  testsupport::ScenarioDir dir;
};

TEST_F(ZoomMapDefsTest, ZoomMapDefinitionsReadEveryKey) {
  // The two lines before DEFS: have no list to go to, and the PTILE: after it has no entry yet.
  // These cause the two messages checked below, without stopping the load.
  dir.Write("zoommapdef0.dat",
            "PTILE: 3\n"
            "E:\n"
            "DEFS: 2\n"
            "PTILE: 3\n"
            "E:\n"
            "PTERRAIN: WATER\nETERRAIN: 9\nPTILE: 1\nETILE: 2\nTTILE: 40\nEDEF: 5\nVTYPE: 258\nETYPE: 7\n"
            "EBMCOL\nRANDOM: 50\nMAP: 12\nDEDEF: 6\n"
            "E:\n"
            "MAP: 13\n");
  CVPList* list = LoadZoomMapDefs(1, 0);
  ASSERT_NE(list, nullptr);
  const auto lines = PrintedLines();
  EXPECT_TRUE(Has(lines, "ERROR (LoadZoomMapDefs): Main object has not been defined"));
  EXPECT_TRUE(Has(lines, "ERROR (LoadZoomMapDefs): Entry object has not been defined"));
  ASSERT_EQ(list->GetCount(), 2);
  auto* d = static_cast<CZoomMapDef*>(list->Get(1));
  // PTERRAIN: was given as a word, and WATER comes out as 6; ETERRAIN: was given as a number.
  EXPECT_EQ(d->PTerrain, 6);
  EXPECT_EQ(d->ETerrain, 9);
  EXPECT_EQ(d->PTile, 1);
  EXPECT_EQ(d->ETile, 2);
  EXPECT_EQ(d->TTile, 40);
  EXPECT_EQ(d->EDef, 5);
  // 258 is 256 + 2, so 2 is left.
  EXPECT_EQ(d->VType, 2);  // the low byte
  EXPECT_EQ(d->EType, 7);
  // EBMCOL is a bare word with no colon or value; its presence alone sets the flag.
  EXPECT_EQ(d->Flags, kZMDefEBMCol);
  EXPECT_EQ(d->Chance, 50);
  EXPECT_EQ(d->Map, 12);
  EXPECT_EQ(d->DEDef, 6);
  auto* fallback = static_cast<CZoomMapDef*>(list->Get(2));
  EXPECT_EQ(fallback->Map, 13);
  // Neither the early PTILE: 3 nor the first entry's PTILE: 1 carries over into a later entry.
  EXPECT_EQ(fallback->PTile, 0);
  FreeZoomMapDefs(list);

  // A full list, or a value that cannot be read, gives no definitions.
  dir.Write("zoommapdef1.dat", "DEFS: 1\nE:\nE:\n");
  EXPECT_EQ(LoadZoomMapDefs(1, 1), nullptr);
  dir.Write("zoommapdef2.dat", "DEFS: 1\nE:\nMAP: x\n");
  EXPECT_EQ(LoadZoomMapDefs(1, 2), nullptr);
  EXPECT_EQ(LoadZoomMapDefs(1, 3), nullptr);
}

TEST_F(ZoomMapDefsTest, DynamicMapDefinitions) {
  // DEFS: takes three numbers here: room for 2 entries, then width 9 and height 7. FLOOR: and
  // WALL: belong to the main object and need no entry, while TILE: does.
  dir.Write("dynmapdef0.dat",
            "FLOOR: 3\n"
            "TILE: 4\n"
            "DEFS: 2 9 7\n"
            "FLOOR: 10\nWALL: 11\n"
            "E:\nTILE: 40\nDTILE: 41\nDTYPE: 258\nWPARAM: 3\nEFLOOR: 12\n"
            "E:\nTILE: 40\nDTILE: 99\n");
  CDynMapDefs* defs = LoadDynamicMapDefs(1, 0);
  ASSERT_NE(defs, nullptr);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (LoadDynamicMapDefs): Main object has not been defined"));
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (LoadDynamicMapDefs): Entry object has not been defined"));
  EXPECT_EQ(defs->Width, 9);
  EXPECT_EQ(defs->Height, 7);
  EXPECT_EQ(defs->Floor, 10);
  EXPECT_EQ(defs->Wall, 11);
  const CDynMapEntry* e = FindDynMapEntry(defs, 40);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->DTile, 41);  // the first entry for the tile
  EXPECT_EQ(e->Type, 2);
  EXPECT_EQ(e->WParam, 3);
  EXPECT_EQ(e->EFloor, 12);
  EXPECT_EQ(FindDynMapEntry(defs, 5), nullptr);
  FreeDynMapDefs(defs);
  // With the height missing the whole file is refused, as it is below when a second entry exceeds
  // the one declared.
  dir.Write("dynmapdef1.dat", "DEFS: 1 9\n");
  EXPECT_EQ(LoadDynamicMapDefs(1, 1), nullptr);
  dir.Write("dynmapdef2.dat", "DEFS: 1 9 7\nE:\nE:\n");
  EXPECT_EQ(LoadDynamicMapDefs(1, 2), nullptr);
}

// Words are matched whole and in their case in both files: near misses are
// passed over with their lines.
TEST_F(ZoomMapDefsTest, WordsNearAKeyArePassedOver) {
  dir.Write("zoommapdef0.dat",
            "defs: 5\nDEFS 5\nDEFS: 2\nE:\ne:\nE\nE::\nptile: 3\nPTILE 3\nPTILE:: 3\nEBMCOL:\nebmcol\nMAPS: 4\n"
            "map: 4\nPTERRAIN WATER\n");
  CVPList* list = LoadZoomMapDefs(1, 0);
  ASSERT_NE(list, nullptr);
  // No message means no near miss was taken for a key, not even "defs: 5" or "DEFS 5" ahead of the
  // real DEFS: line.
  EXPECT_TRUE(PrintedLines().empty());
  // Had "e:", "E" or "E::" opened an entry, the count would not be 1.
  ASSERT_EQ(list->GetCount(), 1);
  auto* d = static_cast<CZoomMapDef*>(list->Get(1));
  EXPECT_EQ(d->PTile, 0);
  EXPECT_EQ(d->Flags, 0);
  EXPECT_EQ(d->Map, 0);
  // Comparing with a fresh object keeps the test right if the default changes.
  EXPECT_EQ(d->PTerrain, CZoomMapDef().PTerrain);
  FreeZoomMapDefs(list);

  dir.Write("dynmapdef0.dat",
            "DEFS: 2 9 7\nfloor: 4\nFLOOR 4\nWALL:: 4\nE:\ne:\nTILE 40\ntile: 40\nDTILE:: 41\nDTYPES: 3\nTILE: 5\n");
  CDynMapDefs* defs = LoadDynamicMapDefs(1, 0);
  ASSERT_NE(defs, nullptr);
  EXPECT_TRUE(PrintedLines().empty());
  EXPECT_EQ(defs->Floor, CDynMapDefs().Floor);
  EXPECT_EQ(defs->Wall, CDynMapDefs().Wall);
  EXPECT_EQ(defs->Entries->GetCount(), 1);
  const CDynMapEntry* e = FindDynMapEntry(defs, 5);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->DTile, 0);
  EXPECT_EQ(e->Type, 0);
  FreeDynMapDefs(defs);
}

TEST(ZoomMapSides, StartAndCornerCellsOfEachSide) {
  // On a 9 by 7 map the middle cell is 9 / 2 = 4 across and 7 / 2 = 3 down. Start cells lie one
  // cell inside the edge, so side 1 starts at x = 9 - 2 = 7 and side 2 at y = 7 - 2 = 5. Corners
  // lie on the edge itself, at 0, 8 and 6.
  const int32_t start[4][2] = {{4, 1}, {7, 3}, {4, 5}, {1, 3}};
  const int32_t corner[4][2] = {{0, 0}, {8, 0}, {8, 6}, {0, 6}};
  for (int side = 0; side < 4; ++side) {
    SCOPED_TRACE(side);
    int32_t x = -1, y = -1;
    ASSERT_EQ(GetZMStartPos(&x, &y, 9, 7, side), 1);
    EXPECT_EQ(x, start[side][0]);
    EXPECT_EQ(y, start[side][1]);
    ASSERT_EQ(GetZMCornerPos(&x, &y, 9, 7, side), 1);
    EXPECT_EQ(x, corner[side][0]);
    EXPECT_EQ(y, corner[side][1]);
  }
  int32_t x = 0, y = 0;
  // Sides run from 0 to 3; the values just outside, 4 and -1, return 0.
  EXPECT_EQ(GetZMStartPos(&x, &y, 9, 7, 4), 0);
  EXPECT_EQ(GetZMCornerPos(&x, &y, 9, 7, -1), 0);
}

}  // namespace
