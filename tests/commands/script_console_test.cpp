// The script console on the game's script engine and the plug-in console
// on its plug-in manager, typed at through the keyboard.
#include "commands/script_console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "file_tool_fixture.h"
#include "script/plugin_manager.h"
#include "script/script_command.h"
#include "script/script_words.h"
#include "support/text_match.h"
#include "world/game.h"

namespace {

using testsupport::Has;

// A global because the handler is a plain function pointer and can carry no state of its own.
// SetUp sets it back to 0 for each test.
int gCounted = 0;
// Stands in for a script command. It adds up the arguments instead of the calls, so a repeat that
// lost its arguments would show in the total.
int Count(CGame*, CScriptEngine*, CScriptCommand* line) {
  gCounted += line->ArgCount;
  return 1;
}

// Fixture with a bare game of its own, typed at through Type(). The game is destroyed before the
// base class tears down its surroundings.
class ScriptConsoleTest : public FileToolTest {
 protected:
  void SetUp() override {
    FileToolTest::SetUp();
    game = std::make_unique<CGame>();
    game->ScenarioNum = 1;
    gCounted = 0;
  }
  void TearDown() override {
    game.reset();
    FileToolTest::TearDown();
  }
  // Types each line and Return, then the empty line that closes the console.
  std::vector<std::string> Type(const std::vector<std::string>& lines, bool plugins = false) {
    std::string keys;
    for (const std::string& line : lines) keys += line + "{ENTER}";
    // This extra Return is the empty line on which the console exits; without it the console would
    // go on waiting for input.
    keys += "{ENTER}";
    CGame* g = game.get();
    return plugins ? Run([g] { return g->PluginConsole(); }, keys) : Run([g] { return g->console(); }, keys);
  }
  std::unique_ptr<CGame> game;
};

TEST_F(ScriptConsoleTest, ShowsItsKeysAndPrintsTextsAsTheyAre) {
  // The percent signs must come out unchanged, so the text may not be used as a format. The second
  // message has no closing quote and runs to the end of the line.
  std::vector<std::string> lines = Type({"Message \"50% %s %n\"", "Message \"open to the end"});
  for (const char* line : {"*** Script Console ***", "!!: Repeat", "e: Edit previous command", "t: Display tag",
                           "<Return>: Exit", "50% %s %n", "open to the end"})
    EXPECT_TRUE(Has(lines, line)) << line;
  EXPECT_FALSE(Has(lines, "Result state"));
}

TEST_F(ScriptConsoleTest, PrintsTheResultStateAndTheTag) {
  // One state prints by name, one as a number, and a jump prints its tag with no state at all. A
  // null third field means nothing is checked for absence.
  const struct {
    const char* line;
    const char* printed;
    const char* absent;
  } kCases[] = {
      {"BREAK INC", "Result state: INCOMPLETE", nullptr},
      {"BREAK END", "Result state: 6", nullptr},
      {"GOTO 17", "Tag: 17", "Result state"},
  };
  for (const auto& c : kCases) {
    ClearPrintedLines();
    std::vector<std::string> lines = Type({c.line});
    EXPECT_TRUE(Has(lines, c.printed)) << c.line;
    if (c.absent) {
      EXPECT_FALSE(Has(lines, c.absent)) << c.line;
    }
  }
}

TEST_F(ScriptConsoleTest, VerifyJumpsOnlyOnYes) {
  std::vector<std::string> yes = Type({"Verify 5", "Y"});
  EXPECT_TRUE(Has(yes, "Tag: 5"));
  // Drops the lines of the first run, so a "Tag: 5" printed there cannot be mistaken for one from
  // the second.
  ClearPrintedLines();
  std::vector<std::string> no = Type({"Verify 5", "N"});
  EXPECT_FALSE(Has(no, "Tag: 5"));
}

TEST_F(ScriptConsoleTest, RefusesUnknownWordsAndRepeatsOnlyAParsedLine) {
  // The first !! has nothing to repeat. FOO is refused and therefore not remembered, so the second
  // !! fails in the same way, which gives the count of 2.
  std::vector<std::string> lines = Type({"!!", "FOO 1", "!!", " Message x"});
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "No previous command defined"), 2);
  EXPECT_TRUE(Has(lines, "Invalid command FOO"));
  EXPECT_TRUE(Has(lines, "Invalid command"));
}

TEST_F(ScriptConsoleTest, RepeatRunsTheParsedLineAgain) {
  const uint16_t code = GetScriptCommandCode("Sound");
  ASSERT_NE(code, 0);
  // Replaces the engine's handler for Sound, so the test sees the parsed arguments and plays
  // nothing.
  game->ScriptCommands[code] = &Count;
  // The quoted "b c" is one argument and the run of blanks before d adds none, so the line has 3.
  // Typed once and repeated twice, it gives 9.
  Type({"Sound a \"b c\"   d", "!!", "!!"});
  EXPECT_EQ(gCounted, 9);  // three arguments, three times
}

TEST_F(ScriptConsoleTest, TShowsTheTagAndEEditsThePreviousLine) {
  // The first t shows tag 0. GOTO 9 prints its tag and the next t prints it again, hence two. Then
  // e brings back "Message hi" for editing, and the typed ! is added to its end.
  std::vector<std::string> lines = Type({"t", "GOTO 9", "t", "Message hi", "e", "!"});
  EXPECT_TRUE(Has(lines, "Tag: 0"));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Tag: 9"), 2);
  EXPECT_TRUE(Has(lines, "hi!"));
}

TEST_F(ScriptConsoleTest, TheKeyCommandNeedsCheats) {
  ClearPrintedLines();
  Keys("{ENTER}");
  // Called directly, since this is the key command that does the cheat check. It returns 1 whether
  // or not the console opens, so the heading is what tells the two apart.
  EXPECT_EQ(ScriptConsoleCmd(game.get()), 1);
  EXPECT_FALSE(Has(PrintedLines(), "*** Script Console ***"));
  game->CheatAllowed = 1;
  Keys("{ENTER}");
  EXPECT_EQ(ScriptConsoleCmd(game.get()), 1);
  EXPECT_TRUE(Has(PrintedLines(), "*** Script Console ***"));
}

// A plug-in command that answers ping and returns null for anything else, which the console
// reports as no value. The %s in the answer has to be printed as it stands.
const char* Pong(const char* command) { return std::strcmp(command, "ping") == 0 ? "pong %s" : nullptr; }

TEST_F(ScriptConsoleTest, ThePluginConsoleSendsEachLine) {
  // The game has no plug-in manager yet. The console reports that and returns 1 before its
  // heading, so no keys are needed.
  EXPECT_EQ(game->PluginConsole(), 1);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (PluginConsole): Plugin manager not created"));
  EXPECT_FALSE(Has(PrintedLines(), "*** Plugin Console ***"));

  game->PlugIns = new CPlugInManager;
  ASSERT_EQ(game->PlugIns->Init(2), 1);
  game->PlugIns->Commands[1] = &Pong;
  ClearPrintedLines();
  // The two pongs come from ping and from the edited last line, where five {BACK} are enough to
  // clear hello. The other lines, both !! and hello, get no answer and make up the three warnings.
  std::vector<std::string> lines = Type({"!!", "ping", "hello", "!!", "e", "{BACK}{BACK}{BACK}{BACK}{BACK}ping"}, true);
  EXPECT_TRUE(Has(lines, "*** Plugin Console ***"));
  EXPECT_TRUE(Has(lines, "(<Return> to exit)"));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "pong %s"), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "WARNING (PluginConsole): No plugin returned a value"), 3);
}

}  // namespace
