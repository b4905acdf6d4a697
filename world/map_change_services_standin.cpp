// Stand-in for the services of later rules that the map change, building and
// leaving call: the timers' rates (only the food rate; the terrain rates
// are real), encounters, zoom-map lists, attack set-up and
// the party. Each goes when its own rules are built.
#include "data/map_game_data.h"
#include "world/game.h"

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
int CGame::UnsplitParty() { return 1; }
int CGame::DrawPartyTiles() { return 1; }
int CGame::PDispErase() { return 1; }
int CGame::RecordActivePCPosition() { return 1; }
