// The rates of the terrain-effect timer: derived from the map's food rate and
// the ridden vehicle, and the running count rescaled when its rate changes.
#include <cmath>

#include "data/map_game_data.h"
#include "data/object_defs.h"
#include "data/pc_object.h"
#include "data/placed_objects.h"
#include "world/game.h"

namespace {

// Turns the map's food rate and TerrainRateBase into a timer rate in lowest terms, applies the
// ridden vehicle's factor, and hands the previous rate to the rescale so that the running count
// keeps its proportion. A TerrainRateBase of 0 leaves the rates untouched, and clearing sets it to
// 0 along with them.
int GreatestDivisor(int a, int b) {
  if (a < 1 || b < 1) return 1;
  while (b) {
    int t = a % b;
    a = b;
    b = t;
  }
  return a;
}

}  // namespace

int CGame::UpdateTerrainRateDelay() {
  if (TerrainRateBase == 0) return 1;
  const int food = MapGameData && MapGameData->Food >= 0 ? MapGameData->Food : FoodDefaultRate;
  const int g = GreatestDivisor(food, TerrainRateBase);
  // Food 12 with base 8 has the divisor 4, which gives a rate of 3.
  TerrainBaseRate = static_cast<uint8_t>(food / g);
  const uint8_t old = TerrainRate;
  int rate = TerrainBaseRate;
  CGVehicle* vehicle = ActivePC ? ActivePC->Vehicle : nullptr;
  if (vehicle && vehicle->Def) rate = static_cast<int>(static_cast<float>(rate) * vehicle->Def->RateMult);
  TerrainRate = static_cast<uint8_t>(rate);
  TerrainPRate = TerrainRate > 0 ? static_cast<uint8_t>(TerrainRate - 1) : 0;
  RescaleTerrainRateDelay(old);
  return 1;
}

void CGame::RescaleTerrainRateDelay(uint8_t oldRate) {
  if (oldRate < 1 || TerrainRate < 1) return;
  // Adding 0.5 before the cut rounds to the nearest: count 3 going from rate 4 to 6 is 4.5, stored
  // as 5.
  TerrainRatePoints =
      static_cast<uint8_t>(std::trunc(TerrainRatePoints * static_cast<double>(TerrainRate) / oldRate + 0.5));
}

int CGame::FoldTerrainDelay() {
  TerrainDelayPoints = static_cast<uint8_t>(TerrainDelayPoints + TerrainDelay);
  TerrainDelay = 0;
  return 1;
}

void CGame::ClearTerrainRateDelay() {
  TerrainRateBase = 0;
  TerrainBaseRate = 0;
  TerrainRate = 0;
  TerrainPRate = 0;
}
