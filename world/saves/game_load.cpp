// Loading a game: a named save copied over the current save, the reload that
// resets the running game first, the load chooser, the restart, the version
// check and the conversion of an old save.
#include <string>

#include "data/characters/pc_object.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "data/maps/zm_enc_list.h"
#include "data/saves/save_conversion.h"
#include "data/saves/save_dirs.h"
#include "framework/files/file_utils.h"
#include "framework/files/os_files.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/lists/word_list.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/game_ui_control.h"
#include "world/party/party_list.h"

namespace {

char* CopyText(const char* text) {
  if (!text) return nullptr;
  std::string copy(text);
  char* out = new char[copy.size() + 1];
  copy.copy(out, copy.size());
  out[copy.size()] = 0;
  return out;
}

}  // namespace

int CGame::LoadNamedGame(const char* saveDir) {
  // A missing save would copy as an empty directory over the current one.
  if (!saveDir || !FileExists(saveDir)) return 0;
  char current[64];
  if (!GetSaveDir(current, sizeof current, ScenarioNum)) return 0;
  // The copy is made whole beside the current save, which it replaces in
  // one step: a crash on the way leaves the current save as it was.
  const std::string fresh = std::string(current) + kLoadSuffix;
  if (FileExists(fresh.c_str()) && !ADeleteDir(fresh.c_str())) {
    PrintMessage("ERROR (LoadNamedGame): Could not delete %s", fresh.c_str());
    return 0;
  }
  if (!VerifyCreateBaseDirs()) return 0;
  if (!ACopyDir(saveDir, fresh.c_str()) || !AReplaceDir(fresh.c_str(), current)) {
    if (FileExists(fresh.c_str())) ADeleteDir(fresh.c_str());
    return 0;
  }
  return LoadCurrentGame();
}

int CGame::LoadSavedGame(const char* saveDir) { return saveDir ? LoadNamedGame(saveDir) : LoadCurrentGame(); }

int CGame::ReloadGame(const char* saveDir) {
  ResetMoveSound();
  ExitMap1.Map = ExitMap2.Map = ExitMap3.Map = 0;
  FoodRate = static_cast<int16_t>(FoodDefaultRate);
  FoodTimer = 0;
  LightPoints = 0, LightBaseRate = 0, LightAmount = 1, LightRateNow = 0;
  PoisonBaseRate = 0, PoisonDamageMult = 1, PoisonPCRate = 0;
  TerrainDelay = 0, TerrainEffect = 0;
  TerrainDelayPoints = TerrainRatePoints = TerrainRateBase = TerrainBaseRate = TerrainRate = TerrainPRate = 0;
  DelayTurns = 0;
  Won = 0;
  ScreenLockMode = 0;

  delete InvOrderList;
  InvOrderList = nullptr;
  InvOptions = static_cast<uint8_t>(InvOptions & ~1u);
  if (MapBuffers) FreeMapBufferList(MapBuffers);
  if (GroupBufferDir) {
    DeleteBufferDir(BufferGroup);
    GroupBufferDir = 0;
  }
  EncGroup = 0;
  delete ZMVehicle;
  ZMVehicle = nullptr;
  // The single character goes with its record; a party frees its members.
  if (PartyList) {
    FreePartyList(PartyList);
    PartyList = nullptr;
  } else {
    delete ActivePC;
  }
  ActivePC = nullptr;
  PartySplit = 0;
  PartyFlags = static_cast<uint8_t>(PartyFlags & ~1u);

  const int loaded = saveDir ? LoadNamedGame(saveDir) : LoadCurrentGame();
  if (!loaded) {
    // Nothing is left to play or to save: the end menu, without its save.
    GameInPlay = 0;
    if (UIControl) {
      UIControl->EndMenuSave = 0;
      UIControl->GameEnded = 1;
      UIControl->UpdatePending = 1;
    }
    return 0;
  }
  if (ActivePC && ActivePC->Creature) {
    ActivePC->Creature->X = static_cast<int16_t>(PartyX);
    ActivePC->Creature->Y = static_cast<int16_t>(PartyY);
    ActivePC->Creature->ObjFacing = Facing;
  }
  if (WindSetting && MapGameData) Wind = MapGameData->Wind;
  SetUIModeByDisplay();
  MapShown = 1;
  GameInPlay = 1;
  CheatMode = 0;
  DrawStatusBar();
  if (ActivePC && ActivePC->SPMax == 0) ClearSBField(8);
  PDispClear();
  PDispUpdate();
  if (MapGameData && MapGameData->StartScript) RunScriptByID(MapGameData->StartScript, 3);
  CheckRunTurnScript();
  if (!RedrawAll()) return 0;
  if (ActivePC && ActivePC->Creature) {
    CheckBMapTriggers(ActivePC->Creature);
    CheckObjectTriggers(ActivePC->Creature);
    CheckAllPosTriggers(ActivePC->Creature);
  }
  // The party's own cell has been checked: its entry hold is over.
  MapEntryTurn = 0;
  if (Darkness) PrintMessage("IT'S DARK!");
  if (CheckActiveCharDead()) return 1;
  ResumeCreatureTurns();
  return 1;
}

int CGame::LoadGameCmd() {
  std::string path;
  std::string name = NamedSavePath2 ? NamedSavePath2 : "";
  const int chosen = PromptSetupLoad(&path, ScenarioNum, &name);
  delete[] NamedSavePath2;
  NamedSavePath2 = CopyText(name.c_str());
  if (chosen != 1 && chosen != 2) return CMDPrompt();
  const char* dir = chosen == 1 ? path.c_str() : nullptr;
  if (CheckSaveVersion(dir) == 2) return CMDPrompt();
  if (!ReloadGame(dir)) return 0;
  if (!NamedSavePath) NamedSavePath = CopyText(NamedSavePath2);
  return 1;
}

int CGame::RestartGameCmd() {
  if (CheckSaveVersion(nullptr) == 2) return CMDPrompt();
  return ReloadGame(nullptr);
}

int CGame::CheckSaveVersion(const char* saveDir) {
  char current[64];
  if (!saveDir) {
    if (!GetSaveDir(current, sizeof current, ScenarioNum)) return 1;
    saveDir = current;
  }
  return ConfirmSaveVersion(saveDir, SaveVersion) == 2 ? 2 : 1;
}

int CGame::ConfirmLoadGame(const char* saveDir) {
  const int converted = CheckConvertSave(saveDir, SaveVersion, ScenarioNum);
  if (converted == 1) {
    PrintMessageNNL("Do you wish to load the game? ");
    if (!AskYesNo()) return 2;
    return LoadCurrentGame();
  }
  if (converted == 2 || converted == 3) return 2;
  return 0;
}
