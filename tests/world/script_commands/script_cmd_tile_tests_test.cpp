// CheckTile, CheckCollision, CheckPCTerrainCollision and CheckPCTerrain: the
// tile, the objects and the terrain at a cell, over the map's edges too.
#include "world/script_cell_fixture.h"

namespace {

class TileTests : public ScriptCellTest {
 protected:
  void SetUp() override {
    // A rat at (3, 2) east of the party, an item at (3, 4).
    MapData(1, "CLIST: 2\nC: 1 1 3 2\nEND\nILIST: 2\nI: 1 1 3 4\nEND\n");
    ScriptCellTest::SetUp();
    Enter();
    SetCell(2, 2, 12);
    SetCell(0, 2, 13);  // the west edge, which the east edge wraps to
    SetCell(4, 5, 14);  // the south edge, which echoes
    SetCell(5, 5, kWater);
  }
  struct Case {
    std::string line;
    std::string to;
  };
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(Branch(c.line), c.to) << c.line;
  }
};

TEST_F(TileTests, CheckTileAtPositionsOffsetsAndEdges) {
  game->ScriptObjectX = 4;
  game->ScriptObjectY = 5;
  Check({
      {"CheckTile 12 PC 100", "100"},
      {"CheckTile 65548 PC 100", "100"},  // 16-bit tiles
      {"CheckTile 12 PC 100 -NOT", "next"},
      {"CheckTile 1 PC 100 -NOT", "100"},
      {"CheckTile 14 TARGET 100", "100"},
      {"CheckTile 12 2 2 100", "100"},
      {"CheckTile 1 PC 100 -XOS 1", "100"},
      {"CheckTile 12 PC 100 -XOS 1 -XOS -1", "100"},
      {"CheckTile 13 7 2 100 -XOS 1", "100"},      // past the east edge: wrapped
      {"CheckTile 13 0 2 100 -XOS 1000", "100"},   // 125 widths past it
      {"CheckTile 13 0 2 100 -XOS -1000", "100"},  // and the other way
      {"CheckTile 9 2 0 100 -YOS -1", "100"},      // north: filled with 9
      {"CheckTile 14 4 5 100 -YOS 3", "100"},      // south: the edge's echo
      {"CheckTile 13 8 2 100", "100"},             // off the map without offsets: through the edge too
      {"CheckTile 12 PC 0", "end"},
  });
  // -NB and -EMPTY end the line INC before the test; CheckState sees it.
  struct Inc {
    std::string line;
    bool inc;
  };
  const Inc incs[] = {
      {"CheckTile 12 TARGET 300 -NB", true},        {"CheckTile 14 4 5 300 -NB", false},
      {"CheckTile 1 PC 300 -XOS 1 -EMPTY", true},                                          // the rat
      {"CheckTile 1 PC 300 -XOS -1 -EMPTY", false}, {"CheckTile 1 3 4 300 -EMPTY", true},  // the item
      {"CheckTile 1 8 4 300 -EMPTY", true},                                                // off the map
      {"CheckTile 1 PC 300 -XOS 6 -NB", true},                                             // the offset so far counts
      {"CheckTile 1 PC 300 -NB -XOS 6", false},
  };
  game->ScriptObjectX = 9;
  for (const Inc& c : incs) {
    EXPECT_EQ(Run({"10 " + c.line, "20 CheckState INC 100", "30 M next", "40 BREAK", "100 M inc", "105 BREAK",
                   "300 M jumped"}),
              1)
        << c.line;
    const std::vector<std::string> printed = Printed();
    ASSERT_FALSE(printed.empty()) << c.line;
    if (c.inc) {
      EXPECT_EQ(printed.back(), "inc") << c.line;
    } else {
      EXPECT_NE(printed.back(), "inc") << c.line;
    }
  }
  struct Fail {
    const char* line;
    std::string error;
  };
  const Fail fails[] = {
      {"10 CheckTile 12 PC", "SCRIPT ERROR (CheckTile): Argument underrun"},
      {"10 CheckTile 12 2 2", "SCRIPT ERROR (CheckTile): Argument underrun"},
      {"10 CheckTile 12 PC 100 -XOS", "SCRIPT ERROR (CheckTile -XOS): Argument underrun"},
      {"10 CheckTile 12 PC 100 -YOS", "SCRIPT ERROR (CheckTile -YOS): Argument underrun"},
      {"10 CheckTile 12 PC 100 -not", "SCRIPT ERROR (CheckTile): Invalid option: -not"},
      {"10 CheckTile 12 PC 99", "SCRIPT ERROR (CheckTile): Invalid tag 99"},
  };
  for (const Fail& f : fails) {
    EXPECT_EQ(Run({f.line}), 0) << f.line;
    EXPECT_EQ(Printed(), Failed(f.error, 0)) << f.line;
  }
}

TEST_F(TileTests, CheckCollisionJumpsWhereTheCellIsNotEmpty) {
  Check({
      {"CheckCollision EMPTY 3 4 70", "70"},  // an item
      {"CheckCollision EMPTY 3 2 70", "70"},  // a creature
      {"CheckCollision EMPTY 4 4 70", "next"},
      {"CheckCollision EMPTY -1 4 70", "70"},  // off the map
      {"CheckCollision EMPTY 3 6 70", "70"},
  });
  EXPECT_EQ(Run({"10 CheckCollision FULL 3 4 70"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (CheckCollision): Invalid type \"FULL\"", 0));
  EXPECT_EQ(Run({"10 CheckCollision EMPTY 3 4"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (CheckCollision): Argument underrun", 0));
  EXPECT_EQ(Run({"10 CheckCollision EMPTY 3 4 99"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (CheckCollision): Invalid tag 99", 0));
}

TEST_F(TileTests, CheckPCTerrainCollisionByTheHerosMoveType) {
  // Line 20 on both sides of the command: the tag 20 finds the first, N20
  // the nearest from the command on, P20 the nearest before it.
  struct Jump {
    std::string tile, tag, printed;
  };
  const Jump cases[] = {
      {"2", "20", "first"},                                                   // water keeps the hero out
      {"2", "N20", "second"}, {"2", "P20", "first"}, {"3", "N20", "second"},  // so does a wall
      {"1", "N20", "next"},   {"4", "20", "next"},
  };
  for (const Jump& c : cases) {
    EXPECT_EQ(Run({"5 GOTO 10", "20 M first", "25 BREAK", "10 CheckPCTerrainCollision " + c.tile + " " + c.tag,
                   "15 M next", "16 BREAK", "20 M second", "26 BREAK"}),
              1)
        << c.tile << " " << c.tag;
    EXPECT_EQ(Printed(), std::vector<std::string>{c.printed}) << c.tile << " " << c.tag;
  }
  EXPECT_EQ(Run({"10 CheckPCTerrainCollision 2"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (CheckPCTerrainCap): Argument underrun", 0));
  EXPECT_EQ(Run({"10 CheckPCTerrainCollision 2 N99"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (CheckPCTerrainCollision): Invalid tag N99", 0));
}

TEST_F(TileTests, CheckPCTerrainUnderOrNearTheParty) {
  game->PartyX = 5;
  game->PartyY = 5;  // on water
  Check({
      {"CheckPCTerrain WATER 100", "100"},
      {"CheckPCTerrain 6 100", "100"},
      {"CheckPCTerrain LAND 100", "next"},
      {"CheckPCTerrain LAND 100 -XOS -1", "100"},
      {"CheckPCTerrain WATER 100 -XOS -1", "next"},
      {"CheckPCTerrain WATER 100 -YOS 1", "100"},  // the south edge echoes the water
      {"CheckPCTerrain LAND 100 -XOS 3", "100"},   // the east edge wraps to column 0
      {"CheckPCTerrain WATER 0", "end"},
  });
  struct Fail {
    const char* line;
    std::string error;
  };
  const Fail fails[] = {
      {"10 CheckPCTerrain WATER", "SCRIPT ERROR (CheckPCTerrain): Argument underrun"},
      {"10 CheckPCTerrain WATER 100 -XOS", "SCRIPT ERROR (CheckPCTerrain -XOS): Argument underrun"},
      {"10 CheckPCTerrain WATER 100 -YOS", "SCRIPT ERROR (CheckPCTerrain -YOS): Argument underrun"},
      {"10 CheckPCTerrain WATER 100 -ZOS 1", "SCRIPT ERROR (CheckPCTerrain): Invalid option: -ZOS"},
      {"10 CheckPCTerrain WATER 99", "SCRIPT ERROR (CheckPCTerrain): Invalid tag 99"},
  };
  for (const Fail& f : fails) {
    EXPECT_EQ(Run({f.line}), 0) << f.line;
    EXPECT_EQ(Printed(), Failed(f.error, 0)) << f.line;
  }
}

}  // namespace
