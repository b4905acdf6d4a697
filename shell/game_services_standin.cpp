// Stand-ins for the game's commands, menus, flows and tools that the shell calls:
// the simple ones work on the game's fields, the rest say what they would do
// and answer as a successful run would, until the commands themselves exist.
#include <cstdio>
#include <cstring>
#include <new>

#include "data/pc_object.h"
#include "data/placed_objects.h"
#include "framework/messages.h"
#include "framework/text_display.h"
#include "framework/vp_list.h"
#include "shell/game_services.h"
#include "world/game.h"

namespace {

int StandIn(const char* what) {
  PrintMessage("(not built yet) %s", what);
  return 1;
}

}  // namespace

// ---- game flows ----
int BeginGamePlay(CGame* game) { return game ? game->BeginGamePlay() : 0; }
int NewGameDChar(CGame* game) { return game ? game->NewGameDChar() : 0; }
int NewGameCreateChar(CGame* game) { return game ? game->NewGameCreateChar() : 0; }
int LoadCurrentGame(CGame* game) { return game ? game->LoadCurrentGame() : 0; }
int LoadSavedGame(CGame* game, const char* saveName) { return game ? game->LoadSavedGame(saveName) : 0; }
int LoadGameCmd(CGame* game) { return game ? game->LoadGameCmd() : 0; }
int ReloadGame(CGame* game, const char* saveName) { return game ? game->ReloadGame(saveName) : 0; }
int RestartGameCmd(CGame* game) { return game ? game->RestartGameCmd() : 0; }
int CheckSaveVersion(CGame* game, const char* saveDir) { return game ? game->CheckSaveVersion(saveDir) : 2; }
int ConfirmLoadGame(CGame* game, const char* saveDir) { return game ? game->ConfirmLoadGame(saveDir) : 0; }
// ---- commands and options ----
void IllegalCommand(CGame* game) {
  if (!game || !game->GameInPlay) return;
  PrintMessage("-ILLEGAL COMMAND!");
  ReturnToPrompt(game);
}
int Help(CGame* game, const char*) { return game ? StandIn("Help: the quick-help text") : 0; }
int OutputHelpToFile(CGame* game) { return game ? StandIn("OutputHelpToFile: write the help to a file") : 0; }
uint8_t GetVerbosity(CGame* game) { return game ? game->Verbosity : 0; }
void SetVerbosity(CGame* game, uint8_t level) {
  if (game) game->Verbosity = level;
}
int SwitchCastingMode(CGame* game) { return game ? StandIn("SwitchCastingMode: the casting options") : 0; }
int InventoryOptions(CGame* game) { return game ? StandIn("InventoryOptions: the inventory-order options") : 0; }
int ReorderKnownSpellList(CGame* game) { return game ? StandIn("ReorderKnownSpellList: reorder the known spells") : 0; }

// ---- display control ----
uint8_t GetAnimate(CGame* game) { return game ? game->GetAnimate() : 0; }
void SetAnimate(CGame* game, uint8_t on) {
  if (game) game->SetAnimate(on);
}
int ApplyAnimate(CGame* game, uint8_t on) {
  if (!game) return 0;
  game->ApplyAnimate(on);
  return 1;
}
int DisplayActiveView(CGame* game) { return game ? game->DisplayActiveView() : 0; }
int SetDisplayEnabled(CGame* game, uint8_t on) { return game ? game->SetDisplayEnabled(on) : 0; }
void RestoreTextPause(CGame* game) {
  if (game) game->RestoreTextPause();
}

// ---- the key map ----
// No key map is read yet: every scenario behaves as one without "keymap.dat",
// so the lists stay untouched and hold no entries to delete.
int InitKMLists(uint16_t, CVPList**, CVPList**) { return 1; }

// ---- developer tools ----
