// Building a game and tearing it down: the displays and sets, their placement, the view map, the image display and
// failures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "display/ba_display.h"
#include "display/m_display.h"
#include "display/mv_display.h"
#include "display/tile_set.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/lists/vpi_list.h"
#include "shell/game_ui.h"
#include "shell_fixture.h"

namespace {

class GameCreationTest : public ShellTest {
 protected:
  // "<prefix>TILESET.dat" with `count` frames of w x h and one tile for
  // each; either part of the file can be left out. The overhead set (no
  // prefix) comes with the empty definitions every game here is built from.
  void WriteTileSet(const std::string& prefix, int w, int h, int count = 2, bool withFrames = true,
                    bool withTiles = true) {
    std::string text = "QUORVELDAN1987 DATA V1\n";
    if (withFrames) {
      text +=
          "FS: 1 " + std::to_string(w) + " " + std::to_string(h) + " 4 16\nF: 1 " + std::to_string(count) + "\nEND\n";
    }
    if (withTiles) {
      text += "TS: 1 16 0\n";
      for (int id = 1; id <= count; ++id) text += "T: " + std::to_string(id) + "\n";
    }
    dir.Write(prefix + "TILESET.dat", text);
    if (prefix.empty()) WriteDefinitions();
    for (int id = 1; id <= count; ++id) {
      CBArray frame;
      ASSERT_EQ(frame.Init(w, h, 4), 1);
      const uint8_t pixel[4] = {static_cast<uint8_t>(40 * id), 90, 20, 0};
      ASSERT_EQ(frame.FillPattern(pixel, 4), 1);
      ASSERT_EQ(frame.Save(("DATA1\\" + prefix + std::to_string(id) + ".til").c_str()), 1);
    }
  }

  // A scenario without definitions: an empty objdefs.dat keeps the loader quiet.
  void WriteDefinitions() { dir.Write("objdefs.dat", "QUORVELDAN1987 DATA V1\n"); }

  // The overhead set and the view map's, then the shell and the game.
  void CreateWithSets(const std::string& mainCfg, int frameSize = 32) {
    WriteTileSet("", frameSize, frameSize);
    WriteTileSet("VM", 8, 8);
    Start(mainCfg.c_str());
    ASSERT_EQ(ui->CreateGame(), 1);
  }

  int ClientWidth() const {
    int w = 0, h = 0;
    AGetClientSize(&w, &h);
    return w;
  }
  // A fresh shell for the next case of a table.
  void Restart() {
    ui.reset();
    gMainWindow = nullptr;
    ASetMessageHandler(nullptr);
    SetCurrentInput(nullptr);
    ClearPrintedLines();
  }
  static int CharWidth(const CTextDisplay* td) {
    uint16_t w = 0, h = 0;
    td->GetCharSize(&w, &h);
    return w;
  }
};

TEST_F(GameCreationTest, TheFirstPersonDisplayComesFromTheVectorSetsAndVConfig) {
  dir.Write("VFSET.dat", "FS: 1\nF: 1 1\nBOX 0 0 1 1\n");
  dir.Write("VTSET.dat", "TS: 1\nT: 1 1 1 BLOCKED 0 0 \"wall\"\nP: 0 1\n");
  dir.Write("VConfig.dat", "SIZE: 40 20\nROWS: 3\n");
  CreateWithSets("FPSCALE: 2\nFPANIMFREQ: 3\n");
  CMVDisplay* fp = ui->FPDisplay;
  ASSERT_NE(fp, nullptr);
  EXPECT_EQ(ui->Game->FPDisplay, fp);
  EXPECT_EQ(ui->Game->FPTileSet, ui->VTileSet);
  EXPECT_EQ(fp->GetVTileSet(), ui->VTileSet);
  EXPECT_EQ(fp->GetVFrameSet(), ui->VFrameSet);
  EXPECT_NE(ui->VTileSet->GetByID(1), nullptr);
  EXPECT_EQ(ui->FPImageWidth, 40);
  EXPECT_EQ(ui->FPImageHeight, 20);
  EXPECT_EQ(fp->rows, 3);
  EXPECT_EQ(fp->divisor, 3);
  EXPECT_EQ(fp->scale, 2);
  int32_t x = 0, y = 0;
  fp->GetScreenPos(&x, &y);
  EXPECT_EQ(x, ui->ScreenPosX + (ui->MapDisplayWidth - 80) / 2);
  EXPECT_EQ(y, ui->ScreenPosY + (ui->MapDisplayHeight - 40) / 2);
  ui->DestroyGame();
  EXPECT_EQ(ui->FPDisplay, nullptr);
  EXPECT_EQ(ui->VTileSet, nullptr);
  EXPECT_EQ(ui->VFrameSet, nullptr);

  // A broken tile file leaves the view missing and frees the frames read.
  Restart();
  dir.Write("VTSET.dat", "TS: 1\nP: 0 1\n");
  CreateWithSets("");
  EXPECT_EQ(ui->FPDisplay, nullptr);
  EXPECT_EQ(ui->Game->FPDisplay, nullptr);
  EXPECT_EQ(ui->VFrameSet, nullptr);
  EXPECT_EQ(ui->VTileSet, nullptr);
  EXPECT_TRUE(Shows(ui->MainTD, "ERROR (LoadCreateVTileSet): Failed"));
}

TEST_F(GameCreationTest, BuildsEveryPartAndTheTeardownTakesItAllAway) {
  CreateWithSets("TIMER: 100\nFSDRAW: 1\nOHANIMFREQ: 3\nVMANIMFREQ: 2\n");
  EXPECT_TRUE(Shows(ui->MainTD, "Initializing game ... Done"));
  EXPECT_EQ(GetCurrentTD(), ui->MainTD);

  CGame* game = ui->Game;
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->UIControl, ui->UIControl);
  EXPECT_EQ(game->ScenarioNum, ui->DataSet);

  CMDisplay* oh = ui->OHDisplay;
  ASSERT_NE(oh, nullptr);
  EXPECT_EQ(game->OHDisplay, oh);
  EXPECT_EQ(game->OHTileSet, ui->TileSet);
  EXPECT_EQ(oh->tileSet, ui->TileSet);
  EXPECT_EQ(oh->frameSet, ui->FrameSet);
  EXPECT_EQ(oh->cellsAcross, 5);
  EXPECT_EQ(oh->cellsDown, 5);
  EXPECT_EQ(oh->fsbMode, 1);
  EXPECT_EQ(oh->animRate, 3);
  EXPECT_EQ(ui->FPScale, ui->Scale);
  EXPECT_EQ(ui->VMScale, ui->Scale);

  ASSERT_NE(ui->SBTD, nullptr);
  EXPECT_EQ(game->MainTextDisplay, ui->MainTD);
  EXPECT_EQ(game->FSTextDisplay, ui->FSTD);
  EXPECT_EQ(game->SBTextDisplay, ui->SBTD);
  EXPECT_EQ(game->PartyDisplay, nullptr);  // the scenario allows no party

  // The main text display sits one row under the 5 x 5 view of 32-pixel
  // frames, the sidebar against the right edge level with it.
  EXPECT_EQ(ui->TDAutoY, 161);
  EXPECT_EQ(ui->MainTD->originY, 161);
  const int sbCharW = CharWidth(ui->SBTD);
  EXPECT_EQ(ui->SBAutoX, ClientWidth() - ui->SBColumns * sbCharW);
  EXPECT_EQ(ui->SBTD->originX, ui->SBAutoX);
  EXPECT_EQ(ui->SBTD->originY, 161);
  EXPECT_EQ(ui->TDMaxWidth, ui->SBAutoX - sbCharW);
  EXPECT_LE(ui->MainTD->originX + ui->MainTD->columns * CharWidth(ui->MainTD), ui->TDMaxWidth);

  // No vector sets in the scenario: the first-person view is simply missing.
  EXPECT_EQ(ui->FPDisplay, nullptr);
  EXPECT_EQ(game->FPDisplay, nullptr);

  CMDisplay* vm = ui->VMDisplay;
  ASSERT_NE(vm, nullptr);
  EXPECT_EQ(game->VMDisplay, vm);
  EXPECT_EQ(game->VMTileSet, ui->VMTileSet);
  EXPECT_EQ(game->VMFrameSet, ui->VMFrameSet);
  EXPECT_EQ(vm->cellsAcross, 64);
  EXPECT_EQ(vm->cellsDown, 64);
  EXPECT_EQ(vm->fsbMode, 1);
  EXPECT_EQ(vm->animRate, 2);

  ASSERT_NE(ui->ImageDisplay, nullptr);
  EXPECT_EQ(game->ImageDisplay, ui->ImageDisplay);

  // The game timer runs at its period.
  ui->AnimCounter = 0;
  ASSERT_EQ(ASleep(250), 1);
  EXPECT_EQ(ui->AnimCounter, 2);

  CBADisplay* image = ui->ImageDisplay;
  ui->DestroyGame();
  EXPECT_EQ(ui->Game, nullptr);
  EXPECT_EQ(ui->SBTD, nullptr);
  EXPECT_EQ(ui->PartyDisplay, nullptr);
  EXPECT_EQ(ui->OHDisplay, nullptr);
  EXPECT_EQ(ui->TileSet, nullptr);
  EXPECT_EQ(ui->FrameSet, nullptr);
  EXPECT_EQ(ui->VMDisplay, nullptr);
  EXPECT_EQ(ui->VMTileSet, nullptr);
  EXPECT_EQ(ui->VMFrameSet, nullptr);
  EXPECT_EQ(ui->KMUnusedList, nullptr);
  EXPECT_EQ(ui->KMOverrideList, nullptr);
  // The image display record stays until the shell goes.
  EXPECT_EQ(ui->ImageDisplay, image);
  ASSERT_EQ(ASleep(250), 1);
  EXPECT_EQ(ui->AnimCounter, 2);  // the timer stopped

  // Tearing down with nothing left is harmless, and a new game can be built.
  ui->DestroyGame();
  ASSERT_EQ(ui->CreateGame(), 1);
  EXPECT_NE(ui->Game, nullptr);
  EXPECT_NE(ui->ImageDisplay, nullptr);
  EXPECT_EQ(ui->Game->ImageDisplay, ui->ImageDisplay);
}

TEST_F(GameCreationTest, CreatingASecondTimeKeepsTheFirstGame) {
  CreateWithSets("");
  CGame* first = ui->Game;
  CMDisplay* oh = ui->OHDisplay;
  first->TextPause = 1;
  ui->MainTD->SetAutoPause(0);
  EXPECT_EQ(ui->CreateGame(), 1);
  EXPECT_EQ(ui->Game, first);
  EXPECT_EQ(ui->OHDisplay, oh);
  // The main display was cleared and nothing was built again.
  EXPECT_FALSE(Shows(ui->MainTD, "Initializing game"));
  EXPECT_EQ(ui->MainTD->GetAutoPause(), 1);
}

TEST_F(GameCreationTest, AFailedCreationReportsTearsDownAndReturnsToTheFullScreenDisplay) {
  struct Case {
    const char* what;
    bool tileSet, frameFiles;
  } cases[] = {{"no tile-set file", false, false}, {"a frame file missing", true, false}};
  for (const Case& c : cases) {
    if (c.tileSet) {
      dir.Write("TILESET.dat", "FS: 1 32 32 4 16\nF: 1 2\nEND\nTS: 1 16 0\nT: 1\nT: 2\n");
    }
    Start("TIMER: 100\n");
    Keys("snap failed\nkey SPACE\n");
    EXPECT_EQ(ui->CreateGame(), 0) << c.what;
    EXPECT_TRUE(Shows(ui->MainTD, "Initializing game ... ")) << c.what;
    EXPECT_TRUE(Shows(ui->MainTD, "ERROR: Failed to create frame set and/or tile set")) << c.what;
    EXPECT_EQ(Shows(ui->MainTD, "ERROR (LoadFrameByID): Could not load"), c.tileSet) << c.what;
    EXPECT_TRUE(Shows(ui->MainTD, "ERROR: Failed to initialize game")) << c.what;
    EXPECT_TRUE(Has(Snap("failed"), "[Press any key to continue]")) << c.what;
    EXPECT_EQ(GetCurrentTD(), ui->FSTD) << c.what;
    EXPECT_EQ(ui->Game, nullptr) << c.what;
    EXPECT_EQ(ui->TileSet, nullptr) << c.what;
    EXPECT_EQ(ui->FrameSet, nullptr) << c.what;
    EXPECT_EQ(ui->OHDisplay, nullptr) << c.what;
    EXPECT_EQ(ui->SBTD, nullptr) << c.what;
    ui->AnimCounter = 0;
    ASSERT_EQ(ASleep(250), 1);
    EXPECT_EQ(ui->AnimCounter, 0) << c.what;  // the timer was stopped again
    Restart();
  }
}

TEST_F(GameCreationTest, TheAlternateViewMapCoversTheSamePictureWithItsOwnFrames) {
  // 8-pixel overhead frames, 140 x 70 cells: a map area of 1120 x 560 at (10, 20).
  WriteTileSet("", 8, 8);
  WriteTileSet("VM", 16, 8);
  WriteTileSet("VMA", 32, 32);
  Start("SCREENSIZE: 140 70\nSCREENPOS: 10 20\nFONTSIZE: 1\n");
  ASSERT_EQ(ui->CreateGame(), 1);
  CGame* game = ui->Game;
  // 64 cells of 16 x 8 make 1024 x 512 pixels, centred in the map area.
  ASSERT_NE(ui->VMDisplay, nullptr);
  EXPECT_EQ(ui->VMDisplay->screenX, 10 + (1120 - 1024) / 2);
  EXPECT_EQ(ui->VMDisplay->screenY, 20 + (560 - 512) / 2);
  // The same picture in 32 x 32 frames is 32 x 16 cells.
  EXPECT_EQ(game->ViewAltMode, 2);
  EXPECT_EQ(game->AltViewRect[0], 32);
  EXPECT_EQ(game->AltViewRect[1], 16);
  EXPECT_EQ(game->AltViewRect[2], 10 + (1120 - 1024) / 2);
  EXPECT_EQ(game->AltViewRect[3], 20 + (560 - 512) / 2);
  EXPECT_EQ(game->VMAltFrameSet, ui->VMAltFrameSet);
  EXPECT_EQ(game->VMAltTileSet, ui->VMAltTileSet);
  EXPECT_NE(ui->VMAltTileSet, nullptr);
}

TEST_F(GameCreationTest, WithoutTheAlternateSetsThereIsNoAlternateView) {
  struct Case {
    const char* what;
    bool vmaTiles, vmaFrames;
  } cases[] = {{"no VMA file", false, false}, {"VMA tiles without frames", true, false}};
  for (const Case& c : cases) {
    WriteTileSet("", 32, 32);
    WriteTileSet("VM", 8, 8);
    if (c.vmaTiles) WriteTileSet("VMA", 32, 32, 2, c.vmaFrames, true);
    Start("");
    ASSERT_EQ(ui->CreateGame(), 1) << c.what;
    CGame* game = ui->Game;
    EXPECT_EQ(game->VMDisplay, ui->VMDisplay) << c.what;
    EXPECT_NE(game->VMDisplay, nullptr) << c.what;
    EXPECT_EQ(game->ViewAltMode, 0) << c.what;
    EXPECT_EQ(game->AltViewRect[0] + game->AltViewRect[1], 0) << c.what;
    EXPECT_EQ(ui->VMAltFrameSet, nullptr) << c.what;
    EXPECT_EQ(game->VMAltFrameSet, nullptr) << c.what;
    EXPECT_EQ(game->VMAltTileSet, ui->VMAltTileSet) << c.what;
    EXPECT_EQ(ui->VMAltTileSet != nullptr, c.vmaTiles) << c.what;
    Restart();
  }
}

TEST_F(GameCreationTest, WithoutViewMapSetsTheGameRunsWithoutAViewMap) {
  WriteTileSet("", 32, 32);
  Start("");
  ASSERT_EQ(ui->CreateGame(), 1);
  EXPECT_TRUE(Shows(ui->MainTD, "Initializing game ... Done"));
  EXPECT_EQ(ui->VMDisplay, nullptr);
  EXPECT_EQ(ui->VMTileSet, nullptr);
  EXPECT_EQ(ui->VMFrameSet, nullptr);
  EXPECT_EQ(ui->Game->VMDisplay, nullptr);
  EXPECT_EQ(ui->Game->ViewAltMode, 0);
  EXPECT_NE(ui->Game->ImageDisplay, nullptr);
}

TEST_F(GameCreationTest, TheImageDisplayIsCentredAtTheOverheadScale) {
  struct Case {
    int scale, x, y;
  } cases[] = {
      // 40 x 20 cells of 8 pixels: 320 x 160 at scale 1, 640 x 320 at scale 2.
      {1, 5 + (320 - 258) / 2, 7 + (160 - 128) / 2},
      {2, 5 + (640 - 516) / 2, 7 + (320 - 256) / 2},
  };
  for (const Case& c : cases) {
    WriteTileSet("", 8, 8);
    Start(("SCREENSIZE: 40 20\nSCREENPOS: 5 7\nFONTSIZE: 1\nSCALE: " + std::to_string(c.scale) + "\n").c_str());
    ASSERT_EQ(ui->CreateGame(), 1) << c.scale;
    CBADisplay* image = ui->ImageDisplay;
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->x, c.x) << c.scale;
    EXPECT_EQ(image->y, c.y) << c.scale;
    EXPECT_EQ(image->scale, c.scale);
    EXPECT_EQ(ui->Game->ImageDisplay, image);
    // A new record replaces the old one, in the game too.
    ASSERT_EQ(ui->CreateImageDisplay(), 1);
    EXPECT_EQ(ui->Game->ImageDisplay, ui->ImageDisplay);
    EXPECT_EQ(ui->ImageDisplay->x, c.x);
    Restart();
  }
}

TEST_F(GameCreationTest, WithoutAutomaticSidebarPlacementTheMainDisplayKeepsItsSize) {
  WriteTileSet("", 32, 32);
  Start("SBNOAUTO\n");
  const int columns = ui->MainTD->columns, rows = ui->MainTD->rows;
  ASSERT_EQ(ui->CreateGame(), 1);
  EXPECT_EQ(ui->SBAutoX, 0);
  EXPECT_LT(ui->TDMaxWidth, 0);
  EXPECT_EQ(ui->MainTD->columns, columns);
  EXPECT_EQ(ui->MainTD->rows, rows);
  EXPECT_EQ(ui->MainTD->originY, 161);  // it still moved under the view
  Restart();

  // With the automatic placement the sidebar narrows it.
  Start("");
  const int before = ui->MainTD->columns;
  ASSERT_EQ(ui->CreateGame(), 1);
  EXPECT_LT(ui->MainTD->columns, before);
}

TEST_F(GameCreationTest, ASidebarThatCannotBeMadeIsReportedAndTheGameGoesOn) {
  for (const char* size : {"SBSIZE: 0 4\n", "SBSIZE: 10 -2\n"}) {
    WriteTileSet("", 32, 32);
    Start(size);
    ASSERT_EQ(ui->CreateGame(), 1) << size;
    EXPECT_TRUE(Shows(ui->MainTD, "ERROR: Failed to create text sidebar")) << size;
    EXPECT_TRUE(Shows(ui->MainTD, "Done")) << size;
    EXPECT_EQ(ui->SBTD, nullptr) << size;
    EXPECT_EQ(ui->Game->SBTextDisplay, nullptr) << size;
    // It takes no room at the right edge.
    EXPECT_EQ(ui->TDMaxWidth, ClientWidth()) << size;
    Restart();
  }
}

TEST_F(GameCreationTest, ThePartyRosterComesWithAScenarioThatAllowsAParty) {
  WriteTileSet("", 32, 32);
  dir.Write("scenario.dat", "PARTY: 4\n");
  Start("");
  ASSERT_EQ(ui->CreateGame(), 1);
  ASSERT_NE(ui->PartyDisplay, nullptr);
  EXPECT_EQ(ui->Game->PartyDisplay, ui->PartyDisplay);
  // The 160-pixel view leaves room for it at the top right.
  EXPECT_EQ(ui->PDispFits, 1);
  EXPECT_EQ(ui->Game->PartyDisplayOn, 1);
  ui->DestroyGame();
  EXPECT_EQ(ui->PartyDisplay, nullptr);
}

TEST_F(GameCreationTest, TheSaveNamedAtStartIsHandedToTheGame) {
  WriteTileSet("", 32, 32);
  Start("");
  ui->LoadName = new char[8];
  std::strcpy(ui->LoadName, "MySave");
  ASSERT_EQ(ui->CreateGame(), 1);
  ASSERT_NE(ui->Game->NamedSavePath, nullptr);
  EXPECT_STREQ(ui->Game->NamedSavePath, "MySave");
}

TEST_F(GameCreationTest, LeavingAGameWhileF9ShowsTheTextResetsTheLayout) {
  WriteTileSet("", 32, 32);
  Start("TDNOAUTO\nTDPOS: 0 300\n");
  ASSERT_EQ(ui->CreateGame(), 1);
  ui->UIControl->UIMode = kUIModeOverhead;
  ASSERT_EQ(ui->ToggleFullText(), 1);
  ASSERT_EQ(ui->FSShown, 1);
  ASSERT_EQ(ui->MainTD->originY, 0);
  ui->DestroyGame();
  EXPECT_EQ(ui->FSShown, 0);
  EXPECT_EQ(ui->MapsVisible, 1);
  EXPECT_EQ(ui->MainTD->originX, 0);
  EXPECT_EQ(ui->MainTD->originY, 300);
  // The next game starts with its maps shown, and F9 hides them again.
  ASSERT_EQ(ui->CreateGame(), 1);
  ui->UIControl->UIMode = kUIModeOverhead;
  ASSERT_EQ(ui->ToggleFullText(), 1);
  EXPECT_EQ(ui->FSShown, 1);
  EXPECT_EQ(ui->MapsVisible, 0);
  EXPECT_EQ(ui->Game->DisplayOn, 0);
}

TEST_F(GameCreationTest, StartingAndQuitting) {
  WriteTileSet("", 32, 32);
  // The start map: a lone grid of 4 x 4 cells of tile 1.
  CBArray grid;
  ASSERT_EQ(grid.Init(4, 4, 2), 1);
  const uint8_t cell[2] = {1, 0};
  ASSERT_EQ(grid.FillPattern(cell, 2), 1);
  ASSERT_EQ(grid.Save("DATA1\\1.map"), 1);
  Start("");
  EXPECT_EQ(ui->StartGame(), 0);  // no game to start
  EXPECT_TRUE(Shows(GetCurrentTD(), "ERROR: Failed to start game"));
  EXPECT_EQ(ui->QuitGame(0), 0);  // nothing to save, so no quit
  EXPECT_FALSE(AIsQuitting());

  ASSERT_EQ(ui->CreateGame(), 1);
  EXPECT_EQ(ui->StartGame(), 1);
  Keys("key N\n");
  EXPECT_EQ(ui->QuitGame(1), 1);
  EXPECT_TRUE(Shows(ui->MainTD, "QUIT"));
  EXPECT_TRUE(Shows(ui->MainTD, "Are you sure you want to quit? NO"));
  EXPECT_FALSE(AIsQuitting());
  Keys("key Y\n");
  EXPECT_EQ(ui->QuitGame(0), 1);
  EXPECT_TRUE(Shows(ui->MainTD, "QUIT AND SAVE"));
  EXPECT_TRUE(AIsQuitting());
}

}  // namespace
