// The start menu end to end: its screen, keys, submenus, the scenario choice and quitting.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/host_runner.h"

namespace {

using testsupport::Has;
using testsupport::HostRun;
using testsupport::RunHost;
using testsupport::SnapLines;
using testsupport::TempDir;
using testsupport::WriteFile;

// Small fonts so every line of the menus fits a row of the default window.
const char kSmallFonts[] = "FONTSIZE: 1\nFSFONTSIZE: 1\n";

// Builds the world most of these tests run in: a temporary directory whose DATA1/main.cfg holds
// the small fonts first and the test's own settings after them. It covers data set 1 only, so a
// test that needs another scenario adds it with WriteData.
TempDir Scenario(const std::string& mainCfg) {
  TempDir dir("startmenu");
  std::string data = dir.Path() + "/DATA1";
  mkdir(data.c_str(), 0777);
  WriteFile(data + "/main.cfg", kSmallFonts + mainCfg);
  return dir;
}

// Adds one file to any data set. The result of mkdir is ignored, so calling it again for a
// directory that already exists is fine, as with the two files of data set 2 below. The text is
// written as given: a main.cfg that should keep the menu on the screen needs kSmallFonts put in
// front by the caller.
void WriteData(const std::string& dir, int dataSet, const std::string& name, const std::string& text) {
  std::string data = dir + "/DATA" + std::to_string(dataSet);
  mkdir(data.c_str(), 0777);
  WriteFile(data + "/" + name, text);
}

// Cuts leading spaces only, since the rows are indented to place them on the screen. A row made up
// of nothing but spaces has no first character to find and comes back empty, which lets callers
// drop blank rows. Trailing spaces stay.
std::string Trimmed(const std::string& line) {
  size_t start = line.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : line.substr(start);
}

// The directory holds no DATA1 at all, so the start-up read fails. The error snapshot has to come
// before SPACE, because that key dismisses the message. The menu then still opens with scenario 1,
// unlike a failed choice made from the menu, which leaves 0.
TEST(StartMenu, WithoutMainCfgTheErrorLineComesFirst) {
  TempDir dir("startmenu");
  HostRun run = RunHost(dir, "snap error\nkey SPACE\nsnap menu\nclose\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  auto error = SnapLines(run, "error");
  ASSERT_FALSE(error.empty());
  // Indexing row 0 pins the message to the very top of the screen; a search through the rows would
  // accept it anywhere.
  EXPECT_EQ(error[0], "ERROR: Unable to read config file \"DATA1\\main.cfg\"");
  EXPECT_TRUE(Has(error, "[Press any key to continue]"));
  auto menu = SnapLines(run, "menu");
  EXPECT_TRUE(Has(menu, "Drelm Engine"));
  EXPECT_TRUE(Has(menu, "Scenario ID: 1"));
  EXPECT_TRUE(Has(menu, "CHOICE:"));
}

TEST(StartMenu, ACommandLineNamingAMissingFileIsReported) {
  TempDir dir = Scenario("TITLE: Not this one\n");
  // The whole command line is the path, quotes and all: a quoted name of a
  // file that exists is not found either.
  mkdir((dir.Path() + "/conf").c_str(), 0777);
  // The std::string around kSmallFonts is required: two character arrays cannot be joined with +.
  WriteFile(dir.Path() + "/conf/alt.cfg", std::string(kSmallFonts) + "TITLE: The alternative\n");
  // In the first case two separate arguments, "no" and "such.cfg", are reported as the single path
  // "no such.cfg", joined by a space.
  const struct {
    std::vector<std::string> args;
    const char* error;
  } kCases[] = {
      {{"no", "such.cfg"}, "ERROR: Unable to read config file \"no such.cfg\""},
      {{"\"conf\\alt.cfg\""}, "ERROR: Unable to read config file \"\"conf\\alt.cfg\"\""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.error);
    HostRun run = RunHost(dir, "snap error\nkey SPACE\nsnap menu\n", c.args);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Has(SnapLines(run, "error"), c.error));
    // Neither title may appear. The first would mean a fallback to DATA1/main.cfg, the second that
    // the quotes had been stripped from the path.
    EXPECT_FALSE(Has(SnapLines(run, "menu"), "Not this one"));
    EXPECT_FALSE(Has(SnapLines(run, "menu"), "The alternative"));
  }
}

// The named file replaces DATA1/main.cfg, whose title must not win. The backslash in the argument
// has to reach conf/alt.cfg on disk, and DATASET sets the scenario ID to 4 although no DATA4
// directory exists.
TEST(StartMenu, ACommandLineNamingAFileReadsIt) {
  TempDir dir = Scenario("TITLE: Not this one\n");
  mkdir((dir.Path() + "/conf").c_str(), 0777);
  WriteFile(dir.Path() + "/conf/alt.cfg", std::string(kSmallFonts) + "TITLE: The alternative\nDATASET: 4\n");
  HostRun run = RunHost(dir, "snap menu\n", {"conf\\alt.cfg"});
  auto menu = SnapLines(run, "menu");
  EXPECT_TRUE(Has(menu, "The alternative"));
  EXPECT_TRUE(Has(menu, "Scenario ID: 4"));
}

TEST(StartMenu, TheStartScreen) {
  // The percent signs check that a title is shown literally. If it were used as a printf format,
  // "%s" and "% D" would be taken as conversions.
  TempDir dir = Scenario("TITLE: The %s of 100% Doom\n");
  HostRun run = RunHost(dir, "snap menu\n", {}, {{"DRELM_SCREEN", "640x480"}});
  auto lines = SnapLines(run, "menu");
  // Blank rows and indentation are dropped here, so the comparison below covers the text and order
  // of the rows but not their position. As it compares whole lists, an extra row fails it just as
  // a missing one does.
  std::vector<std::string> shown;
  for (const std::string& line : lines)
    if (!Trimmed(line).empty()) shown.push_back(Trimmed(line));
  const std::vector<std::string> expected = {"Drelm Engine",
                                             "Scenario ID: 1",
                                             "The %s of 100% Doom",
                                             "1: Start new game (default character)",
                                             "2: Start new game (create character)",
                                             "3: Load and start current game",
                                             "4: Load and start saved game",
                                             "S: Set scenario ID",
                                             "A: Advanced options",
                                             "Q: Quit",
                                             "CHOICE:"};
  EXPECT_EQ(shown, expected);
  // The entries start at the column of the centred first one.
  size_t first = std::string::npos;
  for (const std::string& line : lines) {
    // Rows are visited from top to bottom, so the column of entry 1 is known before the later
    // entries are compared with it. If entry 1 were missing, first would stay npos and those
    // comparisons would fail.
    if (line.find("1: Start new game") != std::string::npos) first = line.find_first_not_of(' ');
    bool entry = line.find("2: ") != std::string::npos || line.find("Q: Quit") != std::string::npos ||
                 line.find("CHOICE:") != std::string::npos;
    if (entry) {
      EXPECT_EQ(line.find_first_not_of(' '), first) << line;
    }
  }
}

TEST(StartMenu, AnUnlistedKeyDoesNothingAtAll) {
  TempDir dir = Scenario("");
  HostRun run = RunHost(dir, "snap before\nkey H\nkey F3\nsnap after\n");
  EXPECT_EQ(SnapLines(run, "before"), SnapLines(run, "after"));
  // The images are compared byte for byte as well, which catches a change in the picture that
  // leaves the text rows equal.
  EXPECT_EQ(testsupport::ReadFile(run.outDir + "/before.png"), testsupport::ReadFile(run.outDir + "/after.png"));
}

// Both data sets hold an extra.cfg, so the title tells which directory the INCLUDE was resolved
// in. The include stands after "TITLE: Second", and its own title must replace that one.
TEST(StartMenu, ChoosingAScenarioReadsItsOwnMainCfg) {
  TempDir dir = Scenario("TITLE: First\n");
  WriteData(dir, 1, "extra.cfg", "TITLE: Wrong directory\n");
  WriteData(dir, 2, "main.cfg", std::string(kSmallFonts) + "TITLE: Second\nINCLUDE: extra.cfg\n");
  WriteData(dir, 2, "extra.cfg", "TITLE: Second from its include\n");
  // The first snapshot is taken before RETURN, while the prompt still shows the typed digit.
  HostRun run = RunHost(dir, "key S\ntype 2\nsnap typed\nkey RETURN\nsnap menu\n");
  EXPECT_TRUE(Has(SnapLines(run, "typed"), "Scenario ID? 2"));
  auto menu = SnapLines(run, "menu");
  EXPECT_TRUE(Has(menu, "Scenario ID: 2"));
  EXPECT_TRUE(Has(menu, "Second from its include"));
}

// The prompt is opened with D here, a key the start screen does not list beside S. Data set 9 does
// not exist, so the read fails and the scenario ID ends up as 0, not back at 1. Key 1 is then
// refused until a valid scenario is chosen, and the refusal itself leaves the ID at 0.
TEST(StartMenu, AScenarioWithoutMainCfgLeavesNoneChosen) {
  TempDir dir = Scenario("TITLE: First\n");
  HostRun run = RunHost(dir,
                        "key D\ntype 9\nkey RETURN\nsnap failed\nkey SPACE\nsnap menu\n"
                        "key 1\nsnap refused\nkey SPACE\nsnap again\n");
  auto failed = SnapLines(run, "failed");
  EXPECT_TRUE(Has(failed, "ERROR: Failed to read config file (DATA9\\main.cfg)"));
  EXPECT_TRUE(Has(failed, "[Press any key to continue]"));
  auto menu = SnapLines(run, "menu");
  EXPECT_TRUE(Has(menu, "Scenario ID: 0"));
  EXPECT_FALSE(Has(menu, "First"));  // the reset before the read dropped the title
  auto refused = SnapLines(run, "refused");
  EXPECT_TRUE(Has(refused, "Please select a valid scenario first"));
  EXPECT_TRUE(Has(SnapLines(run, "again"), "Scenario ID: 0"));
}

// Contrast with the missing data set 9 above: a number of 1 or more is acted on even if its read
// fails, while 0, -3 or text that is no number leaves both the ID and the loaded title alone.
TEST(StartMenu, ANumberBelowOneChangesNothing) {
  for (const char* typed : {"type 0\n", "type abc\n", "type -3\n", ""}) {
    TempDir dir = Scenario("TITLE: First\n");
    HostRun run = RunHost(dir, std::string("key S\n") + typed + "key RETURN\nsnap menu\n");
    auto menu = SnapLines(run, "menu");
    EXPECT_TRUE(Has(menu, "Scenario ID: 1")) << typed;
    EXPECT_TRUE(Has(menu, "First")) << typed;
  }
}

TEST(StartMenu, QuitAsksAndEndsTheRunWithStatusZero) {
  TempDir dir = Scenario("");
  // N must return to the menu and Y must end the run. The S and the snapshot after Y are there
  // only to show that no further events are played.
  HostRun run = RunHost(dir, "key Q\nsnap asked\nkey N\nsnap stayed\nkey Q\nkey Y\nkey S\nsnap never\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(Has(SnapLines(run, "asked"), "Are you sure you want to quit?"));
  auto stayed = SnapLines(run, "stayed");
  EXPECT_TRUE(Has(stayed, "CHOICE:"));
  EXPECT_FALSE(Has(stayed, "Are you sure"));  // redrawn
  // The file would exist if the script had gone on past Y.
  EXPECT_FALSE(testsupport::FileExists(run.outDir + "/never.txt"));
  EXPECT_TRUE(testsupport::FileExists(run.outDir + "/exit.txt"));
}

TEST(StartMenu, ClosingTheWindowFromAnyMenuOrPromptEndsTheRun) {
  // Each opener leaves the program waiting for input in a different place, such as the quit
  // question, a half-typed scenario number, a nested menu or the message after a failed game
  // start. A new menu or prompt that reads keys belongs in this list.
  const char* openers[] = {"key Q\n",         "key S\ntype 12\n", "key A\n", "key F2\n",      "key F2\nkey F2\n",
                           "key F2\nkey Z\n", "key F11\n",        "key 1\n", "key A\nkey 1\n"};
  for (const char* opener : openers) {
    TempDir dir = Scenario("");
    // If closing only left the innermost menu, the S and the snapshot behind it would still be
    // played and never.txt would appear.
    HostRun run = RunHost(dir, std::string(opener) + "close\nkey S\nsnap never\n");
    EXPECT_EQ(run.exitCode, 0) << opener << run.output;
    EXPECT_FALSE(testsupport::FileExists(run.outDir + "/never.txt")) << opener;
  }
}

TEST(StartMenu, TheAdvancedMenu) {
  TempDir dir = Scenario("");
  // X is not an entry of this menu. Unlike the start menu, which ignores such a key, this one
  // answers "CHOICE: NONE" and waits for another key before the start screen returns.
  HostRun run = RunHost(dir, "key A\nsnap advanced\nkey X\nsnap none\nkey SPACE\nsnap menu\n");
  auto advanced = SnapLines(run, "advanced");
  EXPECT_TRUE(Has(advanced, "Advanced Options Menu"));
  EXPECT_TRUE(Has(advanced, "1: Convert and load from old save"));
  auto none = SnapLines(run, "none");
  EXPECT_TRUE(Has(none, "CHOICE: NONE"));
  EXPECT_TRUE(Has(SnapLines(run, "menu"), "4: Load and start saved game"));
}

TEST(StartMenu, TheSpecialMenuRunsTheToolsOnTheMainDisplay) {
  TempDir dir = Scenario("");
  // Every tool returns to the start menu, not to the special menu, so each visit begins with F2
  // again. Were B to stay in the special menu, the next F2 would open the options menu instead and
  // the strip tool would not appear. E and F are left with ESCAPE, C and D with RETURN.
  HostRun run = RunHost(dir,
                        "key F2\nsnap special\nkey B\nsnap menu\nkey F2\nkey E\nsnap strip\nkey ESCAPE\nsnap after\n"
                        "key F2\nkey F\nsnap combine\nkey ESCAPE\nsnap back\n"
                        "key F2\nkey C\nsnap convert\nkey RETURN\nkey F2\nkey D\nsnap viewer\nkey RETURN\nsnap end\n");
  auto special = SnapLines(run, "special");
  const char* entries[] = {"Special Options Menu", "A: Vector Frame Display",
                           "B: Sound Set Player",  "C: Bitmap Conversion Tool",
                           "D: Image Viewer",      "E: Data File Strip Tool",
                           "F: Combine File Tool", "Z: Benchmarks"};
  for (const char* entry : entries) EXPECT_TRUE(Has(special, entry)) << entry;
  EXPECT_TRUE(Has(SnapLines(run, "menu"), "CHOICE:"));
  EXPECT_TRUE(Has(SnapLines(run, "strip"), "*** Data File Strip Tool ***"));
  EXPECT_TRUE(Has(SnapLines(run, "after"), "Scenario ID: 1"));
  EXPECT_TRUE(Has(SnapLines(run, "combine"), "*** Combined File Tool ***"));
  EXPECT_TRUE(Has(SnapLines(run, "back"), "Scenario ID: 1"));
  EXPECT_TRUE(Has(SnapLines(run, "convert"), "Enter filename (no extension)"));
  EXPECT_TRUE(Has(SnapLines(run, "viewer"), "Enter filename or <return> to exit"));
  EXPECT_TRUE(Has(SnapLines(run, "end"), "Scenario ID: 1"));
}

TEST(StartMenu, TheOptionsMenuTogglesDebugLines) {
  TempDir dir = Scenario("");
  // The second F2 is pressed inside the special menu and opens the options menu.
  HostRun run = RunHost(dir, "key F2\nkey F2\nsnap options\nkey D\nsnap toggled\nkey SPACE\nsnap menu\n");
  auto options = SnapLines(run, "options");
  EXPECT_TRUE(Has(options, "OPTIONS MENU"));
  EXPECT_TRUE(Has(options, "*** Options Menu ***"));
  EXPECT_TRUE(Has(options, "D: Toggle Debug Messages"));
  auto toggled = SnapLines(run, "toggled");
  EXPECT_TRUE(Has(toggled, "Toggle DBG"));
  // One press gives ON, so debug messages start switched off.
  EXPECT_TRUE(Has(toggled, "DBG ON"));
  EXPECT_TRUE(Has(SnapLines(run, "menu"), "Drelm Engine"));
}

TEST(StartMenu, TheTextDisplayBenchmark) {
  TempDir dir = Scenario("");
  // The first number picks the benchmark, the second is how many lines to print, and 0 leaves the
  // benchmarks. DRELM_TIME sets the clock so that the printed times can be predicted.
  HostRun run = RunHost(dir,
                        "key F2\nkey Z\ntype 2\nkey RETURN\ntype 3\nkey RETURN\nsnap ran\ntype 0\nkey RETURN\n"
                        "snap menu\n",
                        {}, {{"DRELM_TIME", "09:08:07.006"}});
  auto ran = SnapLines(run, "ran");
  EXPECT_TRUE(Has(ran, "*** Benchmarks ***"));
  EXPECT_TRUE(Has(ran, "TEST LINE 0"));
  EXPECT_TRUE(Has(ran, "TEST LINE 2"));
  EXPECT_FALSE(Has(ran, "TEST LINE 3"));
  // The clock's 09:08:07 is printed without leading zeros. The milliseconds are left out of the
  // comparison.
  EXPECT_TRUE(Has(ran, "Start time: H:9 M:8 S:7 MS:"));
  EXPECT_TRUE(Has(ran, "End time: H:9 M:8 S:7 MS:"));
  EXPECT_TRUE(Has(SnapLines(run, "menu"), "Drelm Engine"));
}

TEST(StartMenu, TheTestRoutineWaitsForAKey) {
  TempDir dir = Scenario("");
  HostRun run = RunHost(dir, "key F11\nsnap test\nkey SPACE\nsnap menu\n");
  auto test = SnapLines(run, "test");
  EXPECT_TRUE(Has(test, "CHOICE: Test Routine"));
  EXPECT_TRUE(Has(test, "[Press any key to continue]"));
  EXPECT_TRUE(Has(SnapLines(run, "menu"), "Drelm Engine"));
}

// The fresh directory has no saved game, so key 3 reports that and waits for a key instead of
// starting anything.
TEST(StartMenu, LoadingTheCurrentGameNeedsASave) {
  TempDir dir = Scenario("");
  HostRun run = RunHost(dir, "key 3\nsnap missing\nkey SPACE\nsnap menu\n");
  auto missing = SnapLines(run, "missing");
  EXPECT_TRUE(Has(missing, "CHOICE: 3"));
  EXPECT_TRUE(Has(missing, "Current save does not exist"));
  EXPECT_TRUE(Has(SnapLines(run, "menu"), "Drelm Engine"));
}

// Scenario 1 was read, so the start gets past the check for a valid scenario and fails later,
// during initialization. That failure must lead back to the menu and not end the program.
TEST(StartMenu, ANewGameOfAScenarioWithoutATileSetIsRefused) {
  TempDir dir = Scenario("");
  HostRun run = RunHost(dir, "key 1\nsnap failed\nkey SPACE\nsnap menu\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  auto failed = SnapLines(run, "failed");
  EXPECT_TRUE(Has(failed, "Initializing game ..."));
  EXPECT_TRUE(Has(failed, "ERROR: Failed to initialize game"));
  EXPECT_TRUE(Has(failed, "[Press any key to continue]"));
  EXPECT_TRUE(Has(SnapLines(run, "menu"), "1: Start new game (default character)"));
}

TEST(StartMenu, OnASmallDisplayTheScreenStartsAtTheTop) {
  TempDir dir = Scenario("WINDOW: FULL\n");
  // The display is only 150 pixels high, so the menu must begin on row 0.
  HostRun run = RunHost(dir, "snap menu\n", {}, {{"DRELM_SCREEN", "320x150"}});
  auto lines = SnapLines(run, "menu");
  ASSERT_FALSE(lines.empty());
  // Trimmed is needed because the row may still be indented.
  EXPECT_EQ(Trimmed(lines[0]), "Drelm Engine");
}

}  // namespace
