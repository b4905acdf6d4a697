// Game creation and teardown as far as the pieces exist: the game timer, the
// sidebar and the game object. Loading the data set's frame and tile sets for
// the overhead view is not wired up yet, so a creation ends where it needs them.
#include "display/ba_display.h"
#include "display/m_display.h"
#include "display/tile_set.h"
#include "framework/b_array_set.h"
#include "framework/messages.h"
#include "framework/text_display.h"
#include "shell/game_services.h"
#include "shell/game_ui.h"
#include "world/game.h"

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
  if (!AStartTimer(Timer)) PrintMessage("ERROR: Failed to set game timer");
  else PrintMessage("ERROR: Failed to create frame set and/or tile set");
  PrintMessage("ERROR: Failed to initialize game");
  DestroyGame();
  PressAnyKey();
  if (FSTD) SwitchTD(FSTD);
  return 0;
}

void CGameUI::DestroyGame() {
  AStopTimer();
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
  if (ConfirmQuit()) ARequestQuit();
  else ReturnToPrompt(Game);
  return 1;
}

// The first-person engine does not exist yet.
int CGameUI::CreateFPDisplay() { return 0; }
void CGameUI::DestroyFPDisplay() {}

int CGameUI::CreateViewMap() { return 0; }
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

int CGameUI::CreateImageDisplay() { return 0; }
void CGameUI::DestroyImageDisplay() {
  delete ImageDisplay;
  ImageDisplay = nullptr;
}
