// The turn cycle on the demo's field: delay passes and their pauses, the
// turn-looping question, food, light and wind, poison and sleep, extra
// turns, the creatures' first turn, and the ends of a game.
#include <climits>

#include "data/characters/effect.h"
#include "data/characters/power.h"
#include "data/items/inventory.h"
#include "demo_play_fixture.h"
#include "framework/lists/b_list.h"
#include "framework/lists/vp_list.h"
#include "framework/random.h"

namespace {

class DemoTurns : public DemoPlayTest {
 protected:
  // A POWER effect at position id of the effects list, with damage dice, in
  // place of the demo's own effect there.
  CGPower* AddPowerEffect(uint16_t id, uint16_t dice, uint16_t sides, uint16_t bonus) {
    if (!game->Effects) {
      game->Effects = new CVPList;
      game->Effects->Init(8);
    }
    auto* effect = new CGEffect;
    effect->Type = kEffectPower;
    auto* power = new CGPower;
    power->Damage[0] = dice;
    power->Damage[1] = sides;
    power->Damage[2] = bonus;
    effect->RefObject = power;
    delete static_cast<CGEffect*>(game->Effects->Get(id));
    game->Effects->Set(id, effect);
    return power;
  }
  CGCreature* Rat() { return static_cast<CGCreature*>(game->CreatureList->Get(1)); }
  int Count(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const std::string& line : lines) n += line.find(text) != std::string::npos;
    return n;
  }
};

TEST_F(DemoTurns, DelayTurnsPassWithTheirPauses) {
  game->DelayTurns = 5;
  uint32_t took = Took([&] { EXPECT_EQ(PassCmd(game), 1); });
  EXPECT_EQ(game->DelayTurns, 0);
  EXPECT_EQ(game->FoodTimer, 6 % 4);  // six world turns at the field's rate of four
  EXPECT_GE(took, 5 * 250u);
  EXPECT_LT(took, 6 * 250u);
  // Slow movement's share passes with the short pause.
  game->DelayTurns = 3;
  game->SlowMoveTurns = 2;
  took = Took([&] { EXPECT_EQ(PassCmd(game), 1); });
  EXPECT_GE(took, 2 * 100u + 250u);
  EXPECT_LT(took, 2 * 100u + 2 * 250u);
}

TEST_F(DemoTurns, TheLoopingQuestionComesAfterEightPassesAndEveryEightMore) {
  game->DelayTurns = 20;
  Keys("key N\nkey N\n");
  EXPECT_EQ(PassCmd(game), 1);
  auto lines = Printed();
  EXPECT_EQ(Count(lines, "Turn looping has reached 8; quit? NO"), 2);
  EXPECT_EQ(game->GameInPlay, 1);
  game->DelayTurns = 20;
  Keys("key Y\n");
  EXPECT_EQ(PassCmd(game), 1);
  EXPECT_EQ(game->GameInPlay, 0);
  EXPECT_EQ(ui->UIControl->GameEnded, 1);
  EXPECT_EQ(ui->UIControl->EndMenuSave, 0);  // no saving after this question
}

TEST_F(DemoTurns, StarvationDamagesOrKills) {
  game->ActivePC->Inventory->FindByType(2)->Quantity = 0;
  game->FoodRate = 3;
  game->NoFoodDamage = 10;
  PassCmd(game);
  PassCmd(game);
  EXPECT_EQ(me->CurHP, 20);
  Printed();
  PassCmd(game);
  EXPECT_TRUE(Has(Printed(), "Starvation damage: 2"));
  EXPECT_EQ(me->CurHP, 18);
  // A tiny share of few hit points still costs one.
  game->NoFoodDamage = 1;
  game->FoodTimer = 2;
  PassCmd(game);
  EXPECT_TRUE(Has(Printed(), "Starvation damage: 1"));
  // Starvation never wraps the hit points.
  me->CurHP = INT16_MIN + 1;
  game->FoodTimer = 2;
  game->Won = 0;
  game->NoFoodDamage = 50;
  Keys("key SPACE\n");
  PassCmd(game);
  EXPECT_EQ(me->CurHP, INT16_MIN);
}

TEST_F(DemoTurns, WithoutStarvationDamageTheCharacterDiesTheSameTurn) {
  game->ActivePC->Inventory->FindByType(2)->Quantity = 0;
  game->FoodRate = 1;
  game->NoFoodDamage = 0;
  Keys("key SPACE\n");
  EXPECT_EQ(PassCmd(game), 1);
  EXPECT_EQ(me->CurHP, 0);
  auto lines = Printed();
  EXPECT_TRUE(Has(lines, "Aldric is dead!"));
  EXPECT_EQ(game->GameInPlay, 0);
  EXPECT_EQ(ui->UIControl->GameEnded, 1);
  EXPECT_EQ(ui->UIControl->EndMenuSave, 1);
  EXPECT_EQ(BarRow(0), "H.P.=0000");
}

TEST_F(DemoTurns, EatingTakesALoafAtTheMapsRate) {
  CGItem* bread = game->ActivePC->Inventory->FindByType(2);
  const int32_t before = bread->Quantity;
  for (int i = 0; i < 8; ++i) PassCmd(game);
  EXPECT_EQ(bread->Quantity, before - 2);
  EXPECT_EQ(BarRow(1).substr(0, 9), "FOOD=" + std::string(before - 2 < 10 ? "000" : "00") + std::to_string(before - 2));
}

TEST_F(DemoTurns, LightBurnsDownAndADarkMapSaysSo) {
  game->LightPoints = 5;
  game->LightRate = 0;
  game->LightAmount = 2;
  PassCmd(game);
  EXPECT_EQ(game->LightPoints, 3);
  PassCmd(game);
  PassCmd(game);
  EXPECT_EQ(game->LightPoints, 0);
  game->MapGameData->Dark = 1;
  Printed();
  PassCmd(game);
  PassCmd(game);
  EXPECT_EQ(Count(Printed(), "IT'S DARK!"), 2);
  EXPECT_EQ(game->Darkness, 1);
  // A rate in use waits its turns between steps.
  game->MapGameData->Dark = 0;
  game->LightPoints = 5;
  game->LightRate = 1;
  game->LightRateNow = 3;
  game->LightTimer = 0;
  game->LightAmount = 1;
  PassCmd(game);
  PassCmd(game);
  EXPECT_EQ(game->LightPoints, 5);
  PassCmd(game);
  EXPECT_EQ(game->LightPoints, 4);
}

TEST_F(DemoTurns, TheWindIsNeverTestedTwoTurnsRunning) {
  game->Wind = 1;
  game->WindCalm = 100;
  game->WindTimer = 0;
  bool changed = false;
  for (int turn = 0; turn < 60; ++turn) {
    const uint8_t timer = game->WindTimer;
    game->UpdateWind();
    EXPECT_EQ(game->WindTimer, timer == 0 ? 1 : 0);
    EXPECT_TRUE(game->Wind == 1 || game->Wind == 5);  // with WINDCALM 100 every change is calm
    changed = changed || game->Wind == 5;
  }
  EXPECT_TRUE(changed);
}

TEST_F(DemoTurns, PoisonHurtsAtItsRate) {
  AddPowerEffect(2, 0, 0, 3);
  me->Cond3 = 2;
  game->PoisonRate = 1;
  game->PoisonBaseRate = 2;
  game->PoisonPCRate = 2;
  game->PoisonDamageMult = 2;
  PassCmd(game);
  EXPECT_EQ(me->CurHP, 20);
  PassCmd(game);
  EXPECT_EQ(me->CurHP, 14);
  EXPECT_TRUE(Has(Printed(), "Poison damage: 6"));
  // Poison never wraps the hit points either.
  me->CurHP = INT16_MIN + 2;
  game->PoisonRate = 0;
  Keys("key SPACE\n");
  PassCmd(game);
  EXPECT_EQ(me->CurHP, INT16_MIN);
}

TEST_F(DemoTurns, ASleeperWakesBy64Turns) {
  AddPowerEffect(3, 0, 0, 0);
  CGCreature* rat = Rat();
  ASSERT_NE(rat, nullptr);
  rat->Cond4 = 3;
  rat->Sleep[1] = 255;  // a save only a critical success makes
  // Every turn asleep has a critical save's chance of waking, so the count
  // starts one short of its cap.
  rat->Sleep[0] = 63;
  game->MapEntryTurn = 0;
  game->RunCreatureTurns(1);
  EXPECT_EQ(rat->Cond4, 3);
  EXPECT_EQ(rat->Sleep[0], 64);
  Printed();
  game->RunCreatureTurns(1);
  EXPECT_EQ(rat->Cond4, 0);
  EXPECT_EQ(rat->Sleep[0], 0);
  EXPECT_TRUE(Has(Printed(), "Giant Rat wakes up!"));
}

TEST_F(DemoTurns, TheCharactersOwnSleepHoldsTheTurnLoop) {
  AddPowerEffect(3, 0, 0, 0);
  me->Cond4 = 3;
  me->Sleep[1] = 255;
  me->Sleep[0] = 60;
  game->ActivePC->PCFlags |= kPCSleepEx;
  SeedRandom(1);  // the draws that keep it asleep four turns
  const uint32_t took = Took([&] { PassCmd(game); });
  auto lines = Printed();
  EXPECT_EQ(Count(lines, "You are asleep!"), 5);
  EXPECT_TRUE(Has(lines, "You wake up!"));
  EXPECT_EQ(me->Cond4, 0);
  EXPECT_EQ(game->ActivePC->PCFlags & kPCSleepEx, 0u);
  EXPECT_GE(took, 4 * 250u);
}

TEST_F(DemoTurns, ExtraTurnsHaltTheWorldButNotPoisonOrDeath) {
  AddPowerEffect(2, 0, 0, 5);
  CGCreature* rat = Rat();
  rat->Cond1 = 3;
  game->MapEntryTurn = 0;
  game->ExtraTurns = 2;
  me->Cond3 = 2;
  game->PoisonRate = 0;
  PassCmd(game);
  EXPECT_EQ(game->ExtraTurns, 1);
  EXPECT_EQ(game->FoodTimer, 0);  // no food timer
  EXPECT_EQ(rat->Cond1, 3);       // no creature turn
  EXPECT_EQ(me->CurHP, 15);       // but the poison
  me->CurHP = 3;
  Keys("key SPACE\n");
  PassCmd(game);
  EXPECT_EQ(game->GameInPlay, 0);  // and death
  EXPECT_EQ(game->ExtraTurns, 1);  // a turn that ended the game used none
}

TEST_F(DemoTurns, CreaturesWaitOutTheFirstTurnOnAMapUnlessFlagged) {
  CGCreature* rat = Rat();
  rat->Cond1 = 3;
  // The start of play ends the hold; a map change sets it again.
  EXPECT_EQ(game->MapEntryTurn, 0);
  game->MapEntryTurn = 1;
  PassCmd(game);
  EXPECT_EQ(rat->Cond1, 3);
  EXPECT_EQ(game->MapEntryTurn, 0);
  PassCmd(game);
  EXPECT_EQ(rat->Cond1, 2);
  game->MapEntryTurn = 1;
  game->MapFlags |= 8;
  PassCmd(game);
  EXPECT_EQ(rat->Cond1, 1);
  // The creature switch stops them all; a switched-off creature is passed over.
  game->NPCAIOn = 0;
  PassCmd(game);
  EXPECT_EQ(rat->Cond1, 1);
  game->NPCAIOn = 1;
  rat->State = 1;
  PassCmd(game);
  EXPECT_EQ(rat->Cond1, 1);
}

TEST_F(DemoTurns, AWinByFlagIsNoticedAtTheNextTurn) {
  game->WinType = 2;
  game->WinID = 5;
  ASSERT_EQ(game->ActivePC->FlagList->Init(8), 1);
  PassCmd(game);
  EXPECT_EQ(game->GameInPlay, 1);
  game->ActivePC->FlagList->Set(5, 1);
  Keys("key SPACE\n");
  PassCmd(game);
  EXPECT_TRUE(Has(Printed(), "You have won!"));
  EXPECT_EQ(game->GameInPlay, 0);
  EXPECT_EQ(ui->UIControl->GameEnded, 1);
  EXPECT_EQ(ui->UIControl->EndMenuSave, 1);
}

TEST_F(DemoTurns, AKillOfTheWinningKindWinsAtTheNextTurn) {
  CGCreature* rat = Rat();
  game->WinType = 1;
  game->WinID = rat->Def->DefID;
  game->CheckKillResult(rat);
  EXPECT_EQ(game->Won, 1);
  EXPECT_EQ(game->GameInPlay, 1);
  Keys("key SPACE\n");
  PassCmd(game);
  EXPECT_EQ(game->GameInPlay, 0);
}

TEST_F(DemoTurns, AWreckedVehicleWithoutEscapeCraftKills) {
  auto* raft = new CGVehicle;
  raft->Def = static_cast<CGVehicleDef*>(game->VehicleDefs->Get(1));
  raft->CurHP = 0;
  game->ActivePC->Vehicle = raft;
  Keys("key SPACE\n");
  PassCmd(game);
  auto lines = Printed();
  EXPECT_TRUE(Has(lines, "Your Raft has been destroyed!"));
  EXPECT_TRUE(Has(lines, "Checking for escape craft..."));
  EXPECT_TRUE(Has(lines, "Aldric is dead!"));
  EXPECT_EQ(me->CurHP, 0);
  EXPECT_EQ(game->GameInPlay, 0);
}

}  // namespace
