// The compound message CMessage: its words and values, the line it builds,
// and the lines of its failures.
#include "data/characters/c_spell_list.h"
#include "world/script_cell_fixture.h"

namespace {

class CMessageCommand : public ScriptCellTest {
 protected:
  void SetUp() override {
    ScriptCellTest::SetUp();
    Enter();
  }
  // Ten complex spells; spell 3 costs 200 and is named "Fireball".
  void Spells() const {
    auto* list = new CGCSpellList;
    list->Init(10);
    for (int i = 1; i <= 10; ++i) {
      auto* spell = new CGCSpell;
      SetOwnedString(&spell->Name, i == 3 ? "Fireball" : "Spark");
      spell->SPCost = i == 3 ? 200 : 1;
      list->Set(i, spell);
    }
    game->CSpells = list;  // freed with the game's definitions
  }
};

TEST_F(CMessageCommand, JoinsWordsAndValuesIntoOneLine) {
  Spells();
  Inventory({{1, 25}, {1, 4}});
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> printed;
  };
  const Case cases[] = {
      // No blanks between words and no line end of its own.
      {{"10 CM Hello World", "20 CM \"!\""}, {"HelloWorld!"}},
      {{"10 CM -FOO \"%s%n\" 100%"}, {"-FOO%s%n100%"}},
      {{"10 CM \"Gold: \" -CURRENCY \" coins\" -NL", "20 CM \"next\""}, {"Gold: 25 coins", "next"}},
      // INT 20 and CHA 20 give the factor 0.9.
      {{"10 CM -PRICE 10 \"/\" -SELLPRICE 10 \"/\" -PRICE 1"}, {"9/11/1"}},
      {{"10 CM -SPCOST 3*2 \"/\" -SPCOST 99 \"/\" -SPCOST 3 \"/\" -SPELLNAME 3"}, {"144/0/200/Fireball"}},
      {{"10 CM -SPELLNAME 0 \"after\""}, {"ERROR (CVPList::Get): Position out of range: -1", "after"}},
      {{"10 CM -ICOUNT 2 \"/\" -ICOUNT TARGET"}, {"4/0"}},
      {{"10 CM -ICOUNT 65538"}, {"4"}},  // the ID in 16 bits
      // The list's complaint ends the row the words began.
      {{"10 CM a -ICOUNT 9 b"}, {"aERROR (CVPList::Get): Position out of range: 8", "0b"}},
      {{"10 CM -CREDIT \"[\" -CREATURE \"]\""}, {"0[]"}},
      {{"10 CM -PCNAME \" \" -TARGETX \",\" -TARGETY \" \" -TARGETNUMBER \" \" -SFLAG"}, {"Hero 3,-4 77 200"}},
      {{"10 CM a -SHM NEUSE b", "20 CM \" \" -SHM OTHER c"}, {"aNo effectb "}},
      {{"10 CM a -PARTYONLY b"}, {"a"}},
      // Any line's arguments, the running line's own among them.
      {{"5 Def a b", "10 CM -DEFARGS 5 \"|\" -DEF 5 \"|\" -DEFARGS 10"}, {"a b|a|-DEFARGS 5 | -DEF 5 | -DEFARGS 10"}},
  };
  game->ScriptObjectX = 3;
  game->ScriptObjectY = -4;
  game->ScriptValue1 = 77;
  game->SFlag = 200;
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.lines), 1) << c.lines[0];
    EXPECT_EQ(Printed(), c.printed) << c.lines[0];
  }
  // The facing by name; nothing above 3.
  const char* const directions[] = {"NORTH", "EAST", "SOUTH", "WEST", ""};
  for (uint8_t facing = 0; facing <= 4; ++facing) {
    game->Facing = facing;
    EXPECT_EQ(Run({"10 CM \"<\" -DIR \">\""}), 1);
    EXPECT_EQ(Printed(), std::vector<std::string>{std::string("<") + directions[facing] + ">"});
  }
  // While a party is played, -PARTYONLY lets the rest through.
  game->PartyList = new CVPList;
  game->PartyList->Init(1);
  game->PartyList->Set(1, game->ActivePC);  // the party owns its members
  EXPECT_EQ(Run({"10 CM a -PARTYONLY b"}), 1);
  EXPECT_EQ(Printed(), std::vector<std::string>{"ab"});
}

TEST_F(CMessageCommand, PricesHoldAtTheEdgeOfTheNumberRange) {
  // A factor of 0 (the attributes' half and the modifier at 200), then below it.
  game->PCAttribMod = 180;
  EXPECT_EQ(Run({"10 CM -PRICE 10 \"/\" -SELLPRICE 10"}), 1);
  EXPECT_EQ(Printed(), std::vector<std::string>{"0/2147483647"});
  game->PCAttribMod = 300;
  EXPECT_EQ(Run({"10 CM -PRICE 10 \"/\" -SELLPRICE 2000000000"}), 1);
  EXPECT_EQ(Printed(), std::vector<std::string>{"-5/-2147483648"});
}

TEST_F(CMessageCommand, FailuresKeepWhatWasPrintedBefore) {
  struct Case {
    const char* line;
    std::string error;
  };
  const Case cases[] = {
      {"10 CM", "SCRIPT ERROR (CMessage): Argument underrun"},
      {"10 CM a -PRICE", "SCRIPT ERROR (CMessage -PRICE): Argument underrun"},
      {"10 CM a -SELLPRICE", "SCRIPT ERROR (CMessage -SELLPRICE): Argument underrun"},
      {"10 CM a -DEF", "SCRIPT ERROR (CMessage -DEF): Argument underrun"},
      {"10 CM a -DEFARGS", "SCRIPT ERROR (CMessage -DEF): Argument underrun"},
      {"10 CM a -SPELLNAME", "SCRIPT ERROR (CMessage -SPNAME): Argument underrun"},
      {"10 CM a -SPCOST", "SCRIPT ERROR (CMessage -SPCOST): Argument underrun"},
      {"10 CM a -ICOUNT", "SCRIPT ERROR (CMessage -ICOUNT): Argument underrun"},
      {"10 CM a -SHM", "SCRIPT ERROR (CMessage -SHM): Argument underrun"},
      {"10 CM a -PRICE 0", "SCRIPT ERROR (CMessage -PRICE): Invalid cost 0"},
      {"10 CM a -SELLPRICE -3", "SCRIPT ERROR (CMessage -SELLPRICE): Invalid cost -3"},
      {"10 CM a -DEF 70000", "SCRIPT ERROR (CMessage -DEF): Invalid DEF tag 4464"},
      {"10 CM a -DEF 10", "SCRIPT ERROR (CMessage -DEF): Invalid DEF tag 10"},  // not a Def line
      {"10 CM a -DEFARGS 99", "SCRIPT ERROR (CMessage -DEF): Invalid DEF tag 99"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run({c.line, "20 CM \"not reached\""}), 0) << c.line;
    std::vector<std::string> expected = Failed(c.error, 0);
    // The words before the failing option stay on the row the error ends.
    if (std::string(c.line) != "10 CM") expected[0] = "a" + expected[0];
    EXPECT_EQ(Printed(), expected) << c.line;
  }
}

}  // namespace
