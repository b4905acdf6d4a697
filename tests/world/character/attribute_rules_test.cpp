// The attribute rules: a new character's values, one attribute changed, the
// values recomputed, the clamp of the combat values and the level gain.
#include <gtest/gtest.h>

#include "data/characters/class_def.h"
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vpi_list.h"
#include "framework/lists/word_array.h"
#include "framework/text/messages.h"
#include "support/engine_globals.h"
#include "support/text_match.h"
#include "world/character/attribute_rules.h"
#include "world/game.h"

namespace {

// Each test gets a character wired to a race, a gender and a class whose modifiers it fills in
// itself, so the expected values follow from the few numbers it sets.
class AttributeRules : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    pc = new CPCObject;
    ASSERT_EQ(pc->Init(), 1);
    game.ActivePC = pc;
    game.RaceDefs = new CVPIList;
    game.GenderDefs = new CVPIList;
    // Two slots, of which only the first is filled: ID 2 finds no definition, which the
    // missing-record test relies on.
    game.RaceDefs->Init(2, 0);
    game.GenderDefs->Init(2, 0);
    race = new CGClassDef;
    gender = new CGClassDef;
    game.RaceDefs->Add(1, race);
    game.GenderDefs->Add(1, gender);
    pc->Class = &cls;
    pc->RaceID = 1;
    pc->GenderID = 1;
  }
  void TearDown() override {
    FreeClassDefList(game.RaceDefs);
    FreeClassDefList(game.GenderDefs);
    game.RaceDefs = game.GenderDefs = nullptr;
    // cls is a member declared after game and so is destroyed before it; the character must not
    // keep pointing at it.
    pc->Class = nullptr;
  }
  CGame game;
  CPCObject* pc = nullptr;
  CGClassDef cls;
  CGClassDef* race = nullptr;
  CGClassDef* gender = nullptr;
};

// Checks how attributes, record modifiers and the game's factors add up. The modifiers go into the
// attributes first, and the derived values use the changed ones: STR 13 x 0.5 gives 6, not the 5
// of the starting 10.
TEST_F(AttributeRules, CreateCharSetSecStatsSumsTheRecords) {
  game.CCABMult = 0.5f;
  game.CCDDBMult = 0.5f;
  game.CCSaveMod = 2;
  game.CCWeightMult = 3;
  for (int i = 0; i < 6; ++i) pc->Attributes[i] = 10;
  cls.AttribMods[0] = 2;  // STR 10 + 2 + 1 = 13
  race->AttribMods[0] = 1;
  gender->AttribMods[4] = 4;  // WIS 14
  race->ACMod = 1, cls.ACMod = 2;
  race->ABMod = 1, cls.ABMod = 1;
  race->DiceMod = 1, race->SidesMod = 6;
  race->DDBMod = -1, cls.DDBMod = 0;
  race->HPMod = 8, cls.HPMod = 12;
  cls.SaveMods[0] = 1, cls.SaveMods[1] = 2, cls.SaveMods[2] = 3;
  race->ClassTile = 7, gender->ClassTile = 9;
  cls.SPAttrib = 2, cls.SPMod = 50;
  cls.CasterType = 1;
  // The spell list is a local array lent to the class, so the pointer is cleared again before the
  // test ends.
  uint16_t spells[2] = {4, 5};
  cls.StartSpells = spells;
  cls.StartSpellCount = 2;
  ASSERT_EQ(game.CreateCharSetSecStats(pc), 1);
  cls.StartSpells = nullptr;
  EXPECT_EQ(pc->Attributes[0], 13);
  EXPECT_EQ(pc->Attributes[4], 14);
  EXPECT_EQ(pc->BaseTile, 7);  // the race's: the class has none
  EXPECT_EQ(pc->Creature->Def->Tile, 7);
  EXPECT_EQ(pc->BaseAC, 13);  // 1 + 2 + STA 10
  EXPECT_EQ(pc->BaseAB, 7);   // 10 x 0.5 + 1 + 1
  EXPECT_EQ(pc->BaseDDB, 5);  // 6 - 1
  EXPECT_EQ(pc->Creature->Def->Damage[1], 6);
  // Each save is its attribute, plus the general 2, plus the class's own: AGI 10 + 2 + 1, STA 10 +
  // 2 + 2, WIS 14 + 2 + 3.
  EXPECT_EQ(pc->Creature->Def->Saves[0], 13);
  EXPECT_EQ(pc->Creature->Def->Saves[1], 14);
  EXPECT_EQ(pc->Creature->Def->Saves[2], 19);
  EXPECT_EQ(pc->Creature->Def->HP, 20);
  EXPECT_EQ(pc->Creature->CurHP, 20);
  EXPECT_EQ(pc->SP, 7);  // WIS 14 x 50%
  EXPECT_EQ(pc->SPMax, 7);
  ASSERT_NE(pc->Spells, nullptr);
  EXPECT_EQ(pc->Spells->Contains(4), 1);
  EXPECT_EQ(pc->Spells->Contains(5), 1);
}

TEST_F(AttributeRules, CreateCharSetSecStatsNeedsRaceAndGender) {
  ClearPrintedLines();
  pc->GenderID = 2;
  EXPECT_EQ(game.CreateCharSetSecStats(pc), 0);
  EXPECT_TRUE(
      testsupport::Has(PrintedLines(), "ERROR (CreateCharSetSecStats): Gender definition undefined (required)"));
  // Both records are missing now, and the race is the one reported.
  pc->RaceID = 2;
  EXPECT_EQ(game.CreateCharSetSecStats(pc), 0);
  EXPECT_TRUE(testsupport::Has(PrintedLines(), "ERROR (CreateCharSetSecStats): Races definition undefined (required)"));
  pc->RaceID = 1, pc->GenderID = 1;
  pc->Class = nullptr;  // a classless character reads an empty class
  EXPECT_EQ(game.CreateCharSetSecStats(pc), 1);
}

// The lowest roll, one per die plus the bonus, may not fall below zero: with 1 die and -3 it would
// be -2, so the bonus rises to -1. Negative AC and AB become 0.
TEST_F(AttributeRules, ClampKeepsTheLeastDamageAtZero) {
  struct Case {
    int16_t ac, ab, dice, sides, ddb;
    int16_t acAfter, abAfter, ddbAfter;
  } cases[] = {
      {-2, -1, 1, 4, -3, 0, 0, -1},  // -3 becomes -dice
      {0, 0, 1, 0, -3, 0, 0, 0},     // no sides: 0
      {3, 4, 2, 6, -2, 3, 4, -2},    // 2 - 2 is not negative: kept
      {0, 0, 1, 4, 5, 0, 0, 5},
  };
  for (const Case& c : cases) {
    pc->BaseAC = c.ac, pc->BaseAB = c.ab, pc->BaseDiceCount = c.dice, pc->BaseDiceSides = c.sides, pc->BaseDDB = c.ddb;
    ClampPCCombatStats(pc);
    EXPECT_EQ(pc->BaseAC, c.acAfter);
    EXPECT_EQ(pc->BaseAB, c.abAfter);
    EXPECT_EQ(pc->BaseDDB, c.ddbAfter);
  }
}

// The bonus is the whole steps in the level times the increment: 7 / 3 gives 2 steps, 2 x 2 = 4. A
// divisor of 0 counts as 1, and levels of 0 or below add nothing.
TEST(AddLevelBonus, StepsByTheDivisor) {
  struct Case {
    int32_t level;
    uint8_t divisor;
    int32_t increment, expected;
  } cases[] = {{7, 3, 2, 4}, {7, 0, 2, 14}, {1, 0, 5, 5},  {1, 1, 5, 5},
               {0, 0, 5, 0}, {0, 1, 5, 0},  {-1, 1, 5, 0}, {2, 3, 9, 0}};
  for (const Case& c : cases) {
    int32_t v = 0;
    AddLevelBonus(&v, c.level, c.divisor, c.increment);
    EXPECT_EQ(v, c.expected) << c.level << "/" << int(c.divisor);
  }
}

// A dependent value moves by the difference between its truncated shares before and after. With a
// factor of 0.5, AGI 15 to 16 goes from 7 to 8 and adds 1, while 16 to 17 stays at 8. STR 5 - 10
// stops at 1, so the damage bonus moves by 1 x 2 - 5 x 2 = -8.
TEST_F(AttributeRules, AdjustAttribMovesTheDependentValues) {
  game.CCABMult = 0.5f;
  game.CCDDBMult = 2.0f;
  game.CCWeightMult = 2;
  CGCreatureDef* def = pc->Creature->Def;
  struct Case {
    const char* what;
    uint8_t type;
    int16_t start, amount;
    int result;
    int16_t after, baseDDB, baseAB, baseAC, save0, save1, save2;
  } cases[] = {
      {"AGI 15 +1: AB +1, REF +1", 1, 15, 1, 1, 16, 0, 1, 0, 1, 0, 0},
      {"AGI 16 +1: AB share unchanged, REF +1", 1, 16, 1, 1, 17, 0, 0, 0, 1, 0, 0},
      {"STR 5 -10 stops at 1", 0, 5, -10, 1, 1, -8, 0, 0, 0, 0, 0},
      {"STA +3", 2, 10, 3, 1, 13, 0, 0, 3, 0, 3, 0},
      {"WIS -2", 4, 10, -2, 1, 8, 0, 0, 0, 0, 0, -2},
      {"STR at the top stays 32767", 0, 32767, 1, 1, 32767, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pc->Attributes[c.type] = c.start;
    // Zeroed for each case, so that what is read afterwards is the change alone, in the character
    // and in its creature definition alike.
    pc->BaseDDB = pc->BaseAB = pc->BaseAC = 0;
    def->Damage[2] = def->AB = def->AC = 0;
    def->Saves[0] = def->Saves[1] = def->Saves[2] = 0;
    EXPECT_EQ(game.AdjustAttrib(c.type, c.amount), c.result);
    EXPECT_EQ(pc->Attributes[c.type], c.after);
    EXPECT_EQ(pc->BaseDDB, c.baseDDB);
    EXPECT_EQ(def->Damage[2], c.baseDDB);
    EXPECT_EQ(pc->BaseAB, c.baseAB);
    EXPECT_EQ(def->AB, c.baseAB);
    EXPECT_EQ(pc->BaseAC, c.baseAC);
    EXPECT_EQ(def->Saves[0], c.save0);
    EXPECT_EQ(def->Saves[1], c.save1);
    EXPECT_EQ(def->Saves[2], c.save2);
  }
  // Either attribute alone times 60000 is about 1.2 billion and fits in 32 bits; together, 40001 x
  // 60000 = 2,400,060,000 does not.
  pc->Attributes[0] = 20000, pc->Attributes[2] = 20000;
  game.CCWeightMult = 60000;
  EXPECT_EQ(game.AdjustAttrib(2, 1), 1);
  EXPECT_EQ(pc->MaxWeight, INT32_MAX);  // clamped, never wrapped
}

TEST_F(AttributeRules, AdjustAttribRefusesAChangeAgainstItsSign) {
  game.CCDDBMult = -1.0f;  // a negative factor turns a rise into a loss
  pc->Attributes[0] = 10;
  ClearPrintedLines();
  EXPECT_EQ(game.AdjustAttrib(0, 2), 0);
  EXPECT_TRUE(testsupport::Has(PrintedLines(), "ERROR (AdjustAttrib STR): Invalid DDB increase -2"));
  EXPECT_EQ(pc->Attributes[0], 12);  // stored before the check
  EXPECT_EQ(pc->BaseDDB, 0);
  // Starts from the 12 that the refused call left behind: the share goes from -12 to -10, a rise
  // of 2 where a loss was asked for.
  EXPECT_EQ(game.AdjustAttrib(0, -2), 0);
  EXPECT_TRUE(testsupport::Has(PrintedLines(), "ERROR (AdjustAttrib STR): Invalid DDB decrease 2"));
  game.CCABMult = -1.0f;
  pc->Attributes[1] = 10;
  EXPECT_EQ(game.AdjustAttrib(1, 1), 0);
  EXPECT_TRUE(testsupport::Has(PrintedLines(), "ERROR (AdjustAttrib DEX): Invalid AB increase -1"));
  // The six attributes are numbered 0 to 5, so 6 is the first invalid type.
  EXPECT_EQ(game.AdjustAttrib(6, 1), 0);
  EXPECT_TRUE(testsupport::Has(PrintedLines(), "ERROR (AdjustAttrib): Invalid type 6"));
}

// The base values are built anew from attributes and level, not added to the old ones: the AC of 5
// is replaced by STA 10 + 4 = 14. The third save is WIS 10 + 1 + 7 = 18.
TEST_F(AttributeRules, ResetAttribValsRecomputesWithLevels) {
  game.CCABMult = 1.0f;
  game.CCDDBMult = 1.0f;
  game.CCSaveMod = 1;
  for (int i = 0; i < 6; ++i) pc->Attributes[i] = 10;
  pc->Level = 7;
  cls.LevelAC = 2, cls.LevelACDiv = 3;  // + 4
  cls.LevelSaves[2] = 1;                // + 7
  pc->BaseAC = 5;
  // One above the base AC, to show that the creature keeps its extra point when the base changes.
  pc->Creature->Def->AC = 6;
  ASSERT_EQ(game.ResetAttribVals(), 1);
  EXPECT_EQ(pc->BaseAC, 14);
  EXPECT_EQ(pc->Creature->Def->AC, 15);  // moved by 14 - 5
  EXPECT_EQ(pc->Creature->Def->Saves[2], 18);
  pc->RaceID = 9;
  ClearPrintedLines();
  EXPECT_EQ(game.ResetAttribVals(), 0);
  EXPECT_TRUE(testsupport::Has(PrintedLines(), "ERROR (ResetAttribVals): Could not get race object 9"));
  // The race is still invalid, yet the class is what gets reported. Unlike character creation, the
  // recomputation fails without a class.
  pc->Class = nullptr;
  EXPECT_EQ(game.ResetAttribVals(), 0);
  EXPECT_TRUE(testsupport::Has(PrintedLines(), "ERROR (ResetAttribVals): Could not get PC class object"));
}

}  // namespace
