// Boarding from inside a craft on the demo's field: the craft stored in the
// inventory or the cargo, the refusals of the store menu, and the stored
// craft boarded again as a secondary or escape craft.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/definitions/object_defs.h"
#include "data/items/container.h"
#include "data/items/inventory.h"
#include "data/keyword_tables.h"
#include "demo_play_fixture.h"
#include "framework/lists/vp_linked_list.h"
#include "support/text_match.h"

namespace {

using testsupport::Has;

class DemoBoarding : public DemoPlayTest {
 protected:
  void SetUp() override {
    DemoPlayTest::SetUp();
    saddle = static_cast<CGItemDef*>(game->ItemDefs->Get(11));
    shipDef = static_cast<CGVehicleDef*>(game->VehicleDefs->Get(2));
  }
  void StandOn(int x, int y) {
    game->PartyX = x;
    game->PartyY = y;
    me->X = static_cast<int16_t>(x);
    me->Y = static_cast<int16_t>(y);
  }
  // Aboard the ship west of the bridge, then over to the raft's cell.
  void AboardTheShipAtTheRaft() {
    StandOn(6, 8);
    ASSERT_EQ(game->Board(), 1);
    ship = game->ActivePC->Vehicle;
    ASSERT_NE(ship, nullptr);
    StandOn(5, 9);
    Printed();
  }
  CGItem* SaddleStack() { return game->ActivePC->Inventory->GetByID(11); }

  CGItemDef* saddle = nullptr;
  CGVehicleDef* shipDef = nullptr;
  CGVehicle* ship = nullptr;
};

TEST_F(DemoBoarding, TheStoreMenuRefusesWithoutAStoredCraftItemOrRoom) {
  AboardTheShipAtTheRaft();
  // The ship's definition names no item to be stored as.
  EXPECT_EQ(game->Board(), 1);
  EXPECT_TRUE(Has(Printed(), "THINK AGAIN Aldric"));
  shipDef->Items[1] = 11;  // a tool is no vehicle item either
  EXPECT_EQ(game->Board(), 1);
  EXPECT_TRUE(Has(Printed(), "THINK AGAIN Aldric"));
  saddle->Type = kItemTypeVehicle;

  struct Case {
    const char* key;
    int x, y;  // the candidate's cell
    std::vector<const char*> said;
  };
  saddle->Weight = 30000;  // more than the raft's cargo takes
  const Case cases[] = {
      {"key Z\n", 5, 9, {"Store craft:", "I: Inventory", "C: Cargo", "NONE", "Aborted!"}},
      {"key C\n", 13, 13, {"BOARD Balloon", "CARGO", "No cargo capacity"}},
      {"key C\n", 5, 9, {"CARGO", "There is not enough room"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    StandOn(c.x, c.y);
    Keys(c.key);
    EXPECT_EQ(game->Board(), 1);
    const std::vector<std::string> lines = Printed();
    for (const char* text : c.said) EXPECT_TRUE(Has(lines, text)) << text << "\n" << testing::PrintToString(lines);
    EXPECT_EQ(game->ActivePC->Vehicle, ship);  // nothing changed
    EXPECT_EQ(SaddleStack()->Quantity, 1);
  }
}

TEST_F(DemoBoarding, AStoredCraftGoesIntoTheCargoOrTheInventoryAndIsBoardedAgain) {
  AboardTheShipAtTheRaft();
  shipDef->Items[1] = 11;
  saddle->Type = kItemTypeVehicle;
  CGVehicle* raft = game->GetVehicleAt(5, 9, 0);
  ASSERT_NE(raft, nullptr);
  Keys("key C\n");
  ASSERT_EQ(game->Board(), 1);
  EXPECT_EQ(game->ActivePC->Vehicle, raft);
  ASSERT_NE(raft->Cargo, nullptr);
  auto* stored = static_cast<CGItem*>(raft->Cargo->Contents->GetHead()->item);
  EXPECT_EQ(stored->DefID, 11);
  EXPECT_EQ(stored->Contents, ship);

  // The inventory's stack (number 1) holds no craft; the cargo's (number 2)
  // holds the ship, boarded from the vehicle menu: the raft stays on the cell.
  Printed();
  Keys("type 1\nkey RETURN\n");
  EXPECT_EQ(game->BoardSecondaryCraft(2), 0);
  EXPECT_TRUE(Has(Printed(), "ERROR (BoardSecondaryCraft): Item not applied to inventory"));
  EXPECT_EQ(game->ActivePC->Vehicle, raft);
  // The cargo is listed as the hold lists its stacks, numbered on after the
  // inventory's, a craft with its own name shown with it.
  ASSERT_EQ(SetOwnedString(&ship->VName, "Wavecutter"), 1);
  Keys("type 2\nkey RETURN\n");
  ASSERT_EQ(game->BoardSecondaryCraft(2), 1);
  const std::vector<std::string> lines = Printed();
  for (const char* text : {"0 (or <RETURN>): Select none", "Vehicles in standard inventory:", "1: Saddle",
                           "Vehicles in cargo:", "2: 1 Saddle (Wavecutter)"})
    EXPECT_TRUE(Has(lines, text)) << text << "\n" << testing::PrintToString(lines);
  EXPECT_EQ(game->ActivePC->Vehicle, ship);
  EXPECT_EQ(game->GetVehicleAt(5, 9, 0), raft);
  EXPECT_EQ(raft->Cargo->Contents->GetHead(), nullptr);

  // And into the inventory: the stack holds the raft, one more piece of it.
  Keys("key I\n");
  ASSERT_EQ(game->Board(), 1);
  EXPECT_EQ(game->ActivePC->Vehicle, raft);
  EXPECT_EQ(SaddleStack()->Quantity, 2);
  EXPECT_EQ(SaddleStack()->Contents, ship);
}

TEST_F(DemoBoarding, ADestroyedHullTakesTheEscapeCraftOrEndsTheGame) {
  // Aboard the ship with its escape craft, the raft, stored in the inventory.
  AboardTheShipAtTheRaft();
  StandOn(6, 8);
  CGVehicle* escape = game->CreateVehicle(1);
  ASSERT_NE(escape, nullptr);
  saddle->Type = kItemTypeVehicle;
  SaddleStack()->SetContents(kItemTypeVehicle, escape);
  shipDef->HP = 40;  // a hull that can be destroyed
  ship->CurHP = 0;
  Keys("type 1\nkey RETURN\n");
  game->CheckPCVehicle();
  std::vector<std::string> lines = Printed();
  EXPECT_TRUE(Has(lines, "Your Ship has been destroyed!")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Checking for escape craft..."));
  EXPECT_EQ(game->ActivePC->Vehicle, escape);
  EXPECT_EQ(SaddleStack()->Quantity, 0);
  EXPECT_EQ(SaddleStack()->Contents, nullptr);
  EXPECT_EQ(game->GameInPlay, 1);

  // Without another, the character goes down with the raft.
  escape->CurHP = 0;
  game->CheckPCVehicle();
  EXPECT_TRUE(Has(Printed(), "Your Raft has been destroyed!"));
  EXPECT_EQ(me->CurHP, 0);
  EXPECT_EQ(game->GameInPlay, 0);
}

TEST_F(DemoBoarding, TheSecondaryCraftMenuAnswersNoneAndInvalid) {
  AboardTheShipAtTheRaft();
  saddle->Type = kItemTypeVehicle;
  CGVehicle* stored = game->CreateVehicle(4);
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(SetOwnedString(&stored->VName, "Dinghy"), 1);
  SaddleStack()->SetContents(kItemTypeVehicle, stored);
  Keys("key RETURN\n");
  EXPECT_EQ(game->BoardSecondaryCraft(2), 3);
  EXPECT_TRUE(Has(Printed(), "1: Saddle (Dinghy)"));  // the inventory's listing with the craft's own name
  Keys("type 5\nkey RETURN\n");
  EXPECT_EQ(game->BoardSecondaryCraft(2), 2);
  EXPECT_TRUE(Has(Printed(), "INVALID SELECTION"));
  EXPECT_EQ(game->ActivePC->Vehicle, ship);
  // From the vehicle menu the old craft is placed on the party's cell.
  StandOn(20, 12);
  Keys("type 1\nkey RETURN\n");
  ASSERT_EQ(game->BoardSecondaryCraft(2), 1);
  EXPECT_EQ(game->ActivePC->Vehicle->DefID, 4);
  EXPECT_EQ(game->GetVehicleAt(20, 12, 0), ship);
}

TEST_F(DemoBoarding, ARopeWithoutAWayOnlySpeaksAndBareGroundIsNoLadder) {
  SetCell(4, 12, 18);  // the rope's tile on the field, which has no way down
  EXPECT_EQ(game->KlimbDescend(1), 1);
  std::vector<std::string> lines = Printed();
  EXPECT_TRUE(Has(lines, "DESCEND")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "A rope hangs here, but it leads nowhere."));
  EXPECT_EQ(game->CurrentMapID(), 1);
  SetCell(4, 12, 7);  // the road
  EXPECT_EQ(game->KlimbDescend(0), 1);
  EXPECT_TRUE(Has(Printed(), "KLIMB-WHAT?"));
  // A climb is refused aboard a craft unless the location lets vehicles in.
  StandOn(8, 15);  // the cellar stairs
  game->ActivePC->Vehicle = game->CreateVehicle(3);
  EXPECT_EQ(game->KlimbDescend(1), 1);
  EXPECT_TRUE(Has(Printed(), "DESCEND-ONLY ON FOOT!"));
  EXPECT_EQ(game->CurrentMapID(), 1);
}

}  // namespace
