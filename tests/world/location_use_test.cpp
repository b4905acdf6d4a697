// Locations used on small maps: doors within a map, entering and leaving by
// the return stack, signs, ladders and the terrain that leads up or down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/object_defs.h"
#include "data/pc_object.h"
#include "map_fixture.h"
#include "script/script_words.h"
#include "support/engine_globals.h"
#include "world/game.h"

namespace {

class LocationUse : public MapTest {
 protected:
  // Replaces the base fixture's definitions with four kinds of location, one for each way of use.
  // The base fixture has to run first, since it makes the game that loads the new file.
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    MapTest::SetUp();
    dir.Write("objdefs.dat",
              "QUORVELDAN1987 DATA V1\n"
              "LLIST: 4\nL: 1 \"Door\" 7 NORMAL NORMAL 0\nL: 2 \"Stairs\" 7 NORMAL ENTER 0\n"
              "L: 3 \"Ladder\" 7 UP NORMAL 0\nL: 4 \"Way out\" 7 NORMAL EXIT 0\nEND\n");
    // Reads the file written just above. This has to happen before a map is entered, because the
    // maps here name location types 2 to 4.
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
  // Starts a test on a map and drops what the build printed, so later checks see only the effect
  // of using the location. A failed ASSERT returns from this helper alone; the test itself carries
  // on.
  void Enter(uint16_t map, int x, int y) {
    ASSERT_EQ(game->ChangeMap(map, x, y, 1), 1);
    game->GameInPlay = 1;
    ClearPrintedLines();
  }
  // Looks the location up anew on each call, because the party's cell and the map's locations
  // change during a test.
  CGLocation* Here() { return game->GetLocationAt(game->PartyX, game->PartyY, 1); }
  std::vector<std::string> ScriptsRun() {
    std::vector<std::string> ran;
    for (const std::string& line : PrintedLines())
      if (line.rfind("script ", 0) == 0) ran.push_back(line);
    return ran;
  }
  // The script prints its own number after the word that ScriptsRun filters by, so the two helpers
  // must keep the same prefix.
  void Script(int id) {
    dir.Write("script" + std::to_string(id) + ".dat", "SCRIPT: 1\n10 M \"script " + std::to_string(id) + "\"\nEND\n");
  }
};

TEST_F(LocationUse, ADoorMovesThePartyWithinTheMapAndRunsTheExitScript) {
  Script(8);
  // After the semicolon come the link map 1 and the target cell (5, 4). The link names the current
  // map, so the door leads from (2, 2) to another cell of the same map.
  MapData(1, "EXITSCRIPT: 8\nLLIST: 2\nL: 1 1 2 2 ; <NULL> 1 5 4 255\nEND\n");
  Enter(1, 2, 2);
  EXPECT_EQ(game->UseLocation(Here()), 1);
  EXPECT_EQ(game->CurrentMapID(), 1);
  EXPECT_EQ(game->PartyX, 5);
  EXPECT_EQ(game->PartyY, 4);
  // The exit script runs although the map stays the same. ChangeMap to the current map does not
  // run it by itself.
  EXPECT_EQ(ScriptsRun(), (std::vector<std::string>{"script 8"}));
  // The creature standing for the party has to move along with the party's coordinates.
  EXPECT_EQ(game->GetActiveCreature()->X, 5);
  EXPECT_EQ(game->GetActiveCreature()->Y, 4);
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
  // The stairs name map 2 but no target cell. The way back on map 2 names no map at all, so its
  // destination can come only from the return stack.
  MapData(1, "LLIST: 2\nL: 1 2 3 4 ; <NULL> 2\nEND\n");
  MapData(2, "LLIST: 2\nL: 1 4 6 5\nEND\n");
  Enter(1, 3, 4);
  ASSERT_EQ(game->UseLocation(Here()), 1);
  EXPECT_EQ(game->CurrentMapID(), 2);
  EXPECT_EQ(game->ExitMap1.Map, 1);
  EXPECT_EQ(game->ExitMap1.X, 3);
  EXPECT_EQ(game->ExitMap1.Y, 4);
  // The party is put on the exit by hand; no walking is needed for the test.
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
  // The command table belongs to this game object. The handler is entered under the code of the
  // word Teleport and must be there before the location's script runs.
  game->ScriptCommands[GetScriptCommandCode("Teleport")] = &TakeToMapTwo;
  EXPECT_EQ(game->UseLocation(Here()), 1);
  EXPECT_EQ(game->CurrentMapID(), 2);
  // The script's cell (1, 1) stands, not (6, 5) from the location's own link.
  EXPECT_EQ(game->PartyX, 1);
  EXPECT_EQ(game->PartyY, 1);
  EXPECT_EQ(game->ExitMap1.Map, 0);  // the location's own way was not taken
}

TEST_F(LocationUse, KlimbTakesAnUpLadderAndDescendRefusesIt) {
  // The ladder has no link map; UPMAP supplies the map it leads to.
  MapData(1, "UPMAP: 2\nLLIST: 2\nL: 1 3 2 2\nEND\n");
  MapData(2, "");
  Enter(1, 2, 2);
  // Mode 1 descends and mode 0 climbs. Refusing a ladder that only goes up is not an error, so the
  // call returns 1 and the party stays.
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
  // The flag belongs to the definition, so it lets vehicles into every location of this type, not
  // just this one.
  Here()->Def->LocFlags |= CGLocationDef::kVehicles;
  EXPECT_EQ(game->CheckVehicleUseLocation(Here()), 1);
  // The raft is a local object and ends before the game does, so the character must let go of it
  // first.
  game->ActivePC->Vehicle = nullptr;
  EXPECT_EQ(game->CheckVehicleUseLocation(nullptr), 0);
  EXPECT_TRUE(Printed("ERROR (CheckVehicleUseLocation): Missing param(s)"));
}

}  // namespace
