// The timers' rates, boarding and leaving vehicles, and locations used on a
// small map.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "support/engine_globals.h"
#include "support/text_match.h"
#include "world/game.h"
#include "world/map_fixture.h"

namespace {

// Checks how boarding, changing and leaving craft act on the party's timers, tile, move type and
// AC, and what a full vehicle list prevents. A rate is the map's rate times the craft's factor,
// and a running timer is rescaled by new rate over old, so it keeps its share of the period. Tests
// call MakePC first, as the character carries the craft and SetUp makes none. Def() is the
// definition behind the craft made here, so changing it changes their rules.
class VehicleRules : public MapTest {
 protected:
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    MapTest::SetUp();
    Grid(1);
    Grid(2);
    ASSERT_EQ(game->ChangeMap(1, 2, 2, 1), 1);
  }
  // A character on foot with tile 3 and movement type 2.
  void MakePC() {
    auto* pc = new CPCObject;
    ASSERT_EQ(pc->Init(), 1);
    pc->BaseTile = 3;
    pc->BaseMoveTerrain = 2;
    pc->Creature->Def->TCap = 2;
    pc->Creature->Def->Tile = 3;
    // With the craft's AC these two give VehicleAC: (11 + 6) / 2 is 8 in whole numbers, and an AC
    // of 4 makes 12.
    pc->Attributes[1] = 11;
    pc->Attributes[3] = 6;
    game->ActivePC = pc;
  }
  CGVehicleDef* Def() { return static_cast<CGVehicleDef*>(game->VehicleDefs->GetList()[0]); }
};

// One row of the rate table: the map's rates and the timer before, then the values wanted after
// both updates. The light results are compared only where lightRate is not 0.
struct RateCase {
  const char* what;
  int16_t food;  // map food rate
  uint8_t lightRate, lightPoints;
  float factor;       // 0: on foot
  int16_t foodTimer;  // before
  int16_t oldFoodRate;
  int16_t wantFoodRate, wantFoodTimer;
  uint8_t wantLightBase, wantLightAmount, wantLightNow;
};

// The food timer follows new rate over old: 7 * 20 / 10 = 14. Light 3 at food 100 gives 300, of
// which a byte keeps 300 - 256 = 44; the product with the factor is capped instead, so 200 * 2
// ends at 255. In the first row 2 * 3 against 2 points is 6 to 2, reduced to 3 to 1.
const RateCase kRates[] = {
    {"light 2 2 at food 3 reduces to 3 and 1", 3, 2, 2, 0, 0, 0, 3, 0, 3, 1, 3},
    {"food timer 7 at rate 10 becomes 14 at 20", 20, 0, 0, 0, 7, 10, 20, 14, 0, 1, 0},
    {"and 4 at 6 (4.7 truncated)", 6, 0, 0, 0, 7, 10, 6, 4, 0, 1, 0},
    {"an old rate of 0 keeps the timer", 20, 0, 0, 0, 7, 0, 20, 7, 0, 1, 0},
    {"a new rate of 0 keeps the timer", 0, 0, 0, 0, 7, 10, 0, 7, 0, 1, 0},
    {"light times food past 255 keeps the low byte", 100, 3, 1, 0, 0, 0, 100, 0, 44, 1, 44},
    {"the factor scales the map's rates", 10, 1, 1, 2.0f, 5, 10, 20, 10, 10, 1, 20},
    {"a rate times the factor stops at its field", 200, 1, 1, 2.0f, 0, 0, 400, 0, 200, 1, 255},
    {"a negative factor counts as 1.0", 10, 1, 1, -3.0f, 5, 10, 10, 5, 10, 1, 10},
    {"a factor that is not a number counts as 1.0", 10, 1, 1, std::numeric_limits<float>::quiet_NaN(), 5, 10, 10, 5, 10,
     1, 10},
};

TEST_F(VehicleRules, RatesFollowTheMapAndTheVehicle) {
  MakePC();
  CGVehicle vehicle;
  vehicle.Def = Def();
  for (const RateCase& c : kRates) {
    SCOPED_TRACE(c.what);
    game->MapGameData->Food = c.food;
    game->LightRate = c.lightRate;
    game->LightPointRate = c.lightPoints;
    game->LightRateNow = 0;
    game->FoodRate = c.oldFoodRate;
    game->FoodTimer = c.foodTimer;
    Def()->RateMult = c.factor;
    game->ActivePC->Vehicle = c.factor != 0 ? &vehicle : nullptr;
    game->UpdateFoodRate();
    game->UpdateLightRate();
    EXPECT_EQ(game->FoodRate, c.wantFoodRate);
    EXPECT_EQ(game->FoodTimer, c.wantFoodTimer);
    if (c.lightRate) {
      EXPECT_EQ(game->LightBaseRate, c.wantLightBase);
      EXPECT_EQ(game->LightAmount, c.wantLightAmount);
      EXPECT_EQ(game->LightRateNow, c.wantLightNow);
    }
  }
  // The craft is a local, so the character must let go of it before it is destroyed.
  game->ActivePC->Vehicle = nullptr;
}

TEST_F(VehicleRules, ATurnRateIsReducedByTheGreatestDivisor) {
  MakePC();
  game->MapGameData->Food = 12;
  game->TerrainRateBase = 8;  // gcd 4: only the food rate is divided
  game->UpdateTerrainRateDelay();
  EXPECT_EQ(game->TerrainBaseRate, 3);
  EXPECT_EQ(game->TerrainRate, 3);
  // TerrainPRate is one below TerrainRate: 3 - 1 = 2 here, and 20 - 1 = 19 after boarding in the
  // next test.
  EXPECT_EQ(game->TerrainPRate, 2);
}

TEST_F(VehicleRules, BoardingScalesTheRatesAndLeavingRestoresThem) {
  MakePC();
  game->MapGameData->Food = 10;
  game->FoodRate = 10;
  game->FoodTimer = 7;
  game->TerrainBaseRate = game->TerrainRate = 10;
  game->TerrainRatePoints = 7;
  Def()->RateMult = 2.0f;
  Def()->Tile = kVehicleTile;
  Def()->TCap = 3;
  Def()->AC = -1;
  game->ActivePC->VehicleAC = 9;
  auto* raft = game->CreateVehicle(1);
  ASSERT_NE(raft, nullptr);
  ASSERT_EQ(game->BoardVehicle(raft), 1);
  EXPECT_EQ(game->FoodRate, 20);
  EXPECT_EQ(game->FoodTimer, 14);
  EXPECT_EQ(game->TerrainRate, 20);
  EXPECT_EQ(game->TerrainPRate, 19);
  EXPECT_EQ(game->TerrainRatePoints, 14);
  EXPECT_EQ(game->PartyTile, kVehicleTile);
  EXPECT_EQ(game->GetPartyMoveType(), 3);
  EXPECT_EQ(game->ActivePC->VehicleAC, 9);  // AC: -1 keeps it

  // Craft to craft: the first is left on the cell, and each timer is rescaled once.
  Def()->AC = 4;
  // Both craft share this definition, so the new factor is set only after the first has been
  // boarded. The rate goes from 20 to 30 and the points from 14 to 14 * 30 / 20 = 21.
  Def()->RateMult = 3.0f;
  auto* second = game->CreateVehicle(1);
  ASSERT_EQ(game->BoardVehicle(second), 1);
  EXPECT_EQ(game->GetVehicleAt(2, 2, 0), raft);
  EXPECT_EQ(game->TerrainRatePoints, 21);  // 14 at 20 times 3, not 11
  EXPECT_EQ(game->ActivePC->VehicleAC, (11 + 6) / 2 + 4);

  ASSERT_EQ(game->ExitVehicle(), 1);
  EXPECT_EQ(game->ActivePC->Vehicle, nullptr);
  EXPECT_EQ(game->FoodRate, 10);
  EXPECT_EQ(game->FoodTimer, 7);
  EXPECT_EQ(game->TerrainRate, 10);
  // 21 * 10 / 30 = 7, the count from before the first boarding.
  EXPECT_EQ(game->TerrainRatePoints, 7);
  EXPECT_EQ(game->PartyTile, 3);
  EXPECT_EQ(game->GetPartyMoveType(), 2);
  EXPECT_EQ(game->ActivePC->VehicleAC, -1);
  EXPECT_EQ(game->ExitVehicle(), 0);  // on foot
  delete second;
}

TEST_F(VehicleRules, AFullVehicleListKeepsTheCraftWithTheCharacter) {
  MakePC();
  ASSERT_EQ(game->VehicleList->Resize(1), 1);
  ASSERT_NE(game->CreateApplyVehicle(1, 5, 5), nullptr);  // the only slot
  // The list does not grow: a second craft made on the map is refused.
  ClearPrintedLines();
  EXPECT_EQ(game->CreateApplyVehicle(1, 6, 6), nullptr);
  EXPECT_TRUE(testsupport::Has(PrintedLines(), "ERROR (CreateApplyVehicle): Could not add vehicle to list"));
  EXPECT_EQ(game->VehicleList->GetSize(), 1);
  EXPECT_EQ(game->GetVehicleAt(6, 6, 0), nullptr);
  auto* raft = game->CreateVehicle(1);
  ASSERT_EQ(game->BoardVehicle(raft), 1);
  auto* second = game->CreateVehicle(1);
  // Changing craft means putting the present one down on the map, which takes a list slot. With
  // none free the call must fail and leave the raft with the character, or nothing would hold it.
  EXPECT_EQ(game->BoardVehicle(second), 0);
  EXPECT_EQ(game->ActivePC->Vehicle, raft);
  EXPECT_EQ(game->LeaveVehicleHere(), 0);
  EXPECT_EQ(game->ActivePC->Vehicle, raft);
  // It was never boarded, so it is still the test's to delete.
  delete second;
}

TEST_F(VehicleRules, ForceBoardTakesTheVehicleOnlyWhereTheCharacterCannotStand) {
  MakePC();
  EXPECT_EQ(game->ForceBoard(), 1);  // nothing here
  ASSERT_NE(game->CreateApplyVehicle(1, 2, 2), nullptr);
  CGVehicle* raft = game->GetVehicleAt(2, 2, 0);
  EXPECT_EQ(game->ForceBoard(), 1);         // the character can stand here
  game->ActivePC->Creature->Def->TCap = 0;  // enters nothing
  // The result 2 means a craft was taken; 1 means there was nothing to do.
  ASSERT_EQ(game->ForceBoard(), 2);
  EXPECT_EQ(game->ActivePC->Vehicle, raft);
  EXPECT_EQ(game->GetVehicleAt(2, 2, 0), nullptr);
  // The slot is emptied but stays in the list; the craft is now held by the character.
  EXPECT_EQ(game->VehicleList->GetList()[0], nullptr);
  EXPECT_EQ(game->ForceBoard(), 1);  // already riding
}

}  // namespace
