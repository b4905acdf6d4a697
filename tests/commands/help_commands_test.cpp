// The quick help on the screen and in a file, the help-file prompt and the
// illegal-command answer.
#include "commands/help_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/shell_fixture.h"
#include "support/host_runner.h"

namespace {

// Checks the quick help against one reference text, the answer to an illegal command and the cheat
// switch. Help writes the text to a file, which must match this string byte for byte. QuickHelpCmd
// prints it on the display, where the test looks for each non-empty line and for the missing blank
// rows. OutputHelpToFile asks for a name first, and its result is compared with the same string. A
// change to the help text therefore has to be made here too, blank lines included.
const char kHelpFile[] = R"(Drelm Engine (v2.0)

*** Quick Help ***

The following commands are used to play the game

Up arrow: Move north (overhead) or move forwards (first person)
Down arrow: Move south (overhead) or move backwards (first person)
Left arrow: Move west (overhead) or turn left (first person)
Right arrow: Move east (overhead) or turn right (first person)

A: Attack
B: Board vehicle (ship, horse, etc.)
C: Cast spell (may require spell item)
D: Descend rope, ladder, stairs, etc.
E: Enter location (town, dungeon, etc.)
F: Fire vehicle's weapons (note that some don't have weapons)
G: Get item (treasure chest, weapon, etc.)
H: Hyperspace (while in space ship after launching)
I: Ignite a light source such as a torch (requires said item)
J: Jump
K: "Klimb" (climb) rope, ladder, stairs, etc.
L: Launch/land vehicle (aircraft, etc.)
M: Magic, set current spell
N: Negate time (requires magic item)
O: Offer gold
P: Pass turn (when no party allowed)
P: Party (when allowed)
   1-9: Set character 1-9
   A-F: Set character 10-15
   0 (zero): Set character by prompt
   P: Ping active character
   L: Display summary list
   S: Split/unsplit
   T: Trade inventory
   W: Wait
   O: Options
   Z: Display given PC stats
   Control-Z: Display given detailed PC stats list
   Spacebar: Pass remaining turns
Q: Quit and/or save game
R: Ready weapon, shield, or ammo
S: Steal
T: Talk
U: Unlock (requires key)
V: View (requires magic item)
W: Wear armor
X: Exit vehicle
Y: Yell
Z: Display PC stats

Spacebar: Pass turn

Control-D: Drop item
Control-I: Display PC inventory list
Control-L: Look
Control-M: Move NPC
Control-Q: Quit (no save)
Control-R: Rest
Control-U: Use
   Arrow: Use given item
   I: Use inventory
   V: Use vehicle
Control-Z: Display detailed PC stats list

Enter: Show object state (current selection)
Control-Enter: Show object state (select)

F1: Quick help (full text screen)
F2: Options menu (save named game, quit to main menu, and more)
F3: Save named game
F4: Load named game
F8: Toggle screen locking
F9: Toggle full text screen

Control-F1: Quick help (no full text screen)
Control-F8: Screen locking options

Control-Up/Down arrow: Move text display up or down by 1 line
Page Up/Down: Move text display up or down by 1 page

Refer to the manual.txt document for more information
)";

class HelpCommands : public ShellTest {
 protected:
  // The game must be started before it can be entered, and the printed lines are cleared last, so
  // that start-up output does not count in tests that look at the first line or at the whole list.
  void SetUp() override {
    ShellTest::SetUp();
    Start();
    game = EnterGame();
    ClearPrintedLines();
  }
  // Set by EnterGame for each test and not released here.
  CGame* game = nullptr;
};

TEST_F(HelpCommands, TheFileHoldsTheWholeHelpWithItsBlankLines) {
  const std::string path = dir.Root() + "/help.txt";
  ASSERT_EQ(Help(game, path.c_str()), 1);
  // An exact comparison, so blank lines, indents and the final line feed all count.
  EXPECT_EQ(testsupport::ReadFile(path), kHelpFile);
  EXPECT_TRUE(PrintedLines().empty());  // nothing on the screen
  // The directory does not exist, so the file cannot be created: Help returns 0 and, unlike a
  // successful write, prints to the screen.
  EXPECT_EQ(Help(game, (dir.Root() + "/no/such/dir/help.txt").c_str()), 0);
  // (The path may wrap over rows of the display.)
  const std::vector<std::string> lines = PrintedLines();
  // Has to stop the test when nothing was printed, since lines[0] is read next.
  ASSERT_FALSE(lines.empty());
  // rfind with position 0 tests for a prefix, which leaves the path after it out of the
  // comparison.
  EXPECT_EQ(lines[0].rfind("ERROR (Help): Could not open", 0), 0u) << lines[0];
}

TEST_F(HelpCommands, OnTheScreenTheKeyListHasNoBlankLines) {
  ui->MainTD->SetAutoPause(0);  // a page pause leaves a row of its own
  EXPECT_EQ(QuickHelpCmd(game), 1);
  std::vector<std::string> lines = PrintedLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "HELP");
  // Every line of the file is shown (wrapped where it is long), and no
  // row between the first key and the manual line is empty.
  const std::string file = kHelpFile;
  // Steps through the reference text by its line feeds. The text must end in one: otherwise find
  // gives npos, next + 1 wraps to 0 and the loop starts over without end.
  for (size_t start = 0; start < file.size();) {
    const size_t next = file.find('\n', start);
    // Two line feeds in a row give next equal to start, a blank line with nothing to look for.
    if (next > start) {
      EXPECT_TRUE(Has(lines, file.substr(start, next - start))) << file.substr(start, next - start);
    }
    start = next + 1;
  }
  // last stays 0 when the manual line is not found, and ASSERT_LT then stops the test before the
  // rows between are examined.
  size_t first = 0, last = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("Up arrow", 0) == 0) first = i;
    if (lines[i].rfind("Refer to the manual", 0) == 0) last = i;
  }
  ASSERT_LT(first, last);
  // (A line that fills its row exactly leaves the display's own empty row.)
  size_t columns = 0;
  // The widest printed row stands in for the display width.
  for (const std::string& line : lines) columns = std::max(columns, line.size());
  // Ends two rows short of the manual line, because the row directly above that line is the one
  // that must be blank, as checked after the loop.
  for (size_t i = first; i + 1 < last; ++i) {
    // An empty row passes only when the row above it is as wide as the widest one.
    EXPECT_TRUE(!lines[i].empty() || lines[i - 1].size() == columns) << "row " << i << " after " << lines[i - 1];
  }
  EXPECT_TRUE(lines[last - 1].empty());
}

TEST_F(HelpCommands, TheFilePromptCancelsAsksBeforeReplacingAndWrites) {
  struct Case {
    const char* keys;
    const char* before;  // the file's text before, null when absent
    const char* answer;  // the last line before the prompt
    // True when the file must hold the help text afterwards; otherwise it must be as it was
    // before, old text or absent.
    bool written;
  } cases[] = {
      {"key RETURN\n", nullptr, "Canceled", false},
      {"type help.txt\nkey RETURN\n", nullptr, "Done", true},
      {"type help.txt\nkey RETURN\nkey N\n", "old", "File exists, overwrite? NO", false},
      {"type help.txt\nkey RETURN\nkey Y\n", "old", "Done", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const std::string path = dir.Root() + "/help.txt";
    // Clears what an earlier case or run left, so that a null "before" really starts without a
    // file and no overwrite question comes up.
    std::remove(path.c_str());
    if (c.before) dir.WriteRaw("help.txt", c.before);
    ClearPrintedLines();
    Keys(c.keys);
    // The prompt returns 1 for a cancelled and a declined write as well, so only the file and the
    // printed answer tell the outcomes apart.
    EXPECT_EQ(OutputHelpToFile(game), 1);
    std::vector<std::string> lines = PrintedLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "- Empty to exit");
    EXPECT_TRUE(Has(lines, c.answer));
    EXPECT_EQ(lines.back(), "CMD:");
    // An absent file is read as "", which lets the cancelled case share the comparison below.
    const std::string now = testsupport::FileExists(path) ? testsupport::ReadFile(path) : "";
    EXPECT_EQ(now, c.written ? kHelpFile : (c.before ? c.before : ""));
    std::remove(path.c_str());
  }
}

TEST_F(HelpCommands, IllegalCommandOnlyWhileAGameIsInPlay) {
  IllegalCommand(game);
  // The whole list is compared: one answer and then the prompt, nothing else.
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"-ILLEGAL COMMAND!", "CMD:"}));
  ClearPrintedLines();
  // With no game in play the same call must not print the answer.
  game->GameInPlay = 0;
  IllegalCommand(game);
  EXPECT_FALSE(Has(PrintedLines(), "-ILLEGAL COMMAND!"));
  // The answer follows CheatAllowed alone here, as GameInPlay is still 0 when it turns to 1.
  EXPECT_EQ(IsCheatAllowed(game), 0);
  game->CheatAllowed = 1;
  EXPECT_EQ(IsCheatAllowed(game), 1);
}

}  // namespace
