// InventorySelect: the menu of held items, the sale to a merchant, the
// entry handed to a template, and the jumps.
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/maps/placed_objects.h"
#include "script/script_line_ref.h"
#include "world/script_party_fixture.h"

namespace {

// Plays the InventorySelect command with prepared keystrokes and checks the printed menu, the
// stacks left in the inventory and the line the script goes to. The command works through its
// options from left to right: -FIELDS names the columns of the list, -MENU shows the held entries
// and takes the choice, and -SELL, -GOTOTAG or -SETARGCOMMAND acts on it. Keys must therefore be
// called before Run, with one answer for each question that will come up. The inventory carries
// over between the runs of a test until Stacks replaces it.
class InventorySelect : public ScriptPartyTest {
 protected:
  void SetUp() override {
    ScriptPartyTest::SetUp();
    dir.Write("objdefs.dat",
              "QUORVELDAN1987 DATA V1\n"
              "CLIST: 1\nC: 1 \"Rat\" 5 1 LAND HOSTILE 4 10 1 1 3 0 5 0\nEND\n"
              "ILIST: 3\nI: 1 \"Gold\" 6 CURRENCY 0\nI: 2 \"Arrows\" 6 TOOL 0\nI: 3 \"Pelt\" 6 TOOL 0\nEND\n");
    // Built anew after objdefs.dat is written, so that ItemDefs holds the three items below;
    // Stacks looks them up there.
    game = std::make_unique<CGame>();
    ASSERT_EQ(game->Init(&control, display.get(), 1), 1);
    Enter();
    Party(1, {"Ann"});
    Stacks({{1, 0}, {2, 7}, {3, 1}});
    // No trading attributes: a price factor of exactly 1.
    for (auto& a : game->ActivePC->Attributes) a = 0;
    game->PCAttribMod = 0;
  }
  // The active character's stacks {item ID, pieces}, item n at position n.
  void Stacks(const std::vector<std::pair<uint16_t, int32_t>>& stacks) const {
    auto* inv = new CGInventory;
    inv->Items = new CVPList;
    // The list is sized by the number of stacks while items are placed by ID, so the IDs passed in
    // must run from 1 to that number without a gap.
    inv->Items->Init(static_cast<int32_t>(stacks.size()));
    for (const auto& [id, pieces] : stacks) {
      auto* item = new CGItem;
      item->DefID = id;
      item->Def = static_cast<CGItemDef*>(game->ItemDefs->Get(id));
      // A stack of 0 pieces is still an item on the list. Gold is set up this way: an empty purse
      // that a sale can pay into.
      item->Quantity = pieces;
      inv->Items->Set(id, item);
    }
    inv->ItemDefs = game->ItemDefs;
    // The character owns the inventory, so the old one is freed before the new one takes its
    // place. The item definitions are only borrowed from the game.
    delete game->ActivePC->Inventory;
    game->ActivePC->Inventory = inv;
  }
  int32_t Held(uint16_t id) const { return GetInvItemQty(game->ActivePC->Inventory, id); }
};

TEST_F(InventorySelect, SellsBatchesOfWhatTheCharacterHolds) {
  // The numbers are read in threes after the field names: item 2 at 10 gold for 2 pieces, item 3
  // at 5 for 1, item 4 at 9 for 1. The character holds no item 4, so the menu leaves it out and
  // numbers only the other two.
  const std::string sale =
      "10 InventorySelect -ITAG 90 -FIELDS ID PRICE QUANTITY -MENU \"$QUANTITY $ITEM for $PRICE$ gold\" \"Sell? \" "
      "2 10 2 3 5 1 4 9 1 -SELL";
  const std::vector<std::string> script = {sale, "20 M \"sold\"", "30 BREAK", "90 M \"none\""};
  // 7 arrows make 3 batches of 2: the how-many question, then 3 batches paid.
  Keys("type 1\nkey RETURN\ntype 3\nkey RETURN\n");
  EXPECT_EQ(Run(script), 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1: 2 Arrows for 10 gold", "2: 1 Pelt for 5 gold", "Sell? 1",
                                               "How many (you have 3)? 3", "sold"}));
  // Three batches take 6 of the 7 arrows and pay 3 * 10 = 30 gold.
  EXPECT_EQ(Held(2), 1);
  EXPECT_EQ(Held(1), 30);
  // One arrow is no batch: the pelt is first now, and a single batch needs
  // no question; 0, too many or a wrong number keep all.
  Keys("type 1\nkey RETURN\n");
  EXPECT_EQ(Run(script), 1);
  EXPECT_EQ(Held(3), 0);
  // The pelt's 5 gold is added to the 30 from the first run.
  EXPECT_EQ(Held(1), 35);
  EXPECT_EQ(Lines().back(), "sold");
  for (const char* keys : {"type 0\nkey RETURN\n", "type 9\nkey RETURN\n"}) {
    Keys(keys);
    EXPECT_EQ(Run(script), 1);
    EXPECT_EQ(Lines().back(), "none") << keys;  // the -ITAG jump
  }
  Stacks({{1, 0}, {2, 7}, {3, 0}});
  // Seven arrows make 3 batches, so asking for 4 is refused as a whole rather than cut to 3, and
  // the script takes the -ITAG jump.
  Keys("type 1\nkey RETURN\ntype 4\nkey RETURN\n");
  EXPECT_EQ(Run(script), 1);
  EXPECT_EQ(Lines().back(), "none");
  EXPECT_EQ(Held(2), 7);
  // Nothing held that the list names.
  Stacks({{1, 0}, {2, 1}, {3, 0}});
  // One arrow is short of a batch of 2 and no pelt is left, so the menu is empty. It prints
  // "(none)" without asking "Sell?", and no keys are needed.
  EXPECT_EQ(Run(script), 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"(none)", "none"}));
}

TEST_F(InventorySelect, PricesFollowTheTradersFactor) {
  // A factor of 0.9: selling prices divided, buying prices multiplied.
  game->ActivePC->Attributes[3] = 20;
  // Indices 3 and 5 are the attributes that the Give command calls INT and CHA.
  game->ActivePC->Attributes[5] = 20;
  // Selling, 10 / 0.9 = 11.1 is shown as 11; buying, 10 * 0.9 = 9. A price of 1 shows as 1 both
  // ways. The third list has no ID field, so $ITEM stays as the bare word and the quantity counts
  // as 1. Its price is already the largest 32-bit value and stays there when divided by 0.9.
  const std::vector<std::string> cases[] = {
      {"10 InventorySelect -FIELDS ID PRICE -MENU \"$ITEM $PRICE\" \"? \" 2 10 3 1"},
      {"10 InventorySelect -BUYPRICE -FIELDS ID PRICE -MENU \"$ITEM $PRICE\" \"? \" 2 10 3 1"},
      {"10 InventorySelect -FIELDS X PRICE -MENU \"$ITEM $$PRICE $QUANTITY\" \"? \" a 2147483647"},
  };
  const std::vector<std::string> printed[] = {
      {"1: Arrows 11", "2: Pelt 1", "?"},
      {"1: Arrows 9", "2: Pelt 1", "?"},
      {"1: ITEM 2147483647 1", "?"},
  };
  for (size_t i = 0; i < 3; ++i) {
    // An empty answer chooses nothing, and without -ITAG the script just goes on, so the run still
    // returns 1.
    Keys("key RETURN\n");
    EXPECT_EQ(Run(cases[i]), 1);
    EXPECT_EQ(Lines(), printed[i]) << cases[i][0];
  }
}

TEST_F(InventorySelect, APaymentThatCannotBeMadeKeepsTheGoods) {
  // No purse to pay into.
  delete static_cast<CGItem*>(game->ActivePC->Inventory->Items->Get(1));
  game->ActivePC->Inventory->Items->Set(1, nullptr);
  Keys("type 1\nkey RETURN\ntype 1\nkey RETURN\n");
  // The failed payment prints an error but does not stop the script, hence the 1. All 7 arrows are
  // still there, so the goods go only when the payment works.
  EXPECT_EQ(Run({"10 InventorySelect -FIELDS ID PRICE QUANTITY -MENU \"$ITEM\" \"? \" 2 10 2 -SELL"}), 1);
  EXPECT_TRUE(testsupport::Has(Lines(), "SCRIPT ERROR (InventorySelect -SELL): Could not give payment"));
  EXPECT_EQ(Held(2), 7);
  // Selling every piece of an equipped item stops the script quietly.
  Stacks({{1, 0}, {2, 2}, {3, 0}});
  // Ammo holds the item's position in the inventory. The single batch of 2 would use up the whole
  // stack, which is what the refusal is about.
  game->ActivePC->Ammo = 2;
  Keys("type 1\nkey RETURN\n");
  EXPECT_EQ(Run({"10 InventorySelect -FIELDS ID PRICE QUANTITY -MENU \"$ITEM\" \"? \" 2 10 2 -SELL",
                 "20 M \"went on\""}),
            0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1: Arrows", "? 1", "In use!  You may not sell this item.",
                                               "ERROR (RunScript): Could not run script"}));
  EXPECT_EQ(Held(2), 2);
}

TEST_F(InventorySelect, TheChoiceGoesToATemplateOrALine) {
  const std::vector<std::string> script = {
      "10 InventorySelect -FIELDS ID WORD -MENU \"$ITEM\" \"? \" 2 shoot 3 skin -SETARGCOMMAND",
      "20 RunTemplateCommands -SETCOMMAND 100 -GETARGCOMMAND -COMMAND 100",
      "30 BREAK",
      "100 CM $ARG1 \" \" $ARG2 -NL",
  };
  Keys("type 2\nkey RETURN\n");
  EXPECT_EQ(Run(script), 1);
  EXPECT_EQ(Lines().back(), "3 skin");
  // The script is freed after its run: the stored line is no longer there.
  EXPECT_EQ(Run({"10 RunTemplateCommands -SETCOMMAND 10 -GETARGCOMMAND -COMMAND 10"}), 0);
  EXPECT_EQ(Lines(), Failed("SCRIPT ERROR (RunTemplateCommands -GETARGCOMMAND): Script target object not set", 0));

  // The first entry carries tag 40 in its TAG column, so the choice itself decides which line runs
  // next; the BREAK at 45 keeps "fifty" out.
  Keys("type 1\nkey RETURN\n");
  EXPECT_EQ(Run({"10 InventorySelect -FIELDS ID TAG -MENU \"$ITEM\" \"? \" 2 40 3 50 -GOTOTAG", "20 BREAK",
                 "40 M \"forty\"", "45 BREAK", "50 M \"fifty\""}),
            1);
  EXPECT_EQ(Lines().back(), "forty");
  // The options after the jump still run: the entry (its first value at
  // argument 6) is stored as well.
  game->ScriptValue1 = 0;
  Keys("type 1\nkey RETURN\n");
  EXPECT_EQ(Run({"10 InventorySelect -FIELDS ID TAG -MENU \"$ITEM\" \"? \" 2 40 3 50 -GOTOTAG -SETARGCOMMAND", "20 BREAK",
                 "40 M \"forty\""}),
            1);
  EXPECT_EQ(Lines().back(), "forty");
  // Counted from 0 at -FIELDS: ID is 1, TAG 2, -MENU 3 and its two strings 4 and 5, so the first
  // entry's value 2 is argument 6.
  EXPECT_EQ(game->ScriptValue1, 6);
  struct Case {
    std::string line;
    std::string keys;
    std::string error;
  };
  const Case cases[] = {
      {"10 InventorySelect -FIELDS ID TAG -MENU \"$ITEM\" \"? \" 2 77 -GOTOTAG", "type 1\nkey RETURN\n",
       "SCRIPT ERROR (InventorySelect -GOTOTAG): Invalid tag 77"},
      {"10 InventorySelect -FIELDS ID -MENU \"$ITEM\" \"? \" 2 -GOTOTAG", "type 1\nkey RETURN\n",
       "SCRIPT ERROR (InventorySelect -GOTOTAG): Tag field not set"},
      {"10 InventorySelect -SELL", "", "SCRIPT ERROR (InventorySelect -SELL): Result arg not set"},
      {"10 InventorySelect -FIELDS ID -MENU \"$ITEM\" \"? \" 2 -SELL", "type 1\nkey RETURN\n",
       "SCRIPT ERROR (InventorySelect -SELL): Price field not set"},
      {"10 InventorySelect -FIELDS PRICE -MENU \"$ITEM\" \"? \" 2 -SELL", "type 1\nkey RETURN\n",
       "SCRIPT ERROR (InventorySelect -SELL): ID field not set"},
      {"10 InventorySelect -SETARGCOMMAND", "", "SCRIPT ERROR (InventorySelect -SETARGCOMMAND): Result arg not set"},
      {"10 InventorySelect -FIELDS ID PRICE -MENU a b 2 10 3", "",
       "SCRIPT ERROR (InventorySelect -MENU): Missing fields"},
      {"10 InventorySelect -MENU a b", "", "SCRIPT ERROR (InventorySelect -MENU): Argument underrun"},
      {"10 InventorySelect -FIELDS -MENU a b 2", "", "SCRIPT ERROR (InventorySelect -FIELDS): Argument underrun"},
      {"10 InventorySelect -ITAG", "", "SCRIPT ERROR (InventorySelect -ITAG): Argument underrun"},
      {"10 InventorySelect -ITAG 5", "", "SCRIPT ERROR (InventorySelect): Invalid tag 5"},
      {"10 InventorySelect -X", "", "SCRIPT ERROR (InventorySelect): Invalid option: -X"},
      {"10 InventorySelect", "", "SCRIPT ERROR (InventorySelect): Argument underrun"},
  };
  for (const Case& c : cases) {
    if (!c.keys.empty()) Keys(c.keys);
    EXPECT_EQ(Run({c.line}), 0) << c.line;
    EXPECT_TRUE(testsupport::Has(Lines(), c.error)) << c.line;
  }
}

}  // namespace
