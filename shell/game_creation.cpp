// Building a game and tearing it down: the timer, the sets and display engines, the sidebar, the game object and its
// displays.
#include <cstdint>
#include <new>

#include "display/ba_display.h"
#include "display/m_display.h"
#include "display/mv_display.h"
#include "display/tile_set.h"
#include "display/tile_set_file.h"
#include "display/v_frame.h"
#include "display/v_tile_set_file.h"
#include "display/vm_display_config.h"
#include "framework/lists/b_array_set.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "shell/game_services.h"
#include "shell/game_ui.h"
#include "shell/keymap.h"
#include "world/game.h"

namespace {

// The view map is always this many cells each way.
constexpr int kViewMapCells = 64;
// The image display's area; two columns wider than the pictures it shows.
constexpr int kImageWidth = 258, kImageHeight = 128;

// Configured sizes multiply; the products are kept in range so that a silly
// main.cfg or frame size cannot overflow them.
int32_t Product(int64_t a, int64_t b, int64_t c = 1) {
  int64_t v = a * b * c;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < 0) return 0;
  return static_cast<int32_t>(v);
}

uint16_t ToU16(int v) {
  if (v < 0) return 0;
  if (v > UINT16_MAX) return UINT16_MAX;
  return static_cast<uint16_t>(v);
}

// Where an area of width x height sits centred in the map area; at the map
// area's origin while the map area has no size.
void CentreInMapArea(CGameUI* ui, int width, int height, int* x, int* y) {
  *x = ui->ScreenPosX;
  *y = ui->ScreenPosY;
  ui->GetDisplayPosition(x, y, width, height);
}

}  // namespace

int CGameUI::CreateGame() {
  if (MainTD) {
    SwitchTD(MainTD);
    MainTD->Clear();
  }
  if (Game) {
    if (MainTD) MainTD->SetPageLines();
    RestoreTextPause(Game);
    return 1;
  }
  PrintMessageNNL("Initializing game ... ");
  bool built = false;
  do {
    if (!AStartTimer(Timer)) {
      PrintMessage("ERROR: Failed to set game timer");
      break;
    }
    if (!LoadCreateTSFSByDataID(&TileSet, &FrameSet, DataSet, nullptr)) {
      PrintMessage("ERROR: Failed to create frame set and/or tile set");
      break;
    }
    // Both report their own failures; the defaults then stand.
    TileRationScale();
    SetPosition();
    if (FPScale == 0) FPScale = Scale;
    if (VMScale == 0) VMScale = Scale;

    OHDisplay = new (std::nothrow) CMDisplay();
    if (!OHDisplay || !OHDisplay->Init(ScreenPosX, ScreenPosY, ScreenCellsX, ScreenCellsY, Scale) ||
        !OHDisplay->SetTileFrameSets(TileSet, FrameSet) || (FSDraw && !OHDisplay->SetFSBMode(1)) ||
        !OHDisplay->SetAnimationRate(OHAnimFreq))
      break;

    // The game can run without its sidebar: the placement below then leaves
    // it no room, and nothing is ever printed into it.
    if (!CreateSBTD()) PrintMessage("ERROR: Failed to create text sidebar");
    if (TDAuto && MainTD) MainTD->Blank();
    TextAutoPosition();
    TDSBAutoPosition();
    if (MainTD) {
      if (TDAuto) {
        uint16_t sbCharWidth = 0, sbLineHeight = 0;
        if (SBTD) SBTD->GetCharSize(&sbCharWidth, &sbLineHeight);
        TDMaxWidth = SBAutoX - static_cast<int32_t>(sbCharWidth);
        MainTD->AutoTextSize(TDMaxWidth, 0);
      }
      MainTD->SetPageLines();
      MainTD->Redraw();
    }

    Game = new (std::nothrow) CGame();
    if (!Game || !Game->Init(UIControl, OHDisplay, DataSet)) break;
    if (PartyAllowed(Game)) {
      if (!PDispSetup()) {
        PrintMessage("ERROR: Failed to create party display");
      } else {
        TDPDispAutoAdjust();
        PDispSetEnabled(Game, PDispFits);
      }
    }
    Game->AttachTextDisplays(MainTD, FSTD, SBTD, PartyDisplay);

    // Each of these leaves its own display missing when it fails.
    CreateFPDisplay();
    CreateViewMap();
    CreateImageDisplay();

    if (!InitKMLists(DataSet, &KMUnusedList, &KMOverrideList)) break;
    if (LoadName) {
      SetLoadName(Game, LoadName);
      SetNamedSavePath(Game, LoadName);
    }
    built = true;
  } while (false);

  if (built) {
    PrintMessage("Done");
    return 1;
  }
  PrintMessage("ERROR: Failed to initialize game");
  DestroyGame();
  PressAnyKey();
  if (FSTD) SwitchTD(FSTD);
  return 0;
}

void CGameUI::DestroyGame() {
  AStopTimer();
  // The game goes first: it holds pointers to everything below.
  delete Game;
  Game = nullptr;
  delete SBTD;
  SBTD = nullptr;
  delete PartyDisplay;
  PartyDisplay = nullptr;
  delete OHDisplay;
  OHDisplay = nullptr;
  delete TileSet;
  TileSet = nullptr;
  delete FrameSet;
  FrameSet = nullptr;
  DestroyFPDisplay();
  DestroyViewMap();
  DeleteKeymap(KMUnusedList);
  KMUnusedList = nullptr;
  DeleteKeymap(KMOverrideList);
  KMOverrideList = nullptr;
  // A game left while F9 had the main text display filling the window must
  // not hand that layout to the next game: its maps start shown, and the
  // display goes back to its place (the automatic placement of the next
  // creation would not move it when TDAuto is off).
  if (FSShown && MainTD) MainTD->Move(static_cast<int16_t>(TDPosX), static_cast<int16_t>(TDPosY));
  FSShown = 0;
  MapsVisible = 1;
}

int CGameUI::StartGame() {
  if (!BeginGamePlay(Game)) {
    PrintMessage("ERROR: Failed to start game");
    return 0;
  }
  return 1;
}

int CGameUI::QuitGame(int noSave) {
  if (!noSave) {
    PrintMessage("QUIT AND SAVE");
    if (!AskSaveGame(Game)) return 0;
  } else {
    PrintMessage("QUIT");
  }
  if (ConfirmQuit())
    ARequestQuit();
  else
    ReturnToPrompt(Game);
  return 1;
}

int CGameUI::CreateViewMap() {
  if (!LoadCreateTSFSByDataID(&VMTileSet, &VMFrameSet, DataSet, "VM")) return 0;
  int fw = 0, fh = 0, depth = 0;
  VMFrameSet->GetDims(&fw, &fh, &depth);
  int x = 0, y = 0;
  CentreInMapArea(this, Product(kViewMapCells, fw, VMScale), Product(kViewMapCells, fh, VMScale), &x, &y);
  VMDisplay = new (std::nothrow) CMDisplay();
  if (!VMDisplay || !VMDisplay->Init(x, y, kViewMapCells, kViewMapCells, VMScale) ||
      !VMDisplay->SetTileFrameSets(VMTileSet, VMFrameSet) || !VMDisplay->SetFSBMode(1) ||
      !VMDisplay->SetAnimationRate(VMAnimFreq) || !Game) {
    // Nothing half-made stays behind: the view map is simply missing.
    DestroyViewMap();
    return 0;
  }

  // The alternate view is optional; its frames are only worth loading with its tiles.
  if (LoadCreateTSByDataID(&VMAltTileSet, DataSet, "VMA")) LoadCreateFSByDataID(&VMAltFrameSet, DataSet, "VMA");
  if (!Game->AttachVMDisplay(VMDisplay, VMAltTileSet)) return 0;
  if (!VMAltFrameSet) return 1;

  // The alternate frames cover the same picture as the view map's 64 x 64 cells.
  int afw = 0, afh = 0;
  VMAltFrameSet->GetDims(&afw, &afh, &depth);
  if (afw < 1 || afh < 1) return 0;
  int across = Product(kViewMapCells, fw) / afw;
  int down = Product(kViewMapCells, fh) / afh;
  CentreInMapArea(this, Product(across, afw, VMScale), Product(down, afh, VMScale), &x, &y);
  return Game->SetVMAltDisplayParams(VMAltFrameSet, ToU16(x), ToU16(y), ToU16(across), ToU16(down));
}

int CGameUI::CreateFPDisplay() {
  if (!LoadCreateVFVTSets(&VTileSet, &VFrameSet, DataSet)) return 0;
  bool made = false;
  do {
    FPDisplay = new (std::nothrow) CMVDisplay();
    if (!FPDisplay) break;
    // A missing or bad configuration leaves the values it had.
    LoadCVMDisplayConfig(FPDisplay, DataSet);
    FPDisplay->GetImageSize(&FPImageWidth, &FPImageHeight);
    int x = 0, y = 0;
    CentreInMapArea(this, Product(FPImageWidth, FPScale), Product(FPImageHeight, FPScale), &x, &y);
    if (!FPDisplay->Init(x, y, FPScale) || !FPDisplay->SetVSets(VTileSet, VFrameSet) ||
        !FPDisplay->SetAnimationDivisor(FPAnimFreq) || !Game || !Game->AttachFPDisplay(FPDisplay))
      break;
    made = true;
  } while (false);
  if (made) return 1;
  PrintMessage("ERROR: Could not create FP engine");
  // Nothing half-made stays behind: the first-person view is simply missing.
  if (Game && Game->FPDisplay == FPDisplay) Game->AttachFPDisplay(nullptr);
  DestroyFPDisplay();
  return 0;
}

void CGameUI::DestroyFPDisplay() {
  delete FPDisplay;
  FPDisplay = nullptr;
  FreeVTileSet(VTileSet);
  VTileSet = nullptr;
  FreeVFrameSet(VFrameSet);
  VFrameSet = nullptr;
}

void CGameUI::DestroyViewMap() {
  delete VMDisplay;
  VMDisplay = nullptr;
  delete VMTileSet;
  VMTileSet = nullptr;
  delete VMFrameSet;
  VMFrameSet = nullptr;
  delete VMAltTileSet;
  VMAltTileSet = nullptr;
  delete VMAltFrameSet;
  VMAltFrameSet = nullptr;
}

int CGameUI::CreateImageDisplay() {
  DestroyImageDisplay();
  int x = 0, y = 0;
  CentreInMapArea(this, Product(kImageWidth, Scale), Product(kImageHeight, Scale), &x, &y);
  ImageDisplay = new (std::nothrow) CBADisplay();
  if (!ImageDisplay) return 0;
  if (!ImageDisplay->SetPosition(x, y, Scale)) {
    DestroyImageDisplay();
    return 0;
  }
  if (Game) Game->AttachImageDisplay(ImageDisplay);
  return 1;
}

void CGameUI::DestroyImageDisplay() {
  // A game still showing the record must not keep a pointer to it.
  if (Game && Game->ImageDisplay == ImageDisplay) Game->AttachImageDisplay(nullptr);
  delete ImageDisplay;
  ImageDisplay = nullptr;
}
