// Teleport within the map and between maps, its return stack and options,
// and AutoSave on saved and buffered maps.
#include <filesystem>

#include "framework/random.h"
#include "world/script_cell_fixture.h"

namespace {

namespace fs = std::filesystem;

class TeleportCommand : public ScriptCellTest {
 protected:
  void SetUp() override {
    ScriptCellTest::SetUp();
    MapData(1, "UPMAP: 2\nDOWNMAP: 2\n");
    Enter();
  }
};

TEST_F(TeleportCommand, OnTheCurrentMap) {
  struct Case {
    const char* line;
    int32_t x, y;
    uint8_t facing;
    uint8_t redraw;  // the move requests a redraw
  };
  const Case cases[] = {
      {"10 Teleport 0 5 3", 5, 3, 0, 1},
      {"10 Teleport 0 2 2", 2, 2, 0, 0},  // the party's own cell: nothing moves
      {"10 Teleport 0", 2, 2, 0, 0},
      {"10 Teleport 0 -1 -1 -DIR EAST", 2, 2, 1, 0},
      {"10 Teleport 0 -1 -1 -DIR W", 2, 2, 3, 0},
      {"10 Teleport 0 -1 4", 2, 4, 0, 1},  // x kept
      {"10 Teleport 0 -1 -1 -PC -OFFSET 1 0", 3, 2, 0, 1},
      {"10 Teleport 0 1 1 -OFFSET 2 3 -DIR S", 3, 4, 2, 1},
      {"10 Teleport 0 -1 -1 -TARGET", 6, 5, 0, 1},
      {"10 Teleport 0 -1 -1 -ROTATE 3", 2, 2, 3, 0},
  };
  const uint32_t loads = game->mapChanges;
  for (const Case& c : cases) {
    game->PartyX = game->PartyY = 2;
    game->Facing = 0;
    game->RedrawPending = 0;
    game->ScriptObjectX = 6;
    game->ScriptObjectY = 5;
    EXPECT_EQ(Run({c.line}), 1) << c.line;
    EXPECT_EQ(game->PartyX, c.x) << c.line;
    EXPECT_EQ(game->PartyY, c.y) << c.line;
    EXPECT_EQ(game->Facing, c.facing) << c.line;
    EXPECT_EQ(game->RedrawPending, c.redraw) << c.line;
    EXPECT_EQ(game->StateFlags & kStateMapChanged, 0) << c.line;
    EXPECT_EQ(Printed(), std::vector<std::string>{}) << c.line;
  }
  EXPECT_EQ(game->mapChanges, loads);  // no map was loaded
  game->Facing = 2;
  EXPECT_EQ(Run({"10 Teleport 0 -1 -1 -ROTATE 3"}), 1);
  EXPECT_EQ(game->Facing, 1);
  EXPECT_EQ(Run({"10 Teleport 0 -1 -1 -CBUFFERING"}), 1);
  EXPECT_EQ(game->GroupBuffered, 1);
}

TEST_F(TeleportCommand, Failures) {
  struct Case {
    const char* line;
    std::vector<std::string> printed;
  };
  const Case cases[] = {
      {"10 Teleport", Failed("SCRIPT ERROR (Teleport): Argument underrun", 0)},
      {"10 Teleport 0 -1 -1 -OFFSET 1 0",
       Failed("SCRIPT ERROR (Teleport -OFFSET): Cannot apply offset to undefined position", 0)},
      {"10 Teleport 0 -1 -1 -OFFSET 1", Failed("SCRIPT ERROR (Teleport -OFFSET): Argument underrun", 0)},
      {"10 Teleport 0 -1 -1 -DIR", Failed("SCRIPT ERROR (Teleport -DIR): Argument underrun", 0)},
      {"10 Teleport 0 -1 -1 -DIR north", Failed("SCRIPT ERROR (Teleport -DIR): Invalid direction", 0)},
      {"10 Teleport 0 -1 -1 -ROTATE", Failed("SCRIPT ERROR (Teleport -ROTATE): Argument underrun", 0)},
      {"10 Teleport 0 -1 -1 -ROTATE 4", Failed("SCRIPT ERROR (Teleport -ROTATE): Value out of range (4)", 0)},
      {"10 Teleport 0 -1 -1 -enter", Failed("SCRIPT ERROR (Teleport): Invalid option: -enter", 0)},
      // The party never stands off its map; the failed change has no line of its own.
      {"10 Teleport 0 8 0", {"SCRIPT ERROR: Line 0", "ERROR (RunScript): Could not run script"}},
      {"10 Teleport 0 0 6", {"SCRIPT ERROR: Line 0", "ERROR (RunScript): Could not run script"}},
  };
  for (const Case& c : cases) {
    game->PartyX = game->PartyY = 2;
    EXPECT_EQ(Run({c.line, "20 M \"not reached\""}), 0) << c.line;
    EXPECT_EQ(Printed(), c.printed) << c.line;
    EXPECT_EQ(game->PartyX, 2) << c.line;
    EXPECT_EQ(game->PartyY, 2) << c.line;
  }
  // Options before the failing one keep their effect.
  game->Facing = 0;
  EXPECT_EQ(Run({"10 Teleport 0 -1 -1 -DIR E -ROTATE 9"}), 0);
  EXPECT_EQ(game->Facing, 1);
  // Another map refuses a cell past its own edge once it is loaded (5 x 4).
  EXPECT_EQ(Run({"10 Teleport 2 5 0"}), 0);
  EXPECT_EQ(game->CurrentMapID(), 2);
  EXPECT_LT(game->PartyX, 5);
}

TEST_F(TeleportCommand, EnterAndExitKeepThreeReturnPoints) {
  EXPECT_EQ(Run({"10 Teleport 2 3 1 -ENTER"}), 1);
  EXPECT_EQ(game->CurrentMapID(), 2);
  EXPECT_EQ(game->PartyX, 3);
  EXPECT_EQ(game->PartyY, 1);
  EXPECT_EQ(game->LastMoveKind, 7);
  EXPECT_NE(game->StateFlags & kStateMapChanged, 0);
  EXPECT_EQ(game->ExitMap1.Map, 1);
  EXPECT_EQ(game->ExitMap1.X, 2);
  EXPECT_EQ(game->ExitMap1.Y, 2);
  // Two more entries from (3, 1) of map 2 and (4, 0) of map 1.
  EXPECT_EQ(Run({"10 Teleport 1 4 0 -ENTER"}), 1);
  EXPECT_EQ(Run({"10 Teleport 2 0 0 -ENTER"}), 1);
  EXPECT_EQ(game->ExitMap2.Map, 2);
  EXPECT_EQ(game->ExitMap3.Map, 1);
  struct Back {
    uint16_t map;
    int32_t x, y;
  };
  for (const Back& b : {Back{1, 4, 0}, Back{2, 3, 1}, Back{1, 2, 2}}) {
    game->StateFlags = 0;
    EXPECT_EQ(Run({"10 Teleport 0 -1 -1 -EXIT"}), 1);
    EXPECT_EQ(game->CurrentMapID(), b.map);
    EXPECT_EQ(game->PartyX, b.x);
    EXPECT_EQ(game->PartyY, b.y);
    EXPECT_NE(game->StateFlags & kStateMapChanged, 0);
  }
  EXPECT_EQ(game->ExitMap1.Map, 0);
  // With no return point, nothing moves or is dropped, and the line ends INC.
  game->ExitMap1 = CMapReturnPoint{0, 6, 5};
  EXPECT_EQ(Run({"10 Teleport 0 -1 -1 -EXIT"}), 1);
  EXPECT_EQ(game->ScriptResult, CScriptEngine::INC);
  EXPECT_EQ(game->PartyX, 2);
  EXPECT_EQ(game->PartyY, 2);
  EXPECT_EQ(game->ExitMap1.X, 6);
}

TEST_F(TeleportCommand, UpDownAndRandom) {
  EXPECT_EQ(Run({"10 Teleport 0 1 1 -UPMAP"}), 1);
  EXPECT_EQ(game->CurrentMapID(), 2);
  EXPECT_EQ(game->BorderDir, 4);
  EXPECT_EQ(game->LastMoveKind, 5);
  EXPECT_EQ(Run({"10 Teleport 1 2 2"}), 1);
  EXPECT_EQ(Run({"10 Teleport 0 1 1 -DOWNMAP"}), 1);
  EXPECT_EQ(game->CurrentMapID(), 2);
  EXPECT_EQ(game->BorderDir, 5);
  EXPECT_EQ(game->LastMoveKind, 6);
  EXPECT_EQ(Run({"10 Teleport 1 2 2"}), 1);

  // A random cell the hero may enter: land, never water, a wall or the party's cell.
  for (int x = 0; x < 8; ++x) SetCell(x, 0, kWater);
  for (int x = 0; x < 8; ++x) SetCell(x, 1, kWall);
  SeedRandom(7);
  for (int i = 0; i < 20; ++i) {
    const int32_t fromX = game->PartyX, fromY = game->PartyY;
    EXPECT_EQ(Run({"10 Teleport 0 -1 -1 -RANDOM"}), 1);
    EXPECT_GE(game->PartyY, 2);
    EXPECT_FALSE(game->PartyX == fromX && game->PartyY == fromY);
  }
  // No free cell: the command fails without a line of its own.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) SetCell(x, y, kWater);
  EXPECT_EQ(Run({"10 Teleport 0 -1 -1 -RANDOM"}), 0);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"SCRIPT ERROR: Line 0", "ERROR (RunScript): Could not run script"}));
}

class AutoSaveCommand : public ScriptCellTest {};

TEST_F(AutoSaveCommand, SavesTheMapTheyStayOn) {
  MapData(1, "SAVE: 1\n");
  Enter();
  ASSERT_EQ(game->PrepNewGame(), 1);
  EXPECT_EQ(Run({"10 AutoSave extra words"}), 1);
  EXPECT_TRUE(fs::exists("save/Default1/save.dat"));
  EXPECT_TRUE(fs::exists("save/Default1/map1.dat"));
  EXPECT_EQ(game->CurrentMapID(), 1);
  EXPECT_NE(game->MapObject, nullptr);
  EXPECT_TRUE(Printed().empty());
}

TEST_F(AutoSaveCommand, KeepsAMemoryBufferedMapInPlay) {
  MapData(1, "GROUP: 5\nMBUFFER: 1\nFBUFFER: 1\nCLIST: 2\nC: 1 1 4 4\nEND\n");
  MapData(2, "GROUP: 5\nMBUFFER: 1\n");
  Enter();
  ASSERT_EQ(game->PrepNewGame(), 1);
  EXPECT_EQ(Run({"10 AutoSave", "20 AlterTiles 4 1 1"}), 1);
  ASSERT_NE(game->MapObject, nullptr);
  ASSERT_NE(game->QMap, nullptr);
  EXPECT_NE(game->GetCreatureAt(4, 4, 0), nullptr);
  EXPECT_EQ(game->MovePartyStep(1, 0), 2);
  EXPECT_EQ(game->RedrawAll(), 1);
  // The altered cell is part of the map: it comes back with the buffered map.
  ASSERT_EQ(game->ChangeMap(2, 1, 1, 0), 1);
  ASSERT_EQ(game->ChangeMap(1, 2, 2, 0), 1);
  EXPECT_EQ(Cell(1, 1), 4);
}

}  // namespace
