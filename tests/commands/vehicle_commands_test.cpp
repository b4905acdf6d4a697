// The vehicle and place commands on a small map: what each prints, what it
// changes and whether a turn passes.
#include <gtest/gtest.h>

#include "data/characters/pc_object.h"
#include "data/items/inventory.h"
#include "framework/lists/vp_list.h"

#include <string>
#include <utility>
#include <vector>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/record_list.h"
#include "support/engine_globals.h"
#include "support/text_match.h"
#include "world/game.h"
#include "world/map_fixture.h"

namespace {

// Makes sure the character's inventory has a stack slot for each of the
// first `slots` definitions, as a loaded character has.
inline void GiveStackSlots(CPCObject* pc, CVPList* itemDefs, int32_t slots) {
  // The slots are sized for these definitions, so the inventory is pointed at them first, whether
  // or not it already has a list.
  pc->Inventory->ItemDefs = itemDefs;
  if (!pc->Inventory->Items) {
    pc->Inventory->Items = new CVPList;
    pc->Inventory->Items->Init(slots);
  } else if (pc->Inventory->Items->GetSize() < slots) {
    // The list only grows here: one that already has enough slots is left as it is.
    pc->Inventory->Items->Resize(slots);
  }
}

// Each test runs with its own small set of definitions, two grids and a fresh character. It calls
// Start with the map's object lists, runs commands on game and then checks the printed lines and
// the changed state.
class VehicleCommands : public MapTest {
 protected:
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    MapTest::SetUp();
    // In the horse's BOARD line, 1 is the craft it becomes and 2 the item it takes: the horse test
    // ends with a vehicle of DefID 1 and one saddle fewer. These definitions must be on disk
    // before LoadAllDefinitions is called below.
    dir.Write("objdefs.dat",
              "QUORVELDAN1987 DATA V1\n"
              "CLIST: 2\nC: 1 \"Rat\" 5 1 LAND HOSTILE 4 10 1 1 3 0 5 0\n"
              "C: 2 \"Horse\" 5 1 LAND PEACEFUL 4 10 1 1 3 0 5 0\nBOARD: 1 2\nEND\n"
              "LLIST: 4\nL: 1 \"Door\" 7 NORMAL NORMAL 0\nL: 2 \"Sign\" 7 SIGN NORMAL 0\n"
              "L: 3 \"Ladder\" 7 UP NORMAL 0\nL: 4 \"Stairs\" 7 NORMAL ENTER 0\nEND\n"
              "VLIST: 2\nV: 1 \"Ship\" 8 1 WATER 2.0 0\nV: 2 \"Balloon\" 8 1 AIR 1.0 0\nTYPE: 3\nEND\n"
              "ILIST: 2\nI: 1 \"Gold\" 6 CURRENCY 10m\nI: 2 \"Saddle\" 6 CURRENCY 10m\nUSECHARGES: 1\nEND\n");
    game->FreeAllDefinitions();  // those of the fixture's own file
    ASSERT_EQ(game->LoadAllDefinitions(), 1);
    Grid(1);
    Grid(2);
    auto* pc = new CPCObject;
    ASSERT_EQ(pc->Init(), 1);
    pc->BaseTile = 3;
    pc->BaseMoveTerrain = 2;
    pc->Creature->Def->TCap = 2;
    pc->Creature->CurHP = 10;
    game->PartyTile = 3;
    game->DisplayOn = 0;  // no window to draw on here
    game->ActivePC = pc;
  }
  // The lists are written before ChangeMap so that map 1 opens with their objects on it and the
  // party at (2, 2). The printed lines are cleared last, so that Has finds only what the commands
  // under test print.
  void Start(const std::string& lists) {
    MapData(1, lists);
    ASSERT_EQ(game->ChangeMap(1, 2, 2, 1), 1);
    game->GameInPlay = 1;
    ClearPrintedLines();
  }
  bool Has(const char* text) { return testsupport::Has(PrintedLines(), text); }
  // Joins the printed lines into one string, used as the message of a failed check.
  static std::string Dump() {
    std::string all;
    for (const std::string& line : PrintedLines()) all += line + "|";
    return all;
  }
};

// A refused command returns 1 just as a successful one does, so the tests tell them apart by the
// text and the state. The lines are cleared before each command because Has searches everything
// printed since the last clear.
TEST_F(VehicleCommands, BoardRefusalsCostNoTurnAndSayWhy) {
  Start("");
  EXPECT_EQ(game->Board(), 1);
  EXPECT_TRUE(Has("BOARD WHAT?"));
  EXPECT_EQ(game->ActivePC->Vehicle, nullptr);
  ClearPrintedLines();
  EXPECT_EQ(game->XitCmd(), 1);
  EXPECT_TRUE(Has("X-IT WHAT?"));
  ClearPrintedLines();
  EXPECT_EQ(game->LaunchCmd(), 1);
  EXPECT_TRUE(Has("LAUNCH--WHAT?"));
  ClearPrintedLines();
  EXPECT_EQ(game->EnterCmd(), 1);
  EXPECT_TRUE(Has("ENTER WHAT?"));
  game->GameInPlay = 0;
  ClearPrintedLines();
  EXPECT_EQ(game->Board(), 1);
  // With GameInPlay at 0 the command still returns 1 but must not print its BOARD line; other text
  // would be accepted.
  EXPECT_TRUE(PrintedLines().empty() || !Has("BOARD"));
}

TEST_F(VehicleCommands, BoardAndExitAShipOnItsCell) {
  Start("VLIST: 2\nV: 1 1 2 2\nEND\nCLIST: 2\nC: 1 1 6 5\nEND\n");
  CGVehicle* ship = game->GetVehicleAt(2, 2, 0);
  ASSERT_NE(ship, nullptr);
  // The ship gets the same group number as the guard, which is what ties the guard and the
  // reputation to the boarding below.
  ship->VDefender = 3;
  CGCreature* guard = game->GetCreatureAt(6, 5, 0);
  ASSERT_NE(guard, nullptr);
  guard->GroupID = 3;
  guard->AIMode = 2;
  game->MapGameData->Food = 10;
  game->FoodRate = 10;
  const int16_t reputation = game->MapGameData->PCRep;
  EXPECT_EQ(game->Board(), 1);
  EXPECT_TRUE(Has("BOARD Ship"));
  EXPECT_EQ(game->ActivePC->Vehicle, ship);
  // Boarding takes the ship off the map: the same object is now held by the character, and leaving
  // it puts that object back on the cell.
  EXPECT_EQ(game->GetVehicleAt(2, 2, 0), nullptr);
  EXPECT_EQ(game->FoodRate, 20);
  EXPECT_EQ(game->MapGameData->PCRep, reputation - 1);  // the owning group's reputation falls
  EXPECT_EQ(guard->AIMode, 8);                          // the owning group turned against the party
  EXPECT_EQ(ship->VDefender, 0);

  // Not on a cell holding an object.
  ASSERT_NE(game->CreateApplyVehicle(2, 2, 2), nullptr);
  ClearPrintedLines();
  EXPECT_EQ(game->XitCmd(), 1);
  EXPECT_TRUE(Has("X-IT NOT HERE!")) << Dump();
  EXPECT_EQ(game->ActivePC->Vehicle, ship);
  // With the second craft gone the cell is free, so the same command now succeeds.
  game->RemoveTopObjectAt(2, 2);
  ClearPrintedLines();
  EXPECT_EQ(game->XitCmd(), 1);
  EXPECT_EQ(game->ActivePC->Vehicle, nullptr);
  EXPECT_EQ(game->GetVehicleAt(2, 2, 0), ship);
  EXPECT_EQ(game->FoodRate, 10);
  // Boarding it again angers nobody: it no longer belongs to the group.
  guard->AIMode = 2;
  // Taken afresh, because the first boarding already lowered the reputation by 1.
  const int16_t before = game->MapGameData->PCRep;
  EXPECT_EQ(game->Board(), 1);
  EXPECT_EQ(game->MapGameData->PCRep, before);
  EXPECT_EQ(guard->AIMode, 2);
}

TEST_F(VehicleCommands, AHorseIsBoardedWithItsSaddle) {
  Start("CLIST: 2\nC: 1 2 2 2\nEND\n");
  EXPECT_EQ(game->Board(), 1);
  EXPECT_TRUE(Has("BOARD WHAT?"));  // no saddle
  // A refusal must leave the horse on the map.
  EXPECT_NE(game->GetCreatureAt(2, 2, 0), nullptr);
  GiveStackSlots(game->ActivePC, game->ItemDefs, 4);
  CGItem* saddle = game->GetInvItemObj(2);
  ASSERT_NE(saddle, nullptr);
  // Two saddles, so that the check at the end tells one being used up from the whole stack going.
  saddle->Quantity = 2;
  ClearPrintedLines();
  EXPECT_EQ(game->Board(), 1);
  EXPECT_TRUE(Has("Horse"));
  // The horse is not carried along as a creature: it leaves the map and a vehicle takes its place.
  EXPECT_EQ(game->GetCreatureAt(2, 2, 0), nullptr);
  ASSERT_NE(game->ActivePC->Vehicle, nullptr);
  EXPECT_EQ(game->ActivePC->Vehicle->DefID, 1);
  EXPECT_EQ(saddle->Quantity, 1);
}

// A craft made from a creature asks for its own boarding item as well; without
// it the creature stays and nothing is used up.
TEST_F(VehicleCommands, ACraftMadeFromACreatureNeedsItsOwnBoardingItem) {
  Start("CLIST: 2\nC: 1 2 2 2\nEND\n");
  auto* ship = RecordAt<CGVehicleDef>(game->VehicleDefs, 1);
  ASSERT_NE(ship, nullptr);
  // This changes the loaded definition itself. It does not reach other tests, because SetUp frees
  // and reloads the definitions each time.
  ship->Items[0] = 1;  // the gold
  GiveStackSlots(game->ActivePC, game->ItemDefs, 4);
  CGItem* saddle = game->GetInvItemObj(2);
  ASSERT_NE(saddle, nullptr);
  saddle->Quantity = 2;
  EXPECT_EQ(game->Board(), 1);
  EXPECT_TRUE(Has("BOARD WHAT?")) << Dump();
  EXPECT_NE(game->GetCreatureAt(2, 2, 0), nullptr);
  EXPECT_EQ(game->ActivePC->Vehicle, nullptr);
  // The saddle was there but the gold was not. Both needs must be checked before either item is
  // spent, or the refusal would cost a saddle.
  EXPECT_EQ(saddle->Quantity, 2);
  CGItem* gold = game->GetInvItemObj(1);
  ASSERT_NE(gold, nullptr);
  gold->Quantity = 1;
  ClearPrintedLines();
  EXPECT_EQ(game->Board(), 1);
  EXPECT_TRUE(Has("Horse")) << Dump();
  EXPECT_EQ(game->GetCreatureAt(2, 2, 0), nullptr);
  ASSERT_NE(game->ActivePC->Vehicle, nullptr);
  EXPECT_EQ(saddle->Quantity, 1);
  // The check below rests on this: at one charge a use, the single piece of gold goes from 1 to 0.
  ASSERT_EQ(gold->Def->UseCharges, 1);
  EXPECT_EQ(gold->Quantity, 0);  // used up as well
}

TEST_F(VehicleCommands, AStoredCraftNeedsItsItem) {
  Start("VLIST: 2\nV: 1 1 2 2\nEND\n");
  // The balloon is given to the character directly, so Board runs with a craft already in use
  // while a ship lies on the same cell. The refusal must leave the balloon in place.
  game->ActivePC->Vehicle = game->CreateVehicle(2);
  EXPECT_EQ(game->Board(), 1);
  EXPECT_TRUE(Has("THINK AGAIN"));
  EXPECT_EQ(game->ActivePC->Vehicle->DefID, 2);
}

TEST_F(VehicleCommands, EnterUsesADoorAndReadsASign) {
  // The door at (2, 2) leads to (5, 4) on the same map, the sign is at (6, 1) and the ladder,
  // which goes up, at (1, 1).
  Start("LLIST: 4\nL: 1 1 2 2 ; <NULL> 1 5 4 255\nL: 2 2 6 1\nLMESSAGE: \"Harbour, keep left\"\nL: 3 3 1 1\nEND\n");
  EXPECT_EQ(game->EnterCmd(), 1) << Dump();
  EXPECT_TRUE(Has("ENTER-Door"));
  EXPECT_EQ(game->PartyX, 5);
  EXPECT_EQ(game->PartyY, 4);
  // EnterCmd goes by the party's coordinates, so writing them is enough to stand on the next
  // place.
  game->PartyX = 6;
  game->PartyY = 1;
  ClearPrintedLines();
  EXPECT_EQ(game->EnterCmd(), 1);
  EXPECT_TRUE(Has("ENTER-The sign reads:"));
  EXPECT_TRUE(Has("Harbour, keep left"));
  game->PartyX = 1;
  game->PartyY = 1;
  ClearPrintedLines();
  EXPECT_EQ(game->EnterCmd(), 1);
  EXPECT_TRUE(Has("ENTER WHAT?"));
  ClearPrintedLines();
  EXPECT_EQ(game->DescendCmd(), 1);
  EXPECT_TRUE(Has("DESCEND-WHAT?"));
  ClearPrintedLines();
  EXPECT_EQ(game->JumpCmd(), 1);
  EXPECT_TRUE(Has("JUMP...WHEE..."));
}

// A craft is turned back from every place that lets no craft in, a ladder as
// much as a door; on foot the ladder is no place to enter.
TEST_F(VehicleCommands, ACraftIsTurnedBackFromEveryKindOfPlace) {
  Start("LLIST: 4\nL: 1 1 2 2 ; <NULL> 1 5 4 255\nL: 2 3 1 1\nEND\n");
  game->ActivePC->Vehicle = game->CreateVehicle(1);
  ASSERT_NE(game->ActivePC->Vehicle, nullptr);
  for (const auto& [x, y] : {std::pair{2, 2}, std::pair{1, 1}}) {
    game->PartyX = x;
    game->PartyY = y;
    ClearPrintedLines();
    EXPECT_EQ(game->EnterCmd(), 1);
    EXPECT_TRUE(Has("ENTER-ONLY ON FOOT!")) << x << "," << y << " " << Dump();
    // The craft must be refused before the kind of place is looked at; otherwise the ladder would
    // give the answer it gives on foot.
    EXPECT_FALSE(Has("WHAT?"));
    // Entering the door would have set PartyX to 5.
    EXPECT_EQ(game->PartyX, x);
  }
  // This craft was made by CreateVehicle and never put on the map, so the test deletes it. The
  // pointer is cleared so that the next command finds the character on foot, still on the ladder
  // at (1, 1).
  delete game->ActivePC->Vehicle;
  game->ActivePC->Vehicle = nullptr;
  ClearPrintedLines();
  EXPECT_EQ(game->EnterCmd(), 1);
  EXPECT_TRUE(Has("ENTER WHAT?"));
}

}  // namespace
