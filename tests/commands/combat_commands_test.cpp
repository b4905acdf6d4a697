// The fighting commands on the demo's field: readying a spell, casting the
// readied spell item, firing a vehicle's weapon and attacking by direction,
// by target and in first person, with their costs in turns.
#include "commands/combat_commands.h"

#include <memory>
#include <string>
#include <vector>

#include "data/characters/c_spell_list.h"
#include "data/characters/class_def.h"
#include "data/items/container.h"
#include "data/items/inventory.h"
#include "data/record_list.h"
#include "framework/lists/vp_linked_list.h"
#include "framework/lists/word_array.h"
#include "framework/random.h"
#include "shell/demo_play_fixture.h"

namespace {

using testsupport::Has;

// Finds a seed whose first roll from 1 to 100 is the wanted one. It works only if the code under
// test makes that same roll first; a draw made in between shifts the sequence.
void SeedForRoll(int wanted) {
  for (uint32_t s = 1; s < 1000000; ++s) {
    SeedRandom(s);
    if (RandomInt(1, 100) == wanted) {
      // The trial roll has moved the generator on, so the seed is set again and the next roll
      // repeats it.
      SeedRandom(s);
      return;
    }
  }
  // A fatal failure leaves only this helper; the calling test goes on with whatever seed was tried
  // last.
  FAIL() << "no seed rolls " << wanted;
}

// The character stands at 4,12 on the demo's field, so the creature at 5,12 is hit by a RIGHT key
// and a spell cast with UP reaches cell 4,11.
class CombatCommands : public DemoPlayTest {
 protected:
  // A creature of a lot of hit points east of the character.
  CGCreature* Target() {
    CGCreature* c = game->CreateApplyCreature(2, 5, 12, 0);
    EXPECT_NE(c, nullptr);
    // The definition's hit points are raised together with the creature's, so 100 is also its full
    // value. The definition is shared by other creatures of kind 2.
    if (c) c->CurHP = c->Def->HP = 100;
    if (c) c->AIMode = 1;
    return c;
  }
  // A raft the character sits on whose weapon is the short sword (item 2).
  CGVehicle* Raft() {
    auto* raft = new CGVehicle;
    raft->Init(0, RecordAt<CGVehicleDef>(game->VehicleDefs, 1));
    // This changes the definition in the game's list, not a copy, so the weapon belongs to every
    // raft of that kind for the rest of the test.
    raft->Def->Items[2] = 2;
    raft->CurHP = 10;
    game->ActivePC->Vehicle = raft;
    return raft;
  }
  // Returns the record itself: what a test sets on it is what the raft's weapon uses.
  CGItemDef* Sword() { return RecordAt<CGItemDef>(game->ItemDefs, 2); }
  CGItem* Held(uint16_t def) { return game->GetInvItemObj(def); }
};

TEST_F(CombatCommands, MagicReadiesTheNthSpellAndSpendsATurn) {
  // The food timer stands in for the turn count in these tests: a changed value means that a turn
  // was spent, an equal one that it was not.
  const int16_t food = game->FoodTimer;
  Keys("key RETURN\n");
  EXPECT_EQ(MagicCmd(game), 1);
  EXPECT_EQ(game->ActivePC->ReadySpell, 0);
  EXPECT_TRUE(Has(Printed(), "SPELL READY => None"));
  EXPECT_NE(game->FoodTimer, food);
  Keys("type 2\nkey RETURN\n");
  EXPECT_EQ(MagicCmd(game), 1);
  EXPECT_EQ(game->ActivePC->ReadySpell, 16);  // the second spell item, whatever its ID
  EXPECT_TRUE(Has(Printed(), "SPELL READY => Wand of Sparks"));
  // The character carries two spell items, so a third does not exist; the choice falls back to 0
  // and replaces the wand readied before.
  Keys("type 3\nkey RETURN\n");
  MagicCmd(game);
  EXPECT_EQ(game->ActivePC->ReadySpell, 0);
}

TEST_F(CombatCommands, TheWandOnAnEmptyCellMissesAndStillCostsAChargeAndATurn) {
  FreeCSpellList(game->CSpells);
  // The list has been freed, so the pointer must be cleared before a command looks at it. Without
  // complex spells CAST goes by the readied item.
  game->CSpells = nullptr;
  EXPECT_EQ(CastCmd(game), 1);
  EXPECT_TRUE(Has(Printed(), "CAST-None"));
  game->ActivePC->ReadySpell = 16;
  const int16_t food = game->FoodTimer;
  Keys("key UP\n");
  EXPECT_EQ(CastCmd(game), 1);
  const std::vector<std::string> lines = Printed();
  EXPECT_TRUE(Has(lines, "CAST-Wand of Sparks-NORTH--MISS")) << testing::PrintToString(lines);
  EXPECT_EQ(Held(16)->Quantity, 4);
  EXPECT_NE(game->FoodTimer, food);

  // On a creature: 2d4 taken from its hit points, pure of the caster's wits.
  CGCreature* c = Target();
  Keys("key RIGHT\n");
  EXPECT_EQ(CastCmd(game), 1);
  EXPECT_TRUE(Has(Printed(), "CAST-Wand of Sparks-EAST--HIT!!! (HP:"));
  // Two dice of four give 2 to 8, so the 100 hit points end between 100 - 8 and 100 - 2.
  EXPECT_GE(c->CurHP, 92);
  EXPECT_LE(c->CurHP, 98);
  EXPECT_EQ(Held(16)->Quantity, 3);
}

TEST_F(CombatCommands, FireNeedsAVehicleWeaponAndItsAmmunition) {
  // The refusals come in the order the command checks them: no vehicle, no ammunition chosen, then
  // none of it on board. Each returns 1 and leaves the food timer alone.
  const int16_t food = game->FoodTimer;
  EXPECT_EQ(FireCmd(game), 1);
  EXPECT_TRUE(Has(Printed(), "FIRE WHAT?"));
  EXPECT_EQ(game->FoodTimer, food);

  CGVehicle* raft = Raft();
  CGItemDef* sword = Sword();
  sword->AmmoType = 1;
  EXPECT_EQ(FireCmd(game), 1);
  EXPECT_TRUE(Has(Printed(), "Ammo not readied!"));
  raft->Ammo = 4;  // torches, of the sword's ammunition kind
  // The readied item must be of the same ammunition kind as the weapon, here 1 for both, to get as
  // far as the count in the cargo.
  RecordAt<CGItemDef>(game->ItemDefs, 4)->AmmoType = 1;
  EXPECT_EQ(FireCmd(game), 1);
  EXPECT_TRUE(Has(Printed(), "Out of ammo!"));
  EXPECT_EQ(game->FoodTimer, food);

  // One round in the cargo: a cancelled fire keeps it and the turn.
  raft->Cargo = new CIContainer;
  ASSERT_EQ(raft->Cargo->Create(), 1);
  auto* round = new CGItem;
  round->Init(0, RecordAt<CGItemDef>(game->ItemDefs, 4));
  round->Quantity = 1;
  // The container holds this item from here on, and firing the last round takes it out, so round
  // is not used again below.
  ASSERT_EQ(raft->Cargo->Add(round, 0), 1);
  Keys("key ESCAPE\n");
  EXPECT_EQ(FireCmd(game), 1);
  EXPECT_TRUE(Has(Printed(), "FIRE DIRECT-"));
  EXPECT_EQ(raft->Cargo->GetItemQty(4), 1);
  EXPECT_EQ(game->FoodTimer, food);

  // Fired: the last round is spent, the definition comes back as it was.
  CGCreatureDef* def = me->Def;
  // Noted before the shot to compare afterwards: firing must leave no trace of the vehicle's
  // weapon in the character's own definition.
  const int16_t ab = def->AB, bonus = def->Damage[2];
  Target();
  Keys("key RIGHT\n");
  EXPECT_EQ(FireCmd(game), 1);
  EXPECT_EQ(raft->Cargo->GetItemQty(4), 0);
  uint32_t position = 0;
  // The used-up stack is gone from the cargo, not left behind with a quantity of 0.
  EXPECT_EQ(raft->Cargo->FindByID(&position, 4), nullptr);
  EXPECT_EQ(def->AB, ab);
  EXPECT_EQ(def->Damage[2], bonus);
  EXPECT_NE(game->FoodTimer, food);
}

TEST_F(CombatCommands, AWeaponsDamageBonusTakesItsPercentOfTheBase) {
  CGVehicle* raft = Raft();
  (void)raft;
  CGItemDef* sword = Sword();
  // Kind 0 needs no ammunition, so the raft can fire with an empty cargo.
  sword->AmmoType = 0;
  sword->WeaponValues[1] = 1;  // one die of one side
  sword->WeaponValues[2] = 1;
  sword->WeaponValues[3] = 0;
  sword->NDMult = 50;
  game->ActivePC->BaseDDB = 5;
  // The character's own dice are set to nothing, so the damage comes from the sword's single die
  // and the bonus alone and has one possible value.
  game->ActivePC->BaseDiceCount = game->ActivePC->BaseDiceSides = 0;
  CGCreature* c = Target();
  Keys("key RIGHT\n");
  // Seeded last, after the creature is made, so that the attack's roll is the first one drawn and
  // comes out as 100.
  SeedForRoll(100);
  EXPECT_EQ(FireCmd(game), 1);
  // A critical hit: twice 1 x 1 + 2 (50% of 5, the fraction dropped).
  EXPECT_EQ(c->CurHP, 100 - 2 * (1 + 2));

  // A range of 5 aims with the target cursor.
  sword->WeaponValues[4] = 5;
  Keys("key ESCAPE\n");
  EXPECT_EQ(FireCmd(game), 1);
  EXPECT_TRUE(Has(Printed(), "FIRE TARGET-"));
}

TEST_F(CombatCommands, FireTakesTheWeaponsOwnMissAndHitSounds) {
  Raft();
  CGItemDef* sword = Sword();
  sword->AmmoType = 0;
  struct Case {
    uint16_t miss, hit;
    int wantMiss, wantHit;
  } cases[] = {{7, 9, 7, 9}, {0, 0, 4, 5}, {3, 0, 3, 5}, {0, 6, 4, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.miss << " " << c.hit);
    sword->ISound[0] = c.miss;
    sword->ISound[1] = c.hit;
    // Cleared for each case, so that a value left by the previous shot cannot pass for this one's.
    game->MissSound = game->HitSound = 0;
    // The sounds are chosen before the direction is asked, so a cancelled shot is enough to see
    // them.
    Keys("key ESCAPE\n");
    EXPECT_EQ(FireCmd(game), 1);
    EXPECT_EQ(game->MissSound, c.wantMiss);
    EXPECT_EQ(game->HitSound, c.wantHit);
    // Reading the lines also empties them, so the cases do not pile up.
    Printed();
  }
}

TEST_F(CombatCommands, AttackDelayCostsTurnsOverheadButNotInFirstPerson) {
  Target();
  me->Def->AttackDelay = 2;
  Keys("key RIGHT\n");
  uint32_t took = Took([&] { EXPECT_EQ(AttackCmd(game), 1); });
  // Two turns of delay at 250 each make at least 500; the attack in first person below must stay
  // under a single turn with the same delay.
  EXPECT_GE(took, 2 * 250u);
  EXPECT_TRUE(Has(Printed(), "ATTACK--EAST--"));
  game->Facing = 1;  // east
  took = Took([&] { EXPECT_EQ(AttackFPCmd(game), 1); });
  EXPECT_LT(took, 250u);
  EXPECT_TRUE(Has(Printed(), "ATTACK--"));
}

// The cursor is used only when the map allows ranged attacks and the character's range is long
// enough. Range 1 on a ranged map and range 3 on an ordinary one both ask for a direction, which
// shows in the missing NONE! after ESCAPE.
TEST_F(CombatCommands, ARangedMapAimsAndAShortRangeStillAsksADirection) {
  game->MapGameData->RangedAttack = 1;
  me->Def->Range = 5;
  Keys("key ESCAPE\n");
  EXPECT_EQ(AttackCmd(game), 1);
  EXPECT_TRUE(Has(Printed(), "ATTACK--NONE!"));
  me->Def->Range = 1;
  Keys("key ESCAPE\n");
  EXPECT_EQ(AttackCmd(game), 1);
  EXPECT_FALSE(Has(Printed(), "ATTACK--NONE!"));
  game->MapGameData->RangedAttack = 0;
  me->Def->Range = 3;
  Keys("key ESCAPE\n");
  EXPECT_EQ(AttackCmd(game), 1);
  EXPECT_FALSE(Has(Printed(), "NONE!"));
}

TEST_F(CombatCommands, EachKindOfSpellItem) {
  FreeCSpellList(game->CSpells);
  game->CSpells = nullptr;
  dir.Write("script99.dat", "SCRIPT: 1\n1 M \"a scripted glow\"\nEND\n");
  CGItemDef* scroll = RecordAt<CGItemDef>(game->ItemDefs, 15);
  // The test rewrites this one record for each kind, so a single scroll plays every spell.
  ItemSpell* spell = scroll->Spell;
  game->ActivePC->ReadySpell = 15;
  struct Case {
    uint16_t kind;
    uint16_t value;
    const char* keys;
    int result;
    const char* line;
  };
  // Result is what CAST returns. A spell without effect still counts as cast and gives 1; only the
  // kind that cannot be completed gives 0.
  const Case cases[] = {
      {2, 0, "", 1, "NO EFFECT!"},          // no map above
      {5, 0, "", 1, "NO EFFECT!"},          // no exit map
      {6, 6, "key UP\n", 1, "NO EFFECT!"},  // not water there
      {6, 5, "key UP\n", 1, ""},            // grass becomes sand
      {9, 99, "", 1, "a scripted glow"},
      {8, 0, "key RIGHT\n", 1, "Villager KILLED!"},
      {12, 0, "", 0, "Error (CastSSpell): Could not complete spell"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    // Placed for its own case alone, so the earlier spells find the cell empty.
    if (c.kind == 8) Target();
    spell->SpellKind = c.kind;
    spell->SValue1 = c.value;
    // For kind 6 the first value is the tile that must be there and the second the one that
    // replaces it: with 6 the cell does not match, with 5 it becomes 12.
    spell->SValue2 = 12;
    const int32_t before = Held(15)->Quantity;
    Keys(c.keys);
    EXPECT_EQ(CastCmd(game), c.result);
    const std::vector<std::string> lines = Printed();
    if (*c.line) {
      EXPECT_TRUE(Has(lines, c.line)) << testing::PrintToString(lines);
    }
    // NO EFFECT! costs a charge like a success does; only a failed cast keeps it.
    EXPECT_EQ(Held(15)->Quantity, c.result ? before - 1 : before);
    // Filled up again so that the stack cannot run out before the last case.
    Held(15)->Quantity = 2;
  }
  // Cells are stored row by row, so this is column 4 of row 11, the cell north of the character.
  EXPECT_EQ(game->MapCells[11 * game->MapWidth + 4], 12);
  EXPECT_EQ(game->GetCreatureAt(5, 12, 0), nullptr);

  spell->SpellKind = 1;
  EXPECT_EQ(CastCmd(game), 1);
  EXPECT_EQ(game->LightPower, 2);
  EXPECT_GE(game->LightPoints, 22);
  EXPECT_LE(game->LightPoints, 40);
  // The scroll is still the readied spell, but with none left the cast is refused.
  Held(15)->Quantity = 0;
  EXPECT_EQ(CastCmd(game), 1);
  EXPECT_TRUE(Has(Printed(), "NO SPELL!"));
}

// The demo's complex spells, known by the character from its own list.
class ComplexSpells : public CombatCommands {
 protected:
  // The scripts are what the two spells run: the first prints a line, the second aborts, which the
  // cost check needs.
  void SetUp() override {
    CombatCommands::SetUp();
    dir.Write("script-spell-1.dat", "SCRIPT: 2\n1 M \"sleepy dust\"\nEND\n");
    dir.Write("script-spell-2.dat", "SCRIPT: 2\n1 ABORT\nEND\n");
    pc = game->ActivePC;
    ASSERT_NE(pc->Class, nullptr);
    pc->Class->CasterType = 1;
    // The character's own list is replaced, so the old one is deleted first; the new one holds
    // just the spells 1 and 2.
    delete pc->Spells;
    pc->Spells = new CWordArray;
    pc->Spells->Add(1);
    pc->Spells->Add(2);
    pc->SP = 9;
    pc->SPMax = 10;
  }
  std::vector<std::string> Cast(const std::string& answer) {
    // RETURN is sent in every case, so an empty answer is a bare RETURN at the prompt.
    Keys((answer.empty() ? "" : "type " + answer + "\n") + "key RETURN\n");
    EXPECT_EQ(CastCmd(game), 1);
    return Printed();
  }
  CPCObject* pc = nullptr;
};

// Slumber costs 4: 9 points become 5. Spike Burst needs 6, so it is refused at 5 and starts at 9,
// but its script aborts and the 9 stay. Both names begin with S, so two letters are typed to tell
// them apart.
TEST_F(ComplexSpells, TheChoiceTheCostAndAnAbort) {
  EXPECT_TRUE(Has(Cast(""), "WHICH? NONE!"));
  EXPECT_TRUE(Has(Cast("Zz"), "NONE!"));
  const int16_t food = game->FoodTimer;
  std::vector<std::string> lines = Cast("Sl");
  EXPECT_TRUE(Has(lines, "Slumber"));
  EXPECT_TRUE(Has(lines, "sleepy dust"));
  EXPECT_EQ(pc->SP, 5);
  EXPECT_NE(game->FoodTimer, food);
  lines = Cast("2");
  EXPECT_TRUE(Has(lines, "NOT ENOUGH SP! (requires 6, have 5)"));
  EXPECT_EQ(pc->SP, 5);
  pc->SP = 9;
  lines = Cast("2");
  EXPECT_TRUE(Has(lines, "Spike Burst"));
  EXPECT_EQ(pc->SP, 9);  // an abort keeps the points
  // From here the spells are listed by ID, and choosing 1 gives Slumber with the same cost as by
  // name.
  game->CastingMode = 1;
  lines = Cast("1");
  EXPECT_TRUE(Has(lines, "(displayed by ID)"));
  EXPECT_TRUE(Has(lines, "sleepy dust"));
  EXPECT_EQ(pc->SP, 5);
  // Setting the count to 0 empties the list while the object stays in place.
  pc->Spells->count = 0;
  EXPECT_TRUE(Has(Cast(""), "You do not know any spells!"));
}

}  // namespace
