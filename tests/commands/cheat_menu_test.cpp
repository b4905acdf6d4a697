// The cheat menu: its key grammar and echo, the help, the commands done in
// the menu itself and the way into the tools and consoles.
#include "commands/cheat_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "file_tool_fixture.h"
#include "support/text_match.h"
#include "world/game.h"

namespace {

using testsupport::Has;

// Drives the menu through the key notation of the file tool fixture. The game has no map loaded,
// so commands that need one show their refusal here.
class CheatMenuTest : public FileToolTest {
 protected:
  void SetUp() override {
    FileToolTest::SetUp();
    // Made after the base SetUp because it is given the fixture's display.
    game = std::make_unique<CGame>();
    game->ScenarioNum = 1;
    game->CheatAllowed = 1;
    game->MainTextDisplay = display.get();
  }
  void TearDown() override {
    // The game points at the display, so it is released before the base tears its side down.
    game.reset();
    FileToolTest::TearDown();
  }
  std::vector<std::string> Menu(const std::string& keys) {
    ClearPrintedLines();
    CGame* g = game.get();
    // Run plays the keys while the callable runs and hands back what was printed; the lambda holds
    // a plain pointer, so the game stays owned by the fixture.
    return Run([g] { return CheatMenu(g); }, keys);
  }
  std::unique_ptr<CGame> game;
};

TEST_F(CheatMenuTest, NothingWithoutCheats) {
  // The setting is read when the menu opens: with it at 0 not even the CHEAT heading is printed.
  game->CheatAllowed = 0;
  EXPECT_TRUE(Menu("B").empty());
}

TEST_F(CheatMenuTest, TheHelpRepeatsUntilACommand) {
  // Two presses of F1 print the help twice and ENTER then leaves, so each block is followed by the
  // menu still waiting for a command.
  std::vector<std::string> lines = Menu("{F1}{F1}{ENTER}");
  EXPECT_EQ(lines[0], "CHEAT");
  EXPECT_EQ(lines[1], "Press F1 for cheat help/menu");
  EXPECT_EQ(lines[2], "> HELP/MENU");
  EXPECT_EQ(lines[3], "*** Cheat Menu ***");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "(Return to exit)"), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "> HELP/MENU"), 2);
  EXPECT_FALSE(Has(lines, "ERROR: Command failed"));
  // The whole help, each time.
  const std::vector<std::string> help = {
      "*** Cheat Menu ***", "AD: Anger defenders", "AI: AI on/off", "AL: Set ally", "AN: Anger NPC",
      "AT: Alter tile", "B: Display balance", "CI: Display creature info", "CO: Conv count tool",
      "CS: Display creature stats", "D: Darkness on/off", "EC: Empty cspell buffer", "EN: Encumbrance on/off",
      "EZ: Empty ZM encounter list", "F: Display flags", "IN: Invinsible PC", "IP: Improve PC",
      "IS: Invinsible PC saving throws", "J: Jump to position (arrow for edge or space for center)",
      "K: Kill creature", "L?: List creatures, items, locations, triggers, or vehicles",
      "LP: List point counter modifiers", "LR: List PC resistance", "LZ: List ZM saved encounters",
      "MA?: Make creature, item, vehicle, or trigger", "MI: Map info", "MO: Morale, clear", "N: Name change",
      "PAA: Party add member", "PAC: Party create character", "PAM: Party, set max size",
      "PAS: Party split/unsplit unrestricted", "PM: Point counter modifier list, clear",
      "ReD: Redraw (main display only)", "ReF: Refresh (entire screen via draw message)", "ReL: Reload map",
      "RecN: Recalculate encumbrance", "ResE: Reset game from current point (save, reload defs, reload)",
      "ResU: Resurrect dead PC", "RMA: Remove all creatures", "RMC: Remove creature", "RS: Run script", "SA: Set AI",
      "SC: Set creature HP", "SF: Set flag", "SI: Set inventory", "SL: Set light on/off", "SS: Set PC stat",
      "SV: Save on (allow save when normally not allowed)", "SW: Set wind", "TD: Text display lines", "TE: Teleport",
      "TI: Tile info", "VA: List internal game variables", "VI: Visibility on/off", "VM: Display view map",
      "X: Exit", "ZE: Zoom enter", "ZW: Zoom win", "1: Benchmarks", "2: OH display engine benchmarks",
      "3: FP display engine benchmarks", "4: Utility benchmarks/tests", "5: Load map (for testing)",
      "6: Run full-screen character creation (for testing)", "-: Plugin console", "=: Script console",
      "(Return to exit)",
  };
  // The first help starts at index 3, after the heading, the hint and the echo. The second starts
  // one echo line after the first ends: 3 + size + 1, which is 4 + size.
  for (size_t at : {size_t{3}, 4 + help.size()}) {
    // Checked before the iterators are formed, since a range past the end of lines would be
    // undefined behaviour.
    ASSERT_GE(lines.size(), at + help.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(at),
                                       lines.begin() + static_cast<long>(at + help.size())),
              help);
  }
}

TEST_F(CheatMenuTest, EchoesTheWordsOfTheKeys) {
  // In each row, fails says whether the command reports an error. An invalid selection is not a
  // failed command, so those rows have false.
  const struct {
    const char* keys;
    const char* line;
    bool fails;
    bool prompt = true;  // the menu ends with the command prompt
  } kCases[] = {
      {"SQ", "> S- INVALID SELECTION", false},
      {"Q", "> - INVALID SELECTION", false},
      {"JQ", "> JUMP-NONE", false},
      {"RMA", "> REMOVE ALL CREATURES", true},  // no map to remove them from
      {"RMQ", "> REMOVE - INVALID SELECTION", false},
      {"SW{ESC}", "> SET WIND", false},
      {"B{ESC}", "> BALANCE", false},
      {"AI", "> AI", false},
      {"ZW", "> ZOOM WIN", false, false},  // no fight to settle: the menu ends at once
      {"LP", "> LIST POINT COUNTER MODIFIERS", false},
  };
  for (const auto& c : kCases) {
    // S begins several commands and is echoed before the dash in "S-", while Q begins none and
    // leaves nothing there. After J the second key is a direction, so a wrong one reads as NONE.
    std::vector<std::string> lines = Menu(c.keys);
    EXPECT_TRUE(Has(lines, c.line)) << c.keys;
    // Compares both ways: a row with fails false also proves that the error line is absent.
    EXPECT_EQ(Has(lines, "ERROR: Command failed"), c.fails) << c.keys;
    EXPECT_EQ(lines.back() == "CMD:", c.prompt) << c.keys;
  }
}

// On a map of 64 by 32 the last cell is 63,31 and the centre is 64 / 2, 32 / 2, which is 32,16. An
// edge jump changes one coordinate and keeps the other, so from 10,5 a jump east lands on 63,5.
TEST_F(CheatMenuTest, JumpsToTheEdgesAndTheCentre) {
  game->MapWidth = 64;
  game->MapHeight = 32;
  game->PartyX = 10;
  game->PartyY = 5;
  std::vector<std::string> lines = Menu("J{RIGHT}");
  EXPECT_TRUE(Has(lines, "> JUMP-EAST"));
  EXPECT_EQ(game->PartyX, 63);
  EXPECT_EQ(game->PartyY, 5);
  EXPECT_TRUE(Has(lines, "DBG: Position: 63 5, Facing: "));
  Menu("J{DOWN}");
  EXPECT_EQ(game->PartyY, 31);
  Menu("J{UP}");
  EXPECT_EQ(game->PartyY, 0);
  Menu("J{LEFT}");
  EXPECT_EQ(game->PartyX, 0);
  // The space after J is the key itself, meaning the centre, and not a separator.
  Menu("J ");
  EXPECT_EQ(game->PartyX, 32);
  EXPECT_EQ(game->PartyY, 16);
}

TEST_F(CheatMenuTest, AJumpUpOrDownReleasesTheHeldEntryTriggers) {
  for (const char* keys : {"JU", "JD"}) {
    // Set again for each key, because the previous jump has cleared it. The release happens even
    // though the jump itself is refused.
    game->MapEntryTurn = 1;
    std::vector<std::string> lines = Menu(keys);
    // The second character of the keys picks the expected echo, U for up and D for down.
    EXPECT_TRUE(Has(lines, keys[1] == 'U' ? "> JUMP-UP" : "> JUMP-DOWN")) << keys;
    EXPECT_TRUE(Has(lines, "NOT HERE!")) << keys;  // no up or down map here
    EXPECT_EQ(game->MapEntryTurn, 0) << keys;
  }
}

TEST_F(CheatMenuTest, EmptyCharacterListsPrintNone) {
  // Neither list has an entry for this bare game, and an empty list must say so and not end
  // silently.
  for (const char* keys : {"LR", "LP"}) {
    std::vector<std::string> lines = Menu(keys);
    EXPECT_TRUE(Has(lines, "None")) << keys;
  }
}

TEST_F(CheatMenuTest, TogglesAndCounts) {
  // The start value is fixed, so the first run must print 0 and the second 1; one run alone could
  // not tell a toggle from a plain switch-off.
  game->NPCAIOn = 1;
  EXPECT_TRUE(Has(Menu("AI"), "NPC AI: 0"));
  EXPECT_TRUE(Has(Menu("AI"), "NPC AI: 1"));
  game->EncumbranceOn = 1;
  EXPECT_TRUE(Has(Menu("EN"), "OFF"));
  EXPECT_EQ(game->EncumbranceOn, 0);
  EXPECT_TRUE(Has(Menu("EN"), "ON"));
  Menu("VI");
  EXPECT_EQ(game->Visibility, 1);
  // The number typed after TD is how many lines to write. They count down from 3 to 1, and no line
  // is printed for 0.
  std::vector<std::string> lines = Menu("TD3{ENTER}");
  std::vector<std::string> counted;
  for (const std::string& line : lines) {
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    if (line.rfind("Amount remaining: ", 0) == 0) counted.push_back(line);
  }
  EXPECT_EQ(counted, (std::vector<std::string>{"Amount remaining: 3", "Amount remaining: 2", "Amount remaining: 1"}));
}

TEST_F(CheatMenuTest, ThePartyMaximum) {
  game->PartyMaxSize = 4;
  // Zero is not taken as a size, and the old maximum of 4 stays.
  Menu("PAM0{ENTER}");
  EXPECT_EQ(game->PartyMaxSize, 4);
  // Going down from 4 to 2 asks for confirmation, and N keeps the 4.
  std::vector<std::string> lines = Menu("PAM2{ENTER}N");
  EXPECT_TRUE(Has(lines, "Current max party size: 4"));
  EXPECT_TRUE(Has(lines, "Are you sure that you wish to proceed? NO"));
  EXPECT_EQ(game->PartyMaxSize, 4);
  // Going up from 4 to 6 needs no answer key in the script and takes effect.
  lines = Menu("PAM6{ENTER}");
  EXPECT_TRUE(Has(lines, "Done"));
  EXPECT_EQ(game->PartyMaxSize, 6);
}

TEST_F(CheatMenuTest, LoadMapWithoutANumberLoadsNothing) {
  // The first 5 is the command and the rest is the map number: nothing, 0 and 65536. The last is
  // one past the 16-bit range and would wrap to 0, so it counts as no map as well.
  for (const char* keys : {"5{ENTER}", "50{ENTER}", "565536{ENTER}"}) {
    std::vector<std::string> lines = Menu(keys);
    EXPECT_TRUE(Has(lines, "Load Map")) << keys;
    EXPECT_FALSE(Has(lines, "ERROR")) << keys;
  }
}

TEST_F(CheatMenuTest, ReachesTheToolsAndConsoles) {
  EXPECT_TRUE(Has(Menu("CO{ESC}"), "*** Conv Count Tool ***"));
  // "=" and "-" are the keys 187 and 189.
  Press(187, '=');
  EXPECT_TRUE(Has(Menu("{ENTER}"), "*** Script Console ***"));
  Press(189, '-');
  // With no plugin manager in this fixture the console can only report its absence, which still
  // proves that the key leads there.
  EXPECT_TRUE(Has(Menu(""), "ERROR (PluginConsole): Plugin manager not created"));
}

}  // namespace
