// The scripts' trade with the active character: prices, giving and taking
// items, and the item tests, run as scripts over the item fixture.
#include "world/item_script_fixture.h"

namespace {

class ItemCommands : public ItemScriptTest {
 protected:
  void SetUp() override {
    ItemScriptTest::SetUp();
    pc().Attributes[3] = 10;  // INT
    pc().Attributes[5] = 12;  // CHA: price factor 0.945
  }
  int32_t Qty(uint16_t id) { return GetInvItemQty(pc().Inventory, id); }
};

TEST_F(ItemCommands, PMessagePricesPaymentsReceiptsAndExactAmounts) {
  ASSERT_EQ(
      Run({"1 PMessage \"Cost: \" -PRICE 40 -NL -SELL \"Offer: \" -PRICE 40 -NL -EXACT \"List: \" -PRICE 40 -NL"}), 1);
  EXPECT_EQ(Out(), (std::vector<std::string>{"Cost: 38", "Offer: 42", "List: 40"}));
  // -QMULT multiplies the adjusted price; a text is never a format.
  game->ScriptValue2 = 12;
  ASSERT_EQ(Run({"1 PMessage \"%d%s \" -EXACT -QMULT -PRICE 3 -NL"}), 1);
  EXPECT_EQ(Out(), (std::vector<std::string>{"%d%s 36"}));
  // A price below 1 fails after what was printed before it.
  EXPECT_EQ(Run({"1 PMessage \"A\" -EXACT -PRICE 0"}), 0);
  EXPECT_EQ(Out(), (std::vector<std::string>{"ASCRIPT ERROR (PMessage -PRICE): Invalid cost 0", "SCRIPT ERROR: Line 0",
                                             "ERROR (RunScript): Could not run script"}));
  EXPECT_EQ(Run({"1 PMessage -PRICE"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (PMessage -PRICE): Argument underrun"));
  EXPECT_EQ(Run({"1 PMessage -FOO"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (PMessage): Invalid option: -FOO"));
}

TEST_F(ItemCommands, GiveItemQuantitiesOptionsAndWarnings) {
  ASSERT_EQ(Run({"1 GiveItem 1 12 -SHOW"}), 1);
  EXPECT_EQ(Qty(kArrow), 12);
  EXPECT_TRUE(Has(Out(), "You gain: Arrow: 12"));
  // -TOTAL tops up to the total; at or past it nothing is given.
  ASSERT_EQ(Run({"1 GiveItem 1 20 -TOTAL"}), 1);
  EXPECT_EQ(Qty(kArrow), 20);
  ASSERT_EQ(Run({"1 GiveItem 1 5 -TOTAL -SHOW"}), 1);
  EXPECT_EQ(Qty(kArrow), 20);
  EXPECT_TRUE(Out().empty());
  // -QSA and -QMULT read the chosen amount; MODPRICE adjusts as a receipt.
  game->ScriptValue2 = 3;
  ASSERT_EQ(Run({"1 GiveItem 13 -QSA", "2 GiveItem 13 2 -QMULT", "3 GiveItem 13 40 MODPRICE"}), 1);
  EXPECT_EQ(Qty(kGold), 3 + 6 + 42);
  // A quantity of 0, or one that multiplies to below 1, gives nothing; a
  // dashed word is no quantity (the warning, then 1).
  ASSERT_EQ(Run({"1 GiveItem 13 0"}), 1);
  EXPECT_EQ(Qty(kGold), 51);
  ASSERT_EQ(Run({"1 GiveItem 13 -5"}), 1);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (GiveItem): Invalid quantity -5"));
  EXPECT_EQ(Qty(kGold), 52);
  game->ScriptValue2 = static_cast<uint32_t>(-2);
  ASSERT_EQ(Run({"1 GiveItem 13 5 -QMULT"}), 1);
  EXPECT_EQ(Qty(kGold), 52);
  // The warnings go on: an invalid quantity gives 1, an invalid ID gives ID 0.
  ASSERT_EQ(Run({"1 GiveItem 1 -X"}), 1);
  EXPECT_EQ(Qty(kArrow), 21);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (GiveItem): Invalid quantity -X"));
  // -REFID takes the reference of the item whose script runs.
  CGItem* raft = Ground(kRaftItem, 1);
  game->ScriptObject.Set(ScriptObjectKind::Item, raft);
  D(kRaftItem).RefID = kKey;
  ASSERT_EQ(Run({"1 GiveItem -REFID"}), 1);
  EXPECT_EQ(Qty(kKey), 1);
  game->ScriptObject.Clear();
  EXPECT_EQ(Run({"1 GiveItem 1 1 -BAD"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (GiveItem): Invalid option: -BAD"));
  EXPECT_EQ(Run({"1 GiveItem"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (GiveItem): Argument underrun"));
}

TEST_F(ItemCommands, GiveItemPastTheMaximumPutsTheRestOnTheGround) {
  D(kArrow).Max = 10;
  Give(kArrow, 8);
  ASSERT_EQ(Run({"1 GiveItem 1 5"}), 1);
  EXPECT_EQ(Qty(kArrow), 10);
  ASSERT_EQ(ItemsOnMap(), 1);
  const CGItem* ground = game->GetItemAt(game->PartyX, game->PartyY, 0);
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->DefID, kArrow);
  EXPECT_EQ(ground->Quantity, 3);
}

TEST_F(ItemCommands, TakeItemTakesWhatIsHeldOrJumps) {
  Give(kArrow, 12);
  CGItem* torch = Give(kTorch, 1);
  torch->CurCharges = 3;
  // Enough: taken; the charges back to the definition's.
  EXPECT_EQ(Branch("TakeItem 7 1 9"), "no");
  EXPECT_EQ(Qty(kTorch), 0);
  EXPECT_EQ(torch->CurCharges, 50);
  // Too few: the failure line; without one nothing happens.
  EXPECT_EQ(Branch("TakeItem 1 13 9"), "yes");
  EXPECT_EQ(Branch("TakeItem 1 13"), "no");
  EXPECT_EQ(Qty(kArrow), 12);
  game->ScriptValue2 = 5;
  EXPECT_EQ(Branch("TakeItem 1 2 9 -QMULT"), "no");
  EXPECT_EQ(Qty(kArrow), 2);
  EXPECT_EQ(Branch("TakeItem 1 -4 9"), "yes");
  EXPECT_EQ(Qty(kArrow), 2);
  EXPECT_EQ(Run({"1 TakeItem 1 1 9 FOO"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (TakeItem): Invalid option: FOO"));
  EXPECT_EQ(Run({"1 TakeItem 1 1 8"}), 1);
  EXPECT_EQ(Run({"1 TakeItem 1 5 8"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (TakeItem): Invalid tag 8"));
}

TEST_F(ItemCommands, TakeItemOfferTakesTheTypedAmount) {
  struct Row {
    const char* typed;
    const char* branch;
    int32_t left;
  };
  // 10 gold held, 3 asked.
  const Row rows[] = {{"3", "no", 7},    {"5", "no", 5},   {"2", "yes", 8},
                      {"-5", "yes", 10}, {"x", "yes", 10}, {"11", "yes", 10}};
  for (const Row& r : rows) {
    CGItem* gold = game->GetInvItemObj(kGold);
    ASSERT_NE(gold, nullptr);
    gold->Quantity = 10;
    Keys(std::string("type ") + r.typed + "\nkey RETURN\n");
    EXPECT_EQ(Branch("TakeItem 13 3 9 OFFER"), r.branch) << r.typed;
    EXPECT_EQ(Qty(kGold), r.left) << r.typed;
  }
}

TEST_F(ItemCommands, TakeItemExOptions) {
  Give(kArrow, 12);
  ASSERT_EQ(Run({"1 TakeItemEx 1 -QMAX -SHOW"}), 1);
  EXPECT_TRUE(Has(Out(), "You lose: Arrow: 12"));
  EXPECT_EQ(Qty(kArrow), 0);
  Give(kArrow, 10);
  game->ScriptValue2 = 2;
  ASSERT_EQ(Run({"1 TakeItemEx 1 -Q 3 -QMULTSA", "2 TakeItemEx 1 -QSA", "3 TakeItemEx 1 -Q 1 -QSETSA"}), 1);
  EXPECT_EQ(Qty(kArrow), 1);
  EXPECT_EQ(game->ScriptValue2, 1u);
  EXPECT_EQ(Branch("TakeItemEx 1 -Q 5 -TAG 9"), "yes");
  // TARGET is the item whose script runs.
  CGItem* held = Give(kKey, 2);
  game->ScriptObject.Set(ScriptObjectKind::Item, held);
  EXPECT_EQ(Branch("TakeItemEx TARGET -Q 2 -TAG 9"), "no");
  EXPECT_EQ(Qty(kKey), 0);
  game->ScriptObject.Clear();
  EXPECT_EQ(Branch("TakeItemEx TARGET -TAG 9"), "yes");
  for (const char* opt : {"-Q", "-TAG"}) {
    EXPECT_EQ(Run({std::string("1 TakeItemEx 1 ") + opt}), 0);
    EXPECT_TRUE(Has(Out(), std::string("SCRIPT ERROR (TakeItemEx ") + opt + "): Argument underrun"));
  }
  EXPECT_EQ(Run({"1 TakeItemEx 1 -QQ"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (TakeItemEx): Invalid option: -QQ"));
}

TEST_F(ItemCommands, CheckItemAndCCheckItemCompareWhatIsHeld) {
  Give(kArrow, 5);
  CGItem* torch = Give(kTorch, 1);
  torch->CurCharges = -2;
  struct Row {
    const char* test;
    const char* expected;
  };
  const Row rows[] = {
      {"CheckItem 1 5 9", "yes"},
      {"CheckItem 1 6 9", "no"},
      {"CheckItem 2 0 9", "no"},  // never held: no stack at all
      {"CCheckItem 1 5 9", "yes"},
      {"CCheckItem 1 6 9", "no"},
      {"CCheckItem 1 == 5 9", "yes"},
      {"CCheckItem 1 != 5 9", "no"},
      {"CCheckItem 1 > 4 9", "yes"},
      {"CCheckItem 1 > 5 9", "no"},
      {"CCheckItem 1 < 6 9", "yes"},
      {"CCheckItem 1 <= 5 9", "yes"},
      {"CCheckItem 1 >= 6 9", "no"},
      {"CCheckItem 2 == 0 9", "yes"},  // not held counts 0
      {"CCheckItem -QUANTITY 1 == 5 9", "yes"},
      {"CCheckItem -CHARGES 7 -2 9", "yes"},
      {"CCheckItem -CHARGES 7 -1 9", "no"},
      {"CCheckItem -CHARGES 7 < 0 9", "yes"},
      {"CCheckItem 0 >= 0 9", "yes"},  // no target object: 0
      {"CCheckItem 1 =~ 5 9", "SCRIPT ERROR: Line 0"},
      {"CCheckItem -CHARGES 7 9", "SCRIPT ERROR: Line 0"},
      {"CCheckItem none >= 0 9", "SCRIPT ERROR: Line 0"},
  };
  for (const Row& r : rows) {
    std::string got = Branch(r.test);
    if (got == "ERROR (RunScript): Could not run script") got = "SCRIPT ERROR: Line 0";
    EXPECT_EQ(got, r.expected) << r.test;
  }
  ClearPrintedLines();
  Run({"1 CCheckItem 1 =~ 5 9"});
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (CCheckItem): Unknown condition: =~"));
  Run({"1 CCheckItem none >= 0 9"});
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (CCheckItem): Invalid argument none"));
  Run({"1 CheckItem 1 1"});
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (CheckItem): Argument underrun"));
  // The target object when written as 0.
  game->ScriptObject.Set(ScriptObjectKind::Item, torch);
  EXPECT_EQ(Branch("CCheckItem -CHARGES 0 -2 9"), "yes");
  game->ScriptObject.Clear();
}

TEST_F(ItemCommands, PayUsesCreditThenMoney) {
  CGCreature trader;
  trader.Credit = 10;
  game->ScriptTarget = &trader;
  CGItem* gold = Give(kGold, 50);
  ASSERT_EQ(Branch("Pay 30 9 -EXACT"), "no");
  EXPECT_EQ(Out(), std::vector<std::string>{});
  EXPECT_EQ(gold->Quantity, 30);
  EXPECT_EQ(trader.Credit, 0);
  ClearPrintedLines();
  trader.Credit = 10;
  gold->Quantity = 50;
  ASSERT_EQ(Run({"1 Pay 30 90 -EXACT"}), 1);
  EXPECT_EQ(Out(), (std::vector<std::string>{"You have already paid 10 of 30."}));
  EXPECT_EQ(gold->Quantity, 30);
  EXPECT_EQ(trader.Credit, 0);
  // A cost the credit covers takes nothing from the money.
  trader.Credit = 40;
  ASSERT_EQ(Run({"1 Pay 30 9 -BASIC -EXACT"}), 1);
  EXPECT_EQ(trader.Credit, 10);
  EXPECT_EQ(gold->Quantity, 30);
  EXPECT_TRUE(Out().empty());
  // The price factor: 30 costs 28 and 20 costs 19 at 0.945; -CHECKONLY only tests.
  trader.Credit = 0;
  ASSERT_EQ(Run({"1 Pay 30 9 -CHECKONLY"}), 1);
  EXPECT_EQ(gold->Quantity, 30);
  ASSERT_EQ(Run({"1 Pay 20"}), 1);
  EXPECT_EQ(gold->Quantity, 11);
  game->ScriptTarget = nullptr;
}

TEST_F(ItemCommands, PayTooLittleOffersAPartialPayment) {
  CGCreature trader;
  game->ScriptTarget = &trader;
  CGItem* gold = Give(kGold, 50);
  for (const char* key : {"N", "Y"}) {
    Keys(std::string("key ") + key + "\n");
    EXPECT_EQ(Branch("Pay 100 9 -EXACT"), "yes") << key;
  }
  EXPECT_EQ(gold->Quantity, 0);
  EXPECT_EQ(trader.Credit, 50);
  // The texts: -BASIC silences all, NONE one, a Def line's value is a text
  // that takes the numbers in order and prints any other "%" as written.
  gold->Quantity = 5;
  trader.Credit = 0;
  Keys("key N\n");
  ASSERT_EQ(Run({"1 Pay 100 9 -EXACT -MLOW NONE -MPARTIAL \"Give %d? \"", "2 GOTO 0", "5 Def \"%s%n%d%d%d %%\"",
                 "9 M yes"}),
            1);
  std::vector<std::string> out = Out();
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.front().rfind("Give 5? ", 0), 0u) << out.front();
  Keys("key N\n");
  ASSERT_EQ(Run({"1 Pay 100 9 -EXACT -MLOW $5 -MPARTIAL NONE", "2 GOTO 0", "5 Def \"%s%n%d%d%d %%\"", "9 M yes"}), 1);
  EXPECT_EQ(Out(), (std::vector<std::string>{"%s%n1005%d %", "yes"}));
  ASSERT_EQ(Run({"1 Pay 100 9 -BASIC -EXACT", "2 GOTO 0", "9 M yes"}), 1);
  EXPECT_EQ(Out(), (std::vector<std::string>{"yes"}));
  gold->Quantity = 50;
  ASSERT_EQ(Run({"1 Pay 100 -EXACT -BASIC"}), 1);
  EXPECT_EQ(gold->Quantity, 50);
  Keys("key N\n");
  ClearPrintedLines();
  Run({"1 Pay 100 9 -EXACT", "9 M yes"});
  std::vector<std::string> lines = Out();
  EXPECT_TRUE(Has(lines, "You don't have that much (costs 100, you have 50)."));
  EXPECT_TRUE(Has(lines, "Pay 50 now? ")) << testing::PrintToString(lines);
  // Errors: missing values, an unknown option, a missing tag.
  for (const char* opt : {"-PMP", "-MCREDIT", "-MLOW", "-MPARTIAL"}) {
    EXPECT_EQ(Run({std::string("1 Pay 10 9 ") + opt}), 0);
    EXPECT_TRUE(Has(Out(), std::string("SCRIPT ERROR (Pay ") + opt + "): Argument underrun")) << opt;
  }
  EXPECT_EQ(Run({"1 Pay 10 9 -FOO"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (Pay): Invalid option: -FOO"));
  EXPECT_EQ(Run({"1 Pay 1000 N7 -BASIC"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (Pay): Invalid tag N7"));
  game->ScriptTarget = nullptr;
}

}  // namespace
