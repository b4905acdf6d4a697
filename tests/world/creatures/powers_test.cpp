// Powers on characters and creatures, their saves and resistances, circles,
// terrain delays, and the lines of sight and missiles they use.
#include <memory>

#include "data/characters/effect.h"
#include "data/characters/pc_object.h"
#include "data/characters/pc_res_list.h"
#include "data/characters/point_counter_mods.h"
#include "data/characters/power.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "display/tile.h"
#include "display/tile_ol_fx.h"
#include "framework/media/os_window.h"
#include "framework/random.h"
#include "platform/win.h"
#include "support/text_match.h"
#include "world/creatures/power_rules.h"
#include "world/map_fixture.h"

namespace {

// The seed whose first draw of 1..100 is the wanted roll.
void SeedForRoll(int wanted) {
  for (uint32_t s = 1; s < 1000000; ++s) {
    SeedRandom(s);
    if (RandomInt(1, 100) == wanted) {
      SeedRandom(s);
      return;
    }
  }
  FAIL() << "no seed rolls " << wanted;
}

class Powers : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    Grid(1);
    MapData(1, "CLIST: 4\nEND\n");
    ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
    game->DisplayOn = 0;
    game->GameInPlay = 1;
    pc = new CPCObject;
    ASSERT_EQ(pc->Init(), 1);
    game->ActivePC = pc;
    SetOwnedString(&pc->Creature->Def->Name, "Ana");
    pc->Creature->Def->HP = 20;
    pc->Creature->CurHP = 20;
    pc->Creature->Def->Saves[0] = pc->Creature->Def->Saves[1] = pc->Creature->Def->Saves[2] = 10;
    pc->Creature->X = 2;
    pc->Creature->Y = 2;
    game->PartyX = 2;
    game->PartyY = 2;
    SetOwnedString(&power.Name, "Trap");
    power.EffectID = 3;
    ClearPrintedLines();
  }
  bool Said(const std::string& text) const { return testsupport::Has(PrintedLines(), text); }
  CPCObject* pc = nullptr;  // owned by the game
  CGPower power;
};

TEST_F(Powers, SavesRollWithCriticalsAndTheOverridingType) {
  game->Verbosity = 3;
  pc->Creature->AIMode = 9;
  SeedForRoll(100);
  EXPECT_EQ(game->GetPowerSave(&power, 1, pc->Creature, nullptr), 2147483647);
  EXPECT_TRUE(Said("Critical success! (Ana)"));
  SeedForRoll(1);
  EXPECT_EQ(game->GetPowerSave(&power, 1, pc->Creature, nullptr), 1);
  EXPECT_TRUE(Said("Critical failure! (Ana)"));
  EXPECT_TRUE(Said("Save: F  Roll: 1  Modified: 11"));
  pc->Creature->Def->Saves[2] = 40;
  power.SaveType = 3;  // WILL, whatever the caller asks
  SeedForRoll(50);
  EXPECT_EQ(game->GetPowerSave(&power, 2, pc->Creature, nullptr), 90);
  EXPECT_TRUE(Said("Save: W  Roll: 50  Modified: 90"));
  // A penalty below the roll counts as the worst roll, not as an error.
  pc->Creature->Def->Saves[2] = 0;
  CheckCreatePointCMList(&pc->PointCMs);
  AddReplacePointCM(pc->PointCMs, 6, 1, -200, 100);
  SeedForRoll(50);
  EXPECT_EQ(game->GetPowerSave(&power, 3, pc->Creature, pc), 1);
  power.SaveType = 0;
  EXPECT_EQ(game->GetPowerSave(&power, 7, pc->Creature, nullptr), 0);
  EXPECT_TRUE(Said("ERROR (GetPowerSave): Invalid save type (7)"));
}

TEST_F(Powers, EachTypeOnACharacterAndOnACreature) {
  struct Case {
    uint16_t type;
    uint8_t save;  // 0: no roll (SLEEP rolls anyway); 1 always saves; 250 never
    int pcResult;
    const char* pcLine;
    const char* npcLine;
  };
  const Case cases[] = {
      {kPowerLParalyze, 250, 3, "Legs paralyzed!", "Rat movement immobilized!"},
      {kPowerAParalyze, 0, 1, "Arms paralyzed!", "Rat attacks immobilized!"},
      {kPowerLParalyze, 1, 1, "Trap evaded!", "Trap evaded by Rat!"},
      {kPowerDamage, 0, 1, "Trap causes 7 damage!", "Trap causes 7 damage to Rat!"},
      {kPowerPoison, 0, 1, "Poison!", "Rat has been poisoned!"},
      {kPowerSleep, 0, 1, "Trap evaded!", "Trap evaded by Rat!"},
      {kPowerStun, 0, 1, "Stunned!", "Rat has been stunned!"},
      {kPowerPenalty, 250, 3, "Trap!", "ERROR (DoPowerNPC): Undefined power 12"},
      {kPowerTest, 0, 1, "POWER_TEST", "POWER_TEST"},
      {kPowerDarkness, 0, 1, "", "ERROR (DoPowerNPC): Undefined power 4"},
      {16, 0, 0, "ERROR (DoPower): Undefined power 16", "ERROR (DoPowerNPC): Undefined power 16"},
  };
  game->CreatureList->Resize(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " save " << int(c.save));
    power.PowerType = c.type;
    power.Save = c.save;
    power.Duration = 4;
    power.PLevel = 2;
    power.Damage[0] = 0;
    power.Damage[1] = 1;
    power.Damage[2] = 7;
    pc->Creature->CurHP = 20;
    pc->Creature->Cond3 = 0;
    delete pc->PointCMs;
    pc->PointCMs = nullptr;
    ClearPrintedLines();
    EXPECT_EQ(game->DoPower(&power, nullptr, nullptr, nullptr), c.pcResult);
    if (*c.pcLine) {
      EXPECT_TRUE(Said(c.pcLine));
    }
    CGCreature* rat = game->CreateApplyCreature(1, 4, 4, 0);
    ASSERT_NE(rat, nullptr);
    ClearPrintedLines();
    const int npc = game->DoPowerNPC(&power, rat, nullptr, nullptr);
    EXPECT_EQ(npc, c.npcLine[0] == 'E' ? 0 : 1);
    EXPECT_TRUE(Said(c.npcLine));
    game->RemoveCreature(rat);
  }
  // A creature already poisoned or asleep still rolls its save, then takes nothing more.
  struct Again {
    uint16_t type;
    uint8_t save;
    bool evades;
  };
  const Again again[] = {{kPowerPoison, 1, true}, {kPowerPoison, 250, false}, {kPowerSleep, 0, true}};
  for (const Again& c : again) {
    SCOPED_TRACE(testing::Message() << "again type " << c.type << " save " << int(c.save));
    CGCreature* rat = game->CreateApplyCreature(1, 4, 4, 0);
    ASSERT_NE(rat, nullptr);
    rat->Cond3 = 5;
    rat->Cond4 = 5;
    power.PowerType = c.type;
    power.Save = c.save;
    SeedForRoll(50);
    ClearPrintedLines();
    EXPECT_EQ(game->DoPowerNPC(&power, rat, nullptr, nullptr), 1);
    EXPECT_EQ(Said("Trap evaded by Rat!"), c.evades);
    EXPECT_FALSE(Said("Rat has been poisoned!"));
    EXPECT_EQ(rat->Cond3, 5);
    EXPECT_EQ(rat->Cond4, 5);
    game->RemoveCreature(rat);
  }
  // The effects of the first rows stayed on the character.
  EXPECT_EQ(pc->Creature->Cond2, 4);
  EXPECT_EQ(pc->Creature->Cond1, 4);
  EXPECT_EQ(game->DelayTurns, 4);
}

TEST_F(Powers, DamageAndPoisonRules) {
  power.PowerType = kPowerDamage;
  power.Save = 1;
  power.IDLow = 50;  // SAVERED: 50
  power.Damage[1] = 1;
  for (int dice : {7, 1}) {
    power.Damage[2] = static_cast<uint16_t>(dice);
    pc->Creature->CurHP = 20;
    ClearPrintedLines();
    EXPECT_EQ(game->DoPower(&power, nullptr, nullptr, nullptr), 1);
    EXPECT_TRUE(Said("Trap partially evaded! (50% damage)"));
    EXPECT_EQ(pc->Creature->CurHP, 20 - (dice == 7 ? 3 : 1));
  }
  // The data's message is no format: only its first %d takes the damage.
  SetOwnedString(&power.PMessage, "Spikes %d %s 100%% %d");
  power.Save = 0;
  power.Damage[2] = 5;
  ClearPrintedLines();
  game->DoPower(&power, nullptr, nullptr, nullptr);
  EXPECT_TRUE(Said("Spikes 5 %s 100% %d"));
  // A ship takes the damage while it has hit points.
  pc->Vehicle = new CGVehicle;
  pc->Vehicle->CurHP = 3;
  const int16_t before = pc->Creature->CurHP;
  game->DoPower(&power, nullptr, nullptr, nullptr);
  EXPECT_EQ(pc->Vehicle->CurHP, 0);
  EXPECT_EQ(pc->Creature->CurHP, before);
  game->DoPower(&power, nullptr, nullptr, nullptr);
  EXPECT_EQ(pc->Creature->CurHP, before - 5);
  // Poison on a poisoned target: 4, with or without a save.
  power.PowerType = kPowerPoison;
  pc->Creature->Cond3 = 9;
  EXPECT_EQ(game->DoPower(&power, nullptr, nullptr, nullptr), 4);  // SAVE 0: no roll
  // Without DOSAVE a save that is set is still rolled before the 4, kept or failed.
  power.Save = 250;
  for (int roll : {100, 1}) {
    SeedForRoll(roll);
    ClearPrintedLines();
    EXPECT_EQ(game->DoPower(&power, nullptr, nullptr, nullptr), 4);
    EXPECT_TRUE(Said(roll == 100 ? "Critical success! (Ana)" : "Critical failure! (Ana)")) << roll;
  }
  EXPECT_EQ(pc->Creature->Cond3, 9);
  power.PowerFlags = kPowerDoSave;
  power.Save = 1;
  EXPECT_EQ(game->DoPower(&power, nullptr, nullptr, nullptr), 4);
  power.Save = 250;
  EXPECT_EQ(game->DoPower(&power, nullptr, nullptr, nullptr), 4);
}

TEST_F(Powers, SleepLoopsWithItsPausesUntilTheWakingSave) {
  power.PowerType = kPowerSleep;
  power.Save = 60;
  pc->Creature->Def->Saves[2] = 0;
  // A window, so that the pauses run on its virtual clock.
  ASSERT_EQ(ACreateMainWindow(0, 0, 64, 48), 1);
  // The first save fails (roll 10), the waking save succeeds on a later pass.
  SeedForRoll(10);
  const uint32_t start = win::headless::Now();
  EXPECT_EQ(game->DoPower(&power, nullptr, nullptr, nullptr), 3);
  EXPECT_TRUE(Said("You are asleep!"));
  EXPECT_TRUE(Said("You wake up!"));
  const uint32_t passed = win::headless::Now() - start;
  EXPECT_GE(passed, 250u);
  EXPECT_EQ(passed % 250, 0u);
  EXPECT_EQ(pc->Creature->Cond4, 0);
}

TEST_F(Powers, ResistancesByItemAndByCharges) {
  auto* defs = game->ItemDefs;
  ASSERT_NE(defs, nullptr);
  pc->Inventory->Items = new CVPList;
  pc->Inventory->Items->Init(2);
  auto* charm = new CGItem;
  charm->Init(1, static_cast<CGItemDef*>(defs->Get(1)));
  charm->Quantity = 2;
  pc->Inventory->Items->Set(1, charm);
  power.PowerType = kPowerDamage;
  power.Damage[2] = 5;
  power.ResItem = 1;
  power.ResItem2 = 1;
  EXPECT_EQ(game->DoPower(&power, nullptr, nullptr, nullptr), 2);
  EXPECT_TRUE(Said("Trap resisted by Gold"));
  EXPECT_EQ(charm->Quantity, 1);
  power.ResItem = 0;
  // A drained pool stops resisting and leaves the list with its users.
  power.RID = 3;
  CheckCreatePCResList(&pc->Resistances);
  CPCResEntry* pool = pc->Resistances->AddPointPool(1);
  pc->Resistances->AddPointDef(3, 100, 1, 0, pool);
  ClearPrintedLines();
  EXPECT_EQ(game->DoPower(&power, nullptr, nullptr, nullptr), 2);
  EXPECT_TRUE(Said("Trap resisted by charge-based resistance"));
  EXPECT_EQ(pc->Resistances->Head, nullptr);
  EXPECT_EQ(game->DoPower(&power, nullptr, nullptr, nullptr), 1);
  // An item entry at 75%.
  pc->Resistances->AddItem(3, 75, 1, 0, 0);
  SeedForRoll(75);
  EXPECT_EQ(game->CheckChargeResistance(3, "Swamp", pc), 1);
  SeedForRoll(76);
  EXPECT_EQ(game->CheckChargeResistance(3, "Swamp", pc), 0);
}

TEST_F(Powers, TheftTakesTheNextHeldItemOfTheRange) {
  pc->Inventory->Items = new CVPList;
  pc->Inventory->Items->Init(12);
  auto* held = new CGItem;
  held->Init(12, static_cast<CGItemDef*>(game->ItemDefs->Get(1)));
  held->Quantity = 1;
  pc->Inventory->Items->Set(12, held);
  power.PowerType = kPowerTheft;
  power.IDLow = 10;
  power.IDHigh = 12;
  for (int tries = 0; tries < 5; ++tries) {
    held->Quantity = 1;
    ClearPrintedLines();
    EXPECT_EQ(game->DoPower(&power, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(held->Quantity, 0);
    EXPECT_TRUE(Said("Gold was stolen!"));
  }
  ClearPrintedLines();
  EXPECT_EQ(game->DoPowerTheft(&power, nullptr, pc->Creature), 1);  // nothing held: nothing said
  EXPECT_TRUE(PrintedLines().empty() || PrintedLines()[0].empty());
  power.IDLow = 12;
  power.IDHigh = 10;  // an empty range
  EXPECT_EQ(game->DoPowerTheft(&power, nullptr, pc->Creature), 0);
  EXPECT_TRUE(Said("ERROR (DoPowerTheft): No range defined"));
}

TEST_F(Powers, TerrainEffectsWaitTheirDelays) {
  CVPList* effects = new CVPList;
  effects->Init(3);
  auto* effect = new CGEffect;
  effect->Type = kEffectPower;
  effect->GameID = 2;
  auto* swamp = new CGPower;
  swamp->PowerType = kPowerTest;
  swamp->Frequency = 1;
  effect->RefObject = swamp;
  effects->Set(2, effect);
  game->Effects = effects;
  int fired = 0;
  for (int step = 0; step < 6; ++step) {
    ClearPrintedLines();
    EXPECT_EQ(game->DoTerrainEffect(2, nullptr, pc->Creature), 1);
    if (Said("POWER_TEST")) ++fired;
  }
  EXPECT_EQ(fired, 3);  // every other step
  EXPECT_EQ(game->TerrainEffect, 2);
  EXPECT_EQ(game->DoTerrainEffect(3, nullptr, pc->Creature), 0);
  EXPECT_TRUE(Said("ERROR (DoTerrainEffect): No effect defined"));
}

TEST_F(Powers, ACircleReachesItsRingsAndRespectsSightAndSides) {
  // A wall between the centre and ring 2 on the east; creatures around.
  CVPList* effects = new CVPList;
  effects->Init(2);
  auto* effect = new CGEffect;
  effect->Type = kEffectPower;
  effect->GameID = 1;
  auto* hurt = new CGPower;
  hurt->PowerType = kPowerDamage;
  hurt->Damage[1] = 1;
  hurt->Damage[2] = 1;
  hurt->EffectID = 1;
  effect->RefObject = hurt;
  effects->Set(1, effect);
  game->Effects = effects;
  tiles->Get(kVehicleTile)->blocking = kTileBlocked;
  game->MapCells[2 * game->MapWidth + 3] = kVehicleTile;
  power.PowerType = kPowerCircle;
  power.IDLow = 1;
  power.IDHigh = 2;
  power.CheckLOS = 1;
  CGCreature* near = game->CreateApplyCreature(1, 3, 3, 0);
  CGCreature* behind = game->CreateApplyCreature(1, 4, 2, 0);
  CGCreature* open = game->CreateApplyCreature(1, 2, 4, 0);
  ASSERT_TRUE(near && behind && open);
  const int16_t hp = near->CurHP;
  EXPECT_EQ(game->DoPower(&power, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(near->CurHP, hp - 1);
  EXPECT_EQ(open->CurHP, hp - 1);
  EXPECT_EQ(pc->Creature->CurHP, 19);  // the centre
  EXPECT_EQ(behind->CurHP, hp);        // behind the wall on ring 2
  // With FLAG1 a friendly user spares the friendly creatures and the party.
  power.PowerFlags = kPowerFlag1;
  CGCreature user;
  user.AIMode = 1;
  near->AIMode = 1;
  open->AIMode = 3;
  EXPECT_EQ(game->DoPower(&power, &user, nullptr, nullptr), 1);
  EXPECT_EQ(near->CurHP, hp - 1);
  EXPECT_EQ(open->CurHP, hp - 2);
  EXPECT_EQ(pc->Creature->CurHP, 19);
}

TEST_F(Powers, LinesOfSightAcrossWallsAndWrappedEdges) {
  tiles->Get(kVehicleTile)->blocking = kTileBlocked;
  auto set = [&](int x, int y, uint16_t tile) { game->MapCells[y * game->MapWidth + x] = tile; };
  set(3, 2, kVehicleTile);
  set(1, 4, 0);  // no tile never blocks
  struct Case {
    int x1, y1, x2, y2;
    uint8_t result;
  };
  const Case cases[] = {
      {2, 2, 3, 2, 1},                                    // neighbours test no cell
      {2, 2, 4, 2, 2},                                    // the middle cell is the wall
      {2, 2, 2, 4, 1}, {1, 3, 1, 5, 1}, {0, 0, 7, 5, 2},  // crosses the wall at (3, 2)
      {2, 2, 2, 2, 1},
  };
  for (const Case& c : cases) {
    uint8_t r = 0;
    EXPECT_EQ(game->CheckLOS(&r, c.x1, c.y1, c.x2, c.y2), 1);
    EXPECT_EQ(r, c.result) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
  // On an 8-wide map whose sides wrap, 6 cells east is 2 cells west across
  // the edge: the wall at column 7 blocks it, the one at column 3 does not.
  auto* wrap = new CGMapBorder;
  wrap->OutsideMode = kOutsideWrap;
  game->MapObject->FreeBorders();
  game->MapObject->SetBorders(wrap);
  uint8_t r = 0;
  game->CheckLOS(&r, 1, 2, 7, 2);
  EXPECT_EQ(r, 1);
  set(0, 2, kVehicleTile);
  game->CheckLOS(&r, 1, 2, 7, 2);
  EXPECT_EQ(r, 2);
  // Across the west edge a position just short of the edge rounds onto
  // column 8, which is column 0 again, never a cell past the row.
  set(0, 2, kGround);
  set(0, 1, kVehicleTile);
  game->CheckLOS(&r, 1, 1, 6, 2);  // 3 west: 0.0 then -0.9 (column 7)
  EXPECT_EQ(r, 2);
}

TEST_F(Powers, AMissileOfThreeCellsDrawsFourTimes) {
  ASSERT_EQ(ACreateMainWindow(0, 0, 64, 48), 1);
  game->DisplayOn = 1;
  game->RedrawPending = 0;
  display->SetViewPos(3, 2);
  const uint32_t start = win::headless::Now();
  EXPECT_EQ(game->AnimateMissile(2, 2, 5, 2, 0), 1);
  // One pause after each of the four cells' draws.
  EXPECT_EQ(win::headless::Now() - start, 400u);
}

}  // namespace
