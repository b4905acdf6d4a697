// Position triggers: which triggers run on a cell and in zones, what their
// end does to them, and triggers whose script moves the party or the map.
#include <filesystem>
#include <functional>
#include <map>

#include "data/maps/placed_objects.h"
#include "framework/lists/vp_list.h"
#include "script/script_engine.h"
#include "script/script_file.h"
#include "script/script_words.h"
#include "support/engine_globals.h"
#include "world/map_fixture.h"
#include "world/maps/map_buffer.h"
#include "world/saves/g_trigger.h"

namespace {

namespace fs = std::filesystem;

// What the running script does, by the trigger list's scripts' first line.
std::function<int(CGame*, CVPIList*)> gOnRun;
// Each trigger's script is one CheckPos line, which this handler takes in
// place of the command: it hands the running script to gOnRun, and the
// script ends in the state gOnRun left in ScriptResult.
int TriggerLine(CGame* game, CScriptEngine* engine, CScriptCommand*) {
  game->ScriptResult = CScriptEngine::NORM;
  const int result = gOnRun ? gOnRun(game, engine->LoadedScript) : 1;
  engine->Result = game->ScriptResult;
  return result;
}

class PositionTriggers : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    Grid(1, 20, 10);
    Grid(2, 20, 10);
  }
  void TearDown() override {
    gOnRun = nullptr;
    MapTest::TearDown();
  }
  // Map 1 with trigger list 1 holding `triggers`; every trigger made by
  // Trig gets an inline script of its own.
  void Enter(const std::string& triggers, const std::string& mapKeys = "") {
    MapData(1, "TRIGGERLIST: 1\n" + mapKeys);
    dir.Write("triglist1.dat", "QUORVELDAN1987 DATA V1\n" + triggers);
    game = std::make_unique<CGame>();
    ASSERT_EQ(game->Init(&control, display.get(), 1), 1);
    game->ScriptCommands[GetScriptCommandCode("CheckPos")] = &TriggerLine;
    ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
    ASSERT_NE(game->TriggerList, nullptr);
    game->MapEntryTurn = 0;
    game->LastMoveKind = 1;
    // The fixture's display draws nothing; no redraw is owed.
    game->RedrawPending = 0;
    runs.clear();
    scripts.clear();
    for (int32_t i = 0; i < game->TriggerList->GetSize(); ++i)
      if (auto* t = static_cast<CGTrigger*>(game->TriggerList->Get(i)))
        if (t->TrigScript) scripts[t->TrigScript] = game->TriggerList->GetID(i);
    // Every trigger written must have loaded with its script, or the test
    // stops here instead of reaching for a trigger that is not there.
    size_t written = 0;
    for (size_t at = triggers.find("T: "); at != std::string::npos; at = triggers.find("T: ", at + 1))
      if (at == 0 || triggers[at - 1] == '\n') ++written;
    ASSERT_EQ(scripts.size(), written) << "the trigger list or a trigger's script did not load";
    gOnRun = [this](CGame* g, CVPIList* s) {
      runs.push_back(scripts.count(s) ? scripts[s] : -1);
      if (onRun) return onRun(g, runs.back());
      return 1;
    };
  }
  static std::string Trig(int id, const std::string& keys) {
    return "T: " + std::to_string(id) + "\n" + keys + "SCRIPT: 1\n1 CheckPos\nEND\n";
  }
  CGTrigger* Trigger(uint16_t id) { return static_cast<CGTrigger*>(game->TriggerList->GetByID(id)); }
  void StepOn(int x, int y) {
    pc.X = static_cast<int16_t>(x);
    pc.Y = static_cast<int16_t>(y);
    game->CheckAllPosTriggers(&pc);
  }

  CGCreature pc;
  std::map<CVPIList*, int> scripts;  // each trigger's script, to tell which ran
  std::vector<int> runs;
  std::function<int(CGame*, int)> onRun;
};

TEST_F(PositionTriggers, WhichTriggersRunAndWhatTheirEndDoes) {
  struct Case {
    const char* keys;
    int result;  // ScriptResult the script ends with
    uint8_t lastMove, darkness, delay, entryMode, entryTurn;
    std::vector<int> firstVisits;  // runs after two visits
  };
  const Case cases[] = {
      {"ONCE\n", CScriptEngine::NORM, 1, 0, 0, 0, 0, {1}},
      {"ONCE\n", CScriptEngine::INC, 1, 0, 0, 0, 0, {1, 1}},  // an INC end is not done
      {"", CScriptEngine::NORM, 1, 0, 0, 0, 0, {1, 1}},
      {"MOVEONLY\n", CScriptEngine::NORM, 0, 0, 0, 0, 0, {}},  // a rest on the cell
      {"MOVEONLY\n", CScriptEngine::NORM, 1, 0, 0, 0, 0, {1, 1}},
      {"NOINCAP\n", CScriptEngine::NORM, 1, 0, 2, 0, 0, {}},
      {"NODARK\n", CScriptEngine::NORM, 1, 1, 0, 0, 0, {}},
      {"", CScriptEngine::NORM, 1, 0, 0, 1, 1, {}},  // the first turn after a load
      {"IMMEDIATE\n", CScriptEngine::NORM, 1, 0, 0, 1, 1, {1, 1}},
  };
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Enter("LIST: 1\n" + Trig(1, std::string(c.keys) + "P: 2 2\n")));
    game->LastMoveKind = c.lastMove;
    game->Darkness = c.darkness;
    game->DelayTurns = c.delay;
    game->MapEntryMode = c.entryMode;
    game->MapEntryTurn = c.entryTurn;
    onRun = [&](CGame* g, int) {
      g->ScriptResult = static_cast<uint8_t>(c.result);
      return 1;
    };
    StepOn(2, 2);
    StepOn(2, 2);
    EXPECT_EQ(runs, c.firstVisits) << c.keys << int(c.entryMode);
    // A skipped trigger stays ready.
    if (c.firstVisits.empty()) {
      EXPECT_EQ(Trigger(1)->TrigFlags & CGTrigger::kDone, 0) << c.keys;
    }
    EXPECT_NE(Trigger(1)->TrigScript, nullptr);
    EXPECT_EQ(Trigger(1)->TrigFlags & CGTrigger::kRunning, 0);
  }
  // The run's settings, and where they go back.
  ASSERT_NO_FATAL_FAILURE(Enter("LIST: 1\n" + Trig(1, "SFLAG: 9\nREDRAW: 0\nP: 2 2\n")));
  uint8_t seen[3] = {0, 0, 0};
  onRun = [&](CGame* g, int) {
    seen[0] = g->SFlag, seen[1] = g->ScriptRunMode, seen[2] = g->ScriptRedraw;
    return 1;
  };
  StepOn(2, 2);
  EXPECT_EQ((std::vector<int>{seen[0], seen[1], seen[2]}), (std::vector<int>{9, 2, 0}));
  EXPECT_EQ(game->SFlag, 0);
  EXPECT_EQ(game->ScriptRunMode, 0);
}

TEST_F(PositionTriggers, RemoveAndZonesAfterTheCell) {
  ASSERT_NO_FATAL_FAILURE(Enter("LIST: 3\nZLIST: 3\n" + Trig(1, "REMOVE\nP: 2 2 3 2\n") + Trig(2, "ZONE: 0 0 5 5\n") +
        Trig(3, "ZONE: 2 2 2 2\n")));
  StepOn(2, 2);
  EXPECT_EQ(runs, (std::vector<int>{1, 2, 3}));
  // Only the cell it fired on lost the trigger.
  EXPECT_EQ(game->QMap->GetTrigger(2, 2), 0);
  EXPECT_EQ(game->QMap->GetTrigger(3, 2), 1);
  runs.clear();
  StepOn(4, 4);
  EXPECT_EQ(runs, (std::vector<int>{2}));
  // An ID no trigger has, and a trigger whose script is gone.
  EXPECT_EQ(game->CheckPosTriggers(&pc, 77), 2);
  FreeScript(Trigger(2)->TrigScript);
  Trigger(2)->TrigScript = nullptr;
  ClearPrintedLines();
  EXPECT_EQ(game->CheckPosTriggers(&pc, 2), 0);
  EXPECT_TRUE(Printed("ERROR (CheckPosTriggers): Script does not exist (incorrectly deleted after a load?)"));
}

TEST_F(PositionTriggers, AScriptThatMovesTheParty) {
  ASSERT_NO_FATAL_FAILURE(Enter("LIST: 2\n" + Trig(1, "P: 2 2\n") + Trig(2, "P: 5 5\n")));
  // Trigger 1 moves the party onto trigger 2, then back onto its own cell.
  onRun = [&](CGame* g, int id) {
    if (id == 1) {
      pc.X = 5, pc.Y = 5;
      g->TriggerScriptFlag = 1;
    } else if (id == 2) {
      pc.X = 2, pc.Y = 2;
      g->TriggerScriptFlag = 1;
    }
    return 1;
  };
  StepOn(2, 2);
  // 2 fires inside 1's check; 1, still running, does not run itself again.
  EXPECT_EQ(runs, (std::vector<int>{1, 2}));
  EXPECT_EQ(Trigger(1)->TrigFlags & CGTrigger::kRunning, 0);
  EXPECT_EQ(Trigger(2)->TrigFlags & CGTrigger::kRunning, 0);
}

TEST_F(PositionTriggers, AScriptThatChangesTheMap) {
  // Forgotten when the old map is not kept in memory.
  ASSERT_NO_FATAL_FAILURE(Enter("LIST: 2\nZLIST: 1\n" + Trig(1, "REMOVE\nP: 2 2\n") + Trig(2, "ZONE: 0 0 9 9\n")));
  onRun = [&](CGame* g, int id) {
    if (id == 1) {
      g->ChangeMap(2, 1, 1, 1);
      g->StateFlags |= kStateMapChanged;
    }
    return 1;
  };
  StepOn(2, 2);
  EXPECT_EQ(runs, (std::vector<int>{1}));  // the zone walk stopped with the map change
  EXPECT_EQ(game->CurrentMapID(), 2);
  // Kept in memory: the buffered map's trigger is marked done and its cell cleared.
  ASSERT_NO_FATAL_FAILURE(Enter("LIST: 1\n" + Trig(1, "REMOVE\nP: 2 2\n"), "MBUFFER: 1\nGROUP: 3\n"));
  MapData(2, "GROUP: 3\n");
  onRun = [&](CGame* g, int) {
    g->PushReturnMap(1, 2, 2);
    g->ChangeMap(2, 1, 1, 1);
    return 1;
  };
  StepOn(2, 2);
  ASSERT_EQ(game->CurrentMapID(), 2);
  CMapBuffer* buffer = game->GetReturnMapBuffer();
  ASSERT_NE(buffer, nullptr);
  auto* t = static_cast<CGTrigger*>(buffer->TriggerList->GetByID(1));
  ASSERT_NE(t, nullptr);
  EXPECT_NE(t->TrigScript, nullptr);
  EXPECT_EQ(t->TrigFlags & (CGTrigger::kDone | CGTrigger::kRunning), CGTrigger::kDone);
  EXPECT_EQ(buffer->QMap->GetTrigger(2, 2), 0);
}

TEST_F(PositionTriggers, TheStartStringDisablesATriggerAndTerrainBlocksNPCs) {
  ASSERT_NO_FATAL_FAILURE(Enter("LIST: 1\n" + Trig(4, "NPCTERRAIN: 1\nP: 2 2\n")));
  EXPECT_EQ(game->ProcessMapStartString("N TD 4", 0), 1);
  EXPECT_EQ(Trigger(4)->TrigFlags & CGTrigger::kDone, CGTrigger::kDone);
  EXPECT_EQ(game->TriggerBlocksMove(2, 2, 1000 + 5), 1);
  EXPECT_EQ(game->TriggerBlocksMove(3, 2, 1000 + 5), 0);
  EXPECT_EQ(game->TriggerBlocksMove(-1, 2, 4), 0);
}

}  // namespace
