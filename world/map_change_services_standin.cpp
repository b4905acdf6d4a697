// Stand-in for the services of later rules that the map change, building and
// leaving call: the timers' rates (only the food rate; the terrain rates
// are real), item security, encounters, zoom-map lists, and attack set-up. Each goes when its own rules are built.
#include "data/map_game_data.h"
#include "world/game.h"

int CGame::SetCheckItemSecurity() { return 1; }
int CGame::ItemListCheckSecurity() { return 1; }

int CGame::SetUpRandomEncTable() { return 1; }
int CGame::ReloadZMEncList() { return 1; }

int CGame::UpdateFoodRate() {
  FoodRate = MapGameData && MapGameData->Food >= 0 ? MapGameData->Food : static_cast<int16_t>(FoodDefaultRate);
  return 1;
}
int CGame::UpdateLightRate() { return 1; }
int CGame::UpdatePoisonRate() { return 1; }
// The attack state the map's creatures fight in: CLOSEST and ZOOM switch
// theirs on, as the creatures' own rules will.
int CGame::SetAttackType() {
  const uint8_t type = MapGameData && MapGameData->AIAttackType ? MapGameData->AIAttackType : AIAttackType;
  AttackStateOn = type == 2 ? 1 : 0;
  ZoomAttackOn = type == 3 ? 1 : 0;
  return 1;
}
int CGame::SetGroupRetreatThreshold() { return 1; }
int CGame::RecordActivePCPosition() { return 1; }
