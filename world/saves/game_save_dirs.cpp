// The save directory of the current game: an empty one for a new game.
#include "data/saves/save_dirs.h"
#include "framework/files/file_utils.h"
#include "framework/files/os_files.h"
#include "framework/text/messages.h"
#include "world/game.h"

int CGame::PrepNewGame() {
  if (!VerifyCreateBaseDirs()) return 0;
  char dir[64];
  if (!GetSaveDir(dir, sizeof(dir), ScenarioNum)) return 0;
  if (FileExists(dir) && !ADeleteDir(dir)) {
    PrintMessage("ERROR (PrepNewGame): Could not delete %s", dir);
    return 0;
  }
  if (!AMakeDir(dir)) {
    PrintMessage("ERROR (PrepNewGame): Could not create %s", dir);
    return 0;
  }
  if (SaveVersion) return SaveVersionFileSlot(ScenarioNum, SaveVersion);
  return 1;
}
