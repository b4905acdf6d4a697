// Locations used on small maps: doors within a map, entering and leaving by
// the return stack, signs, ladders and the terrain that leads up or down.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "script/script_words.h"
#include "support/engine_globals.h"
#include "world/game.h"
#include "world/map_fixture.h"

namespace {

class LocationUse : public MapTest {
 protected:
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    MapTest::SetUp();
    dir.Write("objdefs.dat",
              "QUORVELDAN1987 DATA V1\n"
              "LLIST: 4\nL: 1 \"Door\" 7 NORMAL NORMAL 0\nL: 2 \"Stairs\" 7 NORMAL ENTER 0\n"
              "L: 3 \"Ladder\" 7 UP NORMAL 0\nL: 4 \"Way out\" 7 NORMAL EXIT 0\nEND\n");
    game->FreeAllDefinitions();  // those of the fixture's own file
    ASSERT_EQ(game->LoadAllDefinitions(), 1);
    Grid(1);
    Grid(2);
    auto* pc = new CPCObject;
    ASSERT_EQ(pc->Init(), 1);
    pc->Creature->Def->TCap = 2;
    pc->Creature->CurHP = 10;
    game->ActivePC = pc;
    game->DisplayOn = 0;  // no window to draw on here
  }
  void Enter(uint16_t map, int x, int y) {
    ASSERT_EQ(game->ChangeMap(map, x, y, 1), 1);
    game->GameInPlay = 1;
    ClearPrintedLines();
  }
  CGLocation* Here() { return game->GetLocationAt(game->PartyX, game->PartyY, 1); }
  std::vector<std::string> ScriptsRun() {
    std::vector<std::string> ran;
    for (const std::string& line : PrintedLines())
      if (line.rfind("script ", 0) == 0) ran.push_back(line);
    return ran;
  }
  void Script(int id) {
    dir.Write("script" + std::to_string(id) + ".dat", "SCRIPT: 1\n10 M \"script " + std::to_string(id) + "\"\nEND\n");
  }
};

TEST_F(LocationUse, ADoorMovesThePartyWithinTheMapAndRunsTheExitScript) {
  Script(8);
  MapData(1, "EXITSCRIPT: 8\nLLIST: 2\nL: 1 1 2 2 ; <NULL> 1 5 4 255\nEND\n");
  Enter(1, 2, 2);
  EXPECT_EQ(game->UseLocation(Here()), 1);
  EXPECT_EQ(game->CurrentMapID(), 1);
  EXPECT_EQ(game->PartyX, 5);
  EXPECT_EQ(game->PartyY, 4);
  EXPECT_EQ(ScriptsRun(), (std::vector<std::string>{"script 8"}));
  EXPECT_EQ(game->GetActiveCreature()->X, 5);
  EXPECT_EQ(game->GetActiveCreature()->Y, 4);
}

TEST_F(LocationUse, ADoorMayLeadToTheFirstRowAndColumnButNotOffTheMap) {
  // The maps here are 8 wide and 6 high; each door stands on a cell of its own.
  struct Case {
    int x, y;
    const char* error;  // nullptr: the party arrives there
  };
  const Case cases[] = {
      {0, 3, nullptr},
      {3, 0, nullptr},
      {0, 0, nullptr},
      {7, 5, nullptr},
      {-1, 3, "ERROR (Use Location): X position -1 out of bounds"},
      {8, 3, "ERROR (Use Location): X position 8 out of bounds"},
      {3, -1, "ERROR (Use Location): Y position -1 out of bounds"},
      {3, 6, "ERROR (Use Location): Y position 6 out of bounds"},
  };
  const int count = static_cast<int>(std::size(cases));
  std::string doors = "LLIST: " + std::to_string(count + 1) + "\n";
  for (int i = 0; i < count; ++i)
    doors += "L: " + std::to_string(i + 1) + " 1 " + std::to_string(2 + i % 4) + " " + std::to_string(2 + i / 4) +
             " ; <NULL> 1 " + std::to_string(cases[i].x) + " " + std::to_string(cases[i].y) + " 255\n";
  MapData(1, doors + "END\n");
  for (int i = 0; i < count; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    const int fromX = 2 + i % 4, fromY = 2 + i / 4;
    Enter(1, fromX, fromY);
    if (c.error) {
      EXPECT_EQ(game->UseLocation(Here()), 0);
      EXPECT_TRUE(Printed(c.error));
      EXPECT_EQ(game->PartyX, fromX);
      EXPECT_EQ(game->PartyY, fromY);
    } else {
      EXPECT_EQ(game->UseLocation(Here()), 1) << testing::PrintToString(PrintedLines());
      EXPECT_EQ(game->PartyX, c.x);
      EXPECT_EQ(game->PartyY, c.y);
    }
  }
}

TEST_F(LocationUse, TheOverheadDisplayTakesNoArrivalFacing) {
  // A way to map 2 facing east: the overhead display (mode 1, which the map
  // build sets here) keeps the party's facing; a door within the map turns it.
  MapData(1, "LLIST: 3\nL: 1 1 2 2 ; <NULL> 2 3 3 1\nL: 2 1 4 4 ; <NULL> 1 5 5 1\nEND\n");
  Enter(1, 2, 2);
  ASSERT_EQ(game->DisplayMode, 1);
  game->Facing = 0;
  ASSERT_EQ(game->UseLocation(Here()), 1);
  EXPECT_EQ(game->CurrentMapID(), 2);
  EXPECT_EQ(game->PartyX, 3);
  EXPECT_EQ(game->Facing, 0);
  Enter(1, 4, 4);
  game->Facing = 0;
  ASSERT_EQ(game->UseLocation(Here()), 1);
  EXPECT_EQ(game->PartyX, 5);
  EXPECT_EQ(game->Facing, 1);
}

TEST_F(LocationUse, ASignWithoutALinkMapPrintsItsMessageAndMovesNobody) {
  MapData(1, "LLIST: 2\nL: 1 1 2 2\nLMESSAGE: \"Harbour to the east\"\nEND\n");
  Enter(1, 2, 2);
  EXPECT_EQ(game->UseLocation(Here()), 1);
  EXPECT_TRUE(Printed("Harbour to the east"));
  EXPECT_EQ(game->PartyX, 2);
  EXPECT_EQ(game->CurrentMapID(), 1);
  // Without a message, link map 0 of another type is an error.
  MapData(2, "LLIST: 2\nL: 1 2 3 3\nEND\n");
  Enter(2, 3, 3);
  EXPECT_EQ(game->UseLocation(Here()), 0);
  EXPECT_TRUE(Printed("ERROR (Use Location): Illegal link map value 0"));
  EXPECT_EQ(game->UseLocation(nullptr), 0);
  EXPECT_TRUE(Printed("ERROR (Use Location): Missing parameter"));
}

TEST_F(LocationUse, EnteringAndLeavingComesBackToTheEntryCell) {
  MapData(1, "LLIST: 2\nL: 1 2 3 4 ; <NULL> 2\nEND\n");
  MapData(2, "LLIST: 2\nL: 1 4 6 5\nEND\n");
  Enter(1, 3, 4);
  ASSERT_EQ(game->UseLocation(Here()), 1);
  EXPECT_EQ(game->CurrentMapID(), 2);
  EXPECT_EQ(game->ExitMap1.Map, 1);
  EXPECT_EQ(game->ExitMap1.X, 3);
  EXPECT_EQ(game->ExitMap1.Y, 4);
  game->PartyX = 6;
  game->PartyY = 5;
  ASSERT_EQ(game->UseLocation(Here()), 1);
  EXPECT_EQ(game->CurrentMapID(), 1);
  EXPECT_EQ(game->PartyX, 3);
  EXPECT_EQ(game->PartyY, 4);
  EXPECT_EQ(game->ExitMap1.Map, 0);  // popped
}

// A script command that takes the party to map 2 at once.
int TakeToMapTwo(CGame* game, CScriptEngine*, CScriptCommand*) { return game->ChangeMap(2, 1, 1, 1); }

TEST_F(LocationUse, AScriptThatChangesTheMapEndsTheUse) {
  dir.Write("script7.dat", "SCRIPT: 1\n10 Teleport\nEND\n");
  MapData(1, "LLIST: 2\nL: 1 2 3 4 ; <NULL> 1 6 5 255\nSCRIPT: 7\nEND\n");
  Enter(1, 3, 4);
  game->ScriptCommands[GetScriptCommandCode("Teleport")] = &TakeToMapTwo;
  EXPECT_EQ(game->UseLocation(Here()), 1);
  EXPECT_EQ(game->CurrentMapID(), 2);
  EXPECT_EQ(game->PartyX, 1);
  EXPECT_EQ(game->PartyY, 1);
  EXPECT_EQ(game->ExitMap1.Map, 0);  // the location's own way was not taken
}

TEST_F(LocationUse, KlimbTakesAnUpLadderAndDescendRefusesIt) {
  MapData(1, "UPMAP: 2\nLLIST: 2\nL: 1 3 2 2\nEND\n");
  MapData(2, "");
  Enter(1, 2, 2);
  EXPECT_EQ(game->KlimbDescend(1), 1);
  EXPECT_TRUE(Printed("DESCEND-WHAT?"));
  EXPECT_EQ(game->CurrentMapID(), 1);
  ClearPrintedLines();
  EXPECT_EQ(game->KlimbDescend(0), 1);
  EXPECT_TRUE(Printed("KLIMB-Ladder"));
  EXPECT_EQ(game->CurrentMapID(), 2);
  EXPECT_EQ(game->KlimbDescend(2), 0);  // no such mode
}

TEST_F(LocationUse, AVehicleMayUseOnlyLocationsThatLetItIn) {
  MapData(1, "LLIST: 2\nL: 1 1 2 2 ; <NULL> 1 5 4 255\nEND\n");
  Enter(1, 2, 2);
  CGVehicle raft;
  game->ActivePC->Vehicle = &raft;
  EXPECT_EQ(game->CheckVehicleUseLocation(Here()), 0);
  EXPECT_TRUE(Printed("-ONLY ON FOOT!"));
  Here()->Def->LocFlags |= CGLocationDef::kVehicles;
  EXPECT_EQ(game->CheckVehicleUseLocation(Here()), 1);
  game->ActivePC->Vehicle = nullptr;
  EXPECT_EQ(game->CheckVehicleUseLocation(nullptr), 0);
  EXPECT_TRUE(Printed("ERROR (CheckVehicleUseLocation): Missing param(s)"));
}

TEST_F(LocationUse, ABorderWayArrivesOnTheOppositeSideAndAnObjectLinkAtItsObject) {
  dir.Write("MAPSET.dat",
            "QUORVELDAN1987 DATA V1\nM: 2 2 ; 1 1 0\nB: ALL ; FILL 1\nB: W ; FILL 1\nBSTART: 0 3\n"
            "B: E ; FILL 1\nBSTART: 7 2\n");
  MapData(1,
          "LLIST: 4\nL: 1 1 2 2 ; <NULL> 2\nLTYPE: BORDER\nL: 2 1 3 3 ; <NULL> 2\nLTYPE: ENTERBORDER\n"
          "L: 3 1 4 4\nOBJLINK: 2 1 255\nEND\n");
  MapData(2, "LLIST: 2\nL: 1 1 6 5\nEND\n");
  struct Case {
    int x, y;           // the location on map 1
    uint8_t borderDir;  // the side of the last crossing
    int wantX, wantY;   // the arrival on map 2
    bool pushed;        // a return point was pushed
  };
  const Case cases[] = {
      {2, 2, 1, 0, 3, false},  // crossed east: arrive on the west side
      {2, 2, 3, 7, 2, false},  // crossed west: the east side
      {2, 2, 9, 1, 1, false},  // no side: the map's start
      {3, 3, 1, 0, 3, true},   // ENTERBORDER, the opposite side first
      {3, 3, 4, 1, 1, true},   // ENTERBORDER after a climb: the map's start
      {4, 4, 0, 6, 5, false},  // the second map's location 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " side " << int(c.borderDir));
    Enter(1, c.x, c.y);
    game->ExitMap1 = CMapReturnPoint{};
    game->BorderDir = c.borderDir;
    ASSERT_EQ(game->UseLocation(Here()), 1);
    EXPECT_EQ(game->CurrentMapID(), 2);
    EXPECT_EQ(game->PartyX, c.wantX);
    EXPECT_EQ(game->PartyY, c.wantY);
    EXPECT_EQ(game->ExitMap1.Map != 0, c.pushed);
  }
}

TEST_F(LocationUse, TheTriggerAsksBeforeAVerifiedUseAndTheSplitPartyStepsBack) {
  MapData(1, "LLIST: 2\nL: 1 2 0 2 ; <NULL> 2\nVERIFYNM\nEND\n");
  MapData(2, "");
  Enter(1, 0, 2);
  game->LastMoveKind = 0;  // not come by a step: asked, and no answer is no
  EXPECT_EQ(game->UseLocationTrigger(), 1);
  EXPECT_TRUE(Printed("Do you wish to use this location (Stairs)? "));
  EXPECT_EQ(game->CurrentMapID(), 1);
  // The rest of the party left by a border: this member steps back over the
  // west edge it came across and lands on the east column.
  game->LastMoveKind = 4;  // a step west
  game->PartySplit = 1;
  game->SplitExit = 2;
  ClearPrintedLines();
  EXPECT_EQ(game->UseLocationTrigger(), 1);
  EXPECT_TRUE(Printed("You must use the same exit as the rest of your party"));
  EXPECT_EQ(game->PartyX, 1);
  game->LastMoveKind = 2;  // a step east
  game->PartyX = 0;
  EXPECT_EQ(game->UseLocationTrigger(), 1);
  EXPECT_EQ(game->PartyX, 7);  // wrapped
  EXPECT_EQ(game->GetActiveCreature()->X, 7);
  game->PartySplit = 0;
  game->SplitExit = 0;
}

}  // namespace
