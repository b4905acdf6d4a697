// Vector tiles and their file: tile lines, frame rows, rules and their options, FindRule's answers, copies, and loading
// both sets of a data set.
#include "display/v_tile_set_file.h"

#include <gtest/gtest.h>

#include <string>

#include "display/v_tile.h"
#include "vector_fixture.h"

namespace {

using VTileSetFile = VectorTest;

const CVTile* Tile(CVPIList* set, uint16_t id) { return static_cast<const CVTile*>(set->GetByID(id)); }

TEST_F(VTileSetFile, ReadsTilesFramesAndRules) {
  ASSERT_NE(LoadTiles("TS: 4\n"
                      "T: 5 7 3 BLOCKED WATER 42 \"Stone wall\" ; comment\n"
                      "P: 0 10 11 12\n"
                      "P: 6 60\n"
                      "CDEF: 2 POS\n"
                      "C: 3 POS 1 DIS 2-5 DIR N S\n"
                      "C: 4 DIR E X POS 2 DIS ALL\n"
                      "T: 6 1 1 UNBLOCKED 9 0\n"
                      "T: 7 1 1 CLEAR ALL 3 \"  two words\"\n"),
            nullptr);
  const CVTile* wall = Tile(tiles, 5);
  ASSERT_NE(wall, nullptr);
  EXPECT_STREQ(wall->GetName(), "Stone wall");
  EXPECT_EQ(wall->viewCode, kVTBlocked);
  EXPECT_EQ(wall->terrainCode, 6);
  EXPECT_EQ(wall->number, 42);
  EXPECT_EQ(wall->rows, 7);
  EXPECT_EQ(wall->steps, 3);
  EXPECT_EQ(wall->GetFrame(0, 0), 10);
  EXPECT_EQ(wall->GetFrame(0, 2), 12);
  EXPECT_EQ(wall->GetFrame(6, 0), 60);
  EXPECT_EQ(wall->GetFrame(6, 1), 0);
  EXPECT_EQ(wall->fallback, kVTFallbackPos);
  ASSERT_EQ(wall->ruleCount, 2);
  const CVTileRule* r = wall->GetRule(0);
  EXPECT_EQ(r->targetRow, 3);
  EXPECT_EQ(r->position, 1);
  EXPECT_EQ(r->distanceTest, 2);
  EXPECT_EQ(r->low, 2);
  EXPECT_EQ(r->high, 5);
  EXPECT_EQ(r->facings, 1 | 4);
  // The first word that is no letter ends DIR and is read as an option (X is ignored).
  r = wall->GetRule(1);
  EXPECT_EQ(r->facings, 2);
  EXPECT_EQ(r->position, 2);
  EXPECT_EQ(r->distanceTest, 0);
  // A tile line without a quoted name loads with an empty name, not the one before.
  ASSERT_NE(Tile(tiles, 6), nullptr);
  EXPECT_STREQ(Tile(tiles, 6)->GetName(), "");
  EXPECT_EQ(Tile(tiles, 6)->terrainCode, 9);
  EXPECT_EQ(Tile(tiles, 6)->rules, nullptr);
  EXPECT_STREQ(Tile(tiles, 7)->GetName(), "  two words");
  EXPECT_EQ(Tile(tiles, 7)->viewCode, kVTClear);
}

// Words are matched whole and in their case: near misses are passed over.
TEST_F(VTileSetFile, WordsNearAKeywordArePassedOver) {
  ASSERT_NE(LoadTiles("TS: 4\nts: 9\nTS 9\nTS:: 9\n"
                      "T: 5 7 3 BLOCKED WATER 42 \"Wall\"\nt: 6 1 1 CLEAR 9 0\nT 6 1 1 CLEAR 9 0\nTT: 6 1 1 CLEAR 9 0\n"
                      "p: 0 10\nP 0 10\nP:: 0 10\ncdef: 1 POS\nCDEF 1 POS\nc: 3 POS 1\nC 3 POS 1\nC:: 3 POS 1\n"),
            nullptr);
  const CVTile* wall = Tile(tiles, 5);
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(Tile(tiles, 6), nullptr);
  EXPECT_EQ(wall->GetFrame(0, 0), 0);
  EXPECT_EQ(wall->ruleCount, 0);
  EXPECT_TRUE(PrintedLines().empty());
}

TEST_F(VTileSetFile, DistanceWordsAndFallbacks) {
  ASSERT_NE(LoadTiles("TS: 2\nT: 1 2 1 BLOCKED 0 0\nCDEF: 4 EMPTY\nC: 1 DIS 5-2\nC: 1 DIS 4\nC: 1 DIS ALL\nC: 1 DIS 6-\n"
                      "T: 2 1 1 BLOCKED 0 0\nCDEF: 0\n"),
            nullptr);
  const CVTile* t = Tile(tiles, 1);
  EXPECT_EQ(t->GetRule(0)->distanceTest, 1);
  EXPECT_EQ(t->GetRule(0)->low, 5);
  EXPECT_EQ(t->GetRule(1)->distanceTest, 1);
  EXPECT_EQ(t->GetRule(1)->low, 4);
  EXPECT_EQ(t->GetRule(1)->high, 0);
  EXPECT_EQ(t->GetRule(2)->distanceTest, 0);
  // A dash without its upper bound reads as the single number.
  EXPECT_EQ(t->GetRule(3)->distanceTest, 1);
  EXPECT_EQ(t->GetRule(3)->low, 6);
  EXPECT_EQ(t->GetRule(3)->high, 0);
  EXPECT_EQ(t->fallback, kVTFallbackEmpty);
  // CDEF: without a word leaves the fallback; zero rules still make a rules array.
  EXPECT_NE(Tile(tiles, 2)->rules, nullptr);
}

const char* const kBadFiles[] = {
    "T: 1 1 1 BLOCKED 0 0\n",                              // before TS:
    "TS: 1\nT: 1 1 1 BLOCKED 0\n",                         // fewer than six values
    "TS: -1\n",                                            // negative count
    "TS: 1\nT: 1 -1 1 BLOCKED 0 0\n",                      // negative rows
    "TS: 1\nT: 1 1 -2 BLOCKED 0 0\n",                      // negative steps
    "TS: 1\nT: 1 1 2 BLOCKED 0 0\nP: 0 10 11 12\n",        // a step beyond the table
    "TS: 1\nT: 1 1 2 BLOCKED 0 0\nP: 1 10\n",              // a row beyond the table
    "TS: 1\nT: 1 1 2 BLOCKED 0 0\nP: -1 10\n",             // a negative row
    "TS: 1\nP: 0 10\n",                                    // P: before any tile
    "TS: 1\nT: 1 1 1 BLOCKED 0 0\nC: 1 POS 0\n",           // C: before CDEF:
    "TS: 1\nT: 1 1 1 BLOCKED 0 0\nCDEF: 1\nC: 1\nC: 2\n",  // more C: lines than CDEF: said
    "TS: 1\nT: 1 1 1 BLOCKED 0 0\nCDEF: -1\n",             // negative rule count
    "TS: 1\nT: 1 1 1 BLOCKED 0 0\nCDEF: 1 MAYBE\n",        // a bad fallback word
    "TS: 1\nT: 1 1 1 BLOCKED 0 0\nCDEF: 1\nC: 1 DIS\n",    // DIS without its word
    "TS: 1\nT: 1 1 1 BLOCKED 0 0\nCDEF: 1\nC: 1 POS\n",    // POS without its number
    "TS: 0\nT: 1 1 1 BLOCKED 0 0\n",                       // a set with no slot
};

TEST_F(VTileSetFile, AFailingLineFreesTheSetWithItsMessage) {
  for (const char* lines : kBadFiles) {
    SCOPED_TRACE(lines);
    EXPECT_EQ(LoadTiles(lines), nullptr);
    EXPECT_EQ(PrintedLines(), std::vector<std::string>{"ERROR (LoadCreateVTileSet): Failed"});
  }
  EXPECT_EQ(LoadCreateVTileSet("DATA1", "none.dat"), nullptr);
  EXPECT_EQ(PrintedLines().size(), 1u);
}

TEST_F(VTileSetFile, TilesBeyondTheCountTakeTheEarliestSlotsAndRemovingOne) {
  ASSERT_NE(LoadTiles("TS: 2\nT: 1 1 1 BLOCKED 0 0\nT: 2 1 1 BLOCKED 0 0\nT: 3 1 1 BLOCKED 0 0\n"), nullptr);
  EXPECT_EQ(Tile(tiles, 1), nullptr);
  EXPECT_NE(Tile(tiles, 3), nullptr);
  EXPECT_EQ(RemoveVTile(tiles, 0), 0);
  EXPECT_EQ(RemoveVTile(tiles, 1), 0);
  EXPECT_EQ(RemoveVTile(nullptr, 2), 0);
  EXPECT_EQ(RemoveVTile(tiles, 2), 1);
  EXPECT_EQ(Tile(tiles, 2), nullptr);
}

struct RuleCase {
  int askedRow, distance, facing;
  int answer, row;
};

TEST_F(VTileSetFile, FindRuleAnswersByPositionDistanceAndFacing) {
  CVTile tile;
  int32_t row = -1;
  EXPECT_EQ(tile.FindRule(&row, 4, 0, 0), kVTRuleAsked);  // no rules array: the asked row
  EXPECT_EQ(row, 4);
  ASSERT_EQ(tile.InitRules(2), 1);
  *tile.GetRule(0) = {3, 1, 2, 2, 5, 1 | 4};  // row 1 at 2-5 facing N or S uses row 3
  *tile.GetRule(1) = {6, 2, 1, 4, 0, 0};      // row 2 at distance 4 uses row 6
  const RuleCase cases[] = {
      {1, 2, 0, kVTRuleFound, 3},    {1, 5, 2, kVTRuleFound, 3},    {1, 6, 0, kVTRuleNothing, -1},
      {1, 1, 0, kVTRuleNothing, -1}, {1, 3, 1, kVTRuleNothing, -1}, {1, 3, 4, kVTRuleNothing, -1},
      {2, 4, 3, kVTRuleFound, 6},    {2, 4, 9, kVTRuleFound, 6},    {2, 5, 3, kVTRuleNothing, -1},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.askedRow << " at " << c.distance << " facing " << c.facing);
    row = -1;
    EXPECT_EQ(tile.FindRule(&row, c.askedRow, c.distance, c.facing), c.answer);
    EXPECT_EQ(row, c.row);
  }
  tile.fallback = kVTFallbackPos;
  EXPECT_EQ(tile.FindRule(&row, 1, 9, 0), kVTRuleFound);
  EXPECT_EQ(row, 1);
  tile.fallback = 7;
  EXPECT_EQ(tile.FindRule(&row, 1, 9, 0), kVTRuleError);
  uint16_t frame = 1;
  EXPECT_EQ(tile.GetViewFrame(&frame, 0, 1, 9, 0), 0);
  tile.fallback = kVTFallbackEmpty;
  EXPECT_EQ(tile.GetViewFrame(&frame, 0, 1, 9, 0), 1);
  EXPECT_EQ(frame, 0);
}

TEST_F(VTileSetFile, FramesByStepAndCopies) {
  CVTile tile;
  ASSERT_EQ(tile.InitFrames(2, 4), 1);
  for (int s = 0; s < 4; ++s) ASSERT_EQ(tile.SetFrame(1, s, static_cast<uint16_t>(20 + s)), 1);
  EXPECT_EQ(tile.SetFrame(2, 0, 1), 0);
  EXPECT_EQ(tile.SetFrame(0, 4, 1), 0);
  EXPECT_EQ(tile.GetFrame(1, 23), 23);
  EXPECT_EQ(tile.GetFrame(1, -1), 23);  // the step's modulo is never negative
  EXPECT_EQ(tile.GetFrame(2, 0), 0);
  EXPECT_EQ(tile.InitFrames(-1, 2), 0);
  EXPECT_EQ(tile.InitFrames(1 << 16, 1 << 16), 0);
  EXPECT_EQ(tile.rows, 2);
  CVTile none;
  EXPECT_EQ(none.GetFrame(0, 0), 0);

  ASSERT_EQ(tile.SetName("Door"), 1);
  ASSERT_EQ(tile.InitRules(1), 1);
  tile.GetRule(0)->targetRow = 5;
  tile.viewCode = 2;
  tile.terrainCode = 3;
  tile.number = 4;
  tile.fallback = 1;
  CVTile copy;
  ASSERT_EQ(copy.InitByCopy(&tile, 3, 2), 1);
  EXPECT_EQ(copy.rows, 3);
  EXPECT_EQ(copy.steps, 4);
  EXPECT_EQ(copy.GetFrame(1, 3), 23);
  EXPECT_EQ(copy.GetFrame(2, 0), 0);
  EXPECT_STREQ(copy.GetName(), "Door");
  EXPECT_NE(copy.GetName(), tile.GetName());
  EXPECT_EQ(copy.GetRule(0)->targetRow, 5);
  EXPECT_EQ(copy.viewCode, 2);
  EXPECT_EQ(copy.terrainCode, 3);
  EXPECT_EQ(copy.number, 4);
  EXPECT_EQ(copy.fallback, 1);
  ASSERT_EQ(copy.ResetRules(3), 1);
  EXPECT_EQ(copy.ruleCount, 3);
  EXPECT_EQ(copy.GetRule(0)->targetRow, 0);
  EXPECT_EQ(copy.GetRule(3), nullptr);
}

TEST_F(VTileSetFile, KeywordsOfRules) {
  uint8_t value = 9;
  EXPECT_EQ(ParsePosKeyword("EMPTY", &value), 1);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(ParsePosKeyword("POS", &value), 1);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(ParsePosKeyword("pos", &value), 0);
  uint8_t flags = 0;
  for (const char* letter : {"N", "E", "S", "W"}) EXPECT_EQ(ParseDirectionFlag(letter, &flags), 1);
  EXPECT_EQ(flags, 15);
  EXPECT_EQ(ParseDirectionFlag("NE", &flags), 0);
  EXPECT_EQ(ParseDirectionFlag("N", nullptr), 0);
}

TEST_F(VTileSetFile, BothSetsOfADataSetOrNeither) {
  Write("DATA1/VFSET.dat", File("FS: 1\nF: 1 1\nTEST\n"));
  Write("DATA1/VTSET.dat", File("TS: 1\nT: 1 1 1 BLOCKED 0 0\nP: 0 1\n"));
  CVPIList* frameSet = nullptr;
  ASSERT_EQ(LoadCreateVFVTSets(&tiles, &frameSet, 1), 1);
  frames = frameSet;
  EXPECT_NE(tiles->GetByID(1), nullptr);
  EXPECT_NE(frames->GetByID(1), nullptr);

  // A failing tile set frees the frame set (the sanitizer build sees a leak).
  Write("DATA1/VTSET.dat", File("TS: 1\nP: 0 1\n"));
  CVPIList* t2 = nullptr;
  CVPIList* f2 = nullptr;
  EXPECT_EQ(LoadCreateVFVTSets(&t2, &f2, 1), 0);
  EXPECT_EQ(t2, nullptr);
  EXPECT_EQ(f2, nullptr);
  EXPECT_EQ(LoadCreateVFVTSets(&t2, &f2, 2), 0);
}

}  // namespace
