// Attacks of both sides: the percentile roll and its texts, damage to
// creatures, characters and vehicles, the hit-point check with death and
// retreat, the group's morale, and the player's attack on a cell.
#include <memory>
#include <string>
#include <vector>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/map_game_data.h"
#include "framework/random.h"
#include "support/engine_globals.h"
#include "support/text_match.h"
#include "world/map_fixture.h"

namespace {

using testsupport::Has;

// Tries seeds from 1 upwards until the first draw of 1 to 100 gives the wanted value, then seeds
// again with it so that the next draw repeats that value. Call it directly before the attack: a
// random draw in between would use up the chosen roll.
void SeedForRoll(int wanted) {
  for (uint32_t s = 1; s < 1000000; ++s) {
    SeedRandom(s);
    if (RandomInt(1, 100) == wanted) {
      SeedRandom(s);
      return;
    }
  }
  // FAIL returns from the function it stands in, so it needs one that returns void.
  FAIL() << "no seed rolls " << wanted;
}

class Combat : public MapTest {
 protected:
  // The engine globals are reset before the base fixture builds the game. The party at (2, 2) then
  // has the rat beside it at (3, 2), while creature 2 stands apart at (5, 5).
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    MapTest::SetUp();
    Grid(1);
    MapData(1, "CLIST: 8\nC: 0 1 3 2; 0 0 HOSTILE\nC: 0 1 5 5; 0 0 WANDER\nEND\n");
    ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
    game->DisplayOn = 0;
    game->GameInPlay = 1;
    game->AIFlags = 0;
    pc = new CPCObject;
    ASSERT_EQ(pc->Init(), 1);
    game->ActivePC = pc;
    me = pc->Creature;
    SetOwnedString(&me->Def->Name, "Ana");
    me->Def->HP = 20;
    me->CurHP = 20;
    me->Def->AC = 0;
    // One die of 4 plus 1 gives at most 1 * 4 + 1 = 5, and a critical hit does twice that, 10.
    me->Def->Damage[0] = 1;
    me->Def->Damage[1] = 4;
    me->Def->Damage[2] = 1;
    me->X = me->Y = 2;
    game->PartyX = game->PartyY = 2;
    rat = Creature(1);
    ASSERT_NE(rat, nullptr);
    ClearPrintedLines();
  }
  // Takes the printed lines and empties the buffer, so the next check sees only what was printed
  // after this call.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines = PrintedLines();
    ClearPrintedLines();
    return lines;
  }
  CPCObject* pc = nullptr;  // owned by the game
  CGCreature* me = nullptr;
  CGCreature* rat = nullptr;
};

TEST_F(Combat, TheRollAndItsTextsByVerbosity) {
  struct Case {
    uint8_t verbosity;
    int roll;
    // Under kPC and kOnInvisible the player strikes the rat, under kOnPC and kOnPCSplit the rat
    // strikes the player, and under kOnCreature it strikes a second creature.
    enum { kPC, kOnPC, kOnPCSplit, kOnCreature, kOnInvisible } who;
    std::vector<std::string> lines;  // each must be a whole printed line
  };
  // Rolls of 100 and 1 fix the outcome whatever the bonuses are. The player's critical does 10 and
  // the rat's 6, so Ana goes from 20 to 14. A creature's health is printed as a percentage, the
  // character's as current/maximum.
  const Case cases[] = {
      {1, 100, Case::kPC, {"HIT!!!"}},
      {2, 100, Case::kPC, {"CRITICAL HIT!!! (0% Rat)"}},
      {3, 100, Case::kPC, {"CRITICAL HIT!!! (Rat)", "Roll: 100  Modified: 0", "Damage: 10  HP: 0%"}},
      {4, 100, Case::kPC, {"Rat", "CRITICAL HIT!", "Roll: 100  Modified: 0"}},
      {1, 1, Case::kPC, {"MISS"}},
      {2, 1, Case::kPC, {"CRITICAL MISS!!! (Rat)"}},
      {3, 1, Case::kPC, {"CRITICAL MISS!!! (Rat)", "Roll: 1  Modified: 0"}},
      {4, 1, Case::kPC, {"Rat", "CRITICAL MISS!", "Roll: 1  Modified: 0"}},
      {4, 1, Case::kOnInvisible, {"NOTHING!"}},
      {2, 1, Case::kOnPC, {"CRITICAL MISS!!!"}},
      {2, 1, Case::kOnPCSplit, {"CRITICAL MISS!!! (Ana)"}},
      {2, 1, Case::kOnCreature, {"CRITICAL MISS!!! (Rat)"}},
      {3, 100, Case::kOnPC, {"CRITICAL HIT!!!", "Damage: 6  HP: 14/20"}},
      {3, 100, Case::kOnPCSplit, {"CRITICAL HIT!!!", "Ana: Damage: 6  HP: 14/20"}},
      {2, 100, Case::kOnPC, {"CRITICAL HIT!!! (D:6)"}},
      {3, 100, Case::kOnCreature, {"CRITICAL HIT!!! (Rat)", "Damage: 6  HP: 0%"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "verbosity " << int(c.verbosity) << " roll " << c.roll << " who " << c.who);
    game->Verbosity = c.verbosity;
    game->PartySplit = c.who == Case::kOnPCSplit ? 1 : 0;
    // Damage from one case would carry into the next, so both sides start each case with fresh hit
    // points.
    me->CurHP = 20;
    rat->CurHP = 4;
    rat->CrFlags2 = c.who == Case::kOnInvisible ? 0x01 : 0;
    // Never enters the creature list or the map. It borrows the rat's definition, which is why the
    // expected text names a Rat here too.
    CGCreature other;
    other.Init(9, rat->Def);
    other.CurHP = 4;
    CGCreature* attacker = c.who == Case::kPC || c.who == Case::kOnInvisible ? me : rat;
    CGCreature* target = c.who == Case::kPC || c.who == Case::kOnInvisible ? rat
                         : c.who == Case::kOnCreature                      ? &other
                                                                           : me;
    ClearPrintedLines();
    SeedForRoll(c.roll);
    EXPECT_EQ(game->DoAttack(attacker, target), 1);
    const std::vector<std::string> lines = Lines();
    // Only the listed lines are looked for, so an attack may print others besides them.
    for (const std::string& line : c.lines)
      EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end())
          << line << " in " << testing::PrintToString(lines);
  }
  game->PartySplit = 0;
}

TEST_F(Combat, CriticalsIgnoreArmourAndBonusAndVACReplacesTheArmour) {
  game->Verbosity = 2;
  rat->Def->AC = 1000;
  SeedForRoll(100);
  game->DoAttack(me, rat);
  // 4 - 10 = -6: DoAttack neither stops a creature's hit points at zero nor removes it, so the rat
  // can be used again below.
  EXPECT_EQ(rat->CurHP, 4 - 2 * (1 * 4 + 1));
  rat->CurHP = 4;
  me->Def->AB = 1000;
  rat->Def->AC = 0;
  SeedForRoll(1);
  game->DoAttack(me, rat);
  EXPECT_EQ(rat->CurHP, 4);
  // A VAC of 0 or more replaces the character's armour class.
  rat->Def->AB = 0;
  // With no attack bonus a roll has to reach 99: 98 misses and 99 hits without being a critical.
  // The character's own armour class of 0 would have let 98 through.
  pc->VehicleAC = 99;
  SeedForRoll(98);
  game->DoAttack(rat, me);
  EXPECT_EQ(me->CurHP, 20);
  SeedForRoll(99);
  game->DoAttack(rat, me);
  EXPECT_LT(me->CurHP, 20);
  EXPECT_EQ(game->DoAttack(nullptr, me), 0);
}

TEST_F(Combat, AVehicleWithHullTakesTheBlowAndStopsAtZero) {
  game->Verbosity = 3;
  pc->Vehicle = new CGVehicle;
  pc->Vehicle->CurHP = 3;
  SeedForRoll(100);
  game->DoAttack(rat, me);
  EXPECT_EQ(pc->Vehicle->CurHP, 0);  // 6 damage on a hull of 3
  // The 3 points beyond what the hull could absorb are lost, not passed on to the character.
  EXPECT_EQ(me->CurHP, 20);
  EXPECT_TRUE(Has(Lines(), "Damage: 6  HP: 0/0"));
  SeedForRoll(100);
  game->DoAttack(rat, me);
  EXPECT_EQ(me->CurHP, 14);  // no hull left: the character takes it
}

TEST_F(Combat, HalfHitPointsRetreatAQuarterWithTheOtherTypeFearlessNever) {
  struct Case {
    uint8_t retreatType;
    int16_t maxHP, hp;
    bool fearless;
    uint8_t expected;
  };
  // Both limits are inclusive: of 8 hit points, type 0 retreats at 4 but not at 5, and type 1 at 2
  // but not at 3. Mode 6 is the retreat; 3 means the mode was left alone.
  const Case cases[] = {
      {0, 8, 4, false, 6}, {0, 8, 5, false, 3}, {1, 8, 2, false, 6}, {1, 8, 3, false, 3}, {0, 8, 4, true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.retreatType) << " " << c.hp << "/" << c.maxHP);
    game->AIRetreatType = c.retreatType;
    rat->Def->HP = c.maxHP;
    rat->Def->CombatFlags = c.fearless ? CGCreatureDef::kFearless : 0;
    rat->CurHP = c.hp;
    rat->AIMode = 3;
    EXPECT_EQ(game->CheckCreatureHP(rat, nullptr), 2);
    EXPECT_EQ(rat->AIMode, c.expected);
  }
}

TEST_F(Combat, KillsByThePlayerAnAllyAndACreature) {
  struct Case {
    const char* who;
    uint8_t verbosity;
    bool xp;
    const char* line;
  };
  const Case cases[] = {{"player", 2, true, "Rat KILLED!"},
                        {"ally", 2, true, "Rat KILLED!"},
                        {"creature", 2, false, "Rat KILLED!"},
                        {"creature", 1, false, ""},
                        {"player", 1, true, "KILLED"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.who << " " << int(c.verbosity));
    game->Verbosity = c.verbosity;
    // CheckCreatureHP removes the defeated creature from the map, so each case needs a new victim.
    CGCreature* victim = game->CreateApplyCreature(1, 6, 1, 0);
    ASSERT_NE(victim, nullptr);
    victim->CurHP = 0;
    CGCreature killer;
    killer.Init(50, rat->Def);
    killer.AIMode = 8;
    // This bit makes the killer an ally, whose kills earn the player experience just as his own
    // do. A null killer stands for the player himself.
    if (!strcmp(c.who, "ally")) killer.TargetFlags = 0x08;
    pc->XP = 0;
    game->RetreatedCount = 0;
    ClearPrintedLines();
    EXPECT_EQ(game->CheckCreatureHP(victim, !strcmp(c.who, "player") ? nullptr : &killer), 2);
    EXPECT_EQ(game->GetCreatureAt(6, 1, 0), nullptr);
    EXPECT_EQ(pc->XP, c.xp ? 5 : 0);
    // A kill raises the same counter as a retreat, and the group's morale is judged by it.
    EXPECT_EQ(game->RetreatedCount, 1);
    const std::vector<std::string> lines = Lines();
    if (*c.line) {
      EXPECT_TRUE(Has(lines, c.line));
    } else {
      EXPECT_FALSE(Has(lines, "KILLED"));
    }
  }
}

TEST_F(Combat, TheThirdOfFourDefeatsMakesTheLastRetreatUnlessFearless) {
  game->AIFlags = kAIDoGroupRetreat;
  game->Verbosity = 2;
  // Clears the map's own creatures so that the four made below are the whole group.
  for (CGCreature* c : {Creature(1), Creature(2)}) game->RemoveCreature(c);
  CGCreature* four[4];
  for (int i = 0; i < 4; ++i) {
    four[i] = game->CreateApplyCreature(1, static_cast<int16_t>(i + 3), 4, 0);
    ASSERT_NE(four[i], nullptr);
    four[i]->AIMode = 8;
  }
  ASSERT_EQ(game->SetGroupRetreatThreshold(), 1);
  EXPECT_EQ(game->MoraleThreshold, 3);
  // Two defeats stay below the threshold of 3, so the last creature fights on; the third defeat
  // reaches it.
  for (int i = 0; i < 2; ++i) {
    four[i]->CurHP = 0;
    game->CheckCreatureHP(four[i], nullptr);
  }
  EXPECT_EQ(four[3]->AIMode, 8);
  four[2]->CurHP = 0;
  game->CheckCreatureHP(four[2], nullptr);
  EXPECT_EQ(four[3]->AIMode, 6);
  // An emptied slot before the others does not stop the count.
  int32_t count = 0;
  uint8_t fearless = 0;
  game->CountHostileCreatures(&count, &fearless);
  EXPECT_EQ(count, 1);
  four[3]->Def->CombatFlags = CGCreatureDef::kFearless;
  four[3]->AIMode = 8;
  // The threshold is still reached, so only the fearless flag keeps the creature in mode 8.
  game->CheckGroupRetreat();
  EXPECT_EQ(four[3]->AIMode, 8);
}

// AttackAt returns 1 when the attack is refused and 2 when the turn is spent.
TEST_F(Combat, RefusalsCostNoTurnAndAPeacefulTargetCostsReputation) {
  game->Verbosity = 2;
  me->Cond1 = 2;
  EXPECT_EQ(game->AttackAt(3, 2, 0), 1);
  EXPECT_TRUE(Has(Lines(), "Can't attack (arms paralyzed)"));
  me->Cond1 = 0;
  // The readied type differs from the weapon's first; once they match, the check goes on to the
  // amount, which is none.
  pc->WeaponAmmoType = 2;
  pc->AmmoType = 1;
  EXPECT_EQ(game->AttackAt(3, 2, 0), 1);
  EXPECT_TRUE(Has(Lines(), "Ammo not readied!"));
  pc->AmmoType = 2;
  EXPECT_EQ(game->AttackAt(3, 2, 0), 1);
  EXPECT_TRUE(Has(Lines(), "Out of ammo!"));
  pc->WeaponAmmoType = pc->AmmoType = 0;

  // An empty cell: a miss that ends the turn.
  EXPECT_EQ(game->AttackAt(1, 1, 0), 2);
  EXPECT_TRUE(Has(Lines(), "--MISS"));

  // The wandering creature is peaceful: its group turns hostile, reputation falls.
  CGCreature* villager = Creature(2);
  villager->GroupID = 4;
  villager->X = 2, villager->Y = 3;
  // The move has to change the map entries as well as X and Y, because the attack looks up its
  // target by cell.
  game->RemoveObjectFromMap(5, 5, kQMCreature, villager->ObjID);
  game->QMap->Add(2, 3, kQMCreature, villager->ObjID);
  rat->GroupID = 4;
  rat->AIMode = 5;
  game->MapGameData->PCRep = 0;
  // A blow of at most 10 leaves at least 90 of 100, so the villager neither dies nor retreats and
  // its mode shows only the change to hostile.
  villager->CurHP = 100;
  villager->Def->HP = 100;
  game->AttackAt(2, 3, 0);
  EXPECT_EQ(game->MapGameData->PCRep, -100);
  EXPECT_EQ(villager->AIMode, 8);
  EXPECT_EQ(rat->AIMode, 8);
  EXPECT_NE(villager->CrFlags2 & CGCreature::kPeaceful, 0);

  // A MOVEEFFECT creature is no target.
  rat->Def->CFlags = CGCreatureDef::kMoveEffect;
  EXPECT_EQ(game->FindAttackTarget(3, 2), nullptr);
  rat->Def->CFlags = 0;

  // ZOOM: the fight starts on the zoom map.
  game->ZoomAttackOn = 1;
  EXPECT_EQ(game->AttackAt(3, 2, 0), 1);
  // The fight is asked for with the rat (the scenario has no zoom maps).
  EXPECT_EQ(game->ZMEncKey, rat->ObjID);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (DoStaticZoomMap): Failed to create map"));
}

}  // namespace
