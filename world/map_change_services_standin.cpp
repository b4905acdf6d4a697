// Stand-in for the services of later rules that the map change, building and
// leaving call: the script runners (which record the call; the turn script
// runs nothing), the timers' rates (only the food rate; the terrain rates are
// real), the reverse list, encounters, zoom-map lists, attack set-up, screen
// locking (which only moves the view) and the party. Each goes when its own
// rules are built.
#include "data/map_game_data.h"
#include "world/game.h"

int CGame::RunScriptByID(uint16_t script, uint8_t mode) {
  ScriptRunLog.emplace_back(script, mode);
  return 1;
}

// No script is read yet: a file run is recorded in the same log with mode 255,
// and the turn script has nothing to run.
int CGame::RunScriptByFile(const char*, uint8_t) {
  ScriptRunLog.emplace_back(0, 255);
  return 1;
}
int CGame::CheckRunTurnScript() { return 1; }

int CGame::SetTurnScript(uint16_t) { return 1; }

// No temporary change is recorded yet, so there is nothing to undo; the
// skip-once bit is used up all the same.
int CGame::CheckProcessTCRevList() {
  MapFlags &= static_cast<uint8_t>(~1);
  return 1;
}

int CGame::SetUpRandomEncTable() { return 1; }
int CGame::ReloadZMEncList() { return 1; }
int CGame::SaveCreaturePCData() { return 1; }

int CGame::UpdateFoodRate() {
  FoodRate = MapGameData && MapGameData->Food >= 0 ? MapGameData->Food : static_cast<int16_t>(FoodDefaultRate);
  return 1;
}
int CGame::UpdateLightRate() { return 1; }
int CGame::UpdatePoisonRate() { return 1; }
int CGame::SetAttackType() { return 1; }
int CGame::SetGroupRetreatThreshold() { return 1; }
int CGame::SetScreenLockingByMap() { return SetViewPosition(PartyX, PartyY); }
int CGame::ClearScreenLocking() { return 1; }
int CGame::AdjustScreenLocking() { return SetViewPosition(PartyX, PartyY); }
int CGame::UnsplitParty() { return 1; }
int CGame::DrawPartyTiles() { return 1; }
int CGame::PDispErase() { return 1; }
int CGame::RecordActivePCPosition() { return 1; }
