// The placement of the map area, the main text display, the sidebar and the roster.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "framework/lists/b_array_set.h"
#include "shell/game_ui.h"
#include "shell_fixture.h"

namespace {

class ScreenLayoutTest : public ShellTest {
 protected:
  // A full-screen window of the given size, so the client area is exactly it.
  void StartOnScreen(int w, int h, const std::string& cfg = "") {
    win::headless::ResetForTest("12:00:00.000", w, h);
    std::string text = "WINDOW: FULL\n" + cfg;
    Start(text.c_str());
  }
  void GiveFrames(int w = 32, int h = 32) {
    ui->FrameSet = new CBArraySet();
    ASSERT_EQ(ui->FrameSet->Init(w, h, 4, 1, 0), 1);
  }
};

TEST_F(ScreenLayoutTest, DefaultsPutTheTextDisplayUnderTheOverheadView) {
  StartOnScreen(800, 650);
  GiveFrames();
  ASSERT_EQ(ui->SetPosition(), 1);
  EXPECT_EQ(ui->MapDisplayWidth, 160);
  EXPECT_EQ(ui->MapDisplayHeight, 160);
  EXPECT_EQ(ui->ScreenPosX, 0);
  EXPECT_EQ(ui->ScreenPosY, 0);
  ASSERT_EQ(ui->TextAutoPosition(), 1);
  EXPECT_EQ(ui->TDAutoY, 161);
  EXPECT_EQ(ui->TDPosY, 161);
  EXPECT_EQ(ui->MainTD->originX, 0);
  EXPECT_EQ(ui->MainTD->originY, 161);
}

TEST_F(ScreenLayoutTest, ScaleAndOffsetMoveTheTextDisplay) {
  StartOnScreen(800, 650, "SCALE: 2\nSCREENPOS: 10 20\nSCREENSIZE: 4 3\nTDNOAUTO\nTDPOS: 5 400\n");
  GiveFrames(16, 24);
  ASSERT_EQ(ui->SetPosition(), 1);
  EXPECT_EQ(ui->MapDisplayWidth, 4 * 2 * 16);
  EXPECT_EQ(ui->MapDisplayHeight, 3 * 2 * 24);
  ASSERT_EQ(ui->TextAutoPosition(), 1);
  EXPECT_EQ(ui->TDAutoY, (3 * 24 + 1) * 2 + 20);
  // Without automatic placement the display stays where main.cfg put it.
  EXPECT_EQ(ui->TDPosY, 400);
  EXPECT_EQ(ui->MainTD->originY, 400);
}

TEST_F(ScreenLayoutTest, RelativeOriginUsesTheFreeClientSpace) {
  StartOnScreen(792, 600, "SCREENPOSREL: 0.5 0\n");
  GiveFrames();
  ASSERT_EQ(ui->SetPosition(), 1);
  EXPECT_EQ(ui->ScreenPosX, (792 - 160) / 2);
  EXPECT_EQ(ui->ScreenPosY, 0);
  dir.Write("main.cfg", "SCREENPOSREL: -1 1\n");
  ui->ReadMainCfg(nullptr);
  ui->ScreenPosX = 3;
  ASSERT_EQ(ui->SetPosition(), 1);
  EXPECT_EQ(ui->ScreenPosX, 3);
  EXPECT_EQ(ui->ScreenPosY, 600 - 160);
}

TEST_F(ScreenLayoutTest, TheSidebarTouchesTheRightEdge) {
  StartOnScreen(792, 600, "SBFONTSIZE: 1\n");
  GiveFrames();
  ui->SetPosition();
  ui->TextAutoPosition();
  ASSERT_EQ(ui->CreateSBTD(), 1);
  uint16_t cw = 0, lh = 0;
  ui->SBTD->GetCharSize(&cw, &lh);
  ASSERT_EQ(cw, 8);
  ASSERT_EQ(ui->TDSBAutoPosition(), 1);
  EXPECT_EQ(ui->SBAutoX, 712);
  EXPECT_EQ(ui->SBPosX, 712);
  EXPECT_EQ(ui->SBPosY, 161);
  EXPECT_EQ(ui->SBTD->originX, 712);
  EXPECT_EQ(ui->SBTD->originY, 161);
  EXPECT_EQ(ui->SBTD->columns, 10);
  EXPECT_EQ(ui->SBTD->rows, 4);
}

TEST_F(ScreenLayoutTest, AFixedSidebarStaysWhereItIs) {
  StartOnScreen(792, 600, "SBNOAUTO\nSBPOS: 30 40\n");
  GiveFrames();
  ASSERT_EQ(ui->CreateSBTD(), 1);
  ASSERT_EQ(ui->TDSBAutoPosition(), 1);
  EXPECT_EQ(ui->SBAutoX, 0);
  EXPECT_EQ(ui->SBTD->originX, 30);
  EXPECT_EQ(ui->SBTD->originY, 40);
}

TEST_F(ScreenLayoutTest, DisplaysOfNoSizeAreNotCreated) {
  const char* cases[] = {"SBSIZE: 0 4\n", "SBSIZE: 10 -1\n"};
  for (const char* cfg : cases) {
    dir.Write("main.cfg", cfg);
    CGameUI shell;
    shell.ReadMainCfg(nullptr);
    if (!gMainWindow) {
      ASSERT_EQ(ACreateMainWindow(0, 0, 640, 480), 1);
    }
    EXPECT_EQ(shell.CreateSBTD(), 0) << cfg;
    EXPECT_EQ(shell.SBTD, nullptr) << cfg;
  }
  CGameUI shell;
  CTextDisplay display;
  for (auto size : {std::array<int, 3>{0, 4, 4}, {10, 0, 4}, {10, 4, 0}, {-5, 4, 4}, {10, 4, -1}})
    EXPECT_EQ(shell.InitTextDisplay(&display, 0, 0, size[0], size[1], size[2]), 0);
  EXPECT_EQ(shell.InitTextDisplay(&display, 0, 0, 10, 4, 4), 1);
}

struct RatioCase {
  float rx, ry;
  int expected;
};

TEST_F(ScreenLayoutTest, TheScaleRatioTakesTheSmallerUsableScale) {
  StartOnScreen(1024, 768);
  GiveFrames();
  const RatioCase cases[] = {
      {0.5f, 0.5f, 12},                    // 1024 x 0.5 / 32 = 16, 768 x 0.5 / 32 = 12
      {1.0f, 0.25f, 6},                    // 32 and 6
      {0.5f, 0.0f, 3},                     // the width's only when it is the smaller
      {0.0f, 0.5f, 12},  {0.0f, 0.0f, 3},  // not given: Scale keeps its value
      {-1.0f, 0.5f, 12},                   // a negative ratio gives no scale
      {0.5f, -1.0f, 3},
      {0.75f, 0.5f, 12}, {0.375f, 0.5f, 12},  // 24 and 12; 12 and 12: the height's
      {0.25f, 0.5f, 8},                       // 8 and 12
      {0.01f, 0.01f, 3},                   // both truncate to 0
  };
  for (const RatioCase& c : cases) {
    ui->Scale = 3;
    ui->ScaleRatioX = c.rx;
    ui->ScaleRatioY = c.ry;
    EXPECT_EQ(ui->TileRationScale(), 1);
    EXPECT_EQ(ui->Scale, c.expected) << c.rx << " " << c.ry;
  }
}

TEST_F(ScreenLayoutTest, WithoutAFrameSetEachPlacementReportsIt) {
  StartOnScreen(800, 600);
  struct Case {
    int (CGameUI::*run)();
    const char* text;
  } cases[] = {
      {&CGameUI::TileRationScale, "ERROR (TileRationScale): Frameset not created"},
      {&CGameUI::SetPosition, "ERROR (TextAutoPosition): Frameset not created"},
      {&CGameUI::TextAutoPosition, "ERROR (TextAutoPosition): Frameset not created"},
      {&CGameUI::PDispSetup, "ERROR (PDispSetup): Frameset not created"},
  };
  for (const Case& c : cases) {
    ui->FSTD->Clear();
    EXPECT_EQ((ui.get()->*c.run)(), 0) << c.text;
    EXPECT_TRUE(Shows(ui->FSTD, c.text)) << c.text;
  }
}

struct CentreCase {
  int width, height, x, y;
};

TEST_F(ScreenLayoutTest, AreasAreCentredInTheMapArea) {
  StartOnScreen(800, 600, "SCREENPOS: 100 50\n");
  int x = -7, y = -7;
  EXPECT_EQ(ui->GetDisplayPosition(&x, &y, 10, 10), 0);
  EXPECT_TRUE(Shows(ui->FSTD, "ERROR (GetDisplayPosition): MD size not set"));
  EXPECT_EQ(x, -7);
  EXPECT_EQ(y, -7);
  GiveFrames();
  ASSERT_EQ(ui->SetPosition(), 1);  // 160 x 160 at (100, 50)
  const CentreCase cases[] = {
      {160, 160, 100, 50}, {60, 40, 150, 110}, {61, 41, 149, 109}, {258, 128, 51, 66}, {600, 400, 0, 0},
  };
  for (const CentreCase& c : cases) {
    ASSERT_EQ(ui->GetDisplayPosition(&x, &y, c.width, c.height), 1);
    EXPECT_EQ(x, c.x) << c.width;
    EXPECT_EQ(y, c.y) << c.height;
  }
}

class RosterLayoutTest : public ScreenLayoutTest {
 protected:
  void StartWithParty(const std::string& cfg, int partySize) {
    StartOnScreen(792, 600, cfg);
    GiveFrames();
    ui->SetPosition();
    CGame* game = EnterGame();
    game->PartyMaxSize = static_cast<uint8_t>(partySize);
  }
};

TEST_F(RosterLayoutTest, TheRosterSitsTopRightAndFitsBesideTheView) {
  StartWithParty("", 6);
  ASSERT_EQ(ui->PDispSetup(), 1);
  ASSERT_NE(ui->PartyDisplay, nullptr);
  uint16_t cw = 0, lh = 0;
  ui->PartyDisplay->GetCharSize(&cw, &lh);
  EXPECT_EQ(ui->PDispColumns, 11);
  EXPECT_EQ(ui->PDispFontSize, 2);
  EXPECT_EQ(ui->PDispX, 792 - 11 * cw);
  EXPECT_EQ(ui->PartyDisplay->originX, ui->PDispX);
  EXPECT_EQ(ui->PartyDisplay->originY, 0);
  // Six members, but only as many rows as fit beside the 160-pixel view.
  int fit = 160 / lh;
  EXPECT_EQ(ui->PDispRows, fit < 6 ? fit : 6);
  EXPECT_EQ(ui->PartyDisplay->rows, ui->PDispRows);
  ASSERT_EQ(ui->TDPDispAutoAdjust(), 1);
  EXPECT_EQ(ui->PDispFits, 1);
}

TEST_F(RosterLayoutTest, ARosterBesideAWideViewIsCreatedButNotShown) {
  StartWithParty("SCREENSIZE: 24 5\n", 4);  // 768 pixels wide
  ui->SetPosition();
  ASSERT_EQ(ui->PDispSetup(), 1);
  ASSERT_NE(ui->PartyDisplay, nullptr);
  ASSERT_EQ(ui->TDPDispAutoAdjust(), 1);
  EXPECT_EQ(ui->PDispFits, 0);
}

TEST_F(RosterLayoutTest, ARosterRefreshRefitsTheRosterAndSwitchesTheGamesRoster) {
  StartWithParty("", 4);
  ASSERT_EQ(ui->PDispSetup(), 1);
  struct Case {
    int cellsX;                   // the overhead view's width in cells
    uint8_t shown;                // the game's roster display afterwards
  } cases[] = {{24, 0}, {5, 1}};  // 768 pixels reach the roster, 160 do not
  for (const Case& c : cases) {
    ui->ScreenCellsX = c.cellsX;
    ui->Game->PartyDisplayOn = static_cast<uint8_t>(!c.shown);
    ui->UIControl->UpdatePending = 1;
    ui->UIControl->RosterRefresh = 1;
    EXPECT_EQ(ui->ProcessControlFlags(), 1);
    EXPECT_EQ(ui->PDispFits, c.shown) << c.cellsX;
    EXPECT_EQ(ui->Game->PartyDisplayOn, c.shown) << c.cellsX;
    EXPECT_EQ(ui->UIControl->RosterRefresh, 0);
    EXPECT_EQ(ui->UIControl->UpdatePending, 0);
  }
  // Without UpdatePending the request waits.
  ui->ScreenCellsX = 24;
  ui->UIControl->RosterRefresh = 1;
  ui->ProcessControlFlags();
  EXPECT_EQ(ui->PDispFits, 1);
  EXPECT_EQ(ui->UIControl->RosterRefresh, 1);
}

TEST_F(RosterLayoutTest, NoRosterWhenSwitchedOffOrWithoutRoom) {
  StartWithParty("PDISP: 0\n", 4);
  EXPECT_EQ(ui->PDispSetup(), 1);
  EXPECT_EQ(ui->PartyDisplay, nullptr);
  EXPECT_EQ(ui->TDPDispAutoAdjust(), 1);  // nothing to fit
  ui->PDispOn = 1;
  ui->PDispColumns = 200;  // far wider than the window
  ui->PDispX = 50;
  EXPECT_EQ(ui->PDispSetup(), 0);
  EXPECT_EQ(ui->PartyDisplay, nullptr);
  // The place it was worked out to have is kept all the same.
  EXPECT_LT(ui->PDispX, 1);
}

TEST_F(RosterLayoutTest, TheFirstPersonViewNeedsItsDisplay) {
  StartWithParty("", 4);
  ASSERT_EQ(ui->PDispSetup(), 1);
  ui->UIControl->UIMode = kUIModeFirstPerson;
  EXPECT_EQ(ui->TDPDispAutoAdjust(), 0);
  EXPECT_TRUE(Shows(GetCurrentTD(), "ERROR (TDPDispAutoAdjust): FP display not created"));
}

}  // namespace

// The demo full screen on the two screens it is played on most: every
// display's size in cells follows from the 8 x 15 cells of the system fixed
// font at each display's scale.
TEST_F(ScreenLayoutTest, TheDemosDisplaysOnTheCommonScreens) {
  struct Size {
    int columns, rows;
  };
  struct Case {
    int w, h;
    Size main, fullScreen, sidebar, roster;
    int sidebarX, rosterX, rosterFits;
  } cases[] = {
      // The main display would take 115 x 31 cells beside the sidebar and
      // under the 352 x 288 view; its created size of 64 x 25 caps it. The
      // full-screen display's cells are 16 x 30 (scale 2), the roster's too.
      {1024, 768, {64, 25}, {64, 25}, {12, 6}, {11, 4}, 1024 - 12 * 8, 1024 - 11 * 16, 1},
      // 67 x 12 cells fit the main display; the view's right edge (144 + 352)
      // passes the roster's left one (464), so the roster is not shown.
      {640, 480, {64, 12}, {40, 16}, {12, 6}, {11, 4}, 640 - 12 * 8, 640 - 11 * 16, 0},
  };
  const std::filesystem::path demo = std::filesystem::path(DRELM_SOURCE_DIR) / "demo" / "DATA1";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ui.reset();
    gMainWindow = nullptr;
    ASetMessageHandler(nullptr);
    SetCurrentInput(nullptr);
    win::headless::ResetForTest("12:00:00.000", c.w, c.h);
    win::headless::SetOutputDir((dir.Root() + "/out").c_str());
    std::filesystem::copy(demo, dir.Root() + "/DATA1",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    dir.Write("main.cfg", testsupport::ReadFile((demo / "main.cfg").string()) + "WINDOW: FULL\n");
    Start(nullptr);
    ASSERT_EQ(ui->CreateGame(), 1);
    ASSERT_NE(ui->SBTD, nullptr);
    ASSERT_NE(ui->PartyDisplay, nullptr);
    const std::pair<const CTextDisplay*, Size> displays[] = {{ui->MainTD, c.main},
                                                             {ui->FSTD, c.fullScreen},
                                                             {ui->SBTD, c.sidebar},
                                                             {ui->PartyDisplay, c.roster}};
    for (const auto& [td, size] : displays) {
      EXPECT_EQ(td->columns, size.columns);
      EXPECT_EQ(td->rows, size.rows);
    }
    EXPECT_EQ(ui->MainTD->originY, 9 * 32 + 1);
    EXPECT_EQ(ui->SBTD->originX, c.sidebarX);
    EXPECT_EQ(ui->SBTD->originY, 9 * 32 + 1);
    EXPECT_EQ(ui->PartyDisplay->originX, c.rosterX);
    EXPECT_EQ(ui->PDispFits, c.rosterFits);
  }
}
