// CheckScriptType, CheckMapLoadType and the trigger commands: why a script
// runs, how the map was reached, and the map's position triggers.
#include "data/maps/enc_table.h"
#include "script/script_file.h"
#include "support/text_match.h"
#include "world/saves/g_trigger.h"
#include "world/script_cell_fixture.h"

namespace {

// Runs trigger commands as small scripts on a map whose list holds three position triggers, and
// checks what they print, the cells' trigger numbers and the done marks. SetUp writes the map,
// script and list files first, because the base SetUp and Enter then load them. The tests go in
// through Run, Branch or direct game calls and read the output back through Printed, which gives
// only lines not yet read. They share the loaded list, the entry mode and the active creature's
// position, so the order of steps inside a test matters.
class TriggerCommands : public ScriptCellTest {
 protected:
  void SetUp() override {
    // Trigger 1 on the party's cell (2, 2), 2 nowhere yet, 3 reloads the
    // lists from its own script.
    MapData(1, "TRIGGERLIST: 1\nSTARTSCRIPT: 8\n");
    // CheckTriggers comes before the print, so this script shows both that an arrival trigger ran
    // and that the script went on afterwards.
    dir.Write("script8.dat", "SCRIPT: 2\n1 CheckTriggers\n2 M started\nEND\n");
    dir.Write("triglist1.dat",
              "QUORVELDAN1987 DATA V1\nLIST: 3\nT: 1\nP: 2 2\nSCRIPT: 3\n1 CheckScriptType TRIGGER 3\n2 M other\n"
              "3 M trigger1\nEND\nT: 2\nSCRIPT: 1\n1 M trigger2\nEND\n"
              "T: 3\nP: 6 5\nSCRIPT: 2\n1 Util -TRIGGERLIST 2\n2 M reloaded\nEND\n");
    // This list reuses ID 3 on the same cell but prints "new3", which tells the new record from
    // the old one that prints "reloaded".
    dir.Write("triglist2.dat", "QUORVELDAN1987 DATA V1\nLIST: 1\nT: 3\nP: 6 5\nSCRIPT: 1\n1 M new3\nEND\n");
    ScriptCellTest::SetUp();
    Enter();
    game->MapEntryTurn = 0;
    ASSERT_NE(game->TriggerList, nullptr);
    // The tests dereference these records without checking, so a failed load has to stop here; a
    // fatal failure in SetUp keeps the test body from running.
    for (uint16_t id = 1; id <= 3; ++id) {
      ASSERT_NE(Trigger(id), nullptr) << "trigger " << id << " did not load";
      ASSERT_NE(Trigger(id)->TrigScript, nullptr) << "the script of trigger " << id << " did not load";
    }
  }
  // A command line and where the script goes from it: "next" when it carries on, otherwise the
  // number of the line it jumps to, such as "100".
  struct Case {
    std::string line;
    std::string to;
  };
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(Branch(c.line), c.to) << c.line;
  }
  // Pairs a command with its error message. The whole output is compared, so an extra or missing
  // message fails too.
  void CheckFails(const std::vector<std::pair<std::string, std::string>>& fails) {
    for (const auto& f : fails) {
      EXPECT_EQ(Run({"10 " + f.first}), 0) << f.first;
      EXPECT_EQ(Printed(), Failed(f.second, 0)) << f.first;
    }
  }
  // Gives null for an ID the list does not hold. The record belongs to the list now loaded, so
  // look it up again after a reload, and do not call this while the list pointer is null.
  CGTrigger* Trigger(uint16_t id) const { return static_cast<CGTrigger*>(game->TriggerList->GetByID(id)); }
  uint16_t CellTrigger(int x, int y) const { return game->QMap->GetTrigger(x, y); }
};

TEST_F(TriggerCommands, CheckScriptTypeJumpsInScriptsOfItsRunMode) {
  // A word's index is the run mode it stands for, so TRIGGER is mode 2.
  const char* words[] = {"NONE", "CONV", "TRIGGER", "START", "EXIT", "USE", "LOOK", "RENC", "POWER"};
  for (uint8_t mode = 0; mode <= 8; ++mode) {
    for (uint8_t type = 0; type <= 8; ++type) {
      Script(1, {std::string("1 CheckScriptType ") + words[type] + " 5", "2 M next", "3 BREAK", "5 M jumped",
                 std::string("6 CheckScriptType ") + words[type] + " 8 -NOT", "7 M same", "8 BREAK"});
      ASSERT_EQ(game->RunScriptByID(1, mode), 1);
      const std::vector<std::string> expected =
          mode == type ? std::vector<std::string>{"jumped", "same"} : std::vector<std::string>{"next"};
      EXPECT_EQ(Printed(), expected) << int(mode) << " " << words[type];
    }
  }
  CheckFails({{"CheckScriptType TRIGGER", "SCRIPT ERROR (CheckScriptType): Argument underrun"},
              {"CheckScriptType trigger 5", "SCRIPT ERROR (CheckScriptType): Unknown type: trigger"},
              {"CheckScriptType NONE 5 -not", "SCRIPT ERROR (CheckScriptType): Invalid option: -not"},
              {"CheckScriptType NONE 99", "SCRIPT ERROR (CheckScriptType): Invalid tag 99"}});
  // A trigger's own script is run as a trigger.
  game->ScriptRedraw = 0;
  EXPECT_EQ(game->CheckPosTriggers(game->ActivePC->Creature, 1), 1);
  EXPECT_EQ(Printed(), std::vector<std::string>{"trigger1"});
}

TEST_F(TriggerCommands, CheckMapLoadTypeByHowTheMapWasReached) {
  struct LoadCase {
    uint8_t mode;
    const char* word;
    std::string to;
  };
  // Modes 3 and 4 show that NONE means exactly mode 0 and that LOADGAME does not cover later
  // modes.
  const LoadCase cases[] = {{0, "NONE", "100"},       {1, "LOADGAME", "100"}, {2, "STARTGAME", "100"},
                            {1, "STARTGAME", "next"}, {3, "NONE", "next"},    {4, "LOADGAME", "next"}};
  for (const LoadCase& c : cases) {
    game->MapEntryMode = c.mode;
    EXPECT_EQ(Branch(std::string("CheckMapLoadType ") + c.word + " 100"), c.to) << c.word;
  }
  game->MapEntryMode = 1;
  CheckFails({{"CheckMapLoadType NONE", "SCRIPT ERROR (CheckMapLoadType): Argument underrun"},
              {"CheckMapLoadType CHANGE 5", "SCRIPT ERROR (CheckMapLoadType): Unknown type: CHANGE"},
              {"CheckMapLoadType LOADGAME 99", "SCRIPT ERROR (CheckMapLoadType): Invalid tag 99"}});
}

TEST_F(TriggerCommands, DoneMarksAreTestedAndSet) {
  // The lines build on each other: 7 sets the mark, since a nonzero value will do, and 0 clears it
  // again. Reordering them changes the expected results.
  Check({
      {"CheckTriggerDone 1 100", "next"},
      {"CheckTriggerDone 9 100", "100"},  // a trigger the list does not hold counts as done
      {"SetTrigger 1 DONE 7", "next"},
      {"CheckTriggerDone 1 100", "100"},
      {"SetTrigger 1 DONE 0", "next"},
      {"CheckTriggerDone 1 100", "next"},
  });
  EXPECT_EQ(Trigger(1)->TrigFlags & CGTrigger::kDone, 0);
  CheckFails({{"CheckTriggerDone 1", "SCRIPT ERROR (CheckTriggerDone): Argument underrun"},
              {"SetTrigger 1 DONE", "SCRIPT ERROR (SetTrigger): Argument underrun"},
              {"SetTrigger 9 DONE 1", "SCRIPT ERROR (SetTrigger): Invalid trigger"},
              {"SetTrigger 1 Done 1", "SCRIPT ERROR (SetTrigger): Unknown type: Done"},
              {"CheckTriggerDone 9 99", "SCRIPT ERROR (CheckTriggerDone): Invalid tag 99"}});
}

TEST_F(TriggerCommands, WithoutATriggerListTheCommandsFailAfterTheirCount) {
  // The list is only set aside and must be put back at the end. CheckFails uses non-fatal checks,
  // so a mismatch cannot skip that step.
  CVPIList* list = game->TriggerList;
  game->TriggerList = nullptr;
  // The last two cases lack arguments and report an underrun although the list is missing too,
  // which fixes the order of the two checks.
  CheckFails({{"CheckTriggerDone 1 5", "SCRIPT ERROR (CheckTriggerDone): Trigger list undefined"},
              {"RemoveTrigger PC", "SCRIPT ERROR (RemoveTrigger): Trigger list undefined"},
              {"SetTrigger 1 DONE 1", "SCRIPT ERROR (SetTrigger): Trigger list undefined"},
              {"PlaceTriggers 1 2 2", "SCRIPT ERROR (PlaceTriggers): Trigger list undefined"},
              {"Trigger 1", "SCRIPT ERROR (Trigger): Trigger list undefined"},
              {"Trigger", "SCRIPT ERROR (Trigger): Argument underrun"},
              {"PlaceTriggers 1 2", "SCRIPT ERROR (PlaceTriggers): Argument underrun"}});
  game->TriggerList = list;
}

TEST_F(TriggerCommands, PlaceAndRemoveTriggersOnCells) {
  EXPECT_EQ(Run({"1 PlaceTriggers 2 4 1"}), 1);
  EXPECT_EQ(CellTrigger(4, 1), 2);
  EXPECT_EQ(CellTrigger(5, 1), 0);
  // Five numbers are the ID and two inclusive corners: here (1, 3) to (3, 4), six cells.
  EXPECT_EQ(Run({"1 PlaceTriggers 2 1 3 3 4"}), 1);
  // The scan reaches one cell past the rectangle on each side, to catch a fill that runs too far,
  // and expects trigger 1 to stay on (2, 2).
  for (int y = 2; y <= 5; ++y)
    for (int x = 0; x <= 4; ++x) {
      const bool inside = x >= 1 && x <= 3 && y >= 3 && y <= 4;
      EXPECT_EQ(CellTrigger(x, y), inside ? 2 : (x == 2 && y == 2 ? 1 : 0)) << x << " " << y;
    }
  // A second corner needs both its numbers. In the one-cell form the message shows the absent
  // corner as -1 -1.
  CheckFails(
      {{"PlaceTriggers 5 3 4 99", "SCRIPT ERROR (PlaceTriggers): Argument underrun"},
       {"PlaceTriggers 5 3 4 99 4", "SCRIPT ERROR (PlaceTriggers): Setting ID 5 onto qualities map failed (3 4 99 4)"},
       {"PlaceTriggers 5 3 6", "SCRIPT ERROR (PlaceTriggers): Setting ID 5 onto qualities map failed (3 6 -1 -1)"},
       {"RemoveTrigger 3", "SCRIPT ERROR (RemoveTrigger): Argument underrun"}});
  // A step onto a placed cell runs the trigger.
  game->ActivePC->Creature->X = 4;
  game->ActivePC->Creature->Y = 1;
  game->CheckAllPosTriggers(game->ActivePC->Creature);
  EXPECT_EQ(Printed(), std::vector<std::string>{"trigger2"});

  // Removal lowers the encounter count only for a cell that had a trigger.
  auto* table = new CGEncTable;
  table->SetEncCount(2);
  game->EncTable = table;
  EXPECT_EQ(Run({"1 RemoveTrigger 5 5"}), 1);
  EXPECT_EQ(table->GetCount(), 2);
  // PC clears (2, 2), the party's cell, although the active creature's X and Y were set to (4, 1)
  // above. Both cells held a trigger, so the count goes from 2 to 0.
  EXPECT_EQ(Run({"1 RemoveTrigger 1 3", "2 RemoveTrigger PC"}), 1);
  EXPECT_EQ(CellTrigger(1, 3), 0);
  EXPECT_EQ(CellTrigger(2, 2), 0);
  EXPECT_EQ(table->GetCount(), 0);
  EXPECT_NE(Trigger(1), nullptr);  // the record stays in the list
}

TEST_F(TriggerCommands, TriggerAndCheckTriggersRunTriggers) {
  EXPECT_EQ(Run({"1 Trigger 2"}), 1);
  EXPECT_EQ(Printed(), std::vector<std::string>{"trigger2"});
  CheckFails({{"Trigger 9", "SCRIPT ERROR (Trigger): Invalid trigger 9"}});
  // The record stays in the list without a script, so the lookup succeeds and the failure comes
  // from running it. The pointer is cleared because it would otherwise refer to a freed script.
  FreeScript(Trigger(2)->TrigScript);
  Trigger(2)->TrigScript = nullptr;
  EXPECT_EQ(Run({"10 Trigger 2"}), 0);
  // The messages run from the inside out: the trigger check, the command, the script line, then
  // the whole run.
  EXPECT_EQ(Printed(), (std::vector<std::string>{
                           "ERROR (CheckPosTriggers): Script does not exist (incorrectly deleted after a load?)",
                           "SCRIPT ERROR (Trigger): Trigger 2 failed to run normally", "SCRIPT ERROR: Line 0",
                           "ERROR (RunScript): Could not run script"}));

  // Right after a map change: the arrival cell's trigger runs, the mode moves on.
  game->MapEntryMode = 3;
  EXPECT_EQ(Run({"1 CheckTriggers", "2 M after"}), 1);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"trigger1", "after"}));
  EXPECT_EQ(game->MapEntryMode, 4);
  EXPECT_NE(Trigger(1)->TrigFlags & CGTrigger::kDone, 0);
}

TEST_F(TriggerCommands, ATriggerThatReloadsItsOwnListTouchesNothingOfTheOld) {
  game->ActivePC->Creature->X = 6;
  game->ActivePC->Creature->Y = 5;
  game->ScriptRedraw = 0;
  // The script replaces the list its own trigger came from while it is running; its second line
  // must still print.
  EXPECT_EQ(game->CheckPosTriggers(game->ActivePC->Creature, 3), 1);
  EXPECT_EQ(Printed(), std::vector<std::string>{"reloaded"});
  EXPECT_EQ(game->MapGameData->TriggerList, 2);
  // The new list also has an ID 3, so marking by ID after the run would hit the wrong record.
  ASSERT_NE(Trigger(3), nullptr);
  EXPECT_EQ(Trigger(3)->TrigFlags & CGTrigger::kDone, 0);  // the new list's trigger is not marked
  EXPECT_EQ(Trigger(1), nullptr);
  EXPECT_EQ(Run({"1 Trigger 3"}), 1);
  EXPECT_EQ(Printed(), std::vector<std::string>{"new3"});
  // Number 0 keeps the lists loaded.
  EXPECT_EQ(Run({"1 Util -TRIGGERLIST 0"}), 1);
  // This field is the list's number, while game->TriggerList is the loaded list; the number can be
  // 0 with a list still present.
  EXPECT_EQ(game->MapGameData->TriggerList, 0);
  EXPECT_NE(Trigger(3), nullptr);
}

TEST_F(TriggerCommands, CheckTriggersInAStartScriptRunsTheArrivalCellsTrigger) {
  game->MapEntryTurn = 0;
  // The map is left and entered again at (2, 2), so that its start script runs with the party on
  // trigger 1's cell.
  ASSERT_EQ(game->ChangeMap(2, 0, 0, 1), 1);
  ASSERT_EQ(game->ChangeMap(1, 2, 2, 1), 1);
  // Kept in a variable because it is used twice and reading takes the lines away. The start script
  // prints as well, hence a search and not an exact match.
  const std::vector<std::string> printed = Printed();
  EXPECT_TRUE(testsupport::Has(printed, "trigger1")) << testing::PrintToString(printed);
  EXPECT_EQ(game->MapEntryMode, 4);
}

TEST_F(TriggerCommands, ADoneMarkSetByAScriptIsKeptInTheSave) {
  ASSERT_EQ(game->PrepNewGame(), 1);
  EXPECT_EQ(Run({"1 SetTrigger 2 DONE 1"}), 1);
  ASSERT_EQ(game->SaveCurrentGame(), 1);
  // Reloading replaces the records in memory, so the mark found afterwards can only have come from
  // the save.
  ASSERT_EQ(game->LoadMapTriggerList(), 1);
  ASSERT_NE(Trigger(2), nullptr);
  EXPECT_NE(Trigger(2)->TrigFlags & CGTrigger::kDone, 0);
  EXPECT_EQ(Trigger(1)->TrigFlags & CGTrigger::kDone, 0);
}

}  // namespace
