// The script engine: the end of a script, the safety limit, jumps by ID and
// by N and P tags, waits, jumps without a script, and the lines it hands back.
#include "script/script_engine.h"

#include <gtest/gtest.h>

#include "script/script_words.h"
#include "script_fixture.h"

namespace {

class ScriptEngineTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    PrintIntoMemory();
  }
};

TEST_F(ScriptEngineTest, AScriptEndsAtItsFirstEmptySlotWithTheLastLinesResult) {
  EXPECT_EQ(RunScript("SCRIPT: 5\n10 NOOP\n20 PING\n30 GOTO 99\n"),
            (std::vector<std::string>{"Script running", "SCRIPT ERROR (GOTO): Invalid tag 99",
                                      "SCRIPT ERROR: Line 2"}));
  EXPECT_TRUE(engine.IsDone());
  EXPECT_EQ(engine.Result, CScriptEngine::ERROR);
  EXPECT_EQ(engine.CurPos, 2);
  EXPECT_EQ(engine.NextPos, 3);
  EXPECT_EQ(engine.Step(), nullptr);
}

TEST_F(ScriptEngineTest, GameCommandsAreHandedBackWithPrevResultSetForEveryLine) {
  Start("SCRIPT: 4\n10 CheckState NORM 20\n20 CheckPos 1 2\n30 Test\n40 CheckState INC 10\n");
  std::vector<CScriptCommand*> lines;
  while (!engine.IsDone()) {
    CScriptCommand* line = engine.Step();
    if (!line) continue;
    lines.push_back(line);
    // What an executor would do with its line: report it incomplete.
    engine.Result = CScriptEngine::INC;
    if (lines.size() == 3) break;
  }
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]->Code, 30);
  EXPECT_STREQ(lines[0]->GetArg(1), "2");
  EXPECT_EQ(lines[1]->Code, kTestCommandCode);
  // CheckState INC after the Test line jumped back to 10, which saw INC,
  // hence not NORM, and went on to CheckPos.
  EXPECT_EQ(lines[2]->Code, 30);
  EXPECT_EQ(engine.PrevResult, CScriptEngine::NORM);
}

TEST_F(ScriptEngineTest, TheSafetyLimitCountsFetchedLines) {
  struct SafetyCase {
    std::string text;
    int steps;  // lines fetched before the stop
    int limit;
  };
  std::string longScript = "SCRIPT: 150\n10 GOTO 10\n";
  const SafetyCase kCases[] = {
      {"SCRIPT: 1\n10 GOTO 10\n", 100, 100},
      {"SCRIPT: 150\n10 GOTO 10\n", 150, 150},
      // Set from the script: a limit above 32767 is a limit, 0 stops at once.
      {"SCRIPT: 2\n10 SetSafety 40000\n20 GOTO 20\n", 40001, 40000},
      {"SCRIPT: 2\n10 SetSafety -1\n20 GOTO 20\n", 65536, 65535},
      {"SCRIPT: 2\n10 SetSafety 0\n20 PING\n", 1, 0},
  };
  for (const SafetyCase& c : kCases) {
    SCOPED_TRACE(c.text);
    Start(c.text);
    ClearPrintedLines();
    int steps = 0;
    while (!engine.IsDone()) {
      engine.Step();
      ++steps;
    }
    EXPECT_EQ(steps - 1, c.steps);  // the last step only stops
    EXPECT_EQ(Printed(), std::vector<std::string>{"SCRIPT ERROR (Safety Mechanism): Reached safety value of " +
                                                  std::to_string(c.limit)});
    EXPECT_EQ(engine.Result, CScriptEngine::NORM);
  }
}

TEST_F(ScriptEngineTest, JumpsByIDAndByNearestTag) {
  // Slots 0..4 hold the IDs 10, 20, 10, 30, 20.
  Start("SCRIPT: 5\n10 NOOP\n20 NOOP\n10 NOOP\n30 NOOP\n20 NOOP\n");
  struct JumpCase {
    int32_t from;
    const char* tag;
    int result;
    int32_t to;  // -1: no move; -2: the script ended
  };
  const JumpCase kCases[] = {
      {1, "10", 1, 0},   {1, "N10", 1, 2}, {1, "P10", 1, 0},  {2, "N10", 1, 2},   {2, "P10", 1, 2},
      {4, "N20", 1, 4},  {4, "P20", 1, 4}, {3, "N10", 0, -1}, {3, "P20", 1, 1},   {0, "N20", 1, 1},
      {0, "P20", 0, -1}, {0, "99", 0, -1}, {0, "n5", 1, -2},  {0, "p10", 1, -2},  {0, "N", 1, -2},
      {0, "Nx", 1, -2},  {0, "0", 1, -2},  {0, "N 30", 1, 3}, {0, "65566", 1, 3},
  };
  for (const JumpCase& c : kCases) {
    SCOPED_TRACE(std::string(c.tag) + " from " + std::to_string(c.from));
    engine.Done = 0;
    engine.CurPos = c.from;
    engine.NextPos = c.from + 1;
    EXPECT_EQ(engine.GotoTag(c.tag), c.result);
    if (c.to == -2) {
      EXPECT_TRUE(engine.IsDone());
    } else {
      EXPECT_FALSE(engine.IsDone());
      EXPECT_EQ(engine.CurPos, c.to == -1 ? c.from : c.to);
      EXPECT_EQ(engine.NextPos, c.to == -1 ? c.from + 1 : c.to);
    }
  }
  engine.Done = 0;
  EXPECT_EQ(engine.GotoID(20), 1);
  EXPECT_EQ(engine.NextPos, 1);
  EXPECT_EQ(engine.GotoID(31), 0);
  EXPECT_EQ(engine.GetCommandByID(20), script->Get(1));
  EXPECT_EQ(engine.GetCommandByID(0), nullptr);
  EXPECT_EQ(engine.GetCommandByID(31), nullptr);
  EXPECT_EQ(engine.PendingTag, 0);
}

TEST_F(ScriptEngineTest, JumpsWithoutAScriptOnlyRecordTheTag) {
  CScriptEngine bare;
  EXPECT_EQ(bare.GotoID(5), 1);
  EXPECT_EQ(bare.PendingTag, 5);
  EXPECT_EQ(bare.GotoTag("N7"), 1);
  EXPECT_EQ(bare.PendingTag, 7);
  EXPECT_EQ(bare.NextPos, 0);
  EXPECT_EQ(bare.CurPos, 0);
  EXPECT_FALSE(bare.IsDone());
  // A GOTO line run on it, as the console runs one.
  CScriptCommand line;
  line.Init(1);
  line.Code = 3;
  line.CopyArg(0, "P12");
  EXPECT_EQ(bare.RunBuiltIn(&line), nullptr);
  EXPECT_EQ(bare.PendingTag, 12);
  EXPECT_EQ(bare.GetCommandByID(12), nullptr);
  EXPECT_EQ(bare.GotoID(0), 1);
  EXPECT_TRUE(bare.IsDone());
  EXPECT_EQ(bare.Step(), nullptr);
}

TEST_F(ScriptEngineTest, WaitTurnsPassesSteps) {
  Start("SCRIPT: 2\n10 WaitTurns 3\n20 PING\n");
  ClearPrintedLines();
  engine.Step();  // WaitTurns
  EXPECT_TRUE(engine.IsWaiting());
  engine.Step();
  engine.Step();
  EXPECT_TRUE(Printed().empty());
  EXPECT_EQ(engine.WaitCount, 1);
  engine.Step();  // the count reaches 0 and the next line runs at once
  EXPECT_FALSE(engine.IsWaiting());
  EXPECT_EQ(Printed(), std::vector<std::string>{"Script running"});
}

TEST_F(ScriptEngineTest, ResetAndSetScript) {
  Start("SCRIPT: 300\n10 NOOP\n");
  EXPECT_EQ(engine.LineCount, 300);
  EXPECT_EQ(engine.SafetyLimit, 300);
  engine.Step();
  engine.AddKeyWord("x", 10);
  engine.Reset();
  EXPECT_EQ(engine.LoadedScript, nullptr);
  EXPECT_EQ(engine.LineCount, 0);
  EXPECT_EQ(engine.NextPos, 0);
  EXPECT_EQ(engine.SafetyLimit, 100);
  EXPECT_EQ(engine.KWList, nullptr);
  EXPECT_EQ(engine.KWSlots, 0);
  EXPECT_STREQ(engine.Prompt, "> ");
  EXPECT_STREQ(engine.Reply, "Huh?");
  engine.SafetyLimit = 500;
  engine.SetScript(script);
  EXPECT_EQ(engine.SafetyLimit, 500);  // only ever raised
}

TEST(ScriptEngineState, ResultStateWords) {
  struct StateCase {
    const char* word;
    uint8_t state;
  };
  const StateCase kCases[] = {{"NORM", 0},    {"ERROR", 1}, {"ABORT", 2}, {"INC", 3},  {"TRM", 4},
                              {"RESTART", 5}, {"END", 6},   {"norm", 0},  {"7", 7},    {" -1", 255},
                              {"300", 44},    {"3x", 3},    {"", 0},      {"Abort", 0}};
  for (const StateCase& c : kCases) EXPECT_EQ(GetResultState(c.word), c.state) << c.word;
}

}  // namespace
