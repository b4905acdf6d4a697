// AccumOfferItem, CheckStoredValue, AdjustStoredValue and Treasure: numbers
// kept in four of the character's flag bytes, and treasure.
#include "framework/lists/b_list.h"
#include "world/script_input_fixture.h"

namespace {

// A stored value has no storage of its own: value n is a little-endian 32-bit number laid over
// flags n to n+3. With the ten flags set up here, 1 to 7 are the numbers that fit.
class StoredValueCommands : public ScriptInputTest {
 protected:
  void SetUp() override {
    ScriptInputTest::SetUp();
    EnterWithText();
    game->ActivePC->FlagList = new CBList;
    game->ActivePC->FlagList->Init(10);
  }
  uint8_t Flag(int n) const {
    uint8_t value = 0;
    game->ActivePC->FlagList->Get(n, &value);
    return value;
  }
  uint32_t Value(int n) const {
    uint32_t value = 0;
    EXPECT_EQ(game->ActivePC->FlagList->GetDWord(n, &value), 1);
    return value;
  }
  // Each line runs as a script of its own and must stop it with exactly this message. The 0 given
  // to Failed is the position of the failing line counted from 0, not its script number 10.
  void CheckFails(const std::vector<std::pair<std::string, std::string>>& fails) {
    for (const auto& f : fails) {
      EXPECT_EQ(Run({"10 " + f.first}), 0) << f.first;
      EXPECT_EQ(Printed(), Failed(f.second, 0)) << f.first;
    }
  }
};

TEST_F(StoredValueCommands, ValuesShareTheFlagBytesLowestFirst) {
  // 256 is 0x100, so its low byte leaves flag 1 at 0 and the next byte puts 1 in flag 2, where
  // value 2 begins.
  EXPECT_EQ(Run({"1 AdjustStoredValue 1 256"}), 1);
  EXPECT_EQ(Flag(1), 0);
  EXPECT_EQ(Flag(2), 1);
  EXPECT_EQ(Value(2), 1u);  // value 2 overlaps value 1
  // Value 7 fills flags 7 to 10 and leaves value 1 alone, which goes from 256 to 256 - 300 = -44.
  EXPECT_EQ(Run({"1 AdjustStoredValue 7 -3", "2 AdjustStoredValue 1 -300"}), 1);
  EXPECT_EQ(static_cast<int32_t>(Value(7)), -3);
  EXPECT_EQ(static_cast<int32_t>(Value(1)), -44);
  // Sums wrap at 32 bits.
  game->ActivePC->FlagList->Init(10);
  EXPECT_EQ(Run({"1 AdjustStoredValue 3 2147483647", "2 AdjustStoredValue 3 2"}), 1);
  EXPECT_EQ(Value(3), 0x80000001u);
  // Value 8 would need flag 11, and flags count from 1. The invalid tag shows up because the
  // condition holds: the sum above left 0x80 in flag 6, so value 5 reads 0x8000, not 0, and the
  // jump to 99 is tried.
  CheckFails({{"AdjustStoredValue 8 1", "SCRIPT ERROR (AdjustStoredValue): Could not get flag"},
              {"AdjustStoredValue 0 1", "SCRIPT ERROR (AdjustStoredValue): Could not get flag"},
              {"AdjustStoredValue 1", "SCRIPT ERROR (AdjustStoredValue): Argument underrun"},
              {"CheckStoredValue 8 == 0 100", "SCRIPT ERROR (CheckStoredValue): Could not get flag"},
              {"CheckStoredValue 5 = 0 100", "SCRIPT ERROR (CheckStoredValue): Unknown condition: ="},
              {"CheckStoredValue 5 == 0", "SCRIPT ERROR (CheckStoredValue): Argument underrun"},
              {"CheckStoredValue 5 != 0 99", "SCRIPT ERROR (CheckStoredValue): Invalid tag 99"}});
}

TEST_F(StoredValueCommands, CheckStoredValueComparesTheValueWithANumber) {
  // The numbers compared sit on and right beside -2, so a bound off by one would show: "> -3"
  // jumps while "> -2" does not.
  ASSERT_EQ(Run({"1 AdjustStoredValue 5 -2"}), 1);
  const std::pair<const char*, const char*> cases[] = {
      {"== -2", "100"}, {"== 2", "next"}, {"!= 2", "100"},  {"!= -2", "next"}, {"> -3", "100"},  {"> -2", "next"},
      {"< -1", "100"},  {"< -2", "next"}, {">= -2", "100"}, {">= -1", "next"}, {"<= -2", "100"}, {"<= -3", "next"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Branch(std::string("CheckStoredValue 5 ") + c.first + " 100"), c.second) << c.first;
}

TEST_F(StoredValueCommands, AccumOfferItemTakesOneUnitAndAddsTheAmountTyped) {
  Inventory({{1, 40}});
  CGItem* gold = game->GetInvItemObj(1);
  Type("30");
  EXPECT_EQ(Branch("AccumOfferItem 1 1 100"), "next");
  // The amount typed goes to the value, not off the stack: one unit leaves (40 to 39) while value
  // 1 grows by 30.
  EXPECT_EQ(gold->Quantity, 39);
  EXPECT_EQ(Value(1), 30u);
  Type("0");
  EXPECT_EQ(Branch("AccumOfferItem 1 1 100"), "100");
  Type("");
  EXPECT_EQ(Branch("AccumOfferItem 1 1 100"), "100");
  // More than the 39 still held, so the line jumps and neither the stack nor the value changes, as
  // with 0 and an empty answer.
  Type("41");
  EXPECT_EQ(Branch("AccumOfferItem 1 1 100"), "100");
  Type("3");
  EXPECT_EQ(Branch("AccumOfferItem 2 1 100"), "100");  // not held
  EXPECT_EQ(gold->Quantity, 39);
  EXPECT_EQ(Value(1), 30u);
  // A value that cannot be written fails after the unit was taken.
  Type("5");
  EXPECT_EQ(Run({"10 AccumOfferItem 1 8 100"}), 0);
  std::vector<std::string> expected = Failed("SCRIPT ERROR (AccumOfferItem): Could not get flag", 0);
  expected.insert(expected.begin(), "5");  // the answer's echo
  EXPECT_EQ(Printed(), expected);
  EXPECT_EQ(gold->Quantity, 38);
  CheckFails({{"AccumOfferItem 1 8", "SCRIPT ERROR (AccumOfferItem): Argument underrun"}});
}

TEST_F(StoredValueCommands, TreasureGoesOnWhateverItGives) {
  // Just the flow is checked: the script falls through to the next line, whatever was given.
  EXPECT_EQ(Branch("Treasure 44"), "next");
  CheckFails({{"Treasure", "SCRIPT ERROR (Treasure): Argument underrun"}});
}

}  // namespace
