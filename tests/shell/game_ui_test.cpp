// CGameUI's start-up, message routine, game timer, F9 switch and control flags.
#include <gtest/gtest.h>

#include <filesystem>

#include "display/m_display.h"
#include "framework/text/text_input.h"
#include "shell/game_ui.h"
#include "shell_fixture.h"
#include "support/host_runner.h"

namespace {

// Takes the shell from its fresh defaults through Init, window messages and control flags to its
// destruction. Most tests call Start, which leaves a running shell in ui, and then drive it either
// by direct HandleMessage calls, whose return value tells whether the shell handled the message
// itself, or by scripted keys that a message loop or a prompt consumes. Results are read back from
// the text displays and from the fields of ui and its UIControl. The window and the message
// handler are globals, so a test that starts another shell clears them first.
class GameUITest : public ShellTest {};

// The constructor alone must give usable settings, because a config file may set just a few of
// them or be unreadable. The shell here never runs Init, so every pointer checked is still null.
TEST_F(GameUITest, DefaultsOfAFreshShell) {
  CGameUI fresh;
  EXPECT_EQ(fresh.ConfigPath, nullptr);
  EXPECT_EQ(fresh.WindowWidth, 800);
  EXPECT_EQ(fresh.WindowHeight, 650);
  EXPECT_EQ(fresh.TDPosY, 450);
  EXPECT_EQ(fresh.FontSize, 2);
  EXPECT_EQ(fresh.ScreenPosRelX, -1.0f);
  EXPECT_EQ(fresh.ScreenPosRelY, -1.0f);
  EXPECT_EQ(fresh.Timer, 1000);
  EXPECT_EQ(fresh.TimerCountMax, 23);
  EXPECT_EQ(fresh.MapsVisible, 1);
  EXPECT_EQ(fresh.PDispOn, 1);
  EXPECT_EQ(fresh.PDispFits, 1);
  EXPECT_EQ(fresh.DataSet, 1);
  EXPECT_EQ(fresh.UIControl, nullptr);
  // The rest of the record, as pairs of value and default.
  const struct {
    // A double holds the small int and float defaults exactly, so one table and a plain equality
    // can serve fields of different types.
    double value, expected;
    const char* name;
  } kDefaults[] = {
      {double(fresh.FullScreen), 0, "FullScreen"},     {fresh.RelWindowW, 0, "RelWindowW"},
      {fresh.RelWindowH, 0, "RelWindowH"},             {double(fresh.TDPosX), 0, "TDPosX"},
      {double(fresh.TDBuffer), 100, "TDBuffer"},       {double(fresh.TDColumns), 64, "TDColumns"},
      {double(fresh.TDRows), 25, "TDRows"},            {double(fresh.TDAuto), 1, "TDAuto"},
      {double(fresh.FSBuffer), 50, "FSBuffer"},        {double(fresh.FSColumns), 128, "FSColumns"},
      {double(fresh.FSRows), 51, "FSRows"},            {double(fresh.FSFontSize), 2, "FSFontSize"},
      {double(fresh.SBPosX), 0, "SBPosX"},             {double(fresh.SBPosY), 0, "SBPosY"},
      {double(fresh.SBColumns), 10, "SBColumns"},      {double(fresh.SBRows), 4, "SBRows"},
      {double(fresh.SBFontSize), 2, "SBFontSize"},     {double(fresh.SBAuto), 1, "SBAuto"},
      {double(fresh.ScreenPosX), 0, "ScreenPosX"},     {double(fresh.ScreenPosY), 0, "ScreenPosY"},
      {double(fresh.ScreenCellsX), 5, "ScreenCellsX"}, {double(fresh.ScreenCellsY), 5, "ScreenCellsY"},
      {double(fresh.Scale), 1, "Scale"},               {fresh.ScaleRatioX, 0, "ScaleRatioX"},
      {fresh.ScaleRatioY, 0, "ScaleRatioY"},           {double(fresh.FPScale), 0, "FPScale"},
      {double(fresh.VMScale), 0, "VMScale"},           {double(fresh.FSDraw), 0, "FSDraw"},
      {double(fresh.OHAnimFreq), 1, "OHAnimFreq"},     {double(fresh.FPAnimFreq), 1, "FPAnimFreq"},
      {double(fresh.VMAnimFreq), 1, "VMAnimFreq"},     {double(fresh.SBAutoX), 0, "SBAutoX"},
      {double(fresh.TDAutoY), 0, "TDAutoY"},           {double(fresh.MapDisplayWidth), 0, "MapDisplayWidth"},
      {double(fresh.MapDisplayHeight), 0, "MapDisplayHeight"},
      {double(fresh.TDMaxWidth), 0, "TDMaxWidth"},     {double(fresh.FontStep), 0, "FontStep"},
      {double(fresh.FSShown), 0, "FSShown"},           {double(fresh.FPImageWidth), 0, "FPImageWidth"},
      {double(fresh.FPImageHeight), 0, "FPImageHeight"},
      {double(fresh.AnimCounter), 0, "AnimCounter"},   {double(fresh.PDispX), 0, "PDispX"},
      {double(fresh.PDispY), 0, "PDispY"},             {double(fresh.PDispColumns), 0, "PDispColumns"},
      {double(fresh.PDispRows), 0, "PDispRows"},       {double(fresh.PDispFontSize), 0, "PDispFontSize"},
  };
  // The name is printed on a mismatch, since the two numbers alone would not tell which field
  // changed.
  for (const auto& d : kDefaults) EXPECT_EQ(d.value, d.expected) << d.name;
  // The cast to a common pointer type lets members of unrelated classes share one initializer
  // list.
  for (const void* owned : {static_cast<const void*>(fresh.Title), static_cast<const void*>(fresh.KeyInput),
                            static_cast<const void*>(fresh.MainTD), static_cast<const void*>(fresh.FSTD),
                            static_cast<const void*>(fresh.SBTD), static_cast<const void*>(fresh.FontSpec),
                            static_cast<const void*>(fresh.FrameSet), static_cast<const void*>(fresh.Game),
                            static_cast<const void*>(fresh.LoadName), static_cast<const void*>(fresh.PartyDisplay)})
    EXPECT_EQ(owned, nullptr);
  CGameUIControl control;
  EXPECT_EQ(control.UIMode, 0);
  EXPECT_EQ(control.EndMenuSave, 1);
  // One sum stands for three checks: with flags of 0 or 1 it is 0 only when all three are clear.
  EXPECT_EQ(control.UpdatePending + control.GameEnded + control.RosterRefresh, 0);
}

// Init has to leave the globals pointing into this shell: messages go to it, text goes to FSTD and
// keys go to KeyInput. The start menu is then already drawn, with the title taken from the config
// line.
TEST_F(GameUITest, InitBuildsTheShellAndShowsTheStartMenu) {
  Start("TITLE: My Quest\n");
  EXPECT_NE(gMainWindow, nullptr);
  EXPECT_EQ(gMessageHandler, ui.get());
  ASSERT_NE(ui->UIControl, nullptr);
  EXPECT_EQ(ui->UIControl->UIMode, kUIModeStartMenu);
  EXPECT_EQ(GetCurrentTD(), ui->FSTD);
  EXPECT_EQ(GetCurrentInput(), ui->KeyInput);
  EXPECT_TRUE(Shows(ui->FSTD, "Drelm Engine"));
  EXPECT_TRUE(Shows(ui->FSTD, "My Quest"));
  EXPECT_FALSE(Shows(ui->MainTD, "ERROR"));
}

// An unreadable config is no reason to stop: the message goes to MainTD, the start menu still
// opens in FSTD, and the data set stays at its default of 1, which the scenario line shows.
TEST_F(GameUITest, AConfigFileThatCannotBeReadIsReportedThenTheStartGoesOn) {
  Start(nullptr, "key SPACE\n");
  EXPECT_TRUE(Shows(ui->MainTD, "ERROR: Unable to read config file \"DATA1\\main.cfg\""));
  EXPECT_EQ(ui->UIControl->UIMode, kUIModeStartMenu);
  EXPECT_TRUE(Shows(ui->FSTD, "Scenario ID: 1"));
  // The command line's path is the one reported.
  ui.reset();
  // The handler and the window are globals that outlive a shell. Both are cleared here so that the
  // second Init finds the same state as a first one.
  ASetMessageHandler(nullptr);
  gMainWindow = nullptr;
  Keys("key SPACE\n");
  ui = std::make_unique<CGameUI>();
  ui->SetConfigFileName("\"quoted.cfg\"");
  ASSERT_EQ(ui->Init(), 1);
  // The quotes belong to the name as it was given, so they appear inside the pair that the message
  // adds.
  EXPECT_TRUE(Shows(ui->MainTD, "ERROR: Unable to read config file \"\"quoted.cfg\"\""));
  // A file that fails after a DATASET line is still reported by the path
  // that was opened.
  ui.reset();
  ASetMessageHandler(nullptr);
  gMainWindow = nullptr;
  dir.Write("main.cfg", "DATASET: 3\nINCLUDE: missing.cfg\n");
  Keys("key SPACE\n");
  ui = std::make_unique<CGameUI>();
  ASSERT_EQ(ui->Init(), 1);
  // The DATASET line took effect before the INCLUDE failed and is not rolled back. A message built
  // from the current data set would therefore name DATA3 instead of the path that was opened.
  EXPECT_EQ(ui->DataSet, 3);
  EXPECT_TRUE(Shows(ui->MainTD, "ERROR: Unable to read config file \"DATA1\\main.cfg\""));
}

// Whatever a crash left of a save is settled before the start menu reads
// anything: the current save counts as saved once its journal stands.
TEST_F(GameUITest, TheStartFinishesASaveACrashLeftHalfway) {
  // The journal lists pc.dat and closes with END, so the start must finish the job: pc.dat~new
  // replaces pc.dat and the journal goes away. The game.dat~new below has no journal beside it,
  // and the test asks just that it is gone afterwards.
  dir.WriteRaw("save/Default1/~commit", "STAGED FILES 1\nPUT pc.dat\nEND\n");
  dir.WriteRaw("save/Default1/pc.dat~new", "new pc");
  dir.WriteRaw("save/Default1/pc.dat", "old pc");
  dir.WriteRaw("save/game.dat~new", "half");
  Start();
  EXPECT_EQ(testsupport::ReadFile(dir.Root() + "/save/Default1/pc.dat"), "new pc");
  EXPECT_FALSE(std::filesystem::exists(dir.Root() + "/save/Default1/~commit"));
  EXPECT_FALSE(std::filesystem::exists(dir.Root() + "/save/game.dat~new"));
  EXPECT_FALSE(Shows(ui->MainTD, "ERROR"));
}

// A display with no columns, negative rows or an empty buffer cannot be built. Init must then
// return 0, unlike the unreadable config file, which is merely reported.
TEST_F(GameUITest, DisplaysThatCannotBeCreatedFailTheStart) {
  const char* cases[] = {"TDSIZE: 0 25\n", "TDSIZE: 64 -3\n", "TDBUFFER: 0\n", "FSBUFFER: 0\n",
                         "TDSIZE: 200 25\nTDBUFFER: 200\n"};
  for (const char* cfg : cases) {
    dir.Write("main.cfg", cfg);
    gMainWindow = nullptr;
    CGameUI shell;
    EXPECT_EQ(shell.Init(), 0) << cfg;
    // The shell is destroyed at the end of this pass, so a handler still registered would point to
    // a dead object.
    EXPECT_EQ(gMessageHandler, nullptr) << cfg;
    // The current input is a global too. It is cleared while the shell still exists, so the next
    // case cannot start with an input that belonged to this one.
    SetCurrentInput(nullptr);
  }
}

// The counter runs from 0 to countMax and then returns to 0, a cycle of countMax + 1 ticks. With
// 23, tick 24 gives 0 and tick 30 gives 6; with 3, ten ticks give 10 mod 4 = 2. A maximum of 0 or
// below holds the counter at 0.
struct TickCase {
  int countMax;
  int ticks;
  int expected;
};

TEST_F(GameUITest, TimerTicksDriveTheAnimationCounterWithItsWrap) {
  const TickCase cases[] = {{23, 10, 10}, {23, 24, 0}, {23, 30, 6}, {3, 10, 2}, {0, 5, 0}, {-2, 5, 0}};
  Start();
  for (const TickCase& c : cases) {
    // The cases share one shell, so the count left by the previous case has to be removed.
    ui->AnimCounter = 0;
    ui->TimerCountMax = c.countMax;
    for (int i = 0; i < c.ticks; ++i) {
      // Starts at a value other than 0, so the check below fails if the routine leaves the result
      // unwritten.
      LRESULT result = 7;
      EXPECT_EQ(ui->HandleMessage(gMainWindow, win::WM_TIMER, kGameTimerID, 0, &result), 1);
      EXPECT_EQ(result, 0);
    }
    EXPECT_EQ(ui->AnimCounter, c.expected) << c.countMax << " " << c.ticks;
  }
}

// A tick advances the counter in every mode tried, but steps a display only while its own view is
// current. The step happens before the count goes up, so four ticks from 0 are judged by the
// counts 0 to 3.
TEST_F(GameUITest, TimerTicksAnimateOnlyTheDisplayOfTheCurrentView) {
  Start();
  ui->OHDisplay = new CMDisplay();
  ui->VMDisplay = new CMDisplay();
  ASSERT_EQ(ui->VMDisplay->SetAnimationRate(2), 1);
  struct Case {
    uint8_t mode;
    int ohSteps, vmSteps;  // after four ticks counted 0, 1, 2, 3
  } cases[] = {
      {kUIModeOverhead, 4, 0},  {kUIModeViewMap, 0, 2},  // its divisor 2 lets counts 0 and 2 through
      {kUIModeStartMenu, 0, 0}, {kUIModeFirstPerson, 0, 0}, {kUIModeImage, 0, 0},
  };
  for (const Case& c : cases) {
    ui->UIControl->UIMode = c.mode;
    ui->AnimCounter = 0;
    // The step numbers carry over from case to case, so the test compares differences from this
    // starting point.
    int oh = ui->OHDisplay->GetAnimationStep(), vm = ui->VMDisplay->GetAnimationStep();
    for (int i = 0; i < 4; ++i) ui->HandleMessage(gMainWindow, win::WM_TIMER, kGameTimerID, 0, nullptr);
    EXPECT_EQ(ui->AnimCounter, 4) << int(c.mode);
    EXPECT_EQ(ui->OHDisplay->GetAnimationStep() - oh, c.ohSteps) << int(c.mode);
    EXPECT_EQ(ui->VMDisplay->GetAnimationStep() - vm, c.vmSteps) << int(c.mode);
  }
}

// With an interval of 100, ticks fall at 100, 200 and so on up to 1000, which makes ten. The extra
// 50 keeps the end of the wait clear of a tick, and ten is below the default maximum of 23, so no
// wrap hides a lost tick.
TEST_F(GameUITest, TheGameTimerTicksDuringATimedWait) {
  Start();
  ASSERT_EQ(AStartTimer(100), 1);
  ASSERT_EQ(ASleep(1050), 1);
  AStopTimer();
  EXPECT_EQ(ui->AnimCounter, 10);
}

TEST_F(GameUITest, KeysDuringATimedWaitAreSwallowed) {
  Start();
  auto before = Ring(ui->FSTD);
  // The key is due at 50 in a wait of 200, so it arrives while the wait is pumping messages.
  win::headless::InjectKey(win::headless::Now() + 50, 'Q');
  ASSERT_EQ(ASleep(200), 1);
  // Neither during the wait nor after it did the key reach the start menu.
  EXPECT_EQ(Ring(ui->FSTD), before);
  EXPECT_FALSE(AIsQuitting());
}

// The return value 0 says the paint was not handled by the shell itself, yet the result must still
// be set to 0 and the menu text must stay as it was.
TEST_F(GameUITest, APaintReachesTheStartMenuWhichIgnoresIt) {
  Start();
  auto before = Ring(ui->FSTD);
  LRESULT result = 5;
  EXPECT_EQ(ui->HandleMessage(gMainWindow, win::WM_PAINT, 0, 0, &result), 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Ring(ui->FSTD), before);
}

TEST_F(GameUITest, F9DoesNothingWithoutAView) {
  Start();
  for (uint8_t mode : {kUIModeNone, kUIModeStartMenu}) {
    ui->UIControl->UIMode = mode;
    LRESULT result = 0;
    // F9 counts as handled even when there is nothing to switch, so the return value is 1 while
    // both layout fields keep their values.
    EXPECT_EQ(ui->HandleMessage(gMainWindow, win::WM_KEYDOWN, win::VK_F1 + 8, 0, &result), 1);
    EXPECT_EQ(ui->FSShown, 0);
    EXPECT_EQ(ui->MapsVisible, 1);
  }
  // A view mode without a game does nothing either.
  ui->UIControl->UIMode = kUIModeOverhead;
  ui->ToggleFullText();
  EXPECT_EQ(ui->FSShown, 0);
}

// The configured top of 300 makes the two layouts distinguishable: full text moves MainTD to 0, 0
// and the second press has to bring 300 back. Two presses per mode also return FSShown to 0, so
// each view starts from the same layout.
TEST_F(GameUITest, F9AlternatesBetweenTheTwoLayoutsInEveryView) {
  Start("TDPOS: 0 300\n");
  CGame* game = EnterGame();
  for (uint8_t mode : {kUIModeOverhead, kUIModeFirstPerson, kUIModeViewMap, kUIModeImage}) {
    ui->UIControl->UIMode = mode;
    LRESULT result = 0;
    ASSERT_EQ(ui->HandleMessage(gMainWindow, win::WM_KEYDOWN, win::VK_F1 + 8, 0, &result), 1);
    EXPECT_EQ(ui->FSShown, 1);
    EXPECT_EQ(ui->MapsVisible, 0);
    // The game's own DisplayOn has to follow MapsVisible in both directions; otherwise one would
    // say the maps are shown and the other not.
    EXPECT_EQ(game->DisplayOn, 0);
    EXPECT_EQ(ui->MainTD->originX, 0);
    EXPECT_EQ(ui->MainTD->originY, 0);
    // Never larger than the display was created with.
    EXPECT_LE(ui->MainTD->columns, ui->TDColumns);
    EXPECT_LE(ui->MainTD->rows, ui->TDRows);
    ASSERT_EQ(ui->HandleMessage(gMainWindow, win::WM_KEYDOWN, win::VK_F1 + 8, 0, &result), 1);
    EXPECT_EQ(ui->FSShown, 0);
    EXPECT_EQ(ui->MapsVisible, 1);
    EXPECT_EQ(game->DisplayOn, 1);
    EXPECT_EQ(ui->MainTD->originY, 300);
  }
}

// UpdatePending is the gate: when it is set, all three flags are consumed, even with no game to
// act on. When it is clear, the call leaves the others untouched.
TEST_F(GameUITest, ControlFlagsWithoutAGameOnlyClear) {
  Start();
  ui->UIControl->UpdatePending = 1;
  ui->UIControl->GameEnded = 1;
  ui->UIControl->RosterRefresh = 1;
  auto before = Ring(ui->FSTD);
  EXPECT_EQ(ui->ProcessControlFlags(), 1);
  EXPECT_EQ(ui->UIControl->UpdatePending, 0);
  EXPECT_EQ(ui->UIControl->GameEnded, 0);
  EXPECT_EQ(ui->UIControl->RosterRefresh, 0);
  EXPECT_EQ(Ring(ui->FSTD), before);
  // Flags without UpdatePending stay for later.
  ui->UIControl->GameEnded = 1;
  ui->ProcessControlFlags();
  EXPECT_EQ(ui->UIControl->GameEnded, 1);
}

TEST_F(GameUITest, AnEndedGameOpensTheEndMenu) {
  Start();
  EnterGame();
  ui->UIControl->UpdatePending = 1;
  ui->UIControl->GameEnded = 1;
  // The answer is queued before the call because the end menu reads its key inside
  // ProcessControlFlags.
  Keys("key Q\n");
  ui->ProcessControlFlags();
  EXPECT_TRUE(Shows(ui->MainTD, "*** End Menu ***"));
  EXPECT_TRUE(AIsQuitting());
  EXPECT_EQ(ui->UIControl->GameEnded, 0);
  EXPECT_EQ(ui->UIControl->UpdatePending, 0);
}

TEST_F(GameUITest, KeysOfAViewReachItsHandler) {
  Start();
  EnterGame(kUIModeOverhead);
  // F9 comes twice so that the layout ends where it began, which the check on FSShown relies on.
  Keys("key H\nkey 5\nkey F2\nkey X\nkey F9\nkey F9\n");
  RunLoop();
  EXPECT_TRUE(Shows(ui->MainTD, "-ILLEGAL COMMAND!"));
  EXPECT_TRUE(Shows(ui->MainTD, "*** Options ***"));
  EXPECT_FALSE(Shows(ui->MainTD, "ERROR (GAME UI)"));
  EXPECT_EQ(ui->FSShown, 0);
}

// Timer ticks and F9 return 1. Paints and view keys return 0, and a command that fails changes
// neither that value nor the result of 0; its failure shows only as text.
TEST_F(GameUITest, WhatTheMessageRoutineHandlesItselfAndWhatItPassesOn) {
  Start();
  CGame* game = EnterGame(kUIModeOverhead);
  game->StatsLayout = 2;  // the statistics page fails
  struct Case {
    UINT message;
    WPARAM wParam;
    int handled;
  } cases[] = {
      {win::WM_TIMER, kGameTimerID, 1},
      {win::WM_KEYDOWN, win::VK_F1 + 8, 1},  // F9
      {win::WM_PAINT, 0, 0},
      {win::WM_KEYDOWN, 'Z', 0},  // a command that fails
      {win::WM_KEYDOWN, 'H', 0},
  };
  for (const Case& c : cases) {
    LRESULT result = 9;
    EXPECT_EQ(ui->HandleMessage(gMainWindow, c.message, c.wParam, 0, &result), c.handled) << c.message;
    EXPECT_EQ(result, 0) << c.message;
  }
  // The failed command's error line, then the command prompt.
  auto lines = Ring(ui->MainTD);
  // The size of the list means "not found". The assertion on error + 1 then covers both a missing
  // error line and one with nothing after it, and so guards the index used below.
  size_t error = lines.size();
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == "ERROR (GAME UI): Error in game routine") error = i;
  ASSERT_LT(error + 1, lines.size());
  EXPECT_EQ(lines[error + 1].rfind("CMD: ", 0), 0u) << lines[error + 1];
  // The destruction of the window requests the quit.
  LRESULT result = 9;
  EXPECT_EQ(ui->HandleMessage(gMainWindow, win::WM_DESTROY, 0, 0, &result), 1);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(AIsQuitting());
}

// Q opens a prompt that waits inside the key handler. The close must end that inner wait as well
// as the outer loop, or RunLoop would not return.
TEST_F(GameUITest, ClosingTheWindowDuringAPromptEndsTheRun) {
  Start();
  Keys("key Q\nclose\n");
  RunLoop();
  EXPECT_TRUE(AIsQuitting());
  EXPECT_TRUE(Shows(ui->FSTD, "CHOICE:"));
}

TEST_F(GameUITest, TheDestructorTearsDownARunningGame) {
  Start();
  EnterGame();
  // Allocated with new[] and handed over: the shell owns LoadName and releases it in its
  // destructor.
  ui->LoadName = new char[4]{'a', 'b', 'c', 0};
  ui.reset();  // the sanitizer build checks that all of it is freed
  // The destructor must also unregister the shell, or the next window message would go to a
  // deleted object.
  EXPECT_EQ(gMessageHandler, nullptr);
}

}  // namespace
