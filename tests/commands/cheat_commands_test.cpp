// The cheat menu's commands on the game, driven by keys through the menu:
// the object next to the party and the combat estimate, creation and
// scripts, the world and the character, the dumps and the benchmarks.
#include <string>
#include <vector>

#include "commands/cheat_object_commands.h"
#include "data/characters/pc_res_list.h"
#include "data/maps/g_map.h"
#include "display/m_display.h"
#include "framework/lists/b_list.h"
#include "framework/lists/vpi_list.h"
#include "world/item_fixture.h"
#include "world/saves/g_trigger.h"

namespace {

// Runs cheat commands on the small game that ItemTest sets up, then checks both the printed text
// and the game's fields. A test scripts the keystrokes in advance, Menu feeds them to CheatMenu
// and returns the lines it printed, and After cuts that list down to the part of interest. Monster
// puts a creature into both the creature list and the map, since the commands find their target
// through its cell. The party stands at column 2, row 2, so UP means (2, 1) and RIGHT means (3,
// 2). Game state carries over from one Menu call to the next within a test, so the order of calls
// matters.
class CheatCommands : public ItemTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because the lines below write into the game and character
    // it creates.
    ItemTest::SetUp();
    game->CheatAllowed = 1;
    game->CreatureList = new CVPList;
    game->CreatureList->Init(8);
    CGCreatureDef* hero = pc().Creature->Def;
    // Armour class 51 against an attack bonus of 0 gives a hit chance of 101 - 51 = 50%, which
    // keeps the expected numbers of the balance test simple.
    hero->AC = 51;
    hero->Damage[0] = 2;
    hero->Damage[1] = 6;
    pc().Creature->CurHP = 10;
  }
  // The menu with its keys, one "key NAME" or "type TEXT" a line; the lines
  // it printed.
  std::vector<std::string> Menu(const std::string& keys) {
    // Clearing first limits the result to this run's lines. The keys must be queued before
    // CheatMenu is entered, because the menu takes its input from them while it runs. A script
    // therefore has to answer each prompt it opens, including the RETURN after typed text.
    ClearPrintedLines();
    Keys(keys);
    game->CheatMenu();
    return PrintedLines();
  }
  // A creature of its own definition at (x, y) on the map.
  CGCreature* Monster(const char* name, int16_t x, int16_t y, int16_t ac = 51, int16_t dice = 2, int16_t sides = 8,
                      int16_t hp = 10) {
    // The definition belongs to this one creature, so a test may change its name, armour or damage
    // without touching the fixture's shared definitions. The kOwnsDef flag set below records that
    // ownership.
    auto* def = new CGCreatureDef;
    SetOwnedString(&def->Name, name);
    def->AC = ac;
    def->Damage[0] = dice;
    def->Damage[1] = sides;
    def->HP = hp;
    auto* creature = new CGCreature;
    creature->Def = def;
    creature->CrFlags2 |= CGCreature::kOwnsDef;
    creature->CurHP = hp;
    creature->X = x;
    creature->Y = y;
    int32_t slot = 0;
    // AddGrow chooses the slot and reports it through the pointer. That number becomes the object
    // ID, and the map stores the ID rather than the pointer, so the creature must be in the list
    // before it is added to the map. The first creature of a test gets ID 1, as the listing tests
    // expect.
    EXPECT_EQ(game->CreatureList->AddGrow(&slot, creature, 8), 1);
    creature->ObjID = static_cast<uint16_t>(slot);
    EXPECT_NE(game->QMap->Add(x, y, kQMCreature, creature->ObjID), nullptr);
    return creature;
  }
  // Returns the lines from the first exact match to the end, or an empty vector if there is no
  // match. Callers that index into the result or trim it check its size with ASSERT_GE first.
  static std::vector<std::string> After(const std::vector<std::string>& lines, const std::string& first) {
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == first) return {lines.begin() + static_cast<long>(i), lines.end()};
    }
    return {};
  }
};

// ---- the object next to the party and the estimate ----

TEST_F(CheatCommands, BalanceWeighsTheCharacterAgainstTheCreature) {
  // Both sides need 51 or more to be hit and have no attack bonus, hence 50% each. The average
  // counts dice times sides, halved: 2d6 gives 6 and 2d8 gives 8, and at 50% that makes 3 and 4
  // points a round.
  SetOwnedString(&pc().Creature->Def->Name, "Hero");
  Monster("Orc", 3, 2);
  const std::vector<std::string> lines = After(Menu("key B\nkey RIGHT\n"), "*** Combat Balance ***");
  const std::vector<std::string> expected = {"*** Combat Balance ***",
                                             "Chance for Hero to hit per round: 50%",
                                             "Chance for Orc to hit per round: 50%",
                                             "",
                                             "Average damage for Hero per round: 3.000000",
                                             "Average damage for Orc per round: 4.000000",
                                             "",
                                             "Average combat results:",
                                             "Rounds: 3",
                                             "HP for Hero: 10 -> -1",
                                             "HP for Orc: 10 -> 4",
                                             ""};
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(expected.size())), expected);
  EXPECT_TRUE(Has(Menu("key B\nkey RIGHT\n"), "BALANCE -- EAST -- Orc"));
  // The estimate must work on copies of the hit points: the Orc still has its 10 after two runs,
  // although the printed result takes it down to 4.
  EXPECT_EQ(game->GetCreatureAt(3, 2, 0)->CurHP, 10);  // nothing changed
}

// Calls the three calculation helpers directly, without the menu, to pin down their limits. The
// creatures and definitions are plain locals that never enter the game's lists.
TEST_F(CheatCommands, TheEstimateAtItsBounds) {
  CGCreatureDef attackerDef, defenderDef;
  CGCreature attacker, defender;
  attacker.Def = &attackerDef;
  defender.Def = &defenderDef;
  const struct {
    int16_t ac, ab;
    int chance;
  } kChances[] = {{15, 5, 91}, {0, 50, 99}, {200, 0, 1}, {12, 10, 99}, {112, 10, 1}};
  // The chance is 101 - AC + AB, held between 1 and 99. So AC 15 against AB 5 gives 91, AC 12
  // against AB 10 gives exactly 99, and AC 112 against AB 10 would give -1 and is raised to 1.
  for (const auto& c : kChances) {
    defenderDef.AC = c.ac;
    attackerDef.AB = c.ab;
    EXPECT_EQ(CalcHitChance(&attacker, &defender), c.chance) << c.ac << " " << c.ab;
  }
  const struct {
    int16_t dice, sides, bonus;
    int chance;
    double damage;
  } kDamage[] = {{2, 6, 1, 50, 3.5}, {1, 1, 0, 100, 1.0}, {1, 4, -5, 100, 0.0}, {30000, 30000, 0, 99, 4.4550e8}};
  // 2d6+1 counts as 6 + 1 = 7, and 50% of that is 3.5. 1d1 yields 1, not a half, and 1d4-5 stops
  // at 0 instead of going negative. The last row checks that large dice don't overflow 16 bits:
  // 30000 * 30000 / 2 * 0.99 = 4.455e8.
  for (const auto& d : kDamage) {
    attackerDef.Damage[0] = d.dice;
    attackerDef.Damage[1] = d.sides;
    attackerDef.Damage[2] = d.bonus;
    EXPECT_DOUBLE_EQ(CalcAverageDamage(&attacker, d.chance), d.damage) << d.dice << "d" << d.sides;
  }
  attackerDef.Damage[0] = attackerDef.Damage[1] = attackerDef.Damage[2] = 0;
  // The Part's fight, and two sides that never hurt each other: bounded.
  int32_t a = 10, b = 10, rounds = 0;
  // The hit points are passed by pointer and hold the outcome afterwards. The losing side may end
  // below zero, here at -1, so callers must not expect a floor at 0.
  SimulateCombatRounds(&a, &b, &rounds, 3.0f, 4.0f);
  EXPECT_EQ(rounds, 3);
  EXPECT_EQ(a, -1);
  EXPECT_EQ(b, 4);
  a = 10, b = 10;
  // With no damage on either side nobody can fall, so the loop ends at its cap of 1000000 rounds
  // and leaves both totals as they were.
  SimulateCombatRounds(&a, &b, &rounds, 0.0f, 0.0f);
  EXPECT_EQ(rounds, 1000000);
  EXPECT_EQ(a, 10);
  EXPECT_EQ(b, 10);
}

TEST_F(CheatCommands, KillOnAnEmptyCellFailsAndCancelIsQuiet) {
  std::vector<std::string> lines = Menu("key K\nkey UP\n");
  EXPECT_TRUE(Has(lines, "> KILL CREATURE"));
  EXPECT_TRUE(Has(lines, "KILL -- NORTH -- NOTHING!"));
  EXPECT_TRUE(Has(lines, "ERROR: Command failed"));
  // Q is not a direction, so the prompt is cancelled. That prints NOTHING! without a direction and
  // doesn't count as a failure, whereas choosing an empty cell does.
  lines = Menu("key K\nkey Q\n");
  EXPECT_TRUE(Has(lines, "KILL -- NOTHING!"));
  EXPECT_FALSE(Has(lines, "ERROR: Command failed"));
  // Off the map there is nothing either.
  game->PartyX = 7;
  // The map is 8 columns wide, 0 to 7, so RIGHT from column 7 asks for column 8. The lookup has to
  // report nothing there instead of reading outside the map.
  EXPECT_TRUE(Has(Menu("key C\nkey I\nkey RIGHT\n"), "INFO -- EAST -- NOTHING!"));
}

TEST_F(CheatCommands, InfoStatsAndTheStateChanges) {
  CGCreature* rat = Monster("Rat", 2, 1);
  rat->DefID = 4;
  rat->AIMode = 1;
  std::vector<std::string> lines = Menu("key C\nkey I\nkey UP\n");
  EXPECT_TRUE(Has(lines, "INFO -- NORTH -- Rat"));
  EXPECT_TRUE(Has(lines, "ID: 1  DEF: 4  NPC: 0"));
  EXPECT_TRUE(Has(lines, std::string("DISP: ") + GetAIModeName(1)));
  // A creature without an NPC definition gets no NPC lines. The same command is run again below
  // once the definition is attached, and then CCONV appears.
  EXPECT_FALSE(Has(lines, "CCONV: 7"));
  CGNPCDef npc;
  SetOwnedString(&npc.Name, "Squeaks");
  npc.CConv = 7;
  npc.Anchor = 3;
  // The creature only points at this local definition, so the pointer has to be cleared again
  // before the test ends; the rat stays in the game's list longer than npc exists.
  rat->NPCDef = &npc;
  rat->NPCDefID = 2;
  rat->GroupID = 5;
  rat->AIDist = 4;
  rat->AnchorX = 1, rat->AnchorY = 0;
  lines = Menu("key C\nkey I\nkey UP\n");
  EXPECT_TRUE(Has(lines, "ID: 1  DEF: 4  NPC: 2"));
  EXPECT_TRUE(Has(lines, std::string("DISP: ") + GetAIModeName(1) + "  GROUP: 5"));
  EXPECT_TRUE(Has(lines, "AIDIST: 4  ANCHOR: 1 0"));
  EXPECT_TRUE(Has(lines, "ANCHOR DIST: 3  POS: 1 0"));
  EXPECT_TRUE(Has(lines, "CCONV: 7"));
  // The statistics, in their order.
  rat->Def->AB = 3;
  rat->Def->Damage[2] = 1;
  rat->Def->Saves[0] = 4, rat->Def->Saves[1] = 5, rat->Def->Saves[2] = 6;
  rat->Def->Range = 2;
  rat->CurHP = 7;
  // With an NPC definition attached, the NPC's name leads and the creature's own follows in
  // brackets. The attack text is built from AB and the three Damage entries: 3, then 2d8+1.
  lines = After(Menu("key C\nkey S\nkey UP\n"), "NAME: Squeaks (Rat)");
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[1].rfind("Condition:", 0), 0u);
  EXPECT_EQ(lines[2], "HP: 7/10");
  EXPECT_EQ(lines[3], "AC: 51  Attack: 3 (2d8+1)");
  EXPECT_EQ(lines[4], "Range: 2  Delay: 0");
  EXPECT_EQ(lines[5], "Saves: 4 5 6");
  rat->NPCDef = nullptr;
  // Ally: the enemy marks go, the ally marks come.
  rat->TargetFlags = 0x02 | 0x04 | 0x10;
  Menu("key A\nkey L\nkey UP\n");
  // The flags go from 0x16 to 0x19: 0x02 and 0x04 are cleared, 0x08 and 0x01 are set, and 0x10,
  // which concerns neither side, must survive.
  EXPECT_EQ(rat->TargetFlags, 0x08 | 0x01 | 0x10);
  // HP: an empty entry only checks; a number is stored.
  Menu("key S\nkey C\nkey UP\nkey RETURN\n");
  EXPECT_EQ(rat->CurHP, 7);
  Menu("key S\nkey C\nkey UP\ntype 3\nkey RETURN\n");
  EXPECT_EQ(rat->CurHP, 3);
}

// Three different commands must each take a creature off the map and out of the list: killing it,
// setting its hit points to 0, and removing it. The final count of 0 shows that no list entry is
// left behind.
TEST_F(CheatCommands, KillHPZeroAndRemove) {
  Monster("Rat", 2, 1);
  Monster("Bat", 2, 3);
  Monster("Orc", 1, 2);
  Menu("key K\nkey UP\n");
  EXPECT_EQ(game->GetCreatureAt(2, 1, 0), nullptr);
  Menu("key S\nkey C\nkey DOWN\ntype 0\nkey RETURN\n");
  EXPECT_EQ(game->GetCreatureAt(2, 3, 0), nullptr);
  Menu("key R\nkey M\nkey C\nkey LEFT\n");
  EXPECT_EQ(game->GetCreatureAt(1, 2, 0), nullptr);
  EXPECT_EQ(game->CreatureList->GetCount(), 0);
  // The item on the party's own cell.
  CGItem* sword = Ground(kSword, 1);
  // The script object is made to point at the sword so that the removal has a reference to clean
  // up. If it stayed set, scripts would go on using an item that is no longer in the game.
  game->ScriptObject.Set(ScriptObjectKind::Item, sword);
  EXPECT_TRUE(Has(Menu("key R\nkey M\nkey I\nkey SPACE\n"), "REMOVE -- HERE -- Sword"));
  EXPECT_EQ(ItemsOnMap(), 0);
  EXPECT_EQ(game->QMap->GetTop(2, 2, 0), nullptr);
  EXPECT_FALSE(game->ScriptObject.IsSet());
}

// ---- creation and scripts ----

TEST_F(CheatCommands, InvincibleWithoutAScriptGivesEveryCountedItem) {
  // No script-chtinv.dat is written here, so the command takes its fallback: 10000 of each item
  // that is counted in quantities, and encumbrance switched off. It starts at 1 to make that
  // change visible.
  game->EncumbranceOn = 1;
  const std::vector<std::string> lines = Menu("key I\nkey N\n");
  EXPECT_TRUE(Has(lines, "Invinsible mode set"));
  EXPECT_TRUE(Has(lines, "Invinsible: No script"));
  EXPECT_EQ(pc().Creature->Def->AC, 10000);
  EXPECT_EQ(pc().Creature->CurHP, 10000);
  EXPECT_EQ(game->EncumbranceOn, 0);
  ASSERT_NE(Held(kArrow), nullptr);
  EXPECT_EQ(Held(kArrow)->Quantity, 10000);
  EXPECT_EQ(Held(kChest), nullptr);  // not counted in quantities
  // Again: the quantities add up.
  Menu("key I\nkey N\n");
  EXPECT_EQ(Held(kArrow)->Quantity, 20000);
}

TEST_F(CheatCommands, InvincibleRunsTheScenarioScriptAndRaisesTheLimit) {
  dir.Write("script-chtinv.dat", "SCRIPT: 3\n1 GiveItem 1 5\n2 M \"stocked\"\nEND\n");
  // The weight is set before the script runs, because the load is worked out as the items arrive:
  // 5 arrows at 10 each make 50. The limit then rises by that load, from 100 to 150, and
  // encumbrance stays on, unlike in the fallback.
  D(kArrow).Weight = 10;
  game->EncumbranceOn = 1;
  pc().MaxWeight = 100;
  const std::vector<std::string> lines = Menu("key I\nkey N\n");
  EXPECT_TRUE(Has(lines, "stocked"));
  EXPECT_EQ(game->EncumbranceOn, 1);
  EXPECT_EQ(Held(kArrow)->Quantity, 5);
  EXPECT_EQ(pc().Weight, 50);
  EXPECT_EQ(pc().MaxWeight, 150);
}

TEST_F(CheatCommands, MakeItemAsksForAQuantityOnlyForCountedItems) {
  std::vector<std::string> lines = Menu("key M\nkey A\nkey I\ntype 1\nkey RETURN\nkey RETURN\n");
  EXPECT_TRUE(Has(lines, "Using default of 1"));
  EXPECT_EQ(game->GetItemAt(2, 2, 0)->Quantity, 1);
  Menu("key M\nkey A\nkey I\ntype 1\nkey RETURN\ntype 40\nkey RETURN\n");
  // Index 0 is the top object of the cell. Reading 40, and not the earlier 1 or a merged 41, shows
  // that the new arrows lie there as an item of their own.
  EXPECT_EQ(game->GetItemAt(2, 2, 0)->Quantity, 40);
  lines = Menu("key M\nkey A\nkey I\ntype 8\nkey RETURN\n");  // the chest
  EXPECT_FALSE(Has(lines, "Quantity? "));
  EXPECT_EQ(game->GetItemAt(2, 2, 0)->DefID, kChest);
  EXPECT_TRUE(Has(Menu("key M\nkey A\nkey I\nkey RETURN\n"), "None (aborted)"));
  // A trigger on the party's cell.
  Menu("key M\nkey A\nkey T\ntype 9\nkey RETURN\n");
  EXPECT_EQ(game->QMap->GetTrigger(2, 2), 9);
  // The neighbouring cell is checked too, since the trigger must cover just the party's cell.
  EXPECT_EQ(game->QMap->GetTrigger(3, 2), 0);
}

// Three ways lead to a script file: a fixed test name, a number put straight after "script", and a
// name put after "script-". A file that can't be loaded prints the loader's error and also fails
// the command.
TEST_F(CheatCommands, RunScriptByItsMenu) {
  dir.Write("script-test.dat", "SCRIPT: 2\n1 M \"test ran\"\nEND\n");
  dir.Write("script12.dat", "SCRIPT: 2\n1 M \"twelve ran\"\nEND\n");
  dir.Write("script-hello.dat", "SCRIPT: 2\n1 M \"hello ran\"\nEND\n");
  EXPECT_TRUE(Has(Menu("key R\nkey S\nkey T\n"), "test ran"));
  EXPECT_TRUE(Has(Menu("key R\nkey S\nkey I\ntype 12\nkey RETURN\n"), "twelve ran"));
  EXPECT_TRUE(Has(Menu("key R\nkey S\nkey N\ntype hello\nkey RETURN\n"), "hello ran"));
  std::vector<std::string> lines = Menu("key R\nkey S\nkey N\ntype nothing\nkey RETURN\n");
  EXPECT_TRUE(Has(lines, "ERROR (RunScript): Could not load script"));
  EXPECT_TRUE(Has(lines, "ERROR: Command failed"));
  // SFLAG: 254 is taken and the menu shows again; 255 fails.
  lines = Menu("key R\nkey S\nkey S\ntype 254\nkey RETURN\nkey ESCAPE\n");
  EXPECT_EQ(game->SFlag, 254);
  // Setting the flag returns to the script menu, so its entry is printed twice and ESCAPE is
  // needed to leave. The refused 255 ends the command instead, and the stored 254 stays.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "S: Set SFLAG"), 2);
  EXPECT_FALSE(Has(lines, "ERROR: Command failed"));
  lines = Menu("key R\nkey S\nkey S\ntype 255\nkey RETURN\n");
  EXPECT_TRUE(Has(lines, "ERROR (RunScript): Invalid SFLAG value 255"));
  EXPECT_TRUE(Has(lines, "ERROR: Command failed"));
  EXPECT_EQ(game->SFlag, 254);
  // Improve: the key's capital letter names the file.
  dir.Write("script-chtipcA.dat", "SCRIPT: 2\n1 M \"improved\"\nEND\n");
  EXPECT_TRUE(Has(Menu("key I\nkey P\nkey A\n"), "improved"));
  lines = Menu("key I\nkey P\nkey B\n");
  EXPECT_TRUE(Has(lines, "ERROR (RunScript): Could not load script DATA1\\script-chtipcB.dat"));
  // A missing improvement script prints the loader's error but doesn't fail the command, unlike a
  // missing script in the run-script menu above.
  EXPECT_FALSE(Has(lines, "ERROR: Command failed"));
}

// ---- the world and the character ----

TEST_F(CheatCommands, AlterTileOnTheCellOrABorder) {
  // Cells are stored row by row, so the party's cell at (2, 2) is entry 2 * 8 + 2 = 18. Only the
  // first border exists, which is the north one.
  std::vector<uint16_t> cells(8 * 6, 1);
  game->MapCells = cells.data();
  CGMap map;
  map.Borders[0] = new CGMapBorder;
  game->MapObject = &map;
  const struct {
    const char* line;
    uint16_t cell, north;
    bool fails;
  } kCases[] = {{"12", 12, 0, false},    {"13 n", 12, 13, false}, {"14 N", 12, 14, false},
                {"15 e", 12, 14, false}, {"16 up", 12, 14, true}, {"x 3", 12, 14, false}};
  // The cases build on each other, so cell and north are the values after all the lines so far.
  // "13 n" changes the border and leaves the cell at 12, and "14 N" shows that case doesn't
  // matter. "15 e" names a border this map lacks, and "x 3" has no leading number; both change
  // nothing without failing. An unknown word such as "up" fails.
  for (const auto& c : kCases) {
    const std::vector<std::string> lines = Menu(std::string("key A\nkey T\ntype ") + c.line + "\nkey RETURN\n");
    EXPECT_EQ(cells[2 * 8 + 2], c.cell) << c.line;
    EXPECT_EQ(map.Borders[0]->FillTile, c.north) << c.line;
    EXPECT_EQ(Has(lines, "ERROR: Command failed"), c.fails) << c.line;
  }
  EXPECT_TRUE(Has(Menu("key A\nkey T\ntype 16 up\nkey RETURN\n"), "ERROR (CheatAlterTile): Unknown position: up"));
  // The map and the cells are locals of this test, so the game must let go of them before they are
  // destroyed.
  game->MapObject = nullptr;
  game->MapCells = nullptr;
}

TEST_F(CheatCommands, FlagsLightAndWind) {
  pc().FlagList = new CBList;
  ASSERT_EQ(pc().FlagList->Init(10), 1);
  Menu("key S\nkey F\ntype 5 3\nkey RETURN\ntype 1\nkey RETURN\n");
  uint8_t flag = 0;
  ASSERT_EQ(pc().FlagList->Get(5, &flag), 1);
  // "5 3" means flag byte 5, bit 3, with bits counted from 1: setting bit 3 gives 1 << 2 = 4.
  // Without a bit number the whole byte is replaced, as with 200 below.
  EXPECT_EQ(flag, 4);
  Menu("key S\nkey F\ntype 5\nkey RETURN\ntype 200\nkey RETURN\n");
  pc().FlagList->Get(5, &flag);
  EXPECT_EQ(flag, 200);
  // Bit 9 lies outside a byte, and a single bit can't take the value 2. Both entries must fail and
  // leave the 200 untouched.
  for (const char* bad : {"type 5 9\nkey RETURN\ntype 1\nkey RETURN\n", "type 5 3\nkey RETURN\ntype 2\nkey RETURN\n"}) {
    const std::vector<std::string> lines = Menu(std::string("key S\nkey F\n") + bad);
    EXPECT_TRUE(Has(lines, "ERROR: Command failed")) << bad;
    pc().FlagList->Get(5, &flag);
    EXPECT_EQ(flag, 200) << bad;
  }
  // Light on with points, then off.
  std::vector<std::string> lines = Menu("key S\nkey L\ntype 40\nkey RETURN\n");
  EXPECT_TRUE(Has(lines, "LIGHT ON"));
  EXPECT_EQ(game->LightPoints, 40);
  EXPECT_TRUE(Has(Menu("key S\nkey L\n"), "LIGHT OFF"));
  EXPECT_EQ(game->LightPoints, 0);
  // The light is off again at this point, so the command asks for points once more. Zero is
  // refused, as a light without points would not be on.
  EXPECT_TRUE(Has(Menu("key S\nkey L\ntype 0\nkey RETURN\n"), "Invalid value 0"));
  // Wind: a direction, then another key only resets the countdown.
  Menu("key S\nkey W\nkey E\n");
  EXPECT_EQ(game->Wind, 2);
  game->WindTimer = 3;
  Menu("key S\nkey W\nkey Q\n");
  EXPECT_EQ(game->Wind, 2);
  EXPECT_EQ(game->WindTimer, 10);
  Menu("key S\nkey W\nkey T\n");
  EXPECT_EQ(game->Wind, 0);
  // Switching the wind off stores the current direction, 2, in the map game data before Wind
  // becomes 0. Switching it on again brings that direction back, so the two toggles cancel out.
  EXPECT_EQ(game->MapGameData->Wind, 2);
  EXPECT_EQ(game->WindSetting, 0);
  Menu("key S\nkey W\nkey T\n");
  EXPECT_EQ(game->Wind, 2);
  EXPECT_EQ(game->WindSetting, 1);
}

TEST_F(CheatCommands, CharacterValues) {
  const struct {
    const char* keys;
    int16_t CGCreatureDef::*field;
    int16_t value;
  } kDefValues[] = {{"key B\ntype 7\nkey RETURN\n", &CGCreatureDef::AB, 7},
                    {"key C\ntype -3\nkey RETURN\n", &CGCreatureDef::AC, -3}};
  // Pointers to members let one loop check different fields of the definition. The armour class of
  // -3 shows that negative entries are accepted.
  for (const auto& v : kDefValues) {
    Menu(std::string("key S\nkey S\n") + v.keys);
    EXPECT_EQ(pc().Creature->Def->*v.field, v.value) << v.keys;
  }
  Menu("key S\nkey S\nkey H\ntype 33\nkey RETURN\n");
  EXPECT_EQ(pc().Creature->CurHP, 33);
  Menu("key S\nkey S\nkey S\ntype 9\nkey RETURN\n");
  EXPECT_EQ(pc().SP, 9);
  Menu("key S\nkey S\nkey W\ntype 1234\nkey RETURN\n");
  EXPECT_EQ(pc().Weight, 1234);
  // A vehicle with a hull takes the hit points.
  CGVehicle* raft = game->CreateVehicle(1);
  // The hull needs hit points in its definition for the vehicle to count as the target. The
  // character's 33 from before must then stay as it was.
  raft->Def->HP = 20;
  pc().Vehicle = raft;
  Menu("key S\nkey S\nkey H\ntype 12\nkey RETURN\n");
  EXPECT_EQ(raft->CurHP, 12);
  EXPECT_EQ(pc().Creature->CurHP, 33);
  // Levels without a class: the level check fails.
  const std::vector<std::string> lines = Menu("key S\nkey S\nkey L\ntype 0\nkey RETURN\ntype 3\nkey RETURN\n");
  EXPECT_TRUE(Has(lines, "Error (CheatSetStat): Could not check level up"));
  EXPECT_TRUE(Has(lines, "ERROR: Command failed"));
  // Raised from the dead; the inventory set by hand.
  pc().Creature->Def->HP = 25;
  // Clearing GameInPlay puts the game in its ended state. Raising the character must restore the
  // hit points to the definition's 25 and also put the game back in play, or the player could not
  // go on.
  game->GameInPlay = 0;
  EXPECT_TRUE(Has(Menu("key R\nkey U\n"), "ARISE CHICKEN, ARISE! :)"));
  EXPECT_EQ(pc().Creature->CurHP, 25);
  EXPECT_EQ(game->GameInPlay, 1);
  Menu("key S\nkey I\ntype 7\nkey RETURN\ntype 12\nkey RETURN\n");
  ASSERT_NE(Held(kTorch), nullptr);
  EXPECT_EQ(Held(kTorch)->Quantity, 12);
}

TEST_F(CheatCommands, MoveOptionsAndResetAnsweredNo) {
  Menu("key S\nkey A\nkey D\n");
  EXPECT_EQ(game->AIDiagonalNow, 0);
  Menu("key S\nkey A\nkey M\ntype 3\nkey RETURN\n");
  EXPECT_EQ(game->AIMoveTypeNow, 3);
  EXPECT_TRUE(Has(Menu("key S\nkey A\nkey M\ntype 0\nkey RETURN\n"), "Invalid value 0"));
  // The refused 0 must not overwrite the move type stored just before.
  EXPECT_EQ(game->AIMoveTypeNow, 3);
  const std::vector<std::string> lines = Menu("key R\nkey E\nkey N\n");
  EXPECT_TRUE(Has(lines, "Do you wish to reset the game? NO"));
  EXPECT_FALSE(Has(lines, "ERROR: Command failed"));
  EXPECT_EQ(lines.back(), "CMD:");
  EXPECT_EQ(game->GameInPlay, 1);
}

TEST_F(CheatCommands, AResetSwitchesTheOverheadAnimationAsTheConfigurationSays) {
  // The configuration read again by the reset names the animation; the map
  // shown goes along with it (this bare fixture has no map to reload after).
  dir.Write("scenario.dat", "ANIMATE: 0\n");
  // The game is prepared once with this configuration so that the reset has something to read
  // again. Animate is set back to 1 afterwards, on both the game and the display, so the zeros at
  // the end can only come from the reset.
  ASSERT_EQ(game->PrepNewGame(), 1);
  CMDisplay overhead;
  overhead.SetAnimate(1);
  game->OHDisplay = &overhead;
  game->Animate = 1;
  const std::vector<std::string> lines = Menu("key R\nkey E\nkey Y\n");
  // The display is a local, so the game's pointer to it is cleared right after the menu returns,
  // before any check.
  game->OHDisplay = nullptr;
  EXPECT_TRUE(Has(lines, "Do you wish to reset the game? YES"));
  EXPECT_EQ(game->Animate, 0);
  EXPECT_EQ(overhead.GetAnimate(), 0);
}

TEST_F(CheatCommands, ExitWithAnEmptyStackStaysOnTheMap) {
  game->ExitMap1 = CMapReturnPoint{0, 20, 1};  // a column past this map
  const std::vector<std::string> lines = Menu("key X\n");
  EXPECT_TRUE(Has(lines, "ERROR: Command failed"));
  // A return point has map, column and row. Column 20 is beyond the 8 columns of this map, so the
  // exit fails and must leave the party where it was.
  EXPECT_EQ(game->PartyX, 2);
}

TEST_F(CheatCommands, ZoomEnterOnAZoomMapFails) {
  game->OnZoomMap = 1;
  EXPECT_TRUE(Has(Menu("key Z\nkey E\nkey RETURN\n"), "ERROR: Command failed"));
}

// ---- the dumps ----

TEST_F(CheatCommands, GameVariablesWithAndWithoutTheirConditionalLines) {
  std::vector<std::string> lines = Menu("key V\nkey A\n");
  EXPECT_TRUE(Has(lines, "Border dir: 0"));
  EXPECT_TRUE(Has(lines, "Exit: None"));
  EXPECT_TRUE(Has(lines, "Extra turns: 0  Delay turns: 0"));
  EXPECT_TRUE(Has(lines, "ETable: 0  EGroup: 0"));
  // The lines for light, poison, terrain and encounters appear only when their values are set.
  // Comparing the start of each printed line catches them whatever numbers follow.
  for (const char* start : {"timer=", "Poison:", "Terrain delay:", "Terrain rate delay:", "Encounter count:"}) {
    for (const std::string& line : lines) EXPECT_NE(line.rfind(start, 0), 0u) << start;
  }
  game->ExitMap2 = CMapReturnPoint{4, 5, 6};  // only the second: still none
  EXPECT_TRUE(Has(Menu("key V\nkey A\n"), "Exit: None"));
  game->ExitMap1 = CMapReturnPoint{3, 1, 2};
  game->LightRate = 2, game->LightTimer = 1, game->LightRateNow = 2, game->LightBaseRate = 4;
  game->PoisonRate = 1, game->PoisonPCRate = 3, game->PoisonBaseRate = 5;
  // The timer in the poison line comes from the character's creature, while the two rates come
  // from the game, so both places have to be filled.
  pc().Creature->Poison = 7;
  game->TerrainEffect = 9;
  game->TerrainPRate = 2, game->TerrainRate = 6;
  lines = Menu("key V\nkey A\n");
  EXPECT_TRUE(Has(lines, "Exit: 3 1 2"));
  EXPECT_TRUE(Has(lines, "Exit2: 4 5 6"));
  EXPECT_TRUE(Has(lines, "timer=1, rate=2, base rate=4, amount=1"));
  EXPECT_TRUE(Has(lines, "Poison: timer=7, PC rate=3, base rate=5, damage mult=1"));
  EXPECT_TRUE(Has(lines, "Terrain delay: delay=0, points=0, effect=9"));
  EXPECT_TRUE(Has(lines, "Terrain rate delay: points=0, rate=6, base rate=0, prate=2"));
}

TEST_F(CheatCommands, ListsOfTheMapsObjects) {
  Monster("Rat", 1, 1);
  CGCreature* wolf = Monster("Wolf", 4, 4);
  wolf->TargetFlags = 0x08;
  CGCreature* bat = Monster("Bat", 5, 5);
  bat->TargetFlags = 0x02;
  // A non-zero State makes the listing mark the creature as off the map. It is still listed with
  // its coordinates and counted in the total.
  bat->State = 1;
  std::vector<std::string> lines = Menu("key L\nkey C\n");
  EXPECT_EQ(After(lines, "List:"), (std::vector<std::string>{"List:", "1 at 1 1: Rat", "2 at 4 4: Wolf (ally)",
                                                             "3 (offmap 5 5): Bat (enemy)", "Total: 3", "CMD:"}));
  Ground(kSword, 1, 3, 3);
  lines = Menu("key L\nkey I\n");
  EXPECT_TRUE(Has(lines, "1 at 3 3: Sword (11)"));
  EXPECT_TRUE(Has(lines, "Total: 1"));
  lines = Menu("key L\nkey V\n");
  // An empty list is a valid result with a total of 0, in contrast to a list that doesn't exist,
  // which fails below.
  EXPECT_TRUE(Has(lines, "Total: 0"));
  // No list at all fails.
  lines = Menu("key L\nkey L\n");
  EXPECT_TRUE(Has(lines, "ERROR: Command failed"));
  EXPECT_FALSE(Has(lines, "List:"));
}

TEST_F(CheatCommands, TriggersOfCellsAndZones) {
  EXPECT_EQ(After(Menu("key L\nkey T\n"), "None"), (std::vector<std::string>{"None", "CMD:"}));
  game->TriggerList = new CVPIList;
  ASSERT_EQ(game->TriggerList->Init(4, 0), 1);
  auto* once = new CGTrigger;
  once->TrigFlags = CGTrigger::kOnce | CGTrigger::kDone;
  game->TriggerList->Add(3, once);
  game->TriggerList->Add(4, new CGTrigger);
  // With -1 for the far corner, the rectangle is a single cell. The map is listed row by row,
  // which is why trigger 5 at (0, 1) comes between 3 at (1, 0) and 4 at (6, 1), regardless of the
  // IDs.
  game->QMap->SetTriggerRect(3, 1, 0, -1, -1);
  game->QMap->SetTriggerRect(5, 0, 1, -1, -1);  // not in the list
  game->QMap->SetTriggerRect(4, 6, 1, -1, -1);
  game->ZoneTriggers = new CVPList;
  game->ZoneTriggers->Init(3);
  auto zone = [&](uint16_t id, uint16_t x1) {
    auto* z = new CGTriggerZone;
    z->TriggerID = id;
    z->X1 = x1;
    z->Y1 = 1, z->X2 = 2, z->Y2 = 3;
    return z;
  };
  // 0xFFFF is printed as -1, so the coordinate is shown as a signed 16-bit number. The three zones
  // cover a known trigger, an ID of 0, and an ID that isn't in the list. Six lines are printed in
  // all, yet the total is 3, so it is not a count of lines.
  game->ZoneTriggers->Set(1, zone(3, 0xFFFF));
  game->ZoneTriggers->Set(2, zone(0, 1));
  game->ZoneTriggers->Set(3, zone(9, 1));
  EXPECT_EQ(After(Menu("key L\nkey T\n"), "List:"),
            (std::vector<std::string>{"List:", "3 at 1 0 (ONCE) (DONE)", "5 at 0 1  !ERROR: Missing from list",
                                      "4 at 6 1", "3 at zone -1 1 2 3  ONCE  DONE",
                                      "0 at zone 1 1 2 3  !ERROR: Missing ID",
                                      "9 at zone 1 1 2 3  !ERROR: Missing from list", "Total: 3", "CMD:"}));
}

TEST_F(CheatCommands, TileInfoWithoutATileAndTheTileBenchmark) {
  std::vector<uint16_t> cells(8 * 6, 0);
  game->MapCells = cells.data();
  game->MapObject = nullptr;
  EXPECT_EQ(After(Menu("key T\nkey I\n"), "Tile ID: 0"), (std::vector<std::string>{"Tile ID: 0", "CMD:"}));
  std::vector<std::string> lines = Menu(
      "key 1\ntype 4\nkey RETURN\ntype 10\nkey RETURN\ntype 5\nkey RETURN\ntype 0\n"
      "key RETURN\n");
  EXPECT_TRUE(Has(lines, "*** Benchmarks ***"));
  EXPECT_TRUE(Has(lines, "Invalid tile"));
  EXPECT_FALSE(Has(lines, "End time: H:12 M:0 S:0 MS:0"));
  // The same answers with tile 6 instead of 0 let the benchmark run. Its times differ from run to
  // run, so the loop below only looks for the start of the two time lines.
  lines = Menu("key 1\ntype 4\nkey RETURN\ntype 10\nkey RETURN\ntype 5\nkey RETURN\ntype 6\nkey RETURN\n");
  bool start = false, end = false;
  for (const std::string& line : lines) {
    start = start || line.rfind("Start time: H:", 0) == 0;
    end = end || line.rfind("End time: H:", 0) == 0;
  }
  EXPECT_TRUE(start);
  EXPECT_TRUE(end);
  // There is no benchmark 9, so the command must stop before it asks for the number of moves.
  EXPECT_FALSE(Has(Menu("key 1\ntype 9\nkey RETURN\n"), "Moves? "));
  game->MapCells = nullptr;
}

// The sub-menus of the commands, each shown whole.
TEST_F(CheatCommands, TheCommandsMenusWhole) {
  // These two values are shown in brackets in the movement menu, so fixed numbers make its
  // expected text "(1)" and "(2)".
  game->AIDiagonalNow = 1;
  game->AIMoveTypeNow = 2;
  const struct {
    const char* keys;
    std::vector<std::string> menu;
  } kCases[] = {
      {"key S\nkey S\nkey Q\n",
       {"B: AB", "C: AC", "H: HP", "S: SP", "L: XP (additional) and levels (additional)", "X: XP (additional)",
        "W: Weight (in milliunits)"}},
      {"key S\nkey W\nkey Q\n", {"T: Toggle On/Off", "N: North", "E: East", "S: South", "W: West", "C: Calm"}},
      {"key S\nkey A\nkey Q\n", {"D: Toggle diagonal (1)", "M: Move type (2)"}},
      {"key R\nkey S\nkey ESCAPE\n",
       {"I: By ID (script[ID].dat", "F: By filename (starting from CWD)", "N: By name (script-[NAME].dat)",
        "T: Test script (script-test.dat)", "S: Set SFLAG"}},
      {"key 1\nkey RETURN\n",
       {"> *** Benchmarks ***", "1) Multi-freemove (East)", "2) Multi-move", "3) Sound", "4) Tileset access"}},
      {"key C\nkey O\nkey Q\n",
       {"*** Conv Count Tool ***", "1: Current map and display", "2: Current map, display, and save",
        "3: Total and display", "4: Total, display, and save"}},
  };
  for (const auto& c : kCases) {
    // Each case starts comparing at its menu's first line and is cut to the expected length, which
    // drops the prompts printed after it. The last key of each case leaves the menu.
    std::vector<std::string> lines = After(Menu(c.keys), c.menu.front());
    ASSERT_GE(lines.size(), c.menu.size()) << c.keys;
    lines.resize(c.menu.size());
    EXPECT_EQ(lines, c.menu) << c.keys;
  }
}

// ---- the party ----

TEST_F(CheatCommands, PartyAddAndSplitMessages) {
  EXPECT_TRUE(Has(Menu("key P\nkey A\nkey A\n"), "Party not allowed in this scenario"));
  EXPECT_TRUE(Has(Menu("key P\nkey A\nkey S\n"), "No party!"));
  game->PartyMaxSize = 4;
  EXPECT_TRUE(Has(Menu("key P\nkey A\nkey A\ntype nobody\nkey RETURN\n"), "ERROR: Failed to load"));
  // A failed load must not leave an empty party behind: the list is still null, and the active
  // character is unharmed.
  EXPECT_EQ(game->PartyList, nullptr);
  EXPECT_EQ(game->ActivePC->Creature->CurHP, 10);  // the active character stayed
}

TEST_F(CheatCommands, ASmallerPartySizeKeepsTheMembersItLeavesOut) {
  game->PartyMaxSize = 4;
  game->PartyList = new CVPList;
  ASSERT_EQ(game->PartyList->Init(4), 1);
  // Party positions count from 1. The three members fill slots 1 to 3 of 4, so the sizes chosen
  // below decide who is left out.
  game->PartyList->Set(1, game->ActivePC);
  auto* second = new CPCObject;
  auto* third = new CPCObject;
  game->PartyList->Set(2, second);
  game->PartyList->Set(3, third);
  // The active member would be left out: refused.
  game->ActivePC = third;
  std::vector<std::string> lines = Menu("key P\nkey A\nkey M\ntype 2\nkey RETURN\nkey Y\n");
  EXPECT_TRUE(Has(lines, "ERROR: Command failed"));
  // Size 2 would drop slot 3, where the active member stands. The refusal must come before
  // anything is changed, so both the size and the member are still there.
  EXPECT_EQ(game->PartyMaxSize, 4);
  EXPECT_EQ(game->PartyList->Get(3), third);
  // So is any member while the party is split.
  game->ActivePC = static_cast<CPCObject*>(game->PartyList->Get(1));
  // The first member is active again and would fit in a party of 2, so the split is the only
  // reason left for the refusal.
  game->PartySplit = 1;
  EXPECT_TRUE(Has(Menu("key P\nkey A\nkey M\ntype 2\nkey RETURN\nkey Y\n"), "ERROR: Command failed"));
  game->PartySplit = 0;
  // Otherwise the members past the size stay with the game (freed with it).
  lines = Menu("key P\nkey A\nkey M\ntype 1\nkey RETURN\nkey Y\n");
  EXPECT_TRUE(Has(lines, "Done"));
  EXPECT_EQ(game->PartyMaxSize, 1);
  EXPECT_EQ(game->PartyList->GetSize(), 1);
  ASSERT_NE(game->DroppedMembers, nullptr);
  // Reducing the size to 1 moves the members from slots 2 and 3 into DroppedMembers instead of
  // freeing them, so pointers to them elsewhere in the game remain valid.
  EXPECT_EQ(game->DroppedMembers->GetCount(), 2);
}

}  // namespace
