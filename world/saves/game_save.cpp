// The whole-game save into the current save directory, and save.dat, the
// game-wide values of the game object.
#include <cstdio>
#include <cstring>

#include "data/characters/pc_file.h"
#include "data/characters/pc_object.h"
#include "data/items/inventory_order.h"
#include "data/maps/g_map.h"
#include "data/maps/map_game_data.h"
#include "data/maps/map_set.h"
#include "data/saves/save_dirs.h"
#include "framework/debug.h"
#include "framework/files/data_file_reader.h"
#include "framework/files/file_utils.h"
#include "framework/files/os_files.h"
#include "framework/files/staged_files.h"
#include "framework/lists/b_array.h"
#include "framework/lists/word_list.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/saves/trigger_list_file.h"

namespace {

// A file of the current save directory.
bool SavePath(char* out, size_t size, uint16_t n, const char* name) {
  char dir[64];
  if (!GetSaveDir(dir, sizeof(dir), n)) return false;
  int w = std::snprintf(out, size, "%s\\%s", dir, name);
  return w > 0 && static_cast<size_t>(w) < size;
}

}  // namespace

// Every file is written whole under a temporary name beside its place; only
// when the last step has succeeded do they all take their places. A failure
// at any step, or at putting the files in place, leaves the previous save as
// it was.
int CGame::SaveCurrentGame() {
  // The save looks each of its files up by name, some several times: the
  // save directory is read once for all of them.
  CFileLookupScope lookups;
  SaveStepLog.clear();
  const uint16_t map = CurrentMapID();
  DebugPrint("Saving map %d", map);
  char dir[64], path[96];
  if (!GetSaveDir(dir, sizeof(dir), ScenarioNum) || !VerifyCreateBaseDirs()) return 0;
  CStagedFiles staged;
  auto step = [&](int n) { SaveStepLog.push_back(n); };

  step(2);
  if (SaveVersion) {
    if (!SavePath(path, sizeof(path), ScenarioNum, "version.dat")) return 0;
    if (!SaveVersionFile(staged.Stage(path), SaveVersion)) return 0;
  }
  step(3);
  RecordActivePCPosition();
  step(4);
  if (!SavePath(path, sizeof(path), ScenarioNum, "save.dat") || !SaveGameDatFile(staged.Stage(path))) return 0;
  step(5);
  if (PartyList) {
    if (!SaveParty(PartyList, &staged)) return 0;
  } else {
    // A game object without its character (a map being tried out) has no
    // character file to write.
    if (ActivePC) {
      if (!SavePath(path, sizeof(path), ScenarioNum, GetPCFileName())) return 0;
      if (!SavePCFileStaged(ActivePC, staged.Stage(path), nullptr)) return 0;
    }
    if (PartyMaxSize != 0 && !DeleteStalePartyFiles(&staged)) return 0;
  }
  // A zoom map's generated grid is saved with the game; a map whose scripts
  // asked for it keeps its altered cells the same way.
  step(6);
  if (OnZoomMap || SaveBMap) {
    if (!MapObject || !MapObject->Grid || !MapObject->Grid->data) {
      PrintMessage("ERROR (SaveMap): Could not get map array for map %d", map);
      return 0;
    }
    if (!GetSavedMapPath(path, sizeof(path), ScenarioNum, map) || !MapObject->Grid->Save(staged.Stage(path))) {
      PrintMessage("ERROR (SaveMap): Could not save map %s", path);
      return 0;
    }
  }
  step(7);
  if (!GetSaveMapPath(path, sizeof(path), ScenarioNum, map) || !SaveCurrentMapFile(staged.Stage(path), &staged)) return 0;
  step(8);
  // A map whose trigger list failed to load keeps the trigger save it had.
  const uint16_t triggers = MapGameData ? MapGameData->TriggerList : 0;
  if (triggers && TriggerList && QMap) {
    if (!GetTrigSavePath(path, sizeof(path), ScenarioNum, triggers)) return 0;
    if (!SaveTriggerListFile(staged.Stage(path), TriggerList, QMap)) {
      PrintMessage("ERROR (SaveTriggerList): Could not open %s", path);
      return 0;
    }
  }
  step(9);
  if (QMap) {
    if (!GetSaveQMStackPath(path, sizeof(path), ScenarioNum, map)) return 0;
    int empty = 0;
    if (!SaveQMapStackOrderFile(staged.Stage(path), &empty)) return 0;
    if (empty) staged.StageRemoval(path);
  }
  step(10);
  if (!SaveZMEncList(&staged, map)) return 0;
  if (!staged.Commit()) {
    PrintMessage("ERROR (SaveCurrentGame): Could not put the saved files in place in %s", dir);
    return 0;
  }
  return 1;
}

int CGame::SaveGameDat() {
  char path[96];
  if (!SavePath(path, sizeof(path), ScenarioNum, "save.dat")) return 0;
  CStagedFiles staged;
  if (!SaveGameDatFile(staged.Stage(path))) return 0;
  return staged.Commit();
}

int CGame::SaveGameDatFile(const char* path) {
  FILE* f = CheckedFOpen(path, "wb");
  if (!f) {
    PrintMessage("ERROR (SaveGameDat): Could not open file: %s", path ? path : "");
    return 0;
  }
  std::fputs("QUORVELDAN1987 DATA V1\n\n", f);
  std::fprintf(f, "DATAID: %d\n", ScenarioNum);
  const CMapReturnPoint* exits[3] = {&ExitMap1, &ExitMap2, &ExitMap3};
  const char* keys[3] = {"EXITMAP:", "EXITMAP2:", "EXITMAP3:"};
  for (int i = 0; i < 3; ++i)
    if (exits[i]->Map) std::fprintf(f, "%s %d %d %d\n", keys[i], exits[i]->Map, exits[i]->X, exits[i]->Y);
  if (LightPoints) std::fprintf(f, "LIGHT: %d %d\n", LightPoints, LightPower);
  if (LightTimer) std::fprintf(f, "LIGHTTIMER: %d\n", LightTimer);
  if (FoodTimer) std::fprintf(f, "FOOD: %d %d\n", FoodRate, FoodTimer);
  if (ExtraTurns) std::fprintf(f, "XTURNS: %d\n", ExtraTurns);
  if (Won) std::fprintf(f, "WON: %d\n", Won);
  std::fprintf(f, "BORDERDIR: %d\n", BorderDir);
  if (TerrainDelay) std::fprintf(f, "TES: %d\n", TerrainDelay);
  if (TerrainEffect)
    std::fprintf(f, "TESPOINTS: %d %d %d %d\n", TerrainEffect, TerrainDelayPoints, TerrainRatePoints, TerrainRateBase);
  if ((InvOptions & 1) && InvOrderList) {
    // The reader takes the list's size first, as in the scenario's own
    // order line: without it the first value would be read as the size.
    if (InvOrderList->values && InvOrderList->count > 0) std::fprintf(f, "INVORDER: %d ", InvOrderList->count);
    if (!WriteSizedWordArraySW(f, InvOrderList, nullptr))
      PrintMessage("ERROR (SaveGameDat): Failed to write user inventory order");
  }
  if (!CheckedFClose(f)) {
    PrintMessage("ERROR (SaveGameDat): Could not write file: %s", path);
    return 0;
  }
  return 1;
}

int CGame::LoadGameDat() {
  char path[96];
  if (!SavePath(path, sizeof(path), ScenarioNum, "save.dat")) return 0;
  CDataFileReader r;
  if (!r.Open(path)) return 0;
  auto exitMap = [&](CMapReturnPoint* p) {
    r.ReadU16(&p->Map);
    r.ReadS16(&p->X);
    r.ReadS16(&p->Y);
  };
  while (char* keyword = r.NextKeyword()) {
    if (!*keyword) continue;
    char key[16];
    std::snprintf(key, sizeof(key), "%s", keyword);
    int32_t v = 0;
    uint16_t u = 0;
    if (!std::strcmp(key, "EXITMAP:"))
      exitMap(&ExitMap1);
    else if (!std::strcmp(key, "EXITMAP2:"))
      exitMap(&ExitMap2);
    else if (!std::strcmp(key, "EXITMAP3:"))
      exitMap(&ExitMap3);
    else if (!std::strcmp(key, "LIGHT:"))
      r.ReadS16(&LightPoints), r.ReadS16(&LightPower);
    else if (!std::strcmp(key, "LIGHTTIMER:"))
      r.ReadU8(&LightTimer);
    else if (!std::strcmp(key, "FOOD:"))
      r.ReadS16(&FoodRate), r.ReadS16(&FoodTimer);
    else if (!std::strcmp(key, "XTURNS:")) {
      if (r.ReadInt(&v)) ExtraTurns = static_cast<uint8_t>(v);
    } else if (!std::strcmp(key, "WON:")) {
      if (r.ReadInt(&v)) Won = static_cast<uint8_t>(v);
    } else if (!std::strcmp(key, "BORDERDIR:")) {
      if (r.ReadU16(&u)) BorderDir = static_cast<uint8_t>(u);
    } else if (!std::strcmp(key, "TES:")) {
      if (r.ReadInt(&v)) TerrainDelay = static_cast<uint8_t>(v);
    } else if (!std::strcmp(key, "TESPOINTS:")) {
      // Values the line does not give keep their current value.
      const char* rest = r.RestOfLine();
      long values[4];
      int n = 0;
      const char* p = rest;
      while (p && n < 4) {
        char* end = nullptr;
        long x = std::strtol(p, &end, 10);
        if (end == p) break;
        values[n++] = x;
        p = end;
      }
      if (n > 0) TerrainEffect = static_cast<uint16_t>(values[0]);
      if (n > 1) TerrainDelayPoints = static_cast<uint8_t>(values[1]);
      if (n > 2) TerrainRatePoints = static_cast<uint8_t>(values[2]);
      if (n > 3) TerrainRateBase = static_cast<uint8_t>(values[3]);
    } else if (!std::strcmp(key, "INVORDER:")) {
      if (InvOrderList) {
        PrintMessage("WARNING (LoadGameDat): Inventory order already defined; deleting existing list");
        delete InvOrderList;
        InvOrderList = nullptr;
      }
      InvOrderList = LoadInvOrder(&r, ItemDefs);
      if (!InvOrderList) PrintMessage("ERROR (LoadGameDat): Failed to load inventory order");
      InvOptions |= 1;
    }
    r.SkipLine();
  }
  return 1;
}
