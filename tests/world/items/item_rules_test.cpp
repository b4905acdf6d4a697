// Items on the map: security, opening containers, readying and wearing.
#include "data/characters/class_def.h"
#include "data/characters/effect.h"
#include "data/characters/power.h"
#include "framework/random.h"
#include "world/creatures/power_rules.h"
#include "world/item_fixture.h"

namespace {

// A seed whose first draw of 1..100 is the roll.
uint32_t SeedFor(int roll) {
  for (uint32_t seed = 1;; ++seed) {
    SeedRandom(seed);
    if (RandomInt(1, 100) == roll) return seed;
  }
}

class ItemRulesTest : public ItemTest {
 protected:
  // Effect 1: a trap of power save 60 and the given damage.
  CGEffect* Trap(uint16_t damage, uint8_t flags = 0) {
    game->Effects = new CVPList;
    game->Effects->Init(2);
    auto* e = new CGEffect;
    e->Type = kEffectPower;
    e->GameID = 1;
    e->Flags = flags;
    auto* power = new CGPower;
    e->RefObject = power;
    SetOwnedString(&power->Name, "Needle");
    power->PowerType = kPowerDamage;
    power->Save = 60;
    power->Damage[0] = 0, power->Damage[1] = 1, power->Damage[2] = damage;
    game->Effects->Set(1, e);
    return e;
  }
};

TEST_F(ItemRulesTest, SecurityByMapValueContainerModifierAndRoll) {
  struct Case {
    uint8_t map, box;  // box 255: not in a container
    int roll;
    bool kept;
  };
  const Case cases[] = {
      {0, 255, 1, true},    {0, 255, 24, true},    {0, 255, 25, false},   {0, 255, 100, false}, {10, 255, 1, true},
      {10, 255, 24, false}, {101, 255, 100, true}, {102, 255, 1, false},  {150, 255, 44, true}, {150, 255, 99, true},
      {0, 0, 44, true},     {0, 0, 45, false},     {10, 0, 24, true},     {10, 0, 45, false},   {0, 101, 100, true},
      {0, 102, 1, false},   {101, 102, 50, true},  {102, 101, 50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "map " << int(c.map) << " box " << int(c.box) << " roll " << c.roll);
    game->MapGameData->Security = c.map;
    D(kBag).Security = c.box == 255 ? 0 : c.box;
    CGItem item;
    item.Init(1, &D(kArrow));
    item.ItemFlags = CGItem::kSecCheck;
    CGItem bag;
    bag.Init(2, &D(kBag));
    SeedRandom(SeedFor(c.roll));
    const int r = game->CheckItemSecurity(&item, c.box == 255 ? nullptr : &bag);
    EXPECT_EQ(r, c.kept ? 1 : 2);
    EXPECT_EQ(item.ItemFlags & CGItem::kSecCheck, c.kept ? 0 : CGItem::kSecCheck);
  }
}

TEST_F(ItemRulesTest, TheSecurityPassRemovesLosersOnceAndIsSkippedAfterNoExitMapISC) {
  CGItem* lost = Ground(kArrow, 3, 1, 1);
  CGItem* kept = Ground(kBow, 1, 2, 1);
  CGItem* unmarked = Ground(kGold, 9, 3, 1);
  lost->ItemFlags = kept->ItemFlags = CGItem::kSecCheck;
  game->MapGameData->Flags = CMapGameData::kNoExitMapISC;
  game->SetCheckItemSecurity();
  EXPECT_EQ(game->ItemSecurityDue, 0);
  game->MapGameData->Flags = 0;
  game->SetCheckItemSecurity();
  EXPECT_EQ(game->ItemSecurityDue, 1);
  // One draw per flagged item in list order: 30 loses the arrows, 1 keeps the bow.
  uint32_t seed = 1;
  for (;; ++seed) {
    SeedRandom(seed);
    const int a = RandomInt(1, 100), b = RandomInt(1, 100);
    if (a >= 25 && b < 25) break;
  }
  SeedRandom(seed);
  EXPECT_EQ(game->ItemListCheckSecurity(), 1);
  EXPECT_EQ(game->ItemSecurityDue, 0);
  EXPECT_EQ(RecordAt<CGItem>(game->ItemList, 1), nullptr);
  EXPECT_TRUE(game->QMap->IsCellEmpty(1, 1));
  EXPECT_EQ(RecordAt<CGItem>(game->ItemList, 2), kept);
  EXPECT_EQ(kept->ItemFlags & CGItem::kSecCheck, 0);
  EXPECT_EQ(RecordAt<CGItem>(game->ItemList, 3), unmarked);
  // The survivor is never rolled for again, even on an unsafe map.
  game->MapGameData->Security = 102;
  game->SetCheckItemSecurity();
  EXPECT_EQ(game->ItemListCheckSecurity(), 1);
  EXPECT_EQ(RecordAt<CGItem>(game->ItemList, 2), kept);
}

TEST_F(ItemRulesTest, OpeningAChestThroughScriptLockAndTrap) {
  CGItem* chest = Ground(kChest, 1);
  EXPECT_EQ(game->PreprocessGetContainer(chest), 2);  // nothing in the way
  // A key.
  chest->RefType = 2;
  chest->RefID2 = kKey;
  ClearPrintedLines();
  EXPECT_EQ(game->PreprocessGetContainer(chest), 1);
  EXPECT_TRUE(Has(Lines(), "Locked!  No key will fit."));
  Give(kKey, 1);
  Keys("key SPACE\n");
  EXPECT_EQ(game->PreprocessGetContainer(chest), 2);
  EXPECT_TRUE(Has(Lines(), "Unlocked with Brass Key"));
  // A trap behind the lock: a no to the bypass keeps it shut.
  pc().Inventory->GetByID(kKey)->Quantity = 0;
  D(kChest).IEffect = 1;
  Trap(1);
  Keys("key N\n");
  ClearPrintedLines();
  EXPECT_EQ(game->PreprocessGetContainer(chest), 1);
  EXPECT_TRUE(Has(Lines(), "Bypass lock? NO"));
  // Each script state: the chest's script runs in mode 5 with its flag.
  struct Case {
    const char* state;
    int result;
  };
  const Case states[] = {{"ERROR", 5}, {"ABORT", 5}, {"INC", 2}, {"RESTART", 4}, {"END", 6}};
  chest->RefType = 3;
  chest->RefID2 = 12;
  chest->BParam = 4;
  for (const Case& c : states) {
    Script(12, c.state);
    gItemScriptRuns.clear();
    EXPECT_EQ(game->PreprocessGetContainer(chest), c.result) << c.state;
    EXPECT_EQ(gItemScriptRuns, (std::vector<ItemScriptRun>{{12, 5, 4, nullptr}})) << c.state;
    EXPECT_EQ(game->SFlag, 0);
  }
  // A script that cannot be loaded fails the opening.
  chest->RefID2 = 13;
  ClearPrintedLines();
  EXPECT_EQ(game->PreprocessGetContainer(chest), 0);
  EXPECT_TRUE(Has(Lines(), "ERROR (PreprocessGetContainer): Item script failed (13)"));
}

TEST_F(ItemRulesTest, TrapRolls) {
  CGItem* chest = Ground(kChest, 1);
  chest->RefType = 1;
  chest->RefID2 = 1;
  Trap(3);
  auto* skilled = new CGClassDef;
  skilled->Traps = 2;
  pc().SetOwnedClass(skilled);
  pc().Level = 1;
  // 100 disarms, 1 fires.
  SeedRandom(SeedFor(100));
  Keys("key SPACE\n");
  ClearPrintedLines();
  EXPECT_EQ(game->PreprocessGetContainer(chest), 2);
  EXPECT_TRUE(Has(Lines(), "Needle found and disarmed! (critical success)"));
  SeedRandom(SeedFor(1));
  Keys("key SPACE\n");
  EXPECT_EQ(game->PreprocessGetContainer(chest), 2);
  EXPECT_EQ(pc().Creature->CurHP, 17);
  // Verbosity 3 shows the modified roll: 50 + 2 x 2 = 54 falls short of 60.
  game->Verbosity = 3;
  SeedRandom(SeedFor(50));
  Keys("key SPACE\n");
  ClearPrintedLines();
  game->PreprocessGetContainer(chest);
  EXPECT_TRUE(Has(Lines(), "Find/disarm trap roll: 50  Modified: 54"));
  // Unskilled: only with TRAPUNSKILLED.
  skilled->Traps = 0;
  game->Verbosity = 2;
  pc().Creature->CurHP = 3;
  // The first draw is the character's save against the trap's power: 1 fails.
  SeedRandom(SeedFor(1));
  ClearPrintedLines();
  EXPECT_EQ(game->PreprocessGetContainer(chest), 1);  // fired without a disarm roll, and deadly
  EXPECT_FALSE(Has(Lines(), "disarmed"));
  EXPECT_TRUE(Has(Lines(), "Needle causes 3 damage!"));
  EXPECT_LE(pc().Creature->CurHP, 0);
}

TEST_F(ItemRulesTest, ReadyAndWearByTheFormulas) {
  pc().BaseAB = 3;
  pc().BaseDDB = 5;
  pc().BaseDiceCount = 1;
  pc().BaseDiceSides = 2;
  CGCreatureDef& cd = *pc().Creature->Def;
  cd.AC = 10;
  ASSERT_EQ(game->DoReady(&D(kAxe), 6), 1);
  EXPECT_EQ(cd.AB, 4);
  EXPECT_EQ(cd.Damage[0], 2);
  EXPECT_EQ(cd.Damage[1], 8);
  EXPECT_EQ(cd.Damage[2], 5);  // 3 + 50 x 5 / 100
  // The shield takes the two-handed axe off; the axe takes the shield off.
  ASSERT_EQ(game->DoReady(&D(kShield), 8), 1);
  EXPECT_EQ(pc().Weapon, 0);
  EXPECT_EQ(cd.AB, 3);
  EXPECT_EQ(cd.Damage[2], 5);
  EXPECT_EQ(cd.AC, 12);
  ASSERT_EQ(game->DoReady(&D(kAxe), 6), 1);
  EXPECT_EQ(pc().Shield, 0);
  EXPECT_EQ(cd.AC, 10);
  // Ammunition of the bow's type is applied with it; another type waits.
  D(kArrow).WeaponValues[0] = 1;
  D(kArrow).WeaponValues[4] = 2;
  ASSERT_EQ(game->DoReady(&D(kArrow), 9), 1);
  EXPECT_EQ(cd.Range, 0);  // the axe takes no arrows
  ASSERT_EQ(game->DoReady(&D(kBow), 6), 1);
  EXPECT_EQ(cd.AB, 6);
  EXPECT_EQ(cd.Range, 7);
  ASSERT_EQ(game->DoReady(nullptr, 9), 1);
  EXPECT_EQ(cd.AB, 5);
  EXPECT_EQ(cd.Range, 5);
  ASSERT_EQ(game->DoReady(nullptr, 6), 1);
  EXPECT_EQ(cd.Range, 0);
  EXPECT_EQ(cd.Damage[0], 1);
  EXPECT_EQ(game->DoReady(nullptr, 7), 0);
  ASSERT_EQ(game->DoWear(&D(kMail)), 1);
  EXPECT_EQ(cd.AC, 14);
  ASSERT_EQ(game->DoWear(nullptr), 1);
  EXPECT_EQ(cd.AC, 10);
}

}  // namespace
