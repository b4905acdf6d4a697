// The in-game options menu with its advanced and bug-fix parts, the end menu and help.
#include <gtest/gtest.h>

#include "data/maps/map_game_data.h"
#include "display/m_display.h"
#include "display/tile_set.h"
#include "framework/lists/b_array_set.h"
#include "shell/game_ui.h"
#include "shell_fixture.h"
#include "support/host_runner.h"

namespace {

// Drives the in-game options menu, its advanced and bug-fix parts, the start-screen options, the
// end menu, help and saving through scripted keys, then checks the text, the game's fields and the
// shell's mode. A test queues its input with Keys before calling the menu, because the call reads
// that input while it runs. Printed lines stay in the main display's ring across calls, so a test
// clears it wherever an earlier call's text could satisfy or spoil a later check.
class OptionsMenusTest : public ShellTest {
 protected:
  // The base set-up resets the engine globals, so it has to run before Start builds the shell;
  // EnterGame then fills in the shell that Start made.
  void SetUp() override {
    ShellTest::SetUp();
    Start();
    game = EnterGame();
  }
  // A second copy of ui->Game. Going back to the main menu nulls ui->Game but not this copy, so
  // tests that take that path must not use it afterwards.
  CGame* game = nullptr;
};

TEST_F(OptionsMenusTest, TheOptionsListAndAKeyThatIsNotAnOption) {
  Keys("key X\n");
  EXPECT_EQ(ui->GameOptionsMenu(), 1);
  auto lines = Ring(ui->MainTD);
  const char* expected[] = {"OPTIONS",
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
  // Stops the test before the indexing below can run past the end: sixteen menu lines take 0 to
  // 15, and the checks after the loop read 16 and 17.
  ASSERT_GE(lines.size(), 18u);
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(lines[i], expected[i]);
  EXPECT_EQ(lines[16], ">");  // the key ends the row
  EXPECT_EQ(lines[17], "CMD:");
}

TEST_F(OptionsMenusTest, AnimationSoundAndTextPauseToggle) {
  Keys("key A\n");
  ui->GameOptionsMenu();
  EXPECT_EQ(game->Animate, 0);
  EXPECT_TRUE(Shows(ui->MainTD, "Animation: 0"));
  Keys("key A\n");
  ui->GameOptionsMenu();
  EXPECT_EQ(game->Animate, 1);
  EXPECT_TRUE(Shows(ui->MainTD, "Animation: 1"));
  Keys("key N\n");
  ui->GameOptionsMenu();
  EXPECT_EQ(game->SoundOn, 0);
  EXPECT_TRUE(Shows(ui->MainTD, "Toggle Sound On/Off"));
  Keys("key P\n");
  ui->GameOptionsMenu();
  EXPECT_EQ(game->TextPause, 1);
  // The setting lives in two places, the game's field and the display's own auto-pause, and the
  // toggle has to change both.
  EXPECT_EQ(ui->MainTD->GetAutoPause(), 1);
  EXPECT_TRUE(Shows(ui->MainTD, "Toggle Text Pause On/Off"));
}

// The expected value is what the game holds after the entry, so a refused entry carries the value
// left by the case before it.
struct VerbosityCase {
  const char* typed;
  uint8_t expected;
  bool done;
};

TEST_F(OptionsMenusTest, VerbosityTakesOneToFour) {
  // The order matters: "1" is accepted, and the four refused entries after it must leave that 1
  // alone. "2x" counts as 2, so trailing letters do not spoil a leading digit.
  const VerbosityCase cases[] = {{"3", 3, true},  {"4", 4, true},    {"1", 1, true}, {"0", 1, false},
                                 {"5", 1, false}, {"abc", 1, false}, {"", 1, false}, {"2x", 2, true}};
  for (const VerbosityCase& c : cases) {
    // Without this, "Done" from an accepted case would still be in the ring when a refused one is
    // checked.
    ui->MainTD->Clear();
    // The empty case leaves out the type line altogether and sends just RETURN.
    Keys(std::string("key V\n") + (*c.typed ? std::string("type ") + c.typed + "\n" : "") + "key RETURN\n");
    ui->GameOptionsMenu();
    EXPECT_EQ(game->Verbosity, c.expected) << c.typed;
    EXPECT_EQ(Shows(ui->MainTD, "Done"), c.done) << c.typed;
    EXPECT_TRUE(Shows(ui->MainTD, "4: Advanced messages"));
  }
}

TEST_F(OptionsMenusTest, QuitAsksFirst) {
  // The refusal is tried first, while the quitting state is still unset; after the Y it could no
  // longer be told apart.
  Keys("key Q\nkey N\n");
  ui->GameOptionsMenu();
  EXPECT_FALSE(AIsQuitting());
  EXPECT_TRUE(Shows(ui->MainTD, "Are you sure you want to quit? NO"));
  Keys("key Q\nkey Y\n");
  ui->GameOptionsMenu();
  EXPECT_TRUE(AIsQuitting());
}

TEST_F(OptionsMenusTest, MainMenuTearsTheGameDown) {
  Keys("key M\nkey Y\n");
  ui->GameOptionsMenu();
  EXPECT_EQ(ui->Game, nullptr);
  EXPECT_EQ(ui->UIControl->UIMode, kUIModeStartMenu);
  // EnterGame had made the main display current, so this shows that the teardown switches back to
  // the full-screen one.
  EXPECT_EQ(GetCurrentTD(), ui->FSTD);
  EXPECT_TRUE(Shows(ui->FSTD, "1: Start new game (default character)"));
}

TEST_F(OptionsMenusTest, RestartAsksFirst) {
  Keys("key R\nkey N\n");
  ui->GameOptionsMenu();
  EXPECT_TRUE(Shows(ui->MainTD, "Are you sure you want to restart? NO"));
  // Has to be checked before the confirmed restart below, as the ring keeps whatever that run
  // prints.
  EXPECT_FALSE(Shows(ui->MainTD, "RestartGameCmd"));
  // This game has no current save: the restart fails and ends the game
  // into the end menu, without its save entry.
  Keys("key R\nkey Y\n");
  ui->GameOptionsMenu();
  EXPECT_EQ(game->GameInPlay, 0);
  EXPECT_EQ(ui->UIControl->GameEnded, 1);
  EXPECT_EQ(ui->UIControl->EndMenuSave, 0);
}

TEST_F(OptionsMenusTest, AdvancedOptions) {
  Keys("key F2\nkey D\n");
  ui->GameOptionsMenu();
  EXPECT_TRUE(Shows(ui->MainTD, "*** Advanced Options ***"));
  EXPECT_TRUE(Shows(ui->MainTD, "DBG ON"));
  EXPECT_EQ(gDebugOn, 1);
  Keys("key F2\nkey R\n");
  ui->GameOptionsMenu();
  EXPECT_EQ(game->RedrawDebug, 1);
  // Without an overhead display the draw mode cannot switch.
  ui->MainTD->Clear();
  Keys("key F2\nkey W\n");
  ui->GameOptionsMenu();
  EXPECT_TRUE(Shows(ui->MainTD, "Failed to initialize FSB mode"));
  // The ring was cleared just before, so the missing prompt belongs to the failed switch and not
  // to an earlier call.
  EXPECT_FALSE(Shows(ui->MainTD, "CMD:"));
}

TEST_F(OptionsMenusTest, TheDrawModeSwitchesTheOverheadDisplaysBuffer) {
  // The shell owns the display and its sets from here, as a game creation leaves them.
  ui->TileSet = new CTileSet();
  ui->FrameSet = new CBArraySet();
  ASSERT_EQ(ui->FrameSet->Init(32, 32, 4, 1, 0), 1);
  ui->OHDisplay = new CMDisplay();
  CMDisplay& display = *ui->OHDisplay;
  // The display is initialized but has no tile and frame sets yet, which gives the first switch a
  // display that exists and still cannot change mode.
  ASSERT_EQ(display.Init(0, 0, 5, 5, 1), 1);
  // Without frames there is no buffer to draw through.
  Keys("key F2\nkey W\n");
  ui->GameOptionsMenu();
  EXPECT_TRUE(Shows(ui->MainTD, "Failed to initialize FSB mode"));
  EXPECT_EQ(display.GetFSBMode(), 0);
  ASSERT_EQ(display.SetTileFrameSets(ui->TileSet, ui->FrameSet), 1);
  ui->MainTD->Clear();
  Keys("key F2\nkey W\n");
  ui->GameOptionsMenu();
  EXPECT_TRUE(Shows(ui->MainTD, "FSB Mode"));
  EXPECT_EQ(display.GetFSBMode(), 1);
  ui->MainTD->Clear();
  Keys("key F2\nkey W\n");
  ui->GameOptionsMenu();
  EXPECT_TRUE(Shows(ui->MainTD, "Standard Mode"));
  EXPECT_EQ(display.GetFSBMode(), 0);
}

TEST_F(OptionsMenusTest, BugFixOptionsTakeOneToFour) {
  Keys("key F2\nkey B\ntype 3\nkey RETURN\n");
  ui->GameOptionsMenu();
  EXPECT_TRUE(Shows(ui->MainTD, "*** Bug Fix Options ***"));
  EXPECT_TRUE(Shows(ui->MainTD, "RESTORE LOST FLAGS FROM PARTY MEMBER"));
  ui->MainTD->Clear();
  Keys("type 259\nkey RETURN\n");  // the low byte of 259 is 3
  // Called directly, so the script needs no F2 and B to get there. 259 is 256 + 3, hence the same
  // option as a typed 3.
  ui->BugFixOptions();
  EXPECT_TRUE(Shows(ui->MainTD, "RESTORE LOST FLAGS FROM PARTY MEMBER"));
  ui->MainTD->Clear();
  Keys("type 7\nkey RETURN\n");
  ui->BugFixOptions();
  // An entry above 4 runs no option and falls through to the prompt.
  EXPECT_FALSE(Shows(ui->MainTD, "BUG FIX OPTION:"));
  EXPECT_TRUE(Shows(ui->MainTD, "CMD:"));
}

TEST_F(OptionsMenusTest, TheStartScreenOptionsToggleDebugLines) {
  Keys("key D\nkey SPACE\n");
  ui->OptionsMenu();
  EXPECT_TRUE(Shows(ui->MainTD, "*** Options Menu ***"));
  EXPECT_TRUE(Shows(ui->MainTD, "DBG ON"));
  // The second toggle undoes the first. The ring needs no clearing in between, since "DBG ON" is
  // not part of "DBG OFF".
  Keys("key D\nkey SPACE\n");
  ui->OptionsMenu();
  EXPECT_TRUE(Shows(ui->MainTD, "DBG OFF"));
  EXPECT_EQ(gDebugOn, 0);
}

TEST_F(OptionsMenusTest, EndMenuOffersSavingWhenAllowed) {
  ui->UIControl->EndMenuSave = 1;
  Keys("key S\nkey Q\n");
  ui->EndMenu();
  EXPECT_TRUE(Shows(ui->MainTD, "S: Save game"));
  EXPECT_TRUE(Shows(ui->MainTD, "Save Game"));
  EXPECT_TRUE(Shows(ui->MainTD, "SaveNamedGame"));
  EXPECT_TRUE(AIsQuitting());
}

// On a map where saving is not allowed, the end menu's S allows it first:
// the save asks for its name rather than refusing.
TEST_F(OptionsMenusTest, EndMenuSavesOnAMapThatForbidsSaving) {
  game->MapGameData = new CMapGameData;
  game->MapGameData->Save = 0;
  ui->UIControl->EndMenuSave = 1;
  // ENTER with no name typed cancels the save and returns to the end menu, which then takes the Q.
  Keys("key S\nkey ENTER\nkey Q\n");
  ui->EndMenu();
  EXPECT_FALSE(Shows(ui->MainTD, "NOT HERE!"));
  EXPECT_TRUE(Shows(ui->MainTD, "Please enter save name:"));
  EXPECT_TRUE(Shows(ui->MainTD, "Canceled"));
  // The permission stays switched on even though the save itself was canceled.
  EXPECT_EQ(game->MapGameData->Save, 1);
  EXPECT_TRUE(AIsQuitting());
}

TEST_F(OptionsMenusTest, EndMenuWithoutSavingIgnoresS) {
  // The flag governs both the menu line and the key: S is neither listed nor acted on, and Q still
  // works.
  ui->UIControl->EndMenuSave = 0;
  Keys("key S\nkey Q\n");
  ui->EndMenu();
  EXPECT_FALSE(Shows(ui->MainTD, "S: Save game"));
  EXPECT_FALSE(Shows(ui->MainTD, "SaveNamedGame"));
  EXPECT_TRUE(Shows(ui->MainTD, "Quit"));
}

TEST_F(OptionsMenusTest, EndMenuRestartAndMainMenu) {
  // Without a current save the restart fails and the menu comes again.
  Keys("key R\nsnap again\nkey X\nkey M\n");
  ui->EndMenu();
  EXPECT_TRUE(Shows(ui->MainTD, "Restart"));
  // The snapshot was taken between R and X, so it holds the menu as shown after the failed
  // restart, before M took the game down.
  EXPECT_TRUE(Has(Snap("again"), "*** End Menu ***"));
  EXPECT_EQ(ui->Game, nullptr);
  EXPECT_EQ(ui->UIControl->UIMode, kUIModeStartMenu);
}

TEST_F(OptionsMenusTest, EndMenuDebugExitNeedsCheats) {
  Keys("key F12\nkey Q\n");
  ui->EndMenu();
  EXPECT_FALSE(Shows(ui->MainTD, "(DEBUG EXIT)"));
  EXPECT_TRUE(AIsQuitting());
}

TEST_F(OptionsMenusTest, EndMenuDebugExitWithCheats) {
  game->CheatAllowed = 1;
  Keys("key F12\n");
  ui->EndMenu();
  EXPECT_TRUE(Shows(ui->MainTD, "(DEBUG EXIT)"));
  // F12 is the sole input and quitting stays unset, so the key itself ended the menu, not the
  // script running out and closing the window.
  EXPECT_FALSE(AIsQuitting());
}

TEST_F(OptionsMenusTest, HelpSwitchesToTheFullWindowAndBack) {
  Keys("key SPACE\n");
  EXPECT_EQ(ui->HelpCmd(), 1);
  // Zero again after the SPACE, so the full-screen display is no longer up when the command
  // returns.
  EXPECT_EQ(ui->FSShown, 0);
  EXPECT_TRUE(Shows(ui->MainTD, "*** Quick Help ***"));
  EXPECT_TRUE(Shows(ui->MainTD, "CMD:"));
}

TEST_F(OptionsMenusTest, SaveGameCmdWritesGameDatOnlyWhenSaved) {
  // Creates the save directory, so a missing game.dat cannot be put down to having nowhere to
  // write it.
  dir.WriteRaw("save/keep", "");
  ui->SaveGameCmd();  // nothing is saved yet, so game.dat is not written
  EXPECT_FALSE(testsupport::FileExists(dir.Root() + "/save/game.dat"));
}

}  // namespace
