// The menus of the shell checked whole: every row in its place, the empty
// rows among them, on the default window (the full-screen display has 50
// columns and 21 rows there, the main display keeps its rows in its ring).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shell/game_ui.h"
#include "shell_fixture.h"

namespace {

using Rows = std::vector<std::string>;

// The expected margins are all worked out from this width, so it has to agree with the display of
// the default window. Text given to Centred must not be longer than this, because the subtraction
// there is unsigned and would wrap round to a huge count.
constexpr int kColumns = 50;

// A row centred as the menus centre: the free columns halved, truncated.
std::string Centred(const std::string& text) { return std::string((kColumns - text.size()) / 2, ' ') + text; }
// For rows that share the margin of another row instead of being centred by their own length.
std::string At(size_t column, const std::string& text) { return std::string(column, ' ') + text; }

// The rows of a snapshot without the empty rows after the last text.
Rows Trimmed(Rows rows) {
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  // Empty rows at the top and between texts are left in, so a menu drawn one row too high or too
  // low still fails the comparison.
  return rows;
}

// Paragraphs: the rows between empty rows joined with a blank, which puts
// lines wrapped at the display's edge back together; the empty rows stay.
Rows Paragraphs(const Rows& rows) {
  // For example the rows "a", "b", "", "c" become "a b", "", "c". Expected text can then be
  // written as whole sentences without working out where the display breaks them.
  Rows joined;
  // True while the last entry of `joined` is text that the next row may continue. An empty row
  // clears it, so the paragraph after it starts an entry of its own.
  bool open = false;
  for (const std::string& row : rows) {
    if (row.empty()) {
      joined.push_back("");
      open = false;
    } else if (open) {
      joined.back() += " " + row;
    } else {
      joined.push_back(row);
      open = true;
    }
  }
  return joined;
}

// `n` must not be negative, since the cast would turn it into an enormous size.
Rows Blank(int n) { return Rows(static_cast<size_t>(n), ""); }

// The left side is taken by value and extended, so the shared pieces such as `head`, `tail` and
// `options` can be used in many sums without being changed.
Rows operator+(Rows a, const Rows& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Adds nothing to its base but the name of the test group. Tests that need several shells call the
// inherited TearDown and SetUp again themselves.
class MenuScreens : public ShellTest {};

TEST_F(MenuScreens, TheStartScreenAndItsSubmenus) {
  const std::string one = "1: Start new game (default character)";
  // Only the first entry is centred and the others line up under it. It has 37 characters, so (50
  // - 37) / 2 gives 6 for every row of the list, whatever its own length.
  const size_t margin = (kColumns - one.size()) / 2;
  const Rows entries = {At(margin, one),
                        At(margin, "2: Start new game (create character)"),
                        At(margin, "3: Load and start current game"),
                        At(margin, "4: Load and start saved game"),
                        At(margin, "S: Set scenario ID"),
                        At(margin, "A: Advanced options"),
                        At(margin, "Q: Quit"),
                        "",
                        At(margin, "CHOICE:")};
  const std::string advanced = "1: Convert and load from old save";
  const std::string vector = "A: Vector Frame Display";
  // The same rule for the special menu: its first entry has 23 characters, and (50 - 23) / 2
  // truncates to 13.
  const size_t special = (kColumns - vector.size()) / 2;
  // The start screen needs no key, as it is already drawn once the shell has started. A submenu
  // row names the key that leads from there to its menu.
  struct Screen {
    const char* name;
    const char* mainCfg;
    WPARAM key;  // the start menu's key that opens it, or 0
    Rows rows;
  } screens[] = {
      // (21 - 18) x 0.25 truncates to row 0.
      {"start", "TITLE: My Quest\n", 0,
       Rows{Centred("Drelm Engine")} + Blank(3) + Rows{Centred("Scenario ID: 1"), Centred("My Quest")} + Blank(2) +
           entries},
      {"untitled", "", 0, Rows{Centred("Drelm Engine")} + Blank(3) + Rows{Centred("Scenario ID: 1")} + Blank(2) + entries},
      // A title wider than a row wraps from the margin of a twentieth of the row.
      {"long", "TITLE: The Long and Winding Chronicle of the Seven Sunken Cities\n", 0,
       Rows{Centred("Drelm Engine")} + Blank(3) +
           Rows{Centred("Scenario ID: 1"), At(2, "The Long and Winding Chronicle of the Seven"), At(2, "Sunken Cities")} +
           Blank(2) + entries},
      // (21 - 9) x 0.5: row 6.
      {"advanced", "", 'A',
       Blank(6) + Rows{Centred("Advanced Options Menu"), "", Centred(advanced), "",
                       At((kColumns - advanced.size()) / 2, "CHOICE:")}},
      // (21 - 11) x 0.5: row 5.
      {"special", "", win::VK_F1 + 1,
       Blank(5) + Rows{Centred("Special Options Menu"), "", At(special, vector), At(special, "B: Sound Set Player"),
                       At(special, "C: Bitmap Conversion Tool"), At(special, "D: Image Viewer"),
                       At(special, "E: Data File Strip Tool"), At(special, "F: Combine File Tool"),
                       At(special, "Z: Benchmarks"), "", At(special, "CHOICE:")}},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    // The framework runs these two only once per test, so they are repeated by hand to give each
    // screen a new shell that reads its own main.cfg.
    TearDown();
    SetUp();
    Start(s.mainCfg);
    // Stops the test at once if the width differs, because every expected row would then be off.
    ASSERT_EQ(ui->FSTD->columns, kColumns);
    if (s.key) {
      // The keys are queued before the message is sent, since HandleMessage runs the submenu and
      // takes its input before it returns. The snapshot comes first in the script, so it shows the
      // menu before an answer changes it.
      Keys(std::string("snap ") + s.name + "\nkey X\nkey SPACE\n");
      LRESULT result = 0;
      ui->HandleMessage(gMainWindow, win::WM_KEYDOWN, s.key, 0, &result);
    } else {
      ASSERT_TRUE(win::Snap(s.name));
    }
    EXPECT_EQ(Trimmed(Snap(s.name)), s.rows);
  }
}

TEST_F(MenuScreens, TheCharacterCreationMenuAndItsHelp) {
  Start("");
  const std::string one = "1: Create character and start new game";
  const size_t margin = (kColumns - one.size()) / 2;
  // The rows every version of this menu ends with. The entries C and L come between `head` and
  // `tail`, and only when the game has a scenario ID.
  const Rows tail = {At(margin, "F1: Quick help"), At(margin, "(ENTER or ESC to cancel)"), "", At(margin, "CHOICE:")};
  const Rows head = {Centred("Character Creation"), "", Centred(one)};
  const Rows closing = {"", "Please refer to the documentation for more information.", "",
                        "[Press any key to continue]"};
  // The part of the help that only the versions with a scenario ID show. The plain version has one
  // paragraph in its place.
  const Rows aboutMenu = {
      "",
      "This menu allows you to create or load a singular character or (if allowed) a party then start the game.  The "
      "menu options will reflect what is allowed and will update dynamically in response to some previous actions.",
      "",
      "To get started most quickly, option 1 allows creating a singular character and starting the game in a single "
      "step.  However, note that if a party is allowed then this option is not recommended."};
  // `partyMax` and `initial` are separate because the help names the initial size: with a maximum
  // of 4 and an initial 3 it says "size of 3".
  struct Screen {
    const char* name;
    bool scenarioID;
    int partyMax, initial;
    Rows menu, help;
  } screens[] = {
      {"plain", false, 0, 0, head + tail,
       Rows{"This menu allows additional options for scenarios that support them but this scenario not one "
                         "of them.  Therefore, please use option 1 to proceed."} +
           closing},
      {"single", true, 0, 0,
       head + Rows{At(margin, "C: Create current character and save"), At(margin, "L: Load current character")} + tail,
       Rows{"This scenario allows a singular character only (no party)",
            "(This is the initial situation; the scenario may or may not allow party members to be added during the "
            "game.)"} +
           aboutMenu + closing},
      {"party", true, 4, 3,
       head + Rows{At(margin, "C: Create current character and save"), At(margin, "L: Load current character")} + tail,
       Rows{"This scenario allows a party (size of 3)",
            "(This is the initial party size; the scenario may or may not allow more to be added during the game.)"} +
           aboutMenu + closing},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    CGame* game = EnterGame(kUIModeStartMenu);
    if (s.scenarioID) {
      // Five characters: the four of DEMO and the terminating zero.
      game->ScenarioID = new char[5];
      std::strcpy(game->ScenarioID, "DEMO");
    }
    game->PartyMaxSize = static_cast<uint8_t>(s.partyMax);
    game->PartyInitialMax = static_cast<uint8_t>(s.initial);
    // The menu is drawn on the current display, so the full-screen one has to be chosen first; the
    // expected margins are worked out for its 50 columns.
    SwitchTD(ui->FSTD);
    const std::string menu = std::string(s.name) + "-menu", help = std::string(s.name) + "-help";
    // F1 opens the help from inside the menu, SPACE answers its "press any key", and ESCAPE then
    // cancels the menu, which is open again. The cancelled menu still returns 1.
    Keys("snap " + menu + "\nkey F1\nsnap " + help + "\nkey SPACE\nkey ESCAPE\n");
    ASSERT_EQ(ui->CharacterCreationMenu(), 1);
    EXPECT_EQ(Trimmed(Snap(menu)), s.menu);
    // The help clears the display it echoed "F1" on; its lines wrap at the edge.
    EXPECT_EQ(Paragraphs(Trimmed(Snap(help))), Paragraphs(s.help));
  }
}

// The menus of the main display, as its ring holds them after a clear; the
// prompts end with what the key or the typed answer left on their row.
TEST_F(MenuScreens, TheMenusOnTheMainDisplay) {
  Start("");
  // The game's options menu as printed before any answer. Two of the screens below begin with it
  // and go on with what their key adds, starting on the prompt's own row.
  const Rows options = {"OPTIONS",
                        "*** Options ***",
                        "Q: Quit Game",
                        "M: Quit to Main Menu",
                        "S: Save Game",
                        "L: Load Game",
                        "R: Restart Game (from current save)",
                        "N: Toggle Sound",
                        "A: Toggle Animation",
                        "P: Toggle Text Pause",
                        "V: Set Verbosity",
                        "I: Inventory options",
                        "K: Reorder Known Spell List",
                        "C: Casting options",
                        "F1: Output help to text file",
                        "F2: Advanced options"};
  // "S: Save game" is left out here because it is printed only when EndMenuSave is set. The rows
  // with saving add it themselves.
  const Rows endMenu = {"*** End Menu ***", "Q: Quit game", "M: Quit to main menu",
                        "R: Restart game (from current save)", "L: Load game"};
  // `run` points to the menu's member function, so one loop can drive them all. `inGame` says
  // whether a game has to be entered before the menu is called.
  struct Screen {
    const char* name;
    bool inGame;
    uint8_t endMenuSave;
    const char* keys;
    int (CGameUI::*run)();
    Rows rows;
  } screens[] = {
      {"start options", false, 1, "key X\n", &CGameUI::OptionsMenu,
       {"OPTIONS MENU", "", "*** Options Menu ***", "D: Toggle Debug Messages", ">"}},
      {"advanced", true, 1, "key F2\nkey X\n", &CGameUI::GameOptionsMenu,
       options + Rows{"> ADVANCED OPTIONS", "*** Advanced Options ***", "B: Bug fix options", "D: Toggle Debug Messages",
                      "R: Toggle Redraw Debug Mode", "W: Toggle Draw Mode", ">", "CMD:"}},
      {"verbosity", true, 1, "key V\ntype 5\nkey RETURN\n", &CGameUI::GameOptionsMenu,
       options + Rows{"> Set Verbosity (current 2)", "1: Minimum messages", "2: Standard messages", "3: Extra messages",
                      "4: Advanced messages", "Level? 5", "CMD:"}},
      {"bug fix", true, 1, "type 0\nkey RETURN\n", &CGameUI::BugFixOptions,
       {"BUG FIX OPTIONS", "*** Bug Fix Options ***", "1: Remove invalid exit point",
        "2: Recalculate attribute-related values", "3: Restore lost flags from party member",
        "4: Recalculate encumbrance", "> 0", "CMD:"}},
      {"end", true, 1, "key X\nkey Q\n", &CGameUI::EndMenu,
       endMenu + Rows{"S: Save game", ">"} + endMenu + Rows{"S: Save game", "> Quit"}},
      {"end without saving", true, 0, "key Q\n", &CGameUI::EndMenu, endMenu + Rows{"> Quit"}},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    TearDown();
    SetUp();
    Start("");
    if (s.inGame) EnterGame();
    SwitchTD(ui->MainTD);
    ui->UIControl->EndMenuSave = s.endMenuSave;
    // The answers must be waiting before the menu runs. In the "end" case X is no choice, so the
    // prompt stays bare and the whole menu is printed again; Q then writes "> Quit".
    Keys(s.keys);
    (ui.get()->*s.run)();
    EXPECT_EQ(Trimmed(Ring(ui->MainTD)), s.rows);
  }
  // The benchmark's menu, answered with 0.
  TearDown();
  // A new shell gives an empty ring, so the rows of the last end menu do not stand before the
  // benchmark's.
  SetUp();
  Start("");
  SwitchTD(ui->MainTD);
  Keys("type 0\nkey RETURN\n");
  EXPECT_EQ(TextDisplayBenchmarks(), 1);
  // The extra parentheses keep the commas in the braces from being read as further arguments of
  // the macro.
  EXPECT_EQ(Trimmed(Ring(ui->MainTD)), (Rows{"*** Benchmarks ***", "0: Exit", "1) TextDisplay", "2) TD", "Choice: 0"}));
}

}  // namespace
