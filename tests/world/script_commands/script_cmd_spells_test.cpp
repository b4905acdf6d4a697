// GiveCSpells, GiveCSpellsEx and CheckSPCost: teaching complex spells after
// the class, known-spell and spell-point tests, and a spell's cost.
#include "data/characters/c_spell_list.h"
#include "data/characters/class_def.h"
#include "framework/lists/word_array.h"
#include "world/script_cell_fixture.h"

namespace {

class SpellCommands : public ScriptCellTest {
 protected:
  void SetUp() override {
    ScriptCellTest::SetUp();
    Enter();
    // Spells 1 to 4 cost 2, 4, 6, 20; the class allows 1, 2, 4 and 9 (which
    // the list does not hold).
    auto* list = new CGCSpellList;
    list->Init(4);
    const uint8_t costs[] = {2, 4, 6, 20};
    for (int i = 1; i <= 4; ++i) {
      auto* spell = new CGCSpell;
      spell->SPCost = costs[i - 1];
      list->Set(i, spell);
    }
    game->CSpells = list;  // freed with the game's definitions
    auto* cls = new CGClassDef;
    cls->Spells = new uint16_t[4]{1, 2, 4, 9};
    cls->SpellCount = 4;
    game->ActivePC->SetOwnedClass(cls);
    game->ActivePC->SP = 5;
    game->ActivePC->SPMax = 10;
  }
  bool Knows(uint16_t id) const { return game->ActivePC->Spells && game->ActivePC->Spells->Contains(id); }
  void CheckFails(const std::vector<std::pair<std::string, std::string>>& fails) {
    for (const auto& f : fails) {
      EXPECT_EQ(Run({"10 " + f.first}), 0) << f.first;
      EXPECT_EQ(Printed(), Failed(f.second, 0)) << f.first;
    }
  }
};

TEST_F(SpellCommands, GiveCSpellsResultCodesInTheOrderOfTheTests) {
  // Spell 2 known already; 3 not allowed; 9 missing from the list; 4 too dear.
  game->ActivePC->Spells = new CWordArray;
  game->ActivePC->Spells->Add(2);
  const std::pair<int, int> cases[] = {{1, 1}, {2, 3}, {3, 2}, {9, 0}, {4, 4}};
  for (const auto& [spell, code] : cases) {
    game->SFlag = 77;
    const std::string line = "GiveCSpells -RESULTFLAG -TAG 100 -ID " + std::to_string(spell) + " -VERIFY -GIVE";
    EXPECT_EQ(Run({"1 " + line, "2 CM -SFLAG", "3 BREAK", "100 M given", "101 CM -SFLAG"}), 1) << spell;
    const std::vector<std::string> expected =
        code == 1 ? std::vector<std::string>{"given", "1"} : std::vector<std::string>{std::to_string(code)};
    EXPECT_EQ(Printed(), expected) << spell;
    EXPECT_EQ(Knows(static_cast<uint16_t>(spell)), code == 1 || code == 3) << spell;
  }
}

TEST_F(SpellCommands, GiveCSpellsTagsAndErrors) {
  // No test run: the spell counts as verified.
  EXPECT_EQ(Branch("GiveCSpells -ID 3 -GIVE -TAG 100"), "100");
  EXPECT_TRUE(Knows(3));
  EXPECT_EQ(Branch("GiveCSpells -TAG !N50 -ID 1 -VERIFY"), "next");
  EXPECT_EQ(Branch("GiveCSpells -TAG !N50 -ID 3 -VERIFY"), "50");
  // The options run in the order written: a failed test ends them, and a
  // tag or result flag written after it is never read.
  game->SFlag = 77;
  EXPECT_EQ(Branch("GiveCSpells -ID 3 -VERIFY -TAG !N50 -RESULTFLAG"), "next");
  EXPECT_EQ(game->SFlag, 77);
  EXPECT_EQ(Branch("GiveCSpells -ID 3 -VERIFY -TAG"), "next");
  EXPECT_EQ(Branch("GiveCSpells -ID 1 -VERIFY -TAG !N50 -RESULTFLAG"), "next");
  EXPECT_EQ(game->SFlag, 0);
  EXPECT_EQ(Branch("GiveCSpells"), "next");
  CheckFails({{"GiveCSpells -ID", "SCRIPT ERROR (GiveCSpells -ID): Argument underrun"},
              {"GiveCSpells -ID 1 -TAG", "SCRIPT ERROR (GiveCSpells -TAG): Argument underrun"},
              {"GiveCSpells -VERIFY", "SCRIPT ERROR (GiveCSpells -VERIFY): ID undefined"},
              {"GiveCSpells -GIVE", "SCRIPT ERROR (GiveCSpells -GIVE): ID undefined"},
              {"GiveCSpells -ID 1 -verify", "SCRIPT ERROR (GiveCSpells): Invalid option: -verify"},
              {"GiveCSpells -ID 1 -TAG 99", "SCRIPT ERROR (GiveCSpells): Invalid tag 99"}});
}

TEST_F(SpellCommands, GiveCSpellsExSwitchesAffectTheIDsAfterThem) {
  EXPECT_EQ(Run({"1 GiveCSpellsEx 1 -VERIFY 2 -RESULTFLAG"}), 1);
  EXPECT_TRUE(Knows(1));
  EXPECT_FALSE(Knows(2));
  EXPECT_EQ(game->SFlag, 1);
  // The first failing test ends the list.
  EXPECT_EQ(Run({"1 GiveCSpellsEx -RESULTFLAG 3 2"}), 1);
  EXPECT_EQ(game->SFlag, 2);
  EXPECT_FALSE(Knows(2));
  EXPECT_EQ(Branch("GiveCSpellsEx -GIVE 3 -TAG 100"), "100");
  EXPECT_TRUE(Knows(3));
  EXPECT_EQ(Branch("GiveCSpellsEx -TAG !100 4"), "100");
  // After the failing test of spell 4 nothing more is read.
  game->SFlag = 77;
  EXPECT_EQ(Branch("GiveCSpellsEx 4 -TAG !100 -RESULTFLAG"), "next");
  EXPECT_EQ(game->SFlag, 77);
  CheckFails({{"GiveCSpellsEx 0", "SCRIPT ERROR (GiveCSpellsEx): ID undefined"},
              {"GiveCSpellsEx 2 -TAG", "SCRIPT ERROR (GiveCSpellsEx -TAG): Argument underrun"},
              {"GiveCSpellsEx -ALL 2", "SCRIPT ERROR (GiveCSpellsEx): Invalid option: -ALL"},
              {"GiveCSpellsEx -GIVE -TAG N99 4", "SCRIPT ERROR (GiveCSpellsEx): Invalid tag N99"}});
  EXPECT_TRUE(Knows(4));  // given before the failing jump
}

TEST_F(SpellCommands, CheckSPCostAgainstPointsAndNumbers) {
  const std::pair<const char*, const char*> cases[] = {
      {"2 < SP 100", "100"},         {"3 > SP 100", "100"},
      {"3 <= SP 100", "next"},       {"4 > SPM 100", "100"},
      {"4 == SPM 100", "next"},      {"3 == 6 100", "100"},
      {"2 == 8 100 -MULT 2", "100"}, {"1 == 8 100 -MULT 2 -MULT 2", "100"},
      {"1 != 2 100", "next"},        {"1 >= 2 100", "100"},
      {"9 == 0 100", "next"},  // no such spell
      {"9 ?? 0 100", "next"},        {"4 == 65535 100 -MULT 255 -MULT 255", "100"},
  };
  for (const auto& c : cases) EXPECT_EQ(Branch(std::string("CheckSPCost ") + c.first), c.second) << c.first;
  CheckFails({{"CheckSPCost 1 == 2", "SCRIPT ERROR (CheckSPCost): Argument underrun"},
              {"CheckSPCost 1 == 2 100 -MULT", "SCRIPT ERROR (CheckSPCost -MULT): Argument underrun"},
              {"CheckSPCost 1 == 2 100 -TIMES 2", "SCRIPT ERROR (CheckSPCost): Invalid option: -TIMES"},
              {"CheckSPCost 1 ?? 2 100", "SCRIPT ERROR (CheckSPCost): Unknown condition: ??"},
              {"CheckSPCost 1 == 2 99", "SCRIPT ERROR (CheckSPCost): Invalid tag 99"}});
}

}  // namespace
