// The level rule of a class, and the item types and spells it allows.
#include <gtest/gtest.h>

#include <string>

#include "data/characters/class_def.h"
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "framework/text/messages.h"
#include "support/engine_globals.h"
#include "support/text_match.h"

namespace {

// The character is a member of the fixture, so each test starts with a fresh one; its name is set
// for the level message.
class ClassDef : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    ASSERT_EQ(pc.Init(), 1);
    SetOwnedString(&pc.Creature->Def->Name, "Ana");
  }
  CPCObject pc;
};

TEST_F(ClassDef, LevelUpFollowsTheThresholdAndTheSteps) {
  struct Case {
    const char* what;
    uint8_t levelType;
    int32_t level, xp;
    uint8_t acStep;
    int32_t levelAfter;
    int16_t acAfter;
  };
  // Linear growth needs the base times the next level: 100 x 3 = 300 for level 3. The square rule
  // asks for 1200 there. A step of 2 gives armour class only at levels divisible by 2, and a step
  // of 0 at every level.
  const Case cases[] = {
      {"linear, 299 short of 300", 0, 2, 299, 0, 2, 0},        {"linear, 300 reaches level 3", 0, 2, 300, 0, 3, 1},
      {"square, 1199 short of 1200", 1, 2, 1199, 0, 2, 0},     {"square, 1200 reaches level 3", 1, 2, 1200, 0, 3, 1},
      {"10000 at once gives one level", 0, 1, 10000, 0, 2, 1}, {"PLAC 2 gives AC at level 2", 0, 1, 200, 2, 2, 1},
      {"PLAC 2 gives none at level 3", 0, 2, 300, 2, 3, 0},    {"PLAC 2 gives AC at level 4", 0, 3, 400, 2, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CGClassDef cls;
    cls.XPBase = 100;
    cls.LevelType = c.levelType;
    cls.LevelAC = 1;
    cls.LevelHP = 4;
    cls.LevelACDiv = c.acStep;
    // The cases share one character, so everything LevelUp reads or changes here is set again each
    // time.
    pc.Level = c.level;
    pc.XP = c.xp;
    pc.BaseAC = 0;
    // The result is 1 even when the experience falls short; a class with no base set, below, gives
    // 0.
    EXPECT_EQ(cls.LevelUp(&pc, 1), 1);
    EXPECT_EQ(pc.Level, c.levelAfter);
    EXPECT_EQ(pc.BaseAC, c.acAfter);
  }
  CGClassDef none;
  EXPECT_EQ(none.LevelUp(&pc, 1), 0);
}

TEST_F(ClassDef, LevelUpGainsHitAndSpellPointsAndAnnounces) {
  CGClassDef cls;
  cls.XPBase = 100;
  cls.LevelHP = 30000;
  cls.SPAttrib = 2;
  cls.SPLevelMod = 50;
  pc.Class = &cls;
  pc.Attributes[4] = 15;  // WIS
  // 10000 + 30000 is 40000, more than 16 bits with a sign can hold.
  pc.Creature->Def->HP = 10000;
  pc.Creature->CurHP = 9000;
  pc.Level = 1;
  pc.XP = 200;
  ClearPrintedLines();
  EXPECT_EQ(cls.LevelUp(&pc, 1), 1);
  EXPECT_EQ(pc.Creature->Def->HP, 32767);  // saturates, never wraps
  EXPECT_EQ(pc.Creature->CurHP, 32767);
  EXPECT_EQ(pc.SPMax, 7);  // 15 x 50 / 100
  EXPECT_EQ(pc.SP, 7);
  EXPECT_TRUE(testsupport::Has(PrintedLines(), "Ana has reached level 2!"));
  EXPECT_EQ(CalcSPFromAttrib(&pc, 0), 15);
  cls.SPAttrib = 0;
  EXPECT_EQ(CalcSPFromAttrib(&pc, 0), 0);
  // cls ends with this test, before the fixture's pc, so the character must not keep pointing at
  // it.
  pc.Class = nullptr;
}

TEST_F(ClassDef, AHighLevelTimesALargeBaseDoesNotOverflow) {
  CGClassDef cls;
  // Even the linear 2000000000 x 4 does not fit in 32 bits. A wrapped threshold could fall below
  // the experience and grant a level, so the level must stay at 3.
  cls.XPBase = 2000000000;
  cls.LevelType = 1;
  pc.Level = 3;
  pc.XP = INT32_MAX;
  EXPECT_EQ(cls.LevelUp(&pc, 1), 1);
  EXPECT_EQ(pc.Level, 3);
}

TEST_F(ClassDef, ItemTypesAndSpells) {
  CGClassDef cls;
  // An empty list means opposite things: without item types every type is allowed, without spells
  // none is.
  EXPECT_EQ(cls.IsItemTypeAllowed(6), 1);
  EXPECT_EQ(cls.IsSpellAllowed(3), 0);
  cls.ItemTypes = new uint8_t[2]{6, 7};
  cls.ItemTypeCount = 2;
  cls.Spells = new uint16_t[1]{3};
  cls.SpellCount = 1;
  EXPECT_EQ(cls.IsItemTypeAllowed(7), 1);
  EXPECT_EQ(cls.IsItemTypeAllowed(8), 0);
  EXPECT_EQ(cls.IsSpellAllowed(3), 1);
  EXPECT_EQ(cls.IsSpellAllowed(4), 0);
}

}  // namespace
