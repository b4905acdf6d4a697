// Pos and PosItem: tests and actions on one cell, and the item scripts that
// PosItem runs.
#include "data/definitions/object_defs.h"
#include "script/script_words.h"
#include "world/saves/g_trigger.h"
#include "world/script_cell_fixture.h"

namespace {

class CellQueries : public ScriptCellTest {
 protected:
  void SetUp() override {
    // A rat at (3, 2), gold at (3, 4), a door at (1, 1), a raft at (5, 1);
    // under the party at (2, 2) the relic (definition 2) below a heap of gold.
    MapData(1,
            "TRIGGERLIST: 1\nCLIST: 2\nC: 1 1 3 2\nEND\nLLIST: 2\nL: 1 1 1 1\nEND\nVLIST: 2\nV: 1 1 5 1\nEND\n"
            "ILIST: 4\nI: 1 1 3 4\nI: 2 2 2 2\nI: 3 1 2 2\nEND\n");
    dir.Write("triglist1.dat",
              "QUORVELDAN1987 DATA V1\nLIST: 2\nT: 1\nP: 2 3\nSCRIPT: 2\n1 Pos 5 4 -MOVEPC\n2 M moved\nEND\n"
              "T: 2\nP: 5 4\nSCRIPT: 1\n1 M arrived\nEND\n");
    ScriptCellTest::SetUp();
    Enter();
    SetCell(3, 2, 20);
    SetCell(5, 5, kWater);
    game->MapEntryTurn = 0;
    game->LastMoveKind = 1;
  }
  struct Case {
    std::string line;
    std::string to;
  };
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(Branch(c.line), c.to) << c.line;
  }
  void CheckFails(const std::vector<std::pair<std::string, std::string>>& fails) {
    for (const auto& f : fails) {
      EXPECT_EQ(Run({"10 " + f.first}), 0) << f.first;
      EXPECT_EQ(Printed(), Failed(f.second, 0)) << f.first;
    }
  }
  CGItem* Relic() const { return MapItem(2); }
};

TEST_F(CellQueries, PosTestsTheCellAndBranches) {
  Check({
      {"Pos PC -TAG 300 -XOS 1 -CHECKTILE 20", "300"},
      {"Pos PC -XOS 1 -CHECKTILE 20 -TAG 300", "300"},
      {"Pos PC -TAG 300 -YOS 1 -CHECKTILE 20", "next"},
      {"Pos PC -YOS 1 -CHECKTILE 20 -TAG 300", "next"},  // the failed test ends before the tag
      {"Pos PC -CHECKTILE 1", "end"},                    // no tag: the jump ends the script
      {"Pos PC", "next"},
      {"Pos 2 0 -YOS -1 -CHECKTILE 9 -TAG 100", "100"},  // beyond the north edge
      {"Pos 5 5 -CHECKTERRAIN WATER -TAG 100", "100"},
      {"Pos 5 5 -CHECKTERRAIN LAND -TAG 100", "next"},
      {"Pos PC -TAG 100 -NOT -CHECKTILE 1", "next"},
      {"Pos PC -TAG 100 -NOT -CHECKTILE 2", "100"},
      {"Pos PC -TAG 100 -CHECKTILE 1 -CHECKTILE 2", "100"},  // an earlier test already held
      {"Pos 3 2 -CHECKMAPOBJ C 0 -TAG 100", "100"},
      {"Pos 3 2 -CHECKMAPOBJ C 1 -TAG 100", "100"},
      {"Pos 3 2 -CHECKMAPOBJ C 2 -TAG 100", "next"},
      {"Pos 3 2 -CHECKMAPOBJ Item 0 -TAG 100", "next"},
      {"Pos 3 4 -CHECKMAPOBJ I 1 -TAG 100", "100"},
      {"Pos 3 4 -CHECKMAPOBJ 0 0 -TAG 100", "100"},
      {"Pos 1 1 -CHECKMAPOBJ L 0 -TAG 100", "100"},
      {"Pos 5 1 -CHECKMAPOBJ V 1 -TAG 100", "100"},
      {"Pos 4 4 -CHECKMAPOBJ 0 0 -TAG 100", "next"},
      {"Pos 9 9 -CHECKMAPOBJ 0 0 -TAG 100", "next"},
      {"Pos 4 4 -CHECKEMPTY 1 -TAG 100", "100"},
      {"Pos 3 4 -CHECKEMPTY 1 -TAG 100", "next"},
      {"Pos 3 4 -CHECKEMPTY 0 -TAG 100", "100"},
      {"Pos 3 2 -CHECKITEMCOL 1 -TAG 100", "100"},  // a creature on top
      {"Pos 3 4 -CHECKITEMCOL 0 -TAG 100", "100"},  // an item on top takes more
      {"Pos 5 5 -CHECKITEMCOL 1 -TAG 100", "100"},  // water keeps the hero's items out
      {"Pos 4 4 -CHECKITEMCOL 0 -TAG 100", "100"},
      {"Pos 8 0 -CHECKITEMCOL 1 -TAG 100", "100"},  // off the map
  });
  CheckFails({
      {"Pos", "SCRIPT ERROR (Pos): Argument underrun"},
      {"Pos 3", "SCRIPT ERROR (Pos): Argument underrun"},
      {"Pos PC -TAG", "SCRIPT ERROR (Pos -TAG): Argument underrun"},
      {"Pos PC -XOS", "SCRIPT ERROR (Pos -XOS): Argument underrun"},
      {"Pos PC -YOS", "SCRIPT ERROR (Pos -YOS): Argument underrun"},
      {"Pos PC -CHECKTILE", "SCRIPT ERROR (Pos -CHECKTILE): Argument underrun"},
      {"Pos PC -CHECKTERRAIN", "SCRIPT ERROR (Pos -CHECKTERRAIN): Argument underrun"},
      {"Pos PC -ALTERTILE", "SCRIPT ERROR (Pos -ALTERTILE): Argument underrun"},
      {"Pos PC -CHECKMAPOBJ C", "SCRIPT ERROR (Pos -CHECKMAPOBJ): Argument underrun"},
      {"Pos PC -CHECKITEMCOL", "SCRIPT ERROR (Pos -CHECKITEMCOL): Argument underrun"},
      {"Pos PC -CHECKEMPTY", "SCRIPT ERROR (Pos -CHECKEMPTY): Argument underrun"},
      {"Pos 3 4 -CHECKMAPOBJ X 0", "SCRIPT ERROR (Pos -CHECKMAPOBJ): Invalid type X"},
      {"Pos PC -TAG 99 -CHECKTILE 1", "SCRIPT ERROR (Pos): Invalid tag 99"},
      {"Pos PC -checktile 1", "SCRIPT ERROR (Pos): Invalid option: -checktile"},
      {"Pos 8 0 -SETTARGET", "SCRIPT ERROR (Pos -SETTARGET): Width out of range (8, width 8)"},
      {"Pos 0 6 -ALTERTILE 4", "SCRIPT ERROR (Pos -ALTERTILE): Height out of range (6, height 6)"},
      {"Pos -1 0 -MOVEPC", "SCRIPT ERROR (Pos -MOVEPC): Width out of range (-1, width 8)"},
  });
  // An entry whose object is gone from its list.
  delete MapItem(1);
  game->ItemList->Set(1, nullptr);
  CheckFails({{"Pos 3 4 -CHECKMAPOBJ I 0", "SCRIPT ERROR (Pos -CHECKMAPOBJ): Could not get object"}});
}

TEST_F(CellQueries, PosEndsIncompleteWhereTheCellCannotBeTested) {
  struct Inc {
    std::string line;
    bool inc;
  };
  const Inc cases[] = {
      {"Pos 8 0 -NB -TAG 100", true},  // x at the map's width
      {"Pos 7 5 -NB -TAG 100", false},    {"Pos 3 2 -EMPTY -TAG 100", true},
      {"Pos 4 4 -EMPTY -TAG 100", false}, {"Pos 7 0 -XOS 1 -EMPTY", true},
  };
  for (const Inc& c : cases) {
    EXPECT_EQ(Run({"10 " + c.line}), 1) << c.line;
    EXPECT_EQ(game->ScriptResult, c.inc ? CScriptEngine::INC : CScriptEngine::NORM) << c.line;
    EXPECT_TRUE(Printed().empty()) << c.line;
  }
}

TEST_F(CellQueries, PosActsOnTheCell) {
  EXPECT_EQ(Run({"10 Pos 4 1 -ALTERTILE 7 -XOS 1 -SETTARGET"}), 1);
  EXPECT_EQ(Cell(4, 1), 7);
  EXPECT_EQ(game->RedrawPending, 1);
  EXPECT_EQ(game->ScriptObjectX, 5);
  EXPECT_EQ(game->ScriptObjectY, 1);
  // Done before a failing option, it stays done.
  EXPECT_EQ(Run({"10 Pos 0 0 -ALTERTILE 8 -CHECKMAPOBJ Q 0"}), 0);
  EXPECT_EQ(Cell(0, 0), 8);
  Printed();

  game->ScriptObjectX = 3;
  game->ScriptObjectY = 2;
  EXPECT_EQ(Run({"10 Pos TARGET -SETTARGETCREATURE"}), 1);
  ASSERT_NE(game->ScriptTarget, nullptr);
  EXPECT_EQ(game->ScriptTarget->DefID, 1);
  // No creature: none, and with a tag given before, a jump.
  game->ScriptObjectX = 4;
  EXPECT_EQ(Branch("Pos TARGET -SETTARGETCREATURE -CHECKTILE 99"), "next");
  EXPECT_EQ(game->ScriptTarget, nullptr);
  EXPECT_EQ(Branch("Pos TARGET -TAG 200 -SETTARGETCREATURE -CHECKTILE 99"), "200");
  game->ScriptObjectX = 3;
  EXPECT_EQ(Branch("Pos TARGET -TAG 200 -SETTARGETCREATURE -CHECKTILE 99"), "next");
}

TEST_F(CellQueries, MovePCInATriggerRunsTheNewCellsTriggerAfterIt) {
  CGCreature* hero = game->GetActiveCreature();
  game->PartyX = 2;
  game->PartyY = 3;
  hero->X = 2;
  hero->Y = 3;
  game->Facing = 3;
  ClearPrintedLines();
  game->CheckAllPosTriggers(hero);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"moved", "arrived"}));
  EXPECT_EQ(game->PartyX, 5);
  EXPECT_EQ(game->PartyY, 4);
  EXPECT_EQ(hero->X, 5);
  EXPECT_EQ(hero->Y, 4);
  EXPECT_EQ(hero->ObjFacing, 3);
  // Run alone, the move spends no turn: the rat stays where it was.
  CGCreature* rat = game->GetCreatureAt(3, 2, 0);
  ASSERT_NE(rat, nullptr);
  game->TriggerScriptFlag = 0;
  EXPECT_EQ(Run({"10 Pos 1 4 -MOVEPC"}), 1);
  EXPECT_EQ(game->PartyX, 1);
  EXPECT_EQ(game->TriggerScriptFlag, 1);
  EXPECT_EQ(game->RedrawPending, 1);
  EXPECT_EQ(rat->X, 3);
  EXPECT_EQ(rat->Y, 2);
}

TEST_F(CellQueries, PosItemGetsTestsAndRunsItems) {
  game->PartyX = 4;
  game->PartyY = 4;
  Check({
      {"PosItem PC -GET -VERIFY -TAG 40", "next"},  // nothing under the party: no tag read
      {"PosItem PC -TAG 40 -GET -VERIFY", "next"},
      {"PosItem 3 4 -TAG 40 -GET -VERIFY", "40"},
      {"PosItem PC -XOS -1 -TAG 40 -GET -VERIFY", "40"},
      {"PosItem 3 4 -TAG 40 -GET -CHECKDEF 1", "40"},
      {"PosItem 3 4 -TAG 40 -GET -CHECKDEF 2", "next"},
      {"PosItem 3 4 -TAG 40 -GET -CHECKUSED 0", "40"},
      {"PosItem 3 4 -TAG 40 -GET -CHECKUSED 2", "next"},  // never holds
      {"PosItem 3 4 -TAG 40 -GET -CHECKDEF 2 -VERIFY", "next"},
      {"PosItem 3 4 -TAG 40 -NOSTOPFALSE -GET -CHECKDEF 2 -VERIFY", "40"},
      {"PosItem 3 4 -TAG 40 -GET -VERIFY -CHECKMATCH 1 -CHECKDEF 2", "40"},
      {"PosItem 3 4 -TAG 40 -GET -CHECKMATCH 0 -VERIFY", "next"},
      {"PosItem 3 4 -GET -VERIFY", "end"},
      {"PosItem 3 2 -TAG 40 -GET -VERIFY", "next"},        // a creature is no item
      {"PosItem 2 2 -TAG 40 -GET -CHECKDEF 1", "40"},      // the gold on top
      {"PosItem 2 2 -TAG 40 -GETGI -CHECKDEF 1", "next"},  // no gold has a script
  });
  CheckFails({
      {"PosItem", "SCRIPT ERROR (PosItem): Argument underrun"},
      {"PosItem 3", "SCRIPT ERROR (PosItem): Argument underrun"},
      {"PosItem PC -TAG", "SCRIPT ERROR (PosItem -TAG): Argument underrun"},
      {"PosItem PC -XOS", "SCRIPT ERROR (PosItem -XOS): Argument underrun"},
      {"PosItem PC -YOS", "SCRIPT ERROR (PosItem -YOS): Argument underrun"},
      {"PosItem PC -CHECKDEF", "SCRIPT ERROR (PosItem -CHECKDEF): Argument underrun"},
      {"PosItem PC -CHECKUSED", "SCRIPT ERROR (PosItem -CHECKUSED): Argument underrun"},
      {"PosItem PC -CHECKMATCH", "SCRIPT ERROR (PosItem -CHECKMATCH): Argument underrun"},
      {"PosItem 3 4 -TAG 99 -GET -VERIFY", "SCRIPT ERROR (PosItem): Invalid tag 99"},
      {"PosItem PC -get", "SCRIPT ERROR (PosItem): Invalid option: -get"},
  });
}

TEST_F(CellQueries, GScriptRunsTheItemsScriptUntilItIsUsed) {
  ItemDef(2)->GScript = 5;
  ItemDef(2)->BParam = 9;
  Script(5, {"10 CM \"relic \" -SFLAG -NL", "20 PosItem 3 4 -TAG 30 -GET -VERIFY", "25 BREAK", "30 M inner"});
  game->SFlag = 4;
  game->ScriptRedraw = 1;
  const std::string line = "PosItem PC -TAG 40 -GETGI -CHECKUSED 0 -GSCRIPT";
  EXPECT_EQ(Branch(line), "40");
  EXPECT_NE(Relic()->ItemFlags & CGItem::kUsed, 0);
  EXPECT_EQ(game->SFlag, 4);  // put back
  EXPECT_EQ(game->ScriptRedraw, 1);
  // Used now: the same line goes on without running it.
  EXPECT_EQ(Branch(line), "next");

  // The item's own script and flag come first.
  Relic()->ItemFlags = 0;
  Relic()->RefType = 3;
  Relic()->RefID2 = 6;
  Relic()->BParam = 3;
  Script(6, {"10 CM \"own \" -SFLAG -NL"});
  Run({"10 " + line, "20 BREAK", "40 M 40"});
  EXPECT_EQ(Printed(), (std::vector<std::string>{"own 3", "40"}));
  // The flag is the item's own when it is not 0, else the definition's,
  // whichever script runs.
  Script(5, {"10 CM \"relic \" -SFLAG -NL"});
  struct FlagCase {
    uint8_t refType;
    uint16_t ownScript;
    uint8_t ownFlag;
    const char* shown;
  };
  const FlagCase flagCases[] = {
      {3, 6, 0, "own 9"},
      {3, 6, 3, "own 3"},
      {0, 0, 3, "relic 3"},
      {0, 0, 0, "relic 9"},
  };
  for (const FlagCase& c : flagCases) {
    Relic()->ItemFlags = 0;
    Relic()->RefType = c.refType;
    Relic()->RefID2 = c.ownScript;
    Relic()->BParam = c.ownFlag;
    Run({"10 " + line, "20 BREAK", "40 M 40"});
    EXPECT_EQ(Printed(), (std::vector<std::string>{c.shown, "40"})) << c.shown;
  }
  Relic()->RefType = 3;
  Relic()->RefID2 = 6;
  Relic()->BParam = 3;

  // A script that ends INC leaves the item unused.
  Relic()->ItemFlags = 0;
  Script(6, {"10 Pos 8 0 -NB"});
  EXPECT_EQ(Branch(line), "40");
  EXPECT_EQ(Relic()->ItemFlags & CGItem::kUsed, 0);
  // -STOPTRUE jumps at the first test that holds; the script never runs.
  EXPECT_EQ(Branch("PosItem PC -TAG 40 -STOPTRUE -GETGI -VERIFY -GSCRIPT -CHECKDEF 99"), "40");
  EXPECT_EQ(Relic()->ItemFlags & CGItem::kUsed, 0);
  // A script that fails fails the line without a message of its own.
  Script(6, {"10 CheckPos 1"});
  EXPECT_EQ(Run({"10 " + line}), 0);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"SCRIPT ERROR (CheckPos): Argument underrun", "SCRIPT ERROR: Line 0",
                                                 "ERROR (RunScript): Could not run script", "SCRIPT ERROR: Line 0",
                                                 "ERROR (RunScript): Could not run script"}));
}

TEST_F(CellQueries, GScriptThatTakesTheItemOrLeavesTheMapMarksNothing) {
  ItemDef(2)->GScript = 5;
  // The script takes the relic off the map (a handler of the test's own in
  // RemoveMapObj's slot): no used flag is written, and no item is current.
  game->ScriptCommands[GetScriptCommandCode("RemoveMapObj")] = [](CGame* g, CScriptEngine*, CScriptCommand*) {
    g->RemoveObjectFromMap(2, 2, kQMItem, 2);
    delete static_cast<CGItem*>(g->ItemList->Get(2));
    g->ItemList->Set(2, nullptr);
    return 1;
  };
  Script(5, {"10 RemoveMapObj"});
  EXPECT_EQ(Branch("PosItem PC -TAG 40 -NOSTOPFALSE -GETGI -GSCRIPT -VERIFY"), "next");
  EXPECT_EQ(game->GetItemAt(2, 2, 0)->DefID, 1);  // the gold is left
  // The script changes the map: the other options are skipped.
  ItemDef(1)->GScript = 5;
  Script(5, {"10 Teleport 2 1 1"});
  Run({"10 PosItem PC -TAG 40 -GETGI -GSCRIPT -VERIFY", "20 M next"});
  EXPECT_EQ(game->CurrentMapID(), 2);
  EXPECT_EQ(Printed(), std::vector<std::string>{"next"});
}

}  // namespace
