// The script runners: each form's messages and results, the run mode, the
// result state, redraws, nesting, the turn script and single lines.
#include "data/maps/map_game_data.h"
#include "framework/media/os_window.h"
#include "world/script_commands/script_command_args.h"
#include "world/script_game_fixture.h"

namespace {

// Test handlers put into the table in place of real commands; they record
// what they saw here.
std::vector<uint8_t> gModes;
int gTurnReentry = -1;

// Code 30 (CheckPos): records the run mode and goes on.
int RecordMode(CGame* game, CScriptEngine*, CScriptCommand*) {
  gModes.push_back(game->ScriptRunMode);
  return 1;
}
// Code 31 (CCheckPos): fails.
int Fail(CGame*, CScriptEngine* engine, CScriptCommand*) { return ScriptCommandFail(engine); }
// Code 32 (CheckMoveAction): requests the quit and leaves INC.
int Quit(CGame*, CScriptEngine* engine, CScriptCommand*) {
  ARequestQuit();
  return ScriptCommandIncomplete(engine);
}
// Code 33 (AlterTiles): asks for a redraw.
int AskRedraw(CGame* game, CScriptEngine*, CScriptCommand*) {
  game->RedrawPending = 1;
  return 1;
}
// Code 34 (CAlterTiles): no more redraws in this run.
int NoRedraw(CGame* game, CScriptEngine*, CScriptCommand*) {
  game->ScriptRedraw = 0;
  return 1;
}
// Code 179 (Script): runs the script of the number, failing when that run fails.
int RunNested(CGame* game, CScriptEngine* engine, CScriptCommand* line) {
  if (!game->RunScriptByID(ScriptArgU16(line, 0), 0)) return ScriptCommandFail(engine);
  return 1;
}
// Code 151 (SetTrigger): sets the turn script of the number (0 clears it).
int SetTurn(CGame* game, CScriptEngine*, CScriptCommand* line) {
  game->SetTurnScript(ScriptArgU16(line, 0));
  return 1;
}
// Code 152 (CheckTriggers): a turn ends inside the turn script.
int EndTurn(CGame* game, CScriptEngine*, CScriptCommand*) {
  gTurnReentry = game->CheckRunTurnScript();
  return 1;
}
// Code 153 (PlaceTriggers): frees the definitions (and the turn script) under the line.
int FreeDefinitions(CGame* game, CScriptEngine*, CScriptCommand*) {
  game->FreeAllDefinitions();
  return 1;
}

class ScriptRunners : public ScriptGameTest {
 protected:
  void SetUp() override {
    ScriptGameTest::SetUp();
    gModes.clear();
    gTurnReentry = -1;
    auto& t = game->ScriptCommands;
    t[30] = &RecordMode;
    t[31] = &Fail;
    t[32] = &Quit;
    t[33] = &AskRedraw;
    t[34] = &NoRedraw;
    t[179] = &RunNested;
    t[151] = &SetTurn;
    t[152] = &EndTurn;
    t[153] = &FreeDefinitions;
  }
  // The turns of 1 to n on which the turn script printed the text.
  std::vector<int> TurnsPrinting(int turns, const std::string& text) {
    std::vector<int> on;
    for (int turn = 1; turn <= turns; ++turn) {
      EXPECT_EQ(game->CheckRunTurnScript(), 1) << turn;
      for (const std::string& line : Printed())
        if (line == text) on.push_back(turn);
    }
    return on;
  }
};

TEST_F(ScriptRunners, ByNumber) {
  Script(1, {"10 CheckPos", "20 BREAK INC"});
  game->ScriptResult = CScriptEngine::TRM;
  EXPECT_EQ(game->RunScriptByID(1, 5), 1);
  EXPECT_EQ(gModes, std::vector<uint8_t>{5});
  EXPECT_EQ(game->ScriptRunMode, 0);
  EXPECT_EQ(game->ScriptResult, CScriptEngine::INC);
  EXPECT_EQ(game->ScriptDepth, 0);
  EXPECT_TRUE(Printed().empty());

  EXPECT_EQ(game->RunScriptByID(2, 5), 0);
  EXPECT_EQ(Printed(), std::vector<std::string>{"ERROR (RunScript): Could not load script 2"});

  // A failing command: the mode stays, the result is the one before.
  Script(3, {"10 CCheckPos", "20 CheckPos"});
  EXPECT_EQ(game->RunScriptByID(3, 7), 0);
  EXPECT_EQ(game->ScriptRunMode, 7);
  EXPECT_EQ(game->ScriptResult, CScriptEngine::INC);
  EXPECT_EQ(gModes.size(), 1u);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"SCRIPT ERROR: Line 0", "ERROR (RunScript): Could not run script"}));
  EXPECT_EQ(game->ScriptEngine.LoadedScript, nullptr);
}

TEST_F(ScriptRunners, ALoadedScriptIsFreedOnlyWhenAsked) {
  Script(1, {"10 CheckPos", "20 BREAK ABORT"});
  CLoadedScript* script = game->LoadScriptByID(1);
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(game->RunLoadedScript(script, 8, 0), 1);
  EXPECT_EQ(game->ScriptResult, CScriptEngine::ABORT);
  EXPECT_EQ(game->ScriptRunMode, 0);
  EXPECT_EQ(game->RunLoadedScript(script, 2, 1), 1);  // still there, and freed now
  EXPECT_EQ(gModes, (std::vector<uint8_t>{8, 2}));

  EXPECT_EQ(game->RunLoadedScript(nullptr, 4, 1), 0);
  EXPECT_EQ(game->ScriptRunMode, 4);
  EXPECT_EQ(Printed(), std::vector<std::string>{"ERROR (RunScript): Could not run script"});
}

TEST_F(ScriptRunners, ByFileNameAndPath) {
  WriteScript("script-rest.dat", {"10 CheckPos"});
  WriteScript("scriptgreet.dat", {"10 CheckPos"});
  WriteScript("bad.dat", {"10 CCheckPos"});
  game->ScriptRunMode = 6;
  EXPECT_EQ(game->RunScriptByFile("script-rest.dat", 0), 1);
  EXPECT_EQ(game->ScriptRunMode, 6);  // untouched by a run by file name
  EXPECT_EQ(game->RunScriptByFile("missing.dat", 1), 1);
  EXPECT_TRUE(Printed().empty());

  // RunScriptFP and its two callers give the run their type and put the old one back.
  EXPECT_EQ(game->RunScriptFP("DATA1\\script-rest.dat", 1, 0), 1);
  EXPECT_EQ(game->RunScriptDataFile("script-rest.dat", 2, 0), 1);
  EXPECT_EQ(game->RunScriptByName("greet", 3, 0), 1);
  EXPECT_EQ(game->ScriptRunMode, 6);
  EXPECT_EQ(gModes, (std::vector<uint8_t>{6, 1, 2, 3}));
  EXPECT_TRUE(Printed().empty());

  struct Case {
    int (*run)(CGame*);
    int result;
    std::vector<std::string> printed;
  };
  const Case kCases[] = {
      {[](CGame* g) { return g->RunScriptByFile("missing.dat", 0); },
       0,
       {"ERROR (RunScript): Could not load script DATA1\\missing.dat"}},
      {[](CGame* g) { return g->RunScriptByFile("bad.dat", 1); },
       0,
       {"SCRIPT ERROR: Line 0", "ERROR (RunScript): Could not run script"}},
      // Names from data never leave the data directory: refused as missing.
      {[](CGame* g) { return g->RunScriptByFile("/etc/passwd", 0); },
       0,
       {"ERROR (RunScript): Could not load script DATA1\\/etc/passwd"}},
      {[](CGame* g) { return g->RunScriptByFile("C:boot.dat", 1); }, 1, {}},
      {[](CGame* g) { return g->RunScriptFP("DATA1\\missing.dat", 1, 0); },
       0,
       {"ERROR (RunScriptFP): Could not load script DATA1\\missing.dat"}},
      {[](CGame* g) { return g->RunScriptFP("DATA1\\missing.dat", 1, 1); }, 1, {}},
      {[](CGame* g) { return g->RunScriptDataFile("bad.dat", 4, 0); },
       0,
       {"SCRIPT ERROR: Line 0", "ERROR (RunScriptFP): Could not run script"}},
      {[](CGame* g) { return g->RunScriptDataFile("../../x.dat", 4, 0); },
       0,
       {"ERROR (RunScriptFP): Could not load script DATA1\\../../x.dat"}},
      {[](CGame* g) { return g->RunScriptByName("gone", 4, 0); },
       0,
       {"ERROR (RunScriptFP): Could not load script DATA1\\scriptgone.dat"}},
      // A name is one plain name: no separator.
      {[](CGame* g) { return g->RunScriptByName("\\..\\DATA1\\scriptgreet", 4, 0); },
       0,
       {"ERROR (RunScriptFP): Could not load script DATA1\\script\\..\\DATA1\\scriptgreet.dat"}},
      {[](CGame* g) { return g->RunScriptByName("a/b", 4, 1); }, 1, {}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.run(game.get()), c.result) << (c.printed.empty() ? "" : c.printed[0]);
    EXPECT_EQ(Printed(), c.printed);
  }
  EXPECT_EQ(gModes.size(), 4u);  // none of those ran a line of a script
}

TEST_F(ScriptRunners, AQuitEndsARunAsASuccess) {
  Script(1, {"10 CheckMoveAction", "20 CheckPos"});
  EXPECT_EQ(game->RunScriptByID(1, 0), 1);
  EXPECT_EQ(game->ScriptResult, CScriptEngine::INC);
  EXPECT_TRUE(gModes.empty());
}

TEST_F(ScriptRunners, ClearingTheRedrawFlagHoldsForItsOwnRunOnly) {
  game->RedrawDebug = 1;  // RedrawAll says so
  game->DisplayOn = 0;    // and draws nothing, so the request stays
  Script(2, {"10 AlterTiles"});
  Script(1, {"10 M \"a\"", "20 AlterTiles", "30 M \"b\"", "40 CAlterTiles", "50 AlterTiles", "60 M \"c\""});
  EXPECT_EQ(game->RunScriptByID(1, 0), 1);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"a", "RedrawAll", "b", "c"}));
  EXPECT_EQ(game->ScriptRedraw, 1);
  EXPECT_EQ(game->RunScriptByID(2, 0), 1);
  EXPECT_EQ(Printed(), std::vector<std::string>{"RedrawAll"});
  // Built-in lines ask for no redraw of their own.
  Script(3, {"10 M \"x\""});
  EXPECT_EQ(game->RunScriptByID(3, 0), 1);
  EXPECT_EQ(Printed(), std::vector<std::string>{"x"});
}

TEST_F(ScriptRunners, EightRunsNestAndTheNinthFailsThemAll) {
  for (int id = 1; id <= 9; ++id)
    Script(id, {"10 M \"level " + std::to_string(id) + "\"", "20 Script " + std::to_string(id + 1)});
  game->ScriptResult = CScriptEngine::RESTART;
  EXPECT_EQ(game->RunScriptByID(1, 0), 0);
  std::vector<std::string> expected;
  for (int id = 1; id <= 8; ++id) expected.push_back("level " + std::to_string(id));
  expected.push_back("ERROR (RunScript): Too many script engine instances nested (8)");
  for (int id = 9; id >= 2; --id) {
    expected.push_back("ERROR (RunScript): Could not run script");
    expected.push_back("SCRIPT ERROR: Line 1");
  }
  expected.push_back("ERROR (RunScript): Could not run script");
  EXPECT_EQ(Printed(), expected);
  EXPECT_EQ(game->ScriptDepth, 0);
  EXPECT_EQ(game->ScriptResult, CScriptEngine::RESTART);

  // Seven deep (eight runs) is allowed.
  Script(8, {"10 M \"bottom\""});
  EXPECT_EQ(game->RunScriptByID(1, 0), 1);
  EXPECT_EQ(Printed().back(), "bottom");
  EXPECT_EQ(game->ScriptDepth, 0);
}

TEST_F(ScriptRunners, ALineMayFreeTheScriptItRunsIn) {
  // The line frees the definitions, the turn script among them, while that
  // script's own engine steps it.
  Script(4, {"10 PlaceTriggers", "20 M \"still here\""});
  ASSERT_EQ(game->SetTurnScript(4), 1);
  EXPECT_EQ(game->CheckRunTurnScript(), 1);
  EXPECT_EQ(game->TurnScript, nullptr);
  EXPECT_TRUE(Printed().empty());  // the engine has dropped the freed script
  EXPECT_EQ(game->CheckRunTurnScript(), 1);
}

TEST_F(ScriptRunners, TheTurnScriptWaitsItsTurns) {
  Script(3, {"10 M \"tick\"", "20 WaitTurns 2", "30 GOTO 10"});
  ASSERT_EQ(game->SetTurnScript(3), 1);
  EXPECT_EQ(TurnsPrinting(6, "tick"), (std::vector<int>{1, 3, 5}));
  // Nothing while extra turns are processed.
  game->ExtraTurns = 1;
  EXPECT_EQ(TurnsPrinting(4, "tick"), std::vector<int>{});
  game->ExtraTurns = 0;
  // A missing script leaves the old one going.
  EXPECT_EQ(game->SetTurnScript(99), 0);
  EXPECT_EQ(TurnsPrinting(2, "tick"), std::vector<int>{1});
  // 0 resets the engine; the script stays loaded until replaced.
  CScriptEngine* engine = game->TurnScriptEngine;
  EXPECT_EQ(game->SetTurnScript(0), 1);
  EXPECT_EQ(game->TurnScriptEngine, engine);
  EXPECT_NE(game->TurnScript, nullptr);
  EXPECT_EQ(TurnsPrinting(3, "tick"), std::vector<int>{});
  // With TURNSCRIPTDELETE, 0 deletes the engine; a new script makes another.
  ASSERT_EQ(game->SetTurnScript(3), 1);
  game->RuleFlags |= kRuleTurnScriptDelete;
  EXPECT_EQ(game->SetTurnScript(0), 1);
  EXPECT_EQ(game->TurnScriptEngine, nullptr);
  EXPECT_EQ(game->SetTurnScript(0), 1);
  EXPECT_EQ(TurnsPrinting(2, "tick"), std::vector<int>{});
  ASSERT_EQ(game->SetTurnScript(3), 1);
  EXPECT_EQ(TurnsPrinting(1, "tick"), std::vector<int>{1});
  // A script that ends stays ended.
  Script(5, {"10 M \"once\""});
  ASSERT_EQ(game->SetTurnScript(5), 1);
  EXPECT_EQ(TurnsPrinting(3, "once"), std::vector<int>{1});
  EXPECT_EQ(game->ScriptDepth, 0);
}

TEST_F(ScriptRunners, TheSafetyCountRestartsEachTurn) {
  // 60 lines a turn: the default limit of 100 would stop it on the second.
  std::vector<std::string> lines;
  for (int i = 1; i <= 59; ++i) lines.push_back(std::to_string(i) + " NOOP");
  lines.push_back("60 WaitTurns 1");
  lines.push_back("70 M \"turn\"");
  lines.push_back("80 GOTO 1");
  Script(6, lines);
  ASSERT_EQ(game->SetTurnScript(6), 1);
  EXPECT_EQ(TurnsPrinting(4, "turn"), (std::vector<int>{2, 3, 4}));
}

TEST_F(ScriptRunners, ATurnScriptLineMayReplaceOrDeleteItsOwnScript) {
  Script(3, {"10 M \"three\"", "20 SetTrigger 4", "30 M \"not reached\""});
  Script(4, {"10 M \"four\"", "20 WaitTurns 1", "30 GOTO 10"});
  ASSERT_EQ(game->SetTurnScript(3), 1);
  EXPECT_EQ(game->CheckRunTurnScript(), 1);
  // The new script goes on in the same engine from its start.
  EXPECT_EQ(Printed(), (std::vector<std::string>{"three", "four"}));
  EXPECT_EQ(TurnsPrinting(2, "four"), (std::vector<int>{1, 2}));

  game->RuleFlags |= kRuleTurnScriptDelete;
  Script(5, {"10 M \"five\"", "20 SetTrigger 0", "30 M \"not reached\""});
  ASSERT_EQ(game->SetTurnScript(5), 1);
  EXPECT_EQ(game->CheckRunTurnScript(), 1);
  EXPECT_EQ(Printed(), std::vector<std::string>{"five"});
  EXPECT_EQ(game->TurnScriptEngine, nullptr);
  EXPECT_EQ(game->CheckRunTurnScript(), 1);
  EXPECT_TRUE(Printed().empty());
}

TEST_F(ScriptRunners, ATurnEndedInsideTheTurnScriptDoesNotRunItAgain) {
  Script(3, {"10 M \"tick\"", "20 CheckTriggers", "30 WaitTurns 1", "40 GOTO 10"});
  ASSERT_EQ(game->SetTurnScript(3), 1);
  EXPECT_EQ(TurnsPrinting(3, "tick"), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(gTurnReentry, 1);
}

TEST_F(ScriptRunners, AFailingTurnScriptIsReported) {
  Script(3, {"10 CCheckPos"});
  ASSERT_EQ(game->SetTurnScript(3), 1);
  game->ScriptRedraw = 0;
  EXPECT_EQ(game->CheckRunTurnScript(), 0);
  EXPECT_EQ(Printed(),
            (std::vector<std::string>{"SCRIPT ERROR: Line 0", "ERROR (CheckRunTurnScript): RunTurnScript failed"}));
  EXPECT_EQ(game->ScriptRedraw, 1);
}

TEST_F(ScriptRunners, OneLine) {
  CScriptEngine engine;
  // A built-in runs on the engine, which keeps its state.
  auto stop = Line("BREAK", {"ABORT"});
  EXPECT_EQ(game->RunScriptLine(&engine, stop.get(), 1), 1);
  EXPECT_EQ(engine.Result, CScriptEngine::ABORT);
  // A jump without a script is kept for the caller.
  engine.Reset();
  auto jump = Line("GOTO", {"40"});
  EXPECT_EQ(game->RunScriptLine(&engine, jump.get(), 1), 1);
  EXPECT_EQ(engine.PendingTag, 40);
  // A game command's failure is the line's.
  auto failing = Line("CCheckPos");
  EXPECT_EQ(game->RunScriptLine(&engine, failing.get(), 1), 0);
  EXPECT_EQ(Printed(), std::vector<std::string>{"SCRIPT ERROR: Line 0"});
  // A redraw only with the flag.
  game->RedrawDebug = 1;
  game->DisplayOn = 0;
  auto redraw = Line("AlterTiles");
  EXPECT_EQ(game->RunScriptLine(&engine, redraw.get(), 0), 1);
  EXPECT_TRUE(Printed().empty());
  EXPECT_EQ(game->RunScriptLine(&engine, redraw.get(), 1), 1);
  EXPECT_EQ(Printed(), std::vector<std::string>{"RedrawAll"});
  EXPECT_EQ(game->RunScriptLine(nullptr, redraw.get(), 1), 0);
  EXPECT_EQ(game->RunScriptLine(&engine, nullptr, 1), 0);
}

TEST_F(ScriptRunners, TheScriptObjectSlotKeepsItsKind) {
  int item = 0;
  game->ScriptObject.Set(ScriptObjectKind::Item, &item);
  EXPECT_EQ(game->ScriptObject.Get<int>(ScriptObjectKind::Item), &item);
  EXPECT_EQ(game->ScriptObject.Get<int>(ScriptObjectKind::ZoomMapEntry), nullptr);
  CScriptObjectSlot copy = game->ScriptObject;  // ScriptVal hands it on whole
  EXPECT_EQ(copy.Get<int>(ScriptObjectKind::Item), &item);
  game->ScriptObject.Set(ScriptObjectKind::ZoomMapEntry, nullptr);
  EXPECT_FALSE(game->ScriptObject.IsSet());
  EXPECT_EQ(game->ScriptObject.Kind(), ScriptObjectKind::None);
}

}  // namespace
