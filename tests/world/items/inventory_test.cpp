// The inventory: limits of count and weight, charges, listings, the order
// list, containers and the vehicle pickers.
#include <random>

#include "data/items/inventory_order.h"
#include "data/maps/vehicle_pickers.h"
#include "framework/lists/vp_linked_list.h"
#include "framework/lists/word_list.h"
#include "framework/random.h"
#include "world/item_fixture.h"

namespace {

// Checks the rules for what a character, a container or a vehicle may hold, calling the game's
// routines directly and comparing results, quantities, weights and printed lines. The tests first
// set limits in the item definitions through D, then stock the inventory with Give or the map with
// Ground, and then make the call under test. Those about carried weight turn EncumbranceOn on
// before giving anything, so that the running total in pc().Weight matches the stacks. The repair
// tests then falsify a stored value on purpose and expect it to be rebuilt from the contents.
class InventoryTest : public ItemTest {};

TEST_F(InventoryTest, TheLargestStackRefusesTheAddAndGiveLaysTheRestDown) {
  D(kArrow).Max = 5;
  CGItem* arrows = Give(kArrow, 4);
  ClearPrintedLines();
  // Adding is all or nothing: 4 + 3 is 2 over the Max of 5, so null comes back and not even the
  // one that fits is added.
  EXPECT_EQ(game->ApplyIncInvItem(arrows, 3, 0, nullptr), nullptr);
  EXPECT_TRUE(Has(Lines(), "Could not get 2 Arrow (already have 4 of 5)"));
  EXPECT_EQ(arrows->Quantity, 4);
  ClearPrintedLines();
  // Giving splits the same 3: 1 fills the stack to 5 and 2 land on the cell at 2, 2.
  EXPECT_EQ(game->GiveInvItem(kArrow, 3), 1);
  EXPECT_EQ(arrows->Quantity, 5);
  CGItem* ground = game->GetItemAt(2, 2, 0);
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->DefID, kArrow);
  EXPECT_EQ(ground->Quantity, 2);
}

TEST_F(InventoryTest, BothLimitsGiveTheLargerExcessAndBothLinesWithinTheCount) {
  game->EncumbranceOn = 1;
  D(kArrow).Max = 5;
  D(kArrow).Weight = 1000;
  pc().MaxWeight = 5000;
  CGItem* arrows = Give(kArrow, 4);
  EXPECT_EQ(pc().Weight, 4000);
  ClearPrintedLines();
  // By count 4 + 3 - 5 = 2 too many; by weight 4000 + 3000 - 5000 = 2000, also 2 pieces. Both
  // reasons are printed, but the excess is not their sum.
  EXPECT_EQ(game->OverMaxInvItem(arrows, 3), 2);
  EXPECT_TRUE(Has(Lines(), "Could not get 2 Arrow (already have 4 of 5)"));
  EXPECT_TRUE(Has(Lines(), "Could not get 2 Arrow (too heavy)"));
  // Already over both limits: never more than the count asked.
  arrows->Quantity = 9;
  pc().Weight = 9000;
  // Each limit alone would give an excess of 6 here (9 + 2 - 5, and 6000 of weight), which is cut
  // to the 2 asked for.
  EXPECT_EQ(game->OverMaxInvItem(arrows, 2), 2);
  ClearPrintedLines();
  D(kArrow).Max = 0;
  pc().Weight = 4500;
  // One more arrow makes 5500 against 5000, so weight alone refuses it.
  EXPECT_EQ(game->ApplyIncInvItem(arrows, 1, 0, nullptr), nullptr);
  EXPECT_TRUE(Has(Lines(), "Too heavy!"));
}

TEST_F(InventoryTest, CombineItemCharges) {
  struct Case {
    int16_t top;
    int16_t arriving;
    int32_t count, countAfter;
    int16_t chargesAfter;
  };
  const Case cases[] = {
      {4, 7, 1, 1, 1},  // 6 + 3 used: one piece's worth short of a full one
      {4, 2, 1, 0, 6},  // 6 + 8 used: two partly used pieces make one
      {4, 0, 1, 1, 4},  // arriving full: nothing changes
      {0, 5, 1, 1, 5},  // an empty top counts as unused
      {4, 2, 0, 0, 4},  // no piece to drop: refused, unchanged
  };
  // Used charges of the two top pieces are added. When they pass a full 10, one piece is taken off
  // the count and the rest stays used: 6 + 8 = 14 drops one and leaves 4 used, so 6 charges. A
  // stored 0 stands for an unused piece, not an empty one.
  D(kTorch).Charges = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.top << " + " << c.arriving);
    CGItem item;
    item.Init(1, &D(kTorch));
    item.CurCharges = c.top;
    // A copy, since the function lowers the count through the pointer and the cases are const.
    int32_t count = c.count;
    EXPECT_EQ(CombineItemCharges(&count, &item, c.arriving), c.count == 0 ? 0 : 1);
    EXPECT_EQ(count, c.countAfter);
    EXPECT_EQ(item.CurCharges, c.chargesAfter);
  }
}

// Whatever mix of adds, takes and charge merges is made, the running total must equal the sum over
// the stacks after each step.
TEST_F(InventoryTest, TheCarriedWeightStaysTheSumOverRandomAddsTakesAndMerges) {
  game->EncumbranceOn = 1;
  pc().MaxWeight = 1 << 30;
  D(kArrow).Weight = 30;
  D(kTorch).Weight = 500;
  D(kTorch).Charges = 10;
  D(kGold).Weight = 1;
  // The fixed seed and plain remainders, in place of library distributions, give the same sequence
  // on each run, so a failing step number can be reproduced.
  std::mt19937 rng(7);
  const uint16_t ids[] = {kArrow, kTorch, kGold};
  for (int step = 0; step < 400; ++step) {
    const uint16_t id = ids[rng() % 3];
    // Looked up afresh at each step, as earlier steps may have changed the inventory.
    CGItem* stack = game->GetInvItemObj(id);
    const int32_t n = 1 + static_cast<int32_t>(rng() % 4);
    if (rng() % 2) {
      // Charges run from 0 to 10, so unused and partly used pieces both reach the merge, which can
      // drop a piece and its weight.
      game->ApplyIncInvItem(stack, n, static_cast<int16_t>(rng() % 11), nullptr);
    } else {
      // The amount is not checked against the stack, so takes of more than is held are covered
      // too.
      game->DecInvItemQty(stack, n);
    }
    ASSERT_EQ(pc().Weight, GetInvWeight(pc().Inventory)) << "step " << step;
  }
}

TEST_F(InventoryTest, ListingStylesFiltersAndAnOrderListThatHidesAnItem) {
  Give(kArrow, 12);
  Give(kBow, 1);
  Give(kShield, 1);
  Give(kTorch, 2)->CurCharges = 7;
  struct Case {
    uint8_t style, filter;
    std::vector<std::string> lines;
  };
  // Numbers count the entries shown, not the places held: the torch is 4 in the full list but 2
  // under filter 18. Style 4 adds charges only for an item that has them, so the arrows show just
  // their quantity.
  const Case cases[] = {
      {0, 0, {"1: 12 Arrow", "2: 1 Bow", "3: 1 Shield", "4: 2 Torch"}},
      {1, 20, {"1: Arrow", "2: Bow", "3: Shield"}},
      {2, 6, {"Bow-1 "}},
      {3, 8, {"1: Shield (1)"}},
      {4, 11, {"1: Torch (2) (C:7/50)"}},
      {4, 9, {"1: Arrow (12)"}},
      {1, 18, {"1: Arrow", "2: Torch"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << int(c.style) << " filter " << int(c.filter));
    ClearPrintedLines();
    EXPECT_EQ(game->ListPCInvItems(c.style, c.filter), c.style == 2 ? 1 : static_cast<int>(c.lines.size()));
    for (const std::string& line : c.lines) EXPECT_TRUE(Has(Lines(), line)) << line;
  }
  // The order puts the torch first and holds no slot for the bow.
  auto* order = new CWORDList;
  // The 0 marks a free slot and is passed over, so three of the four held items are listed.
  order->values = new uint16_t[4]{kTorch, kShield, kArrow, 0};
  order->count = 4;
  game->InvOrderList = order;
  ClearPrintedLines();
  EXPECT_EQ(game->ListPCInvItems(0, 0), 3);
  EXPECT_TRUE(Has(Lines(), "1: 2 Torch"));
  EXPECT_FALSE(Has(Lines(), "Bow"));
  // Picks follow the same order and start at 1: the third is the arrow, while 4, past the end, and
  // 0 both give null.
  EXPECT_EQ(game->GetPCInvListItem(0, 3), Held(kArrow));
  EXPECT_EQ(game->GetPCInvListItem(0, 4), nullptr);
  EXPECT_EQ(game->GetPCInvListItem(0, 0), nullptr);
  delete order;
  // The game must not keep a pointer to the list just deleted.
  game->InvOrderList = nullptr;
}

TEST_F(InventoryTest, CheckInvOrderListRepairs) {
  // Definitions 1..14 with 5 missing: out of range, duplicate and undefined
  // IDs go, the missing ones fill the free slots in order.
  delete static_cast<CGItemDef*>(game->ItemDefs->Get(5));
  // Emptied at once, so that neither the check nor the teardown meets the deleted definition.
  game->ItemDefs->Set(5, nullptr);
  CWORDList order;
  order.values = new uint16_t[14]{14, 99, 3, 3, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  order.count = 14;
  ClearPrintedLines();
  EXPECT_EQ(CheckInvOrderList(&order, game->ItemDefs), 1);
  EXPECT_TRUE(Has(Lines(), "ERROR (CheckInvOrderList): Item ID 99 invalid (out of range 0-14); removing from order"));
  EXPECT_TRUE(Has(Lines(),
                  "WARNING (CheckInvOrderList): Item ID 3 order already defined; removing duplicate entry from order"));
  EXPECT_TRUE(Has(Lines(), "ERROR (CheckInvOrderList): Item ID 5 undefined; removing from order"));
  // Removal leaves 14, free, 3, free, free and so on. The missing IDs fill these from the front: 1
  // goes to the second slot, 2 to the fourth, 4 to the fifth, then 6 to 13. Thirteen defined items
  // in 14 slots leave a 0 at the end.
  const uint16_t want[14] = {14, 1, 3, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 0};
  for (int k = 0; k < 14; ++k) EXPECT_EQ(order.values[k], want[k]) << k;
  // No room for a missing ID.
  CWORDList small;
  small.values = new uint16_t[2]{1, 2};
  small.count = 2;
  // IDs 1 and 2 take both slots, so 3 is the first without one and the check fails. A null order
  // below has nothing to repair and passes.
  EXPECT_EQ(CheckInvOrderList(&small, game->ItemDefs), 0);
  EXPECT_TRUE(
      Has(Lines(), "ERROR (CheckInvOrderList): No open positions in the order list to automatically define item ID 3"));
  EXPECT_EQ(CheckInvOrderList(nullptr, game->ItemDefs), 1);
}

TEST_F(InventoryTest, ReorderInventoryByTypedAnswers) {
  Give(kArrow, 1);
  Give(kBow, 1);
  Give(kShield, 1);
  CWORDList* order = nullptr;
  // Y is answered first, then number 3 goes to place 1, and a bare RETURN ends. The call creates
  // the list through the pointer, and the test has to delete it.
  Keys("key Y\ntype 3\nkey RETURN\ntype 1\nkey RETURN\nkey RETURN\n");
  EXPECT_EQ(ReorderInventory(pc().Inventory, &order, game->ItemDefs), 2);
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->values[0], kShield);
  EXPECT_EQ(order->values[1], kArrow);
  EXPECT_EQ(order->values[2], kBow);
  Keys("key RETURN\n");
  // A bare RETURN moves nothing, which gives 1 in place of the 2 for a changed order.
  EXPECT_EQ(ReorderInventory(pc().Inventory, &order, game->ItemDefs), 1);
  delete order;
}

TEST_F(InventoryTest, GetExcessAndTheWeightRepairs) {
  CIContainer box;
  ASSERT_EQ(box.Create(), 1);
  D(kArrow).Weight = 1000;
  EXPECT_EQ(box.GetExcess(&D(kGold), 50, 3000), 0);  // weightless
  EXPECT_EQ(box.GetExcess(&D(kArrow), 50, 0), 0);    // unlimited
  // 5000 against 3000 is 2000 over, or 2 pieces.
  EXPECT_EQ(box.GetExcess(&D(kArrow), 5, 3000), 2);
  box.Weight = 9000;  // already over capacity
  // The total would be 11000 over, or 11 pieces, but no more than the 5 asked for are reported.
  EXPECT_EQ(box.GetExcess(&D(kArrow), 5, 3000), 5);
  // Reset by hand, as the box is really empty and the next add must start from its true weight.
  box.Weight = 0;
  CGItem* arrows = game->CreateContainerItem(&box, 3000, kArrow, 3);
  ASSERT_NE(arrows, nullptr);
  EXPECT_EQ(box.Weight, 3000);
  EXPECT_EQ(game->CreateContainerItem(&box, 3000, kArrow, 1), nullptr);
  // Falsified: taking 2 arrows now gives 1000 - 2000 = -1000, and the recount finds the one arrow
  // left, 1000.
  box.Weight = 1000;
  ClearPrintedLines();
  EXPECT_EQ(box.DecItem(arrows, 2, 1), 1);
  EXPECT_TRUE(
      Has(Lines(), "ERROR (CIContainer::DecItem): Container weight has attempted to drop to -1000; recalculating"));
  EXPECT_EQ(box.Weight, 1000);
  game->EncumbranceOn = 1;
  CGItem* held = Give(kArrow, 2);
  // The same for a character: 500 - 1000 = -500 triggers a recount of the remaining arrow.
  pc().Weight = 500;
  ClearPrintedLines();
  game->DecInvItem(held);
  EXPECT_TRUE(Has(Lines(), "ERROR (VerifyWeight): Inventory weight has attempted to drop to -500; recalculating"));
  EXPECT_EQ(pc().Weight, 1000);
  // A read stack heavier than a weight can count sums to the largest one.
  held->Quantity = INT32_MAX / 2;
  // About a billion arrows at 1000 each do not fit in 32 bits; the sum stops at the largest value
  // instead of wrapping to a negative one.
  EXPECT_EQ(GetInvWeight(pc().Inventory), INT32_MAX);
}

// Puts a vehicle on a cell of the fixture's map, which has no display to
// draw it: its slot, its place and its quality-map entry.
bool PutVehicle(CGame* game, CGVehicle* vehicle, int x, int y) {
  int32_t slot = 0;
  if (!game->ReserveVehicleSlot(vehicle, &slot)) return false;
  // The slot number becomes the ID and must be set before the map entry below, which refers to the
  // vehicle by it.
  vehicle->ObjID = static_cast<uint16_t>(slot);
  vehicle->X = static_cast<int16_t>(x);
  vehicle->Y = static_cast<int16_t>(y);
  return game->QMap->Add(x, y, kQMVehicle, vehicle->ObjID) != nullptr;
}

TEST_F(InventoryTest, ListVehiclesGivesDistancesAndLetters) {
  CGVehicle* raft = game->CreateVehicle(1);
  ASSERT_NE(raft, nullptr);
  ASSERT_TRUE(PutVehicle(game.get(), raft, 2, 2));
  CGVehicle* other = game->CreateVehicle(1);
  ASSERT_TRUE(PutVehicle(game.get(), other, 5, 0));
  ClearPrintedLines();
  EXPECT_EQ(ListVehicles(game->VehicleList, 0, 2, 2), 2);
  EXPECT_TRUE(Has(Lines(), "1: Raft (0W 0N)"));
  // From 2, 2 the cell 5, 0 is 3 to the east and 2 to the north, as y grows southward.
  EXPECT_TRUE(Has(Lines(), "2: Raft (3E 2N)"));
  EXPECT_EQ(ListVehicles(game->VehicleList, 2, 2, 2), 2);
  EXPECT_TRUE(Has(Lines(), "1: Raft 0/7 (0W 0N)"));
  EXPECT_EQ(ListVehicles(game->VehicleList, 1, 2, 2), 0);
  // The number is a place in the listing of the same style, so 2 gives the second raft.
  EXPECT_EQ(GetListedVehicle(game->VehicleList, 0, 2), other);
}

TEST_F(InventoryTest, TheVehicleOnTheCellIsTakenAsAnItemByItsOwnEntry) {
  CGVehicle* raft = game->CreateVehicle(1);
  ASSERT_TRUE(PutVehicle(game.get(), raft, 2, 2));
  CGItem* bow = Ground(kBow, 1);  // lies on top of the raft
  ASSERT_NE(bow, nullptr);
  ClearPrintedLines();
  // The raft's entry lies under the bow's, so it has to be found by its ID; removing the top entry
  // would take the bow off the map instead.
  EXPECT_EQ(game->GetVehicleAsItem(raft), 1);
  CGItem* stack = Held(kRaftItem);
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(stack->Quantity, 1);
  EXPECT_EQ(stack->Contents, raft);
  EXPECT_EQ(game->VehicleList->GetCount(), 0);
  EXPECT_EQ(game->GetItemAt(2, 2, 0), bow);  // the bow's entry stays
  EXPECT_EQ(game->QMap->GetTop(2, 2, 0)->Next, 0);
  // A second vehicle is refused for a stack that already holds one.
  CGVehicle* another = game->CreateVehicle(1);
  EXPECT_EQ(game->ApplyIncInvItem(stack, 1, 0, another), nullptr);
  EXPECT_EQ(stack->Quantity, 1);
  // The refused vehicle was not taken over by the stack and is still the test's to delete.
  delete another;
}

TEST_F(InventoryTest, OverflowGoesToCargoThenTheGroundOrIsLost) {
  CGVehicle* raft = game->CreateVehicle(1);
  pc().Vehicle = raft;
  D(kArrow).Weight = 1000;
  ClearPrintedLines();
  // Cargo is filled first, with 7 of the 12, and the other 5 go to the party's cell.
  EXPECT_EQ(game->PlaceOverflowItem(&D(kArrow), 12), 1);
  EXPECT_TRUE(Has(Lines(), "7 Arrow placed in cargo"));
  EXPECT_TRUE(Has(Lines(), "5 Arrow placed on the ground"));
  EXPECT_EQ(raft->Cargo->GetItemQty(kArrow), 7);
  EXPECT_EQ(game->GetItemAt(2, 2, 0)->Quantity, 5);
  raft->Cargo->Clear();
  // Weight is zeroed with the contents so that 7 fit again; with the cargo still full, all 12
  // would be lost instead of 5.
  raft->Cargo->Weight = 0;
  raft->Cargo->Create();
  pc().Creature->Def->TCap = 1;  // the party's cell keeps this movement type out
  ClearPrintedLines();
  EXPECT_EQ(game->PlaceOverflowItem(&D(kArrow), 12), 1);
  EXPECT_TRUE(Has(Lines(), "5 Arrow have been lost"));
}

TEST_F(InventoryTest, GiveCargoRefusesWhatTheCargoHasNoRoomFor) {
  CGVehicle* raft = game->CreateVehicle(1);
  ASSERT_NE(raft, nullptr);
  raft->Def->CargoCap = 3000;
  D(kArrow).Weight = 1000;
  EXPECT_EQ(game->GiveCargo(raft, kArrow, 2), 1);
  ClearPrintedLines();
  // 2000 + 2000 passes the 3000 allowed. Neither arrow is loaded, though one would fit, and the 2
  // returned is a refusal, not a quantity.
  EXPECT_EQ(game->GiveCargo(raft, kArrow, 2), 2);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"There is not enough room"}));
  EXPECT_EQ(raft->Cargo->GetItemQty(kArrow), 2);
  EXPECT_EQ(game->GiveCargo(raft, kArrow, 1), 1);  // the last piece fits
  EXPECT_EQ(raft->Cargo->GetItemQty(kArrow), 3);
  delete raft;
}

TEST_F(InventoryTest, AFullItemListRefusesCreateApplyItemAndLeavesNothing) {
  // Eight items fill the fixture's item list; they lie along row 0, leaving 3, 3 free for the
  // check below.
  for (int k = 0; k < 8; ++k) ASSERT_NE(Ground(kGold, 1, static_cast<int16_t>(k), 0), nullptr);
  ClearPrintedLines();
  EXPECT_EQ(game->CreateApplyItem(kGold, 3, 3), nullptr);
  EXPECT_TRUE(Has(Lines(), "ERROR (CreateApplyItem): Could not add item to list"));
  // The refused item leaves no map entry behind, which would point to an item that is not in the
  // list.
  EXPECT_TRUE(game->QMap->IsCellEmpty(3, 3));
  EXPECT_EQ(ItemsOnMap(), 8);
}

}  // namespace
