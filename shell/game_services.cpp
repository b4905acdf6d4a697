// The shell's calls into the game that the game itself answers: the game
// flows, saving, the names of the saves, the repairs, the command prompt and
// the display control.
#include "shell/game_services.h"

#include "framework/text/messages.h"
#include "world/game.h"

// Passes the shell's requests on to the CGame object, so that the shell can call them whether or
// not a game exists. With a null game each function returns a fixed fallback, chosen to fit the
// meaning of its result: mostly 0 for failure or nothing done, but 2 where that means not saved or
// cancelled. Functions without a result simply return.
int SaveNamedGame(CGame* game) { return game ? game->SaveNamedGame() : 2; }
// The fallback 0 makes QuitGame stop before it asks for confirmation.
int AskSaveGame(CGame* game) { return game ? game->AskSaveGame() : 0; }
void SetSaveAllowed(CGame* game, uint8_t allowed) {
  if (game) game->SetSaveAllowed(allowed);
}
void SetLoadName(CGame* game, const char* name) {
  if (game) game->SetLoadName(name);
}
void SetNamedSavePath(CGame* game, const char* path) {
  if (game) game->SetNamedSavePath(path);
}
// With no game, *path keeps its old value, so the caller must have set it beforehand.
void GetNamedSavePath(CGame* game, char** path) {
  if (game && path) game->GetNamedSavePath(path);
}
int BugFixOption(CGame* game, uint8_t option) { return game ? game->BugFixOption(option) : 0; }

// Without a game the prompt is still printed, and 1 is returned.
int ReturnToPrompt(CGame* game) {
  if (game) return game->ReturnToPrompt();
  PrintMessageNNL("CMD: ");
  return 1;
}

// ---- game flows ----
int BeginGamePlay(CGame* game) { return game ? game->BeginGamePlay() : 0; }
int NewGameDChar(CGame* game) { return game ? game->NewGameDChar() : 0; }
// The fallback 0 reads as a failed creation, which the character menu reports as an error.
int NewGameCreateChar(CGame* game) { return game ? game->NewGameCreateChar() : 0; }
int LoadCurrentGame(CGame* game) { return game ? game->LoadCurrentGame() : 0; }
int LoadSavedGame(CGame* game, const char* saveName) { return game ? game->LoadSavedGame(saveName) : 0; }
int LoadGameCmd(CGame* game) { return game ? game->LoadGameCmd() : 0; }
int ReloadGame(CGame* game, const char* saveName) { return game ? game->ReloadGame(saveName) : 0; }
int RestartGameCmd(CGame* game) { return game ? game->RestartGameCmd() : 0; }
// The fallback is 2, cancel, so a missing game is not mistaken for permission to go on.
int CheckSaveVersion(CGame* game, const char* saveDir) { return game ? game->CheckSaveVersion(saveDir) : 2; }
int ConfirmLoadGame(CGame* game, const char* saveDir) { return game ? game->ConfirmLoadGame(saveDir) : 0; }
// ---- display control ----
uint8_t GetAnimate(CGame* game) { return game ? game->GetAnimate() : 0; }
void SetAnimate(CGame* game, uint8_t on) {
  if (game) game->SetAnimate(on);
}
// The 1 says only that a game was there to receive the setting.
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
