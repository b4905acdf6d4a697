// AbilCheck and CreatureAbilCheck: a percentile roll on the character's
// attributes and saves or a creature's saves and power, against a target.
#include "data/record_list.h"
#include "framework/random.h"
#include "world/script_cell_fixture.h"

namespace {

// Runs AbilCheck and CreatureAbilCheck with rolls known beforehand and checks the branch taken and
// the lines printed. SetUp gives the character fixed attributes and saves, so a test can add the
// base value to the roll and place the target exactly on or just above the sum. NextRoll predicts
// the roll and leaves the generator seeded for the command that follows. Each command run uses up
// that state, so a second run that needs the same roll must be preceded by SeedRandom.
class AbilityChecks : public ScriptCellTest {
 protected:
  void SetUp() override {
    // Must be written before Enter, which changes to map 1; the creature tests take their rat from
    // this list as number 1.
    MapData(1, "CLIST: 2\nC: 1 1 3 2\nEND\n");
    ScriptCellTest::SetUp();
    Enter();
    int16_t* at = game->ActivePC->Attributes;
    at[0] = 11;  // STR
    at[1] = 13;  // AGI
    at[2] = 15;  // STA
    at[3] = 20;  // INT
    at[4] = 17;  // WIS
    at[5] = 20;  // CHA
    CGCreatureDef* def = game->ActivePC->Creature->Def;
    def->Saves[0] = 31;  // reflex
    def->Saves[1] = 40;  // fortitude
    def->Saves[2] = 52;  // will
  }
  // The roll the next RandomInt(1, 100) gives after seeding with the seed.
  static int NextRoll(uint32_t seed) {
    SeedRandom(seed);
    const int roll = RandomInt(1, 100);
    // Seeds again because the draw above moved the generator on; the command's own draw then
    // repeats the returned roll, provided nothing else draws in between.
    SeedRandom(seed);
    return roll;
  }
};

TEST_F(AbilityChecks, AbilitiesAgainstTheTarget) {
  struct Case {
    std::string word;
    int base;
  };
  // The averages drop their fraction: PER and PILOT both count as 16. If either were rounded up to
  // 17, the target one above the sum would be met too and the second check below would fail.
  const Case cases[] = {
      {"STR", 11},   {"AGI", 13}, {"STA", 15}, {"INT", 20},
      {"WIS", 17},   {"CHA", 20}, {"PER", 16},  // (17 + 20 + 13) / 3 = 16.67
      {"PILOT", 16},                            // (20 + 13) / 2 = 16.5
      {"R", 31},     {"F", 40},   {"W", 52},
  };
  game->Verbosity = 2;
  for (const Case& c : cases) {
    for (uint32_t seed : {1u, 77u}) {
      const int modified = c.base + NextRoll(seed);
      // The target met exactly jumps; one above goes on.
      EXPECT_EQ(Branch("AbilCheck " + c.word + " " + std::to_string(modified) + " 100"), "100") << c.word;
      SeedRandom(seed);
      EXPECT_EQ(Branch("AbilCheck " + c.word + " " + std::to_string(modified + 1) + " 100"), "next") << c.word;
    }
  }
}

TEST_F(AbilityChecks, RollLineAndDebugLine) {
  game->Verbosity = 3;
  struct Case {
    std::string line;
    bool rollLine;
  };
  const Case cases[] = {
      {"AbilCheck STR 999 100", true},    {"AbilCheck STR 999 100 -S", false},    {"AbilCheck PER 999 100", false},
      {"AbilCheck PER 999 100 -V", true}, {"AbilCheck PER 999 100 -V -S", false}, {"AbilCheck F 999 100 -V", true},
  };
  for (const Case& c : cases) {
    const int roll = NextRoll(5);
    // "AbilCheck " is 10 characters long, so the word runs from index 10 to the next space.
    const std::string word = c.line.substr(10, c.line.find(' ', 10) - 10);
    const int base = word == "STR" ? 11 : word == "PER" ? 16 : 40;
    ASSERT_EQ(Run({"10 " + c.line, "20 M next"}), 1) << c.line;
    std::vector<std::string> expected;
    if (c.rollLine) {
      expected.push_back("Abil: " + word + "  Roll: " + std::to_string(roll) +
                         "  Modified: " + std::to_string(base + roll));
    }
    expected.push_back("next");
    EXPECT_EQ(Printed(), expected) << c.line;
  }
  game->Verbosity = 2;
  const int roll = NextRoll(9);
  // Switched on only after NextRoll, whose own draw would otherwise print a debug line too and add
  // to the expected output.
  gDebugOn = 1;
  ASSERT_EQ(Run({"10 AbilCheck STR 5 100", "20 M next", "100 M jumped"}), 1);
  EXPECT_EQ(Printed(),
            (std::vector<std::string>{"DBG: Modified random number = " + std::to_string(roll),  // the draw's own
                                      "DBG (AbilCheck): Adj roll: " + std::to_string(11 + roll) + " (target: 5)",
                                      "jumped"}));
  gDebugOn = 0;
}

TEST_F(AbilityChecks, CreatureChecks) {
  CGCreature* rat = RecordAt<CGCreature>(game->CreatureList, 1);
  ASSERT_NE(rat, nullptr);
  rat->Def->Saves[0] = 5;
  rat->Def->Saves[1] = 6;
  rat->Def->Saves[2] = 7;
  rat->Def->PLevel = 9;
  const std::pair<std::string, int> types[] = {{"R", 5}, {"F", 6}, {"W", 7}, {"POWER", 9}};
  for (const auto& [type, value] : types) {
    const int modified = value + NextRoll(3);
    EXPECT_EQ(Branch("CreatureAbilCheck 1 " + type + " " + std::to_string(modified) + " 100"), "100") << type;
    SeedRandom(3);
    EXPECT_EQ(Branch("CreatureAbilCheck 1 " + type + " " + std::to_string(modified + 1) + " 100"), "next") << type;
  }
  // 0 names the script's creature.
  game->ScriptTarget = rat;
  // Needs no seeding: 9 plus a roll of at least 1 is above the target 0.
  EXPECT_EQ(Branch("CreatureAbilCheck 0 POWER 0 100"), "100");
  game->ScriptTarget = nullptr;
}

TEST_F(AbilityChecks, TheRollSpendsTheCharactersMorale) {
  // 10% of 30 morale, 3 points, go into the roll and are gone.
  game->ActivePC->Morale = 30;
  const int roll = NextRoll(5);
  EXPECT_EQ(Branch("AbilCheck STR " + std::to_string(11 + roll + 3) + " 100"), "100");
  EXPECT_EQ(game->ActivePC->Morale, 27);
  // The same roll again, so only the morale differs: 10% of 27 is 2.7, cut to 2, which leaves the
  // sum one short of the target and the morale at 25.
  SeedRandom(5);
  EXPECT_EQ(Branch("AbilCheck STR " + std::to_string(11 + roll + 3) + " 100"), "next");  // 2 points now
  EXPECT_EQ(game->ActivePC->Morale, 25);
}

TEST_F(AbilityChecks, Failures) {
  // The target 0 is met by every roll, so the jump is tried and a missing tag shows; with a target
  // out of reach it would go unnoticed. Creature 0 fails because no script creature is set here.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"AbilCheck LUCK 10 100", "SCRIPT ERROR (AbilCheck): Invalid type \"LUCK\""},
      {"AbilCheck str 10 100", "SCRIPT ERROR (AbilCheck): Invalid type \"str\""},
      {"AbilCheck STR 0 99", "SCRIPT ERROR (AbilCheck): Invalid tag 99"},
      {"AbilCheck STR 0 100 -Q", "SCRIPT ERROR (AbilCheck): Invalid option: -Q"},
      {"AbilCheck STR 0", "SCRIPT ERROR (AbilCheck): Argument underrun"},
      {"CreatureAbilCheck 0 R 0 100", "SCRIPT ERROR (CreatureAbilCheck): Could not get creature 0"},
      {"CreatureAbilCheck 1 STR 0 100", "SCRIPT ERROR (CreatureAbilCheck): Invalid type \"STR\""},
      {"CreatureAbilCheck 1 R 0 99", "SCRIPT ERROR (CreatureAbilCheck): Invalid tag 99"},
      {"CreatureAbilCheck 1 R 0", "SCRIPT ERROR (CreatureAbilCheck): Argument underrun"},
  };
  for (const auto& [line, message] : cases) {
    EXPECT_EQ(Run({"10 " + line, "20 M next", "100 M jumped"}), 0) << line;
    EXPECT_EQ(Printed(), Failed(message, 0)) << line;
  }
  // A number beyond the creature list (of 2) also gets the list's line.
  EXPECT_EQ(Run({"10 CreatureAbilCheck 7 R 0 100"}), 0);
  std::vector<std::string> beyond = Failed("SCRIPT ERROR (CreatureAbilCheck): Could not get creature 7", 0);
  // Creature numbers count from 1 and list positions from 0, so 7 is looked up at position 6. The
  // list reports first, hence the insertion at the front.
  beyond.insert(beyond.begin(), "ERROR (CVPList::Get): Position out of range: 6");
  EXPECT_EQ(Printed(), beyond);
}

}  // namespace
