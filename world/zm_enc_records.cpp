// The game's zoom-map encounter list of the current map: saved with the
// game and read back when a map is built.
#include "data/save_dirs.h"
#include "data/zm_enc_list.h"
#include "framework/staged_files.h"
#include "world/game.h"

int CGame::SaveZMEncList(CStagedFiles* staged, uint16_t map) {
  if (!ZMEncInfoList) return 1;
  char path[96];
  if (!GetZMEncSavePath(path, sizeof path, ScenarioNum, map)) return 0;
  return SaveZMEncListFile(staged ? staged->Stage(path) : path, ZMEncInfoList);
}

int CGame::ReloadZMEncList() {
  FreeZMEncList(ZMEncInfoList);
  ZMEncInfoList = LoadZMEncList(ScenarioNum, CurrentMapID());
  return 1;
}
