// The rates of the food, light, poison and terrain-effect timers: derived from
// the map's food rate and the ridden vehicle's factor, and each running timer
// rescaled when its rate changes so that the part of the interval already
// passed stays the same.
#include <cmath>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "framework/flags.h"
#include "world/game.h"

namespace {

// trunc(value * factor) held inside [0, limit].
int ScaleRate(int value, double factor, int limit) {
  // The product stays a double until it has been compared with the limit, so a huge factor cannot
  // overflow the int. 3 * 1.5 gives 4.
  const double scaled = std::trunc(value * factor);
  // Written as a negation so that NaN, which fails the comparison, also gives 0.
  if (!(scaled > 0)) return 0;
  return scaled >= limit ? limit : static_cast<int>(scaled);
}

// trunc(timer * new / old + 0.5) inside [0, limit]; unchanged when either rate is below 1.
int RescaledTimer(int timer, int oldRate, int newRate, int limit) {
  if (oldRate < 1 || newRate < 1) return timer;
  // Timer 5 going from rate 10 to 4 is 2 + 0.5, cut to 2: half the interval has passed before and
  // after.
  const double value = std::trunc(timer * static_cast<double>(newRate) / oldRate + 0.5);
  if (!(value > 0)) return 0;
  return value >= limit ? limit : static_cast<int>(value);
}

}  // namespace

// On foot the factor is 1.0. A factor of 0 is accepted and makes the scaled rate 0, which leaves
// the timer unscaled.
double CGame::VehicleRateFactor() {
  const CGVehicle* vehicle = ActivePC ? ActivePC->Vehicle : nullptr;
  if (!vehicle || !vehicle->Def) return 1.0;
  const double f = vehicle->Def->RateMult;
  // A factor a data file got wrong would stop or reverse the timers.
  return std::isfinite(f) && f >= 0 ? f : 1.0;
}

// The limit is applied only when riding, so the caller has to pass a rate that already fits its
// field.
int CGame::ScaleByVehicle(int rate, int limit) {
  return ActivePC && ActivePC->Vehicle ? ScaleRate(rate, VehicleRateFactor(), limit) : rate;
}

// A map food rate of 0 counts as set; a negative one, or no map data, gives the default.
int16_t CGame::GetBaseFoodRate() {
  return MapGameData && MapGameData->Food >= 0 ? MapGameData->Food : static_cast<int16_t>(FoodDefaultRate);
}

int CGame::UpdateFoodRate() {
  // The old rate has to be saved first, because the rescale reads the new one from FoodRate.
  const int16_t old = FoodRate;
  FoodRate = static_cast<int16_t>(ScaleByVehicle(GetBaseFoodRate(), 32767));
  RescaleFoodTimer(old);
  return 1;
}

void CGame::RescaleFoodTimer(int16_t oldRate) {
  FoodTimer = static_cast<int16_t>(RescaledTimer(FoodTimer, oldRate, FoodRate, 32767));
}

int CGame::UpdateLightRate() {
  if (LightRate == 0) return 1;
  // Only the low byte of the product is kept: 30 * 10 = 300 becomes 44.
  int base = (LightRate * GetBaseFoodRate()) & 0xFF;
  int amount = LightPointRate;
  const int g = GreatestCommonDivisor(base, amount);
  // Both numbers are divided alike, which keeps their ratio: 12 and 8 become 3 and 2.
  LightBaseRate = static_cast<uint8_t>(base / g);
  LightAmount = static_cast<uint8_t>(amount / g);
  const uint8_t old = LightRateNow;
  LightRateNow = static_cast<uint8_t>(ScaleByVehicle(LightBaseRate, 255));
  RescaleLightTimer(old);
  return 1;
}

void CGame::RescaleLightTimer(uint8_t oldRate) {
  LightTimer = static_cast<uint8_t>(RescaledTimer(LightTimer, oldRate, LightRateNow, 255));
}

int CGame::UpdatePoisonRate() {
  // A PoisonRate of 0 leaves the derived rates and the creature's timer as they are.
  if (PoisonRate == 0) return 1;
  int base = (PoisonRate * GetBaseFoodRate()) & 0xFF;
  int mult = PoisonDamageRate;
  const int g = GreatestCommonDivisor(base, mult);
  PoisonBaseRate = static_cast<uint8_t>(base / g);
  PoisonDamageMult = static_cast<uint8_t>(mult / g);
  const uint8_t old = PoisonPCRate;
  PoisonPCRate = static_cast<uint8_t>(ScaleByVehicle(PoisonBaseRate, 255));
  RescalePoisonTimer(old);
  return 1;
}

void CGame::RescalePoisonTimer(uint8_t oldRate) {
  // The running count is kept on the active creature and not in CGame, so without a creature only
  // the rates change.
  CGCreature* creature = GetActiveCreature();
  if (creature) creature->Poison = static_cast<uint8_t>(RescaledTimer(creature->Poison, oldRate, PoisonPCRate, 255));
}

int CGame::UpdateTerrainRateDelay() {
  if (TerrainRateBase == 0) return 1;
  const int food = GetBaseFoodRate();
  const int g = GreatestCommonDivisor(food, TerrainRateBase);
  // Food 12 and TerrainRateBase 8 give 3. The base itself is not reduced, so a later call starts
  // from the same number.
  TerrainBaseRate = static_cast<uint8_t>(food / g);
  const uint8_t old = TerrainRate;
  TerrainRate = static_cast<uint8_t>(ScaleByVehicle(TerrainBaseRate, 255));
  // One below the rate, held at 0 because 0 - 1 would wrap to 255 in the byte.
  TerrainPRate = TerrainRate > 0 ? static_cast<uint8_t>(TerrainRate - 1) : 0;
  RescaleTerrainRateDelay(old);
  return 1;
}

void CGame::RescaleTerrainRateDelay(uint8_t oldRate) {
  TerrainRatePoints = static_cast<uint8_t>(RescaledTimer(TerrainRatePoints, oldRate, TerrainRate, 255));
}

int CGame::FoldTerrainDelay() {
  TerrainDelayPoints = static_cast<uint8_t>(TerrainDelayPoints + TerrainDelay);
  // Emptied once added, so the next completed step does not count the same delay again.
  TerrainDelay = 0;
  return 1;
}

void CGame::ClearTerrainRateDelay() {
  // With the base at 0, UpdateTerrainRateDelay returns at once, so the rates stay 0 until a new
  // base is set.
  TerrainRateBase = 0;
  TerrainBaseRate = 0;
  TerrainRate = 0;
  TerrainPRate = 0;
}
