// The order options on the demo's character: moving known spells, the
// casting mode and the custom inventory order.
#include "commands/order_options.h"

#include <string>
#include <vector>

#include "data/characters/c_spell_list.h"
#include "framework/lists/word_array.h"
#include "framework/lists/word_list.h"
#include "shell/demo_play_fixture.h"
#include "support/host_runner.h"

namespace {

using testsupport::Has;

class OrderOptions : public DemoPlayTest {
 protected:
  // Three spells of 4, 6 and 8 points, known in the order 1 2 3.
  void ThreeSpells(uint16_t maxSP) {
    dir.Write("cspells.dat",
              "QUORVELDAN1987 DATA V1\nLIST: 3\nSPELL: 1 \"One\"\nSP: 4\nREFID: 1\nSPELL: 2 \"Two\"\nSP: 6\n"
              "REFID: 1\nSPELL: 3 \"Three\"\nSP: 8\nREFID: 1\n");
    FreeCSpellList(game->CSpells);
    game->CSpells = LoadCSpellList(1);
    ASSERT_NE(game->CSpells, nullptr);
    CPCObject* pc = game->ActivePC;
    delete pc->Spells;
    pc->Spells = new CWordArray;
    for (uint16_t id : {1, 2, 3}) pc->Spells->Add(id);
    pc->SPMax = maxSP;
  }
  std::vector<uint16_t> Known() const {
    const CWordArray* s = game->ActivePC->Spells;
    return std::vector<uint16_t>(s->values, s->values + s->count);
  }
};

TEST_F(OrderOptions, ReorderingTheKnownSpells) {
  ThreeSpells(20);
  Keys("type 3\nkey RETURN\ntype 1\nkey RETURN\nkey RETURN\n");
  EXPECT_EQ(ReorderKnownSpellList(game), 1);
  EXPECT_EQ(Known(), (std::vector<uint16_t>{3, 1, 2}));
  const std::vector<std::string> lines = Printed();
  EXPECT_TRUE(Has(lines, "1: One (4 SP)"));
  EXPECT_TRUE(Has(lines, "(<RETURN> to exit)"));
  EXPECT_TRUE(Has(lines, "1: Three (8 SP)"));  // listed again in the new order
  EXPECT_EQ(lines.back(), "CMD:");
  // A number naming no listed spell asks again; so does every number while
  // no spell is affordable.
  Keys("type 4\nkey RETURN\ntype 2\nkey RETURN\ntype 9\nkey RETURN\nkey RETURN\n");
  EXPECT_EQ(ReorderKnownSpellList(game), 1);
  EXPECT_EQ(Known(), (std::vector<uint16_t>{3, 1, 2}));
  Printed();
  game->ActivePC->SPMax = 0;
  Keys("type 1\nkey RETURN\ntype 1\nkey RETURN\nkey RETURN\n");
  EXPECT_EQ(ReorderKnownSpellList(game), 1);
  EXPECT_FALSE(Has(Printed(), "To where?"));
  EXPECT_EQ(Known(), (std::vector<uint16_t>{3, 1, 2}));
  // Without entries, or without complex spells.
  game->ActivePC->Spells->count = 0;
  EXPECT_EQ(ReorderKnownSpellList(game), 0);
  EXPECT_TRUE(Has(Printed(), "ERROR (ReorderKnownSpellList): Invalid list size 0"));
  FreeCSpellList(game->CSpells);
  game->CSpells = nullptr;
  EXPECT_EQ(ReorderKnownSpellList(game), 1);
  EXPECT_TRUE(Has(Printed(), "Complex spells are not defined"));
}

TEST_F(OrderOptions, TheCastingMode) {
  struct Case {
    const char* keys;
    const char* answer;
    uint8_t mode;
  } cases[] = {{"type 1\nkey RETURN\n", "Cast mode=1", 1},
               {"type 2\nkey RETURN\n", "None", 1},
               {"key RETURN\n", "None", 1},
               {"type 0\nkey RETURN\n", "Cast mode=0", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Keys(c.keys);
    EXPECT_EQ(SwitchCastingMode(game), 1);
    const std::vector<std::string> lines = Printed();
    EXPECT_TRUE(Has(lines, c.answer));
    EXPECT_EQ(game->CastingMode, c.mode);
  }
}

TEST_F(OrderOptions, TheCustomInventoryOrder) {
  game->InvOptions = 0;
  Keys("key D\n");
  EXPECT_EQ(InventoryOptions(game), 1);
  std::vector<std::string> lines = Printed();
  EXPECT_TRUE(Has(lines, "No custom order defined"));
  EXPECT_FALSE(Has(lines, "(Custom order currently defined)"));
  EXPECT_EQ(lines.back(), "CMD:");
  // S makes the definition order the player's own: it is shown and saved.
  Keys("key S\nkey Y\n");
  EXPECT_EQ(InventoryOptions(game), 1);
  ASSERT_NE(game->InvOrderList, nullptr);
  EXPECT_EQ(game->InvOrderList->values[0], 1);
  EXPECT_EQ(game->InvOptions & 1, 1);
  Printed();
  Keys("key X\n");
  EXPECT_EQ(InventoryOptions(game), 1);
  EXPECT_TRUE(Has(Printed(), "(Custom order currently defined)"));
  const std::string saveDat = dir.Root() + "/save.dat";
  ASSERT_EQ(game->SaveGameDatFile(saveDat.c_str()), 1);
  EXPECT_NE(testsupport::ReadFile(saveDat).find("INVORDER: "), std::string::npos);
  std::remove(saveDat.c_str());
  // D, answered no, keeps it; answered yes, the scenario's order comes back.
  Keys("key D\nkey N\n");
  EXPECT_EQ(InventoryOptions(game), 1);
  EXPECT_EQ(game->InvOptions & 1, 1);
  Keys("key D\nkey Y\n");
  EXPECT_EQ(InventoryOptions(game), 1);
  EXPECT_EQ(game->InvOptions & 1, 0);
  ASSERT_NE(game->InvOrderList, nullptr);
  EXPECT_EQ(game->InvOrderList->values[0], 19);  // DefaultsLast.dat's first ID
  // A broken default leaves no list behind.
  game->InvOptions |= 1;
  dir.Write("DefaultsLast.dat", "QUORVELDAN1987 DATA V1\nINVORDER: x\n");
  Printed();
  Keys("key D\nkey Y\n");
  EXPECT_EQ(InventoryOptions(game), 0);
  EXPECT_TRUE(Has(Printed(), "ERROR (InventoryOptions): Could not load inventory order list"));
  EXPECT_EQ(game->InvOrderList, nullptr);
}

}  // namespace
