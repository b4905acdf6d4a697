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
int ToggleSound(CGame* game) {
  if (!game) return 0;
  game->SoundOn = game->SoundOn ? 0 : 1;
  PrintMessage("Sound %s", game->SoundOn ? "on" : "off");
  return 1;
}
int ToggleTextPause(CGame* game) {
  if (!game) return 0;
  game->TextPause = game->TextPause ? 0 : 1;
  if (game->MainTextDisplay) game->MainTextDisplay->SetAutoPause(game->TextPause);
  PrintMessage("Text pause %s", game->TextPause ? "on" : "off");
  return 1;
}
int ToggleRedrawDebug(CGame* game) {
  if (!game) return 0;
  game->RedrawDebug = game->RedrawDebug ? 0 : 1;
  PrintMessage("Redraw debug %s", game->RedrawDebug ? "on" : "off");
  return 1;
}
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

// ---- the party ----
int PartyAllowed(CGame* game) { return game && game->PartyMaxSize != 0 ? 1 : 0; }
int GetPartyMax(CGame* game) { return game ? game->PartyMaxSize : 0; }
int GetInitialPartyMax(CGame* game) {
  if (!game || game->PartyMaxSize == 0) return 0;
  return game->PartyMaxSize < game->PartyInitialMax ? game->PartyMaxSize : game->PartyInitialMax;
}
int PDispSetEnabled(CGame* game, uint8_t on) {
  if (!game) return 0;
  game->PartyDisplayOn = on;
  return 1;
}
int PDispUpdate(CGame* game) { return game ? 1 : 0; }

// ---- start-menu characters ----
const char* GetPCName(const CPCObject*) { return nullptr; }
int ScenarioIDDefined(CGame* game) { return game && game->ScenarioID ? 1 : 0; }
int UICreateChar(CGame* game, CPCObject**) {
  if (!game) return 0;
  StandIn("UICreateChar: the character creation");
  return 2;  // no character was made
}
int UILoadChar(CGame* game, CPCObject**) { return game ? StandIn("UILoadChar: load a character file") : 0; }
int UISaveChar(CGame* game, CPCObject*) { return game ? StandIn("UISaveChar: save the character") : 0; }
int DisplayCharStats(CGame* game, CPCObject* character) {
  return game && character ? StandIn("DisplayCharStats: the character's statistics") : 0;
}
int UICharStartGame(CGame* game, CPCObject** character) {
  return game && character && *character ? StandIn("UICharStartGame: a new game with the character") : 0;
}
int UIPartyAddChar(CGame* game, CVPList**, CPCObject*) {
  return game ? StandIn("UIPartyAddChar: add the character to the party") : 0;
}
int UIPartyList(CGame* game, CVPList*) { return game ? StandIn("UIPartyList: list the party") : 0; }
int UIPartyRemoveChar(CGame* game, CVPList**, CPCObject**) {
  return game ? StandIn("UIPartyRemoveChar: take a member out of the party") : 0;
}
int UIPartyReorder(CGame* game, CVPList*) { return game ? StandIn("UIPartyReorder: reorder the party") : 0; }
int UIPartyStats(CGame* game, CVPList*) { return game ? StandIn("UIPartyStats: a member's statistics") : 0; }
int UIPartyStartGame(CGame* game, CVPList** party) {
  return game && party && *party ? StandIn("UIPartyStartGame: a new game with the party") : 0;
}

// ---- the key map ----
// No key map is read yet: every scenario behaves as one without "keymap.dat",
// so the lists stay untouched and hold no entries to delete.
int InitKMLists(uint16_t, CVPList**, CVPList**) { return 1; }

// ---- developer tools ----
