// The shell's calls into the game that the game itself answers: saving, the
// names of the saves, the repairs and the command prompt.
#include "shell/game_services.h"

#include "framework/messages.h"
#include "world/game.h"

int SaveNamedGame(CGame* game) { return game ? game->SaveNamedGame() : 2; }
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
void GetNamedSavePath(CGame* game, char** path) {
  if (game && path) game->GetNamedSavePath(path);
}
int BugFixOption(CGame* game, uint8_t option) { return game ? game->BugFixOption(option) : 0; }

int ReturnToPrompt(CGame* game) {
  if (game) return game->ReturnToPrompt();
  PrintMessageNNL("CMD: ");
  return 1;
}
