// UseContainer, GiveCargo, SelectCargo and SellSelectedCargo: containers on
// the map and the cargo of the party's vehicles, by scripted answers.
#include "data/items/container.h"
#include "data/keyword_tables.h"
#include "framework/lists/vp_linked_list.h"
#include "support/text_match.h"
#include "world/script_input_fixture.h"

namespace {

using testsupport::Has;

// Loads relics into a raft, picks a stack and sells from it, with the player's answers scripted
// beforehand. A sale depends on the selection left in the game by SelectCargo, so the tests call
// Load, then Select, then the sale. Stack counts, cargo weight and gold are compared afterwards to
// show that a refused command changed nothing.
class CargoCommands : public ScriptInputTest {
 protected:
  void SetUp() override {
    // The raft at the party's cell (2, 2), a relic lying at (4, 4).
    MapData(1, "VLIST: 2\nV: 1 1 2 2\nEND\nILIST: 2\nI: 1 2 4 4\nEND\n");
    ScriptInputTest::SetUp();
    EnterWithText();
    // The vehicle belongs to the map's list; the fixture just borrows the pointer and must not
    // delete it.
    raft = static_cast<CGVehicle*>(game->VehicleList->Get(1));
    ASSERT_NE(raft, nullptr);
    // Ample room, so a load is refused for lack of space only where a test lowers this.
    raft->Def->CargoCap = 100000;
    ItemDef(2)->Type = 0;  // the relic is no currency here
    Inventory({{1, 5}});
  }
  // Looked up on each call instead of being kept, because tests swap the inventory.
  CGItem* Gold() const { return game->GetInvItemObj(1); }
  // The raft may have no cargo list yet, and then the answer is null. Stacks are numbered from 1.
  CGItem* Stack(int number) const { return raft->Cargo ? raft->Cargo->GetListed(nullptr, 0, number) : nullptr; }
  // Loads count relics into the raft.
  void Load(int count) {
    // The typed 1 answers the question which vehicle to load. The output is read and dropped
    // afterwards so that a test sees just its own lines.
    Type("1");
    ASSERT_EQ(Run({"1 GiveCargo 2 " + std::to_string(count) + " 0"}), 1);
    Printed();
  }
  // Picks the raft and its first cargo stack: the sale's selection.
  void Select() {
    // Two answers are needed, the vehicle and then the stack. The relic is item 2, so the pair "2
    // 50" sends the script to 50.
    Keys("type 1\nkey RETURN\ntype 1\nkey RETURN\n");
    ASSERT_EQ(Branch("SelectCargo 2 50"), "50");
  }
  // Each line has to stop the script on its first line with exactly the given message and nothing
  // else printed.
  void CheckFails(const std::vector<std::pair<std::string, std::string>>& fails) {
    for (const auto& f : fails) {
      EXPECT_EQ(Run({"10 " + f.first}), 0) << f.first;
      EXPECT_EQ(Printed(), Failed(f.second, 0)) << f.first;
    }
  }
  CGVehicle* raft = nullptr;
};

TEST_F(CargoCommands, GiveCargoLoadsTheVehiclePicked) {
  Load(7);
  ASSERT_NE(Stack(1), nullptr);
  EXPECT_EQ(Stack(1)->Quantity, 7);
  const int32_t weight = raft->Cargo->Weight;
  EXPECT_GT(weight, 0);
  // -QMULT multiplies the quantity by ScriptValue2: 2 * 3 = 6, and with the 7 already loaded that
  // makes 13.
  game->ScriptValue2 = 3;
  Type("1");
  EXPECT_EQ(Branch("GiveCargo 2 2 100 -QMULT"), "next");
  EXPECT_EQ(raft->Cargo->GetItemQty(2), 13);
  // Nothing below one piece, no vehicle picked, no room: the failure line.
  EXPECT_EQ(Branch("GiveCargo 2 0 100"), "100");
  // Here the product is 2 * -1 = -2, which takes the failure line just as a plain 0 does.
  game->ScriptValue2 = static_cast<uint32_t>(-1);
  EXPECT_EQ(Branch("GiveCargo 2 2 100 -QMULT"), "100");
  Type("0");
  EXPECT_EQ(Branch("GiveCargo 2 1 100"), "100");
  raft->Def->CargoCap = 1;
  Type("1");
  EXPECT_EQ(Branch("GiveCargo 2 1 100"), "100");
  // Still 13 after the four refusals above: no part of a refused load stays behind.
  EXPECT_EQ(raft->Cargo->GetItemQty(2), 13);
  // A vehicle without cargo room is never offered.
  raft->Def->CargoCap = 0;
  EXPECT_EQ(Branch("GiveCargo 2 1 100"), "100");
  raft->Def->CargoCap = 100000;
  CheckFails({{"GiveCargo 2 1", "SCRIPT ERROR (GiveCargo): Argument underrun"},
              {"GiveCargo 2 1 100 -MULT", "SCRIPT ERROR (GiveCargo): Invalid option: -MULT"}});
}

TEST_F(CargoCommands, ReadyVehicleAmmoNamesTheAmmunitionLoaded) {
  // Turned into ammunition before loading, so that the stack can be offered as such.
  ItemDef(2)->Type = kItemTypeAmmo;
  Load(3);
  game->ActivePC->Vehicle = raft;
  const std::string name = ItemDef(2)->Name;
  Type("1");
  EXPECT_EQ(game->ReadyVehicleAmmo(), 1);
  // Ammo holds the item's number, 2, and not the quantity of 3 that was loaded.
  EXPECT_EQ(raft->Ammo, 2);
  std::vector<std::string> lines = Printed();
  EXPECT_EQ(lines.empty() ? "" : lines.back(), name + " ready.") << testing::PrintToString(lines);
  Type("0");
  // Choosing none is a valid answer: the call still returns 1, and the ammunition readied before
  // is cleared to 0.
  EXPECT_EQ(game->ReadyVehicleAmmo(), 1);
  EXPECT_EQ(raft->Ammo, 0);
  lines = Printed();
  EXPECT_EQ(lines.empty() ? "" : lines.back(), "No ammo ready.") << testing::PrintToString(lines);
  game->ActivePC->Vehicle = nullptr;  // the raft belongs to the map's list
}

TEST_F(CargoCommands, SelectCargoListsThePairsAndBranches) {
  Load(7);
  Keys("type 1\nkey RETURN\ntype 1\nkey RETURN\n");
  // The arguments are pairs of item and line. The relic, item 2, does not match 3, so the first
  // pair is passed over and the second leads to 50.
  Script(1, {"10 SelectCargo 3 40 2 50", "20 M next", "30 BREAK", "40 M forty", "45 BREAK", "50 M fifty"});
  ASSERT_EQ(game->RunScriptByID(1, 0), 1);
  const std::vector<std::string> printed = Printed();
  EXPECT_TRUE(Has(printed, "0: None")) << testing::PrintToString(printed);
  EXPECT_TRUE(Has(printed, "1: 7 Relic"));
  EXPECT_TRUE(Has(printed, "Which? 1"));
  EXPECT_EQ(printed.back(), "fifty");
  EXPECT_EQ(game->ScriptObject.Get<CGVehicle>(ScriptObjectKind::CargoVehicle), raft);
  // The selection is left in the game for a later sale: the vehicle, the stack's number in
  // ScriptValue1 and its quantity in ScriptValue2.
  EXPECT_EQ(game->ScriptValue1, 1);
  EXPECT_EQ(game->ScriptValue2, 7u);
  // ID 0 matches whatever is picked; an unpaired ID never does.
  Keys("type 1\nkey RETURN\ntype 1\nkey RETURN\n");
  EXPECT_EQ(Branch("SelectCargo 3 40 0 60"), "60");
  Keys("type 1\nkey RETURN\ntype 1\nkey RETURN\n");
  EXPECT_EQ(Branch("SelectCargo 3 40 4"), "next");
  // None picked, a number with no stack: no selection made.
  game->ScriptValue1 = 0;
  Keys("type 1\nkey RETURN\ntype 0\nkey RETURN\n");
  EXPECT_EQ(Branch("SelectCargo 0 40"), "next");
  Keys("type 1\nkey RETURN\ntype 2\nkey RETURN\n");
  EXPECT_EQ(Branch("SelectCargo 0 40"), "next");
  // Set to 0 before the two attempts, so a 0 here shows that neither wrote a selection.
  EXPECT_EQ(game->ScriptValue1, 0);
  Keys("type 1\nkey RETURN\ntype 1\nkey RETURN\n");
  CheckFails({{"SelectCargo 2", "SCRIPT ERROR (SelectCargo): Argument underrun"}});
  Keys("type 1\nkey RETURN\ntype 1\nkey RETURN\n");
  // A pair without its line matters only when its item is the one picked. Above, the lone 4 did
  // not match and was passed over; here the lone 2 does match, and the script fails.
  EXPECT_EQ(Run({"10 SelectCargo 3 40 2"}), 0);
  EXPECT_EQ(Printed().back(), "ERROR (RunScript): Could not run script");
}

TEST_F(CargoCommands, SellSelectedCargoSellsPartOrAll) {
  // Both lines run with nothing selected, yet the second reports the missing argument: arguments
  // are counted before the selection is looked at.
  CheckFails({{"SellSelectedCargo 10 90", "SCRIPT ERROR (SellSelectedCargo): SelectCargo has not been run"},
              {"SellSelectedCargo 10", "SCRIPT ERROR (SellSelectedCargo): Argument underrun"}});
  Load(7);
  Select();
  const int32_t weight = raft->Cargo->Weight;
  // The answers are the count, 3, and then Y for the sale.
  Keys("type 3\nkey RETURN\nkey Y\n");
  EXPECT_EQ(Run({"1 SellSelectedCargo 10 90 -EXACT", "2 M sold", "3 BREAK", "90 M cancelled"}), 1);
  std::vector<std::string> printed = Printed();
  EXPECT_TRUE(Has(printed, "How many (you have 7)? 3")) << testing::PrintToString(printed);
  EXPECT_TRUE(Has(printed, "One of those is worth 10, so for 3 that is 30.  Sell? Y"));
  EXPECT_EQ(printed.back(), "sold");
  EXPECT_EQ(Stack(1)->Quantity, 4);
  // 5 gold at the start and 3 * 10 for the sale make 35.
  EXPECT_EQ(Gold()->Quantity, 35);
  // Multiplying before dividing keeps this exact: the full weight is seven equal pieces, of which
  // 4 remain.
  EXPECT_EQ(raft->Cargo->Weight, weight * 4 / 7);
  EXPECT_EQ(game->ScriptValue1, 0);  // the sale used the selection up

  // All of the stack: it leaves the cargo.
  Select();
  // The remaining 4 bring 40, and 35 + 40 = 75. The selection had to be made again because the
  // first sale cleared it.
  Keys("type 4\nkey RETURN\nkey Y\n");
  EXPECT_EQ(Branch("SellSelectedCargo 10 100 -EXACT"), "next");
  EXPECT_EQ(Stack(1), nullptr);
  EXPECT_EQ(raft->Cargo->Weight, 0);
  EXPECT_EQ(Gold()->Quantity, 75);
}

TEST_F(CargoCommands, SellSelectedCargoCancelsAndChecksBeforeItChanges) {
  Load(7);
  const std::pair<std::string, std::string> answers[] = {
      {"key RETURN\n", "100"},                 // no count
      {"type 0\nkey RETURN\n", "100"},         // below one
      {"type 8\nkey RETURN\n", "100"},         // more than held
      {"type 2\nkey RETURN\nkey N\n", "100"},  // not sold
  };
  // One selection serves all four attempts, as a cancelled sale keeps it, unlike a completed one.
  Select();
  for (const auto& [keys, to] : answers) {
    Keys(keys);
    EXPECT_EQ(Branch("SellSelectedCargo 10 100"), to) << keys;
  }
  EXPECT_EQ(Stack(1)->Quantity, 7);
  EXPECT_EQ(Gold()->Quantity, 5);
  // A total past what the purse counts is no sale.
  Keys("type 7\nkey RETURN\n");
  EXPECT_EQ(Branch("SellSelectedCargo 2147483647 100 -EXACT"), "100");
  // The stack sold off meanwhile: nothing is paid.
  raft->Cargo->DecItem(Stack(1), 5, 1);
  // The stack is down to 2, but the selection still remembers 7, so a count of 3 passes the first
  // check and fails when the pieces are to be taken.
  Keys("type 3\nkey RETURN\nkey Y\n");
  EXPECT_EQ(Run({"1 SellSelectedCargo 10 90 -EXACT"}), 1);
  EXPECT_TRUE(Has(Printed(), "SCRIPT ERROR (SellSelectedCargo): Could not decrement quantity of item 1"));
  EXPECT_EQ(Gold()->Quantity, 5);
  EXPECT_EQ(Stack(1)->Quantity, 2);
  // No purse: the cargo stays.
  Inventory({{2, 1}});
  Keys("type 1\nkey RETURN\nkey Y\n");
  // Run returns 1 although the payment fails: the error is printed, but the script itself is not
  // counted as failed.
  EXPECT_EQ(Run({"1 SellSelectedCargo 10 90 -EXACT"}), 1);
  // The whole exchange, the payment routine's own refusal included.
  EXPECT_EQ(Printed(), (std::vector<std::string>{"How many (you have 7)? 1",
                                                 "One of those is worth 10, so for 1 that is 10.  Sell? YES",
                                                 "ERROR (GiveItemByGID): Failed",
                                                 "SCRIPT ERROR (SellSelectedCargo): Could not give payment"}));
  // The cargo is as it was before the attempt, so pieces are not lost when the payment cannot be
  // made.
  EXPECT_EQ(Stack(1)->Quantity, 2);
  CheckFails({{"SellSelectedCargo 10 90 -PMP", "SCRIPT ERROR (SellSelectedCargo -PMP): Argument underrun"},
              {"SellSelectedCargo 10 90 -MPROMPT", "SCRIPT ERROR (SellSelectedCargo -MPROMPT): Argument underrun"},
              {"SellSelectedCargo 10 90 -exact", "SCRIPT ERROR (SellSelectedCargo): Invalid option: -exact"}});
}

TEST_F(CargoCommands, TheSalePromptIsDataNotAFormat) {
  Load(1);
  Select();
  Script(1, {"1 SellSelectedCargo 10 90 -EXACT -MPROMPT $7", "2 BREAK", "7 Def \"%d for %d%% is %d %s %x? \"",
             "90 M cancelled"});
  // The stack holds a single piece, so no count is asked for and N answers the sale itself.
  Keys("key N\n");
  ASSERT_EQ(game->RunScriptByID(1, 0), 1);
  EXPECT_TRUE(Has(Printed(), "10 for 1% is 10 %s %x? N"));
}

TEST_F(CargoCommands, UseContainerOnAMapItem) {
  // Item 1 is no container, yet -TAKE is what gets reported, so options are read before the item's
  // kind is tested.
  CheckFails({{"UseContainer 9", "SCRIPT ERROR (UseContainer): Could not get item object 9"},
              {"UseContainer 1", "SCRIPT ERROR (UseContainer): Item 1 is not a container"},
              {"UseContainer 1 -TAKE", "SCRIPT ERROR (UseContainer): Invalid option: -TAKE"},
              {"UseContainer", "SCRIPT ERROR (UseContainer): Argument underrun"}});
}

}  // namespace
