// The built-in control commands: BREAK, GOTO and CheckState, Random and
// CRandom, the input commands with their options, Pause, WaitTime and Time,
// and a quit during each command that waits for the player.
#include <gtest/gtest.h>

#include "framework/debug.h"
#include "framework/random.h"
#include "framework/text/text_display.h"
#include "script_fixture.h"

namespace {

class BuiltInTest : public ScriptTest {
 protected:
  // A seed whose first RandomInt(1, max) is the roll.
  static uint32_t SeedFor(int max, int roll) {
    // Tries seeds in order and draws once from each. The roll must lie in 1 to max, or no seed can
    // match. The draw has already been used when this returns, so callers seed again with the
    // result before running a script.
    for (uint32_t seed = 1;; ++seed) {
      SeedRandom(seed);
      if (RandomInt(1, max) == roll) return seed;
    }
  }
  // Runs with keys queued first; the printed lines.
  std::vector<std::string> RunWithKeys(const std::string& text, const std::string& keys) {
    // The keys must be queued before the script runs, because the input commands read them while
    // RunScript is under way.
    Keys(keys);
    return RunScript(text);
  }
};

TEST_F(BuiltInTest, BreakEndsTheScriptWithItsState) {
  PrintIntoMemory();
  // A plain BREAK gives 0, a number gives itself, and the words ABORT and END give 2 and 6. PING
  // on the next line would print, so the empty output shows that nothing ran after the BREAK.
  const std::pair<const char*, uint8_t> kCases[] = {{"BREAK", 0}, {"BREAK ABORT", 2}, {"BREAK 9", 9}, {"BREAK END", 6}};
  for (const auto& [line, state] : kCases) {
    EXPECT_TRUE(RunScript(std::string("SCRIPT: 20\n10 ") + line + "\n20 PING\n").empty()) << line;
    EXPECT_TRUE(engine.IsDone());
    EXPECT_EQ(engine.Result, state) << line;
  }
}

TEST_F(BuiltInTest, AFailedGotoLeavesErrorForCheckState) {
  PrintIntoMemory();
  EXPECT_EQ(RunScript("SCRIPT: 20\n10 GOTO 99\n20 CheckState ERROR 40\n30 PING\n40 M jumped\n"),
            (std::vector<std::string>{"SCRIPT ERROR (GOTO): Invalid tag 99", "SCRIPT ERROR: Line 0", "jumped"}));
  EXPECT_EQ(RunScript("SCRIPT: 20\n10 BREAK\n"), std::vector<std::string>{});
  // The inverted test; CheckState on the first line sees NORM.
  EXPECT_EQ(RunScript(
                "SCRIPT: 20\n10 CheckState NORM 30\n20 M no\n30 GOTO\n40 CheckState !NORM 60\n50 M no\n60 M yes\n"),
            (std::vector<std::string>{"SCRIPT ERROR (GOTO): Argument underrun", "SCRIPT ERROR: Line 2", "yes"}));
  EXPECT_EQ(RunScript("SCRIPT: 20\n10 CheckState NORM\n20 CheckState ERROR 77\n30 CheckState !INC 78\n"),
            (std::vector<std::string>{"SCRIPT ERROR (CheckState): Argument underrun", "SCRIPT ERROR: Line 0",
                                      "SCRIPT ERROR (CheckState): Invalid tag 77", "SCRIPT ERROR: Line 1",
                                      "SCRIPT ERROR (CheckState): Invalid tag 78", "SCRIPT ERROR: Line 2"}));
}

TEST_F(BuiltInTest, RandomNeverJumpsAtZeroAndAlwaysAtAHundred) {
  PrintIntoMemory();
  // The edges must hold for any roll, hence many seeds. Without the jump the script falls through
  // from 20 to 30 and prints both words; with it, only "yes" appears.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SeedRandom(seed);
    EXPECT_EQ(RunScript("SCRIPT: 20\n10 Random 0 30\n20 M no\n30 M yes\n"), (std::vector<std::string>{"no", "yes"}));
    EXPECT_EQ(RunScript("SCRIPT: 20\n10 Random 100 30\n20 M no\n30 M yes\n"), std::vector<std::string>{"yes"});
  }
  // A chance of 100 makes the jump certain, so the missing tag is reported whatever the roll.
  EXPECT_EQ(RunScript("SCRIPT: 20\n10 Random 100 77\n20 Random 5\n"),
            (std::vector<std::string>{"SCRIPT ERROR (Random): Invalid tag 77", "SCRIPT ERROR: Line 0",
                                      "SCRIPT ERROR (Random): Argument underrun", "SCRIPT ERROR: Line 1"}));
}

TEST_F(BuiltInTest, CRandomChoosesByWeight) {
  PrintIntoMemory();
  // The weights add up to 4, so roll 1 takes tag 30 and rolls 2 to 4 take tag 40. The BREAK lines
  // keep one branch from running into the next.
  const std::string weighted =
      "SCRIPT: 20\n10 CRandom 1 30 3 40\n20 M none\n25 BREAK\n30 M first\n35 BREAK\n40 M second\n";
  for (int roll = 1; roll <= 4; ++roll) {
    SeedRandom(SeedFor(4, roll));
    EXPECT_EQ(RunScript(weighted), std::vector<std::string>{roll == 1 ? "first" : "second"}) << roll;
  }
  // A "-" in place of a tag means no jump: whichever weight is chosen, the script goes on with the
  // next line and reports no error.
  for (int roll = 1; roll <= 4; ++roll) {
    SeedRandom(SeedFor(4, roll));
    EXPECT_EQ(RunScript("SCRIPT: 20\n10 CRandom 1 - 3 -\n20 M none\n"), std::vector<std::string>{"none"});
  }
  // Weights that would wrap a 16-bit sum.
  SeedRandom(7);
  // The sum is 60000, above the 32767 a signed 16-bit value can hold. Both choices lead to tag 30,
  // so the outcome does not depend on the seed.
  EXPECT_EQ(RunScript("SCRIPT: 20\n10 CRandom 30000 30 30000 30\n20 M none\n30 M chosen\n"),
            std::vector<std::string>{"chosen"});
  struct ErrorCase {
    const char* line;
    const char* message;
  };
  // The total must be above zero: 0 + 0 and 5 - 9 = -4 both find no tag. Three arguments are too
  // few, while five leave a weight without its tag. In the last case both tags are missing, so
  // every roll fails alike.
  const ErrorCase kErrors[] = {
      {"CRandom 0 30 0 40", "SCRIPT ERROR (CRandom): Could not find tag"},
      {"CRandom 5 30 -9 40", "SCRIPT ERROR (CRandom): Could not find tag"},
      {"CRandom 1 30 3", "SCRIPT ERROR (CRandom): Argument underrun"},
      {"CRandom 1 30 3 40 5", "SCRIPT ERROR (CRandom): Missing argument"},
      {"CRandom 1 77 1 77", "SCRIPT ERROR (CRandom): Invalid tag 77"},
  };
  for (const ErrorCase& c : kErrors) {
    // CheckState with tag 0 ends the script instead of looking for a line. "went on" would
    // therefore appear only if the failed command had not left ERROR behind.
    EXPECT_EQ(RunScript(std::string("SCRIPT: 20\n10 ") + c.line + "\n20 CheckState ERROR 0\n30 M went on\n"),
              (std::vector<std::string>{c.message, "SCRIPT ERROR: Line 0"}))
        << c.line;
  }
}

TEST_F(BuiltInTest, DoStringInputOptions) {
  struct StringCase {
    const char* options;
    const char* keys;
    std::vector<std::string> printed;
    uint8_t result = 0;
  };
  // A match ignores case and jumps to 50; other answers go to the -ITAG line or on to the next.
  // Only an empty answer triggers -ABORTNONE, which ends with 2 like BREAK ABORT. -NNL leaves the
  // line open, giving "Hm.next", and -IPAUSE uses up the extra key x. Options act in order, so the
  // prompt is already printed when -LOUD is refused.
  const StringCase kCases[] = {
      {"", "yes{ENTER}", {"yes", "matched"}},
      {"", "{ENTER}", {"", "next"}},
      {"-ABORTNONE", "{ENTER}", {}, 2},
      {"-ABORTNONE", "no{ENTER}", {"no", "next"}},
      {"-PROMPT", "YES{ENTER}", {"> YES", "matched"}},
      {"-ITAG 70 -IMESSAGE \"What was that?\"", "no{ENTER}", {"no", "What was that?", "invalid"}},
      {"-IMESSAGE Hm. -NNL", "no{ENTER}", {"no", "Hm.next"}},
      {"-IPAUSE -IMESSAGE Hm.", "no{ENTER}x", {"no", "Hm.", "next"}},
      {"-ITAG 99",
       "no{ENTER}",
       {"no", "SCRIPT ERROR (DoStringInput): Invalid tag 99 for \"invalid\" (unknown) string", "SCRIPT ERROR: Line 1",
        "next"}},
      {"-ITAG", "", {"SCRIPT ERROR (DoStringInput -ITAG): Argument underrun", "SCRIPT ERROR: Line 1", "next"}},
      {"-IMESSAGE", "", {"SCRIPT ERROR (DoStringInput -IMESSAGE): Argument underrun", "SCRIPT ERROR: Line 1", "next"}},
      {"-PROMPT -LOUD", "", {"> SCRIPT ERROR (DoStringInput): Invalid option: -LOUD", "SCRIPT ERROR: Line 1", "next"}},
  };
  for (const StringCase& c : kCases) {
    SCOPED_TRACE(c.options);
    EXPECT_EQ(RunWithKeys(std::string("SCRIPT: 20\n10 AddKeyWords yes 50 bad 99\n20 DoStringInput ") + c.options +
                              "\n30 M next\n40 BREAK\n50 M matched\n60 BREAK\n70 M invalid\n",
                          c.keys),
              c.printed);
    EXPECT_EQ(engine.Result, c.result);
  }
  // AddKeyWords accepts a tag that does not exist; it is looked up only when the word is typed.
  // This message lacks the "for" part that a bad -ITAG adds.
  EXPECT_EQ(RunWithKeys("SCRIPT: 20\n10 AddKeyWords bad 99\n20 DoStringInput\n30 M next\n", "bad{ENTER}"),
            (std::vector<std::string>{"bad", "SCRIPT ERROR (DoStringInput): Invalid tag 99", "SCRIPT ERROR: Line 1",
                                      "next"}));
}

TEST_F(BuiltInTest, VerifyAsksAndJumpsOnYes) {
  struct VerifyCase {
    const char* options;
    const char* keys;
    std::vector<std::string> printed;
  };
  // A jump prints only "yes", and no jump prints "no" and then "yes". Without -ND any key other
  // than y counts as a no; with it, x and q are passed over until y or n comes. -NOT turns the
  // jump round but not the printed answer. An unknown option fails before the question, so that
  // case needs no key.
  const VerifyCase kCases[] = {
      {"", "y", {"YES", "yes"}},
      {"", "x", {"NO", "no", "yes"}},
      {"-NOT", "n", {"NO", "yes"}},
      {"-NOT", "y", {"YES", "no", "yes"}},
      {"-ND", "xqy", {"YES", "yes"}},
      {"-ND -NOT", "xn", {"NO", "yes"}},
      {"-MAYBE", "", {"SCRIPT ERROR (Verify): Invalid option: -MAYBE", "SCRIPT ERROR: Line 0", "no", "yes"}},
  };
  for (const VerifyCase& c : kCases) {
    SCOPED_TRACE(std::string(c.options) + " " + c.keys);
    EXPECT_EQ(RunWithKeys(std::string("SCRIPT: 20\n10 Verify 30 ") + c.options + "\n20 M no\n30 M yes\n", c.keys),
              c.printed);
  }
  // The tag is looked up only once the answer calls for a jump, so YES is printed before the
  // error. N99 is taken as a tag, not as an option or an answer.
  EXPECT_EQ(RunWithKeys("SCRIPT: 20\n10 Verify N99\n20 Verify\n", "y"),
            (std::vector<std::string>{"YES", "SCRIPT ERROR (Verify): Invalid tag N99", "SCRIPT ERROR: Line 0",
                                      "SCRIPT ERROR (Verify): Argument underrun", "SCRIPT ERROR: Line 1"}));
}

TEST_F(BuiltInTest, PauseWaitsForAKeyUnlessDone) {
  win::headless::InjectKey(400, 'X');
  EXPECT_EQ(RunScript("SCRIPT: 20\n10 M before\n20 Pause\n30 M after\n"),
            (std::vector<std::string>{"before", "after"}));  // the prompt is erased
  EXPECT_GE(win::headless::Now(), 400u);
  uint32_t now = win::headless::Now();
  // This key lies ahead on the clock. A Pause that waited by mistake would end there and move the
  // clock, which the last check of this test would catch.
  win::headless::InjectKey(now + 400, 'X');
  int counted = td->pauseCount;
  // -APINC raises the display's pause count even though -DONE skips the wait.
  EXPECT_TRUE(RunScript("SCRIPT: 20\n10 Pause -APINC -DONE\n").empty());
  EXPECT_EQ(td->pauseCount, counted + 1);
  EXPECT_EQ(RunScript("SCRIPT: 20\n10 Pause -DONE\n20 Pause -SOON\n30 M after\n"),
            (std::vector<std::string>{"SCRIPT ERROR (Pause): Invalid option: -SOON", "SCRIPT ERROR: Line 1", "after"}));
  EXPECT_EQ(win::headless::Now(), now);
}

TEST_F(BuiltInTest, DoKeyInputLooksUpTheKey) {
  // -SHOW prints the key's name without ending the line, so the script's own text follows it: "UP"
  // and "up" give "UPup". A letter is shown in upper case but still matches the lower-case
  // keyword. A key without a keyword is not shown and goes on to "none".
  const std::string text =
      "SCRIPT: 20\n10 AddKeyWords UP 40 a 50\n20 DoKeyInput -SHOW\n30 M none\n35 BREAK\n40 M up\n45 BREAK\n50 M a\n";
  EXPECT_EQ(RunWithKeys(text, "{UP}"), (std::vector<std::string>{"UPup"}));
  EXPECT_EQ(RunWithKeys(text, "a"), (std::vector<std::string>{"Aa"}));
  EXPECT_EQ(RunWithKeys(text, "b"), (std::vector<std::string>{"none"}));
  EXPECT_EQ(RunWithKeys(text, "{ENTER}"), (std::vector<std::string>{"none"}));  // no printable character
  EXPECT_EQ(RunWithKeys("SCRIPT: 20\n10 AddKeyWords UP 40\n20 DoKeyInput\n30 M none\n40 M up\n", "{UP}"),
            (std::vector<std::string>{"up"}));
  // The refused option stops the first DoKeyInput before it reads, so the single queued key is
  // still there for the second, which then fails on the missing tag 99.
  EXPECT_EQ(RunWithKeys("SCRIPT: 20\n10 AddKeyWords UP 99\n20 DoKeyInput -SHOW -HIDE\n30 DoKeyInput\n", "{UP}"),
            (std::vector<std::string>{"SCRIPT ERROR (DoKeyInput): Invalid option: -HIDE", "SCRIPT ERROR: Line 1",
                                      "SCRIPT ERROR (DoKeyInput): Invalid tag 99", "SCRIPT ERROR: Line 2"}));
}

TEST_F(BuiltInTest, WaitTimeWaitsOnTheVirtualClock) {
  const std::string keys =
      "SCRIPT: 20\n10 AddKeyWords a 40 b 50\n20 WaitTime 500 -ASYNC\n25 DoKeyInput\n30 M none\n"
      "35 BREAK\n40 M a\n45 BREAK\n50 M b\n";
  // While an -ASYNC wait runs, messages are handled and a key goes nowhere.
  win::headless::InjectKey(100, 'A');
  // The key at 700 comes after the 500 ms wait has ended, so DoKeyInput gets it. If the earlier A
  // had been kept, the script would have printed "a".
  win::headless::InjectKey(700, 'B');
  EXPECT_EQ(RunScript(keys), std::vector<std::string>{"b"});
  EXPECT_GE(win::headless::Now(), 700u);

  // A -SYNC wait handles nothing: the key waits for DoKeyInput.
  uint32_t start = win::headless::Now();
  // The key falls inside the 300 ms wait, like the A of the first run, but this time it must
  // survive.
  win::headless::InjectKey(start + 100, 'A');
  std::string sync = keys;
  // The 10 is the length of "500 -ASYNC"; the rest of the script stays the same.
  sync.replace(sync.find("500 -ASYNC"), 10, "300 -SYNC");
  EXPECT_EQ(RunScript(sync), std::vector<std::string>{"a"});
  EXPECT_GE(win::headless::Now(), start + 300);

  start = win::headless::Now();
  // An unknown type is only a warning: no line number is reported, the state stays NORM so
  // CheckState skips "error", and the 200 ms wait still takes place. Times of -5 and 0 return at
  // once without complaint; only the missing argument is an error.
  EXPECT_EQ(RunScript("SCRIPT: 20\n10 WaitTime 200 -SOON\n20 CheckState NORM 40\n30 M error\n40 WaitTime -5\n"
                      "50 WaitTime 0\n60 WaitTime\n"),
            (std::vector<std::string>{"SCRIPT ERROR (WaitTime): Ignoring invalid type: -SOON",
                                      "SCRIPT ERROR (WaitTime): Argument underrun", "SCRIPT ERROR: Line 5"}));
  EXPECT_EQ(win::headless::Now(), start + 200);
}

TEST_F(BuiltInTest, MessagesPingAndDebugLines) {
  PrintIntoMemory();
  // Percent signs must come out as written, so the text may not be used as a format string. DBG
  // prints nothing while debugging is off, yet still reports a missing argument, under the name
  // Message.
  const std::string text = "SCRIPT: 20\n10 M \"100% %s\"\n20 DBG \"%d debug\"\n30 PING\n40 M\n50 DBG\n60 Def 1 2\n";
  EXPECT_EQ(RunScript(text),
            (std::vector<std::string>{"100% %s", "Script running", "SCRIPT ERROR (Message): Argument underrun",
                                      "SCRIPT ERROR: Line 3", "SCRIPT ERROR (Message): Argument underrun",
                                      "SCRIPT ERROR: Line 4"}));
  gDebugOn = 1;
  // The roll of 42 is within the chance of 50, so the script jumps to 40 and "no" is not printed.
  SeedRandom(SeedFor(100, 42));
  EXPECT_EQ(RunScript("SCRIPT: 20\n10 DBG \"%d debug\"\n20 Random 50 40\n30 M no\n40 NOOP\n"),
            (std::vector<std::string>{"%d debug", "DBG: Modified random number = 42",
                                      "DBG (Random): Rolled 42 (chance 50)"}));
  gDebugOn = 0;
}

TEST(BuiltInTime, TimePrintsTheLocalTime) {
  // This test does not use the fixture, so it sets the clock, the input and the display itself and
  // cleans up at its end. The virtual clock starts at the given local time, which makes the
  // printed time exact.
  win::headless::ResetForTest("08:30:05.250");
  testsupport::ScenarioDir dir(1);
  SetCurrentInput(nullptr);
  SetCurrentTD(nullptr);
  dir.Write("script1.dat", "SCRIPT: 20\n10 Time\n20 WaitTime 1000\n30 Time\n");
  CLoadedScript* script = LoadScriptFileByID(1, 1);
  ASSERT_NE(script, nullptr);
  CScriptEngine engine;
  engine.SetScript(script);
  ClearPrintedLines();
  while (!engine.IsDone()) engine.Step();
  // The wait of 1000 ms moves the seconds from 5 to 6 and leaves the milliseconds at 250, so no
  // other step may take time.
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"Time: H:8 M:30 S:5 MS:250", "Time: H:8 M:30 S:6 MS:250"}));
  // The engine was handed this script, so it is reset before the script is freed.
  engine.Reset();
  FreeScript(script);
  ClearPrintedLines();
}

TEST_F(BuiltInTest, AQuitEndsEveryWaitForThePlayer) {
  // The window is closed while the command waits.
  const char* const kLines[] = {"DoConvInput",        "DoKeyInput", "DoStringInput -ABORTNONE", "Verify 30",
                                "Verify 30 -ND -NOT", "Pause",      "WaitTime 5000 -ASYNC"};
  for (const char* line : kLines) {
    SCOPED_TRACE(line);
    // Each pass ends with a destroyed window and a quit under way. The clock, the window, the quit
    // flag and the display are therefore all set up anew, or the next command would begin in a
    // program that is already quitting.
    win::headless::ResetForTest();
    gMainWindow = nullptr;
    gQuitRequested = 0;
    ASSERT_EQ(ACreateMainWindow(0, 0, kWindowW, kWindowH), 1);
    td = MakeDisplay(80, 25, 400);
    MakeCurrent(td.get());
    Start(std::string("SCRIPT: 20\n10 AddKeyWords * 30\n20 ") + line + "\n30 M jumped\n");
    // The message arrives at 100 ms of virtual time, when the command is already waiting.
    win::headless::InjectMessage(100, gMainWindow, win::WM_DESTROY, 0, 0);
    ClearPrintedLines();
    // The first step runs AddKeyWords, the second the command that waits.
    engine.Step();
    engine.Step();
    EXPECT_EQ(AIsQuitting(), 1);
    // A quit is neither an answer nor an error nor the script's end. With -NOT in particular, it
    // must not pass for a no and cause the jump.
    EXPECT_FALSE(engine.IsDone());
    EXPECT_EQ(engine.Result, CScriptEngine::NORM);
    EXPECT_EQ(engine.NextPos, 2);  // no jump: the runner stops here
    // The 5000 ms WaitTime shows this best: the quit at 100 ms has to cut the wait short.
    EXPECT_LT(win::headless::Now(), 1000u);
    for (const std::string& printed : Printed()) EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
  }
}

}  // namespace
