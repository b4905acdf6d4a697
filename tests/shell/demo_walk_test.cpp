// Walking the demo's field: steps and refusals, slow woods, the view shift of
// a locked screen, and the borders (the sea, a wrap, the road to the town).
#include "data/maps/terrain_info.h"
#include "demo_play_fixture.h"
#include "display/m_display.h"

namespace {

constexpr uint16_t kGrass = 1, kWater = 2, kForest = 3, kMountain = 4;

class DemoWalk : public DemoPlayTest {};

TEST_F(DemoWalk, AStepPrintsItsWordAndAWallCostsNoTurn) {
  EXPECT_EQ(MoveCmd(game, 1, 0, "EAST"), 1);
  EXPECT_EQ(game->PartyX, 5);
  EXPECT_EQ(me->X, 5);  // the turn copied the party's cell to the character
  EXPECT_EQ(game->FoodTimer, 1);
  auto lines = Printed();
  EXPECT_TRUE(Has(lines, "EAST"));
  EXPECT_EQ(lines.back(), "CMD:");

  SetCell(5, 11, kMountain);
  EXPECT_EQ(MoveCmd(game, 0, -1, "NORTH"), 1);
  EXPECT_EQ(game->PartyY, 12);
  EXPECT_EQ(game->FoodTimer, 1);  // no turn passed
  lines = Printed();
  EXPECT_EQ(lines, (std::vector<std::string>{"NORTH--INVALID MOVE!", "CMD:"}));

  // The sea beyond the west edge has its own words.
  game->PartyX = 0;
  EXPECT_EQ(MoveCmd(game, -1, 0, "WEST"), 1);
  lines = Printed();
  EXPECT_EQ(lines, (std::vector<std::string>{"WEST", "The sea stretches out before you.", "CMD:"}));
  EXPECT_EQ(game->FoodTimer, 1);

  // Legs that cannot move refuse any step.
  me->Cond2 = 2;
  EXPECT_EQ(MoveCmd(game, 1, 0, "EAST"), 1);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"EAST", "Can't move (legs paralyzed)", "CMD:"}));
  EXPECT_EQ(game->PartyX, 0);
}

TEST_F(DemoWalk, PassabilityOverMoveTypesAndTerrains) {
  // The character walks as group 1001 (land and woods); water is kept out.
  struct Case {
    uint16_t tile, moveType;
    int blocked;
  } const cases[] = {
      {kGrass, 1001, 0}, {kForest, 1001, 0}, {kWater, 1001, 1}, {kMountain, 1001, 1},
      {kForest, 5, 1},   {kWater, 6, 0},     {kWater, 2, 0},    {kMountain, 2, 1},
      {kMountain, 3, 0}, {0, 5, 1},          {0, 3, 0},         {63, 2, 1},  // a tile the set does not know
  };
  for (const Case& c : cases) {
    SetCell(10, 14, c.tile);
    EXPECT_EQ(game->IsMoveBlocked(c.moveType, 10, 14), c.blocked) << c.tile << " " << c.moveType;
  }
  // The raft at (5, 9) lies on water: a walker on foot cannot take its cell,
  // any object keeps out move type 4, and the rat's cell is open to a step
  // (creatures do not block by themselves).
  EXPECT_EQ(game->IsMoveBlocked(1001, 5, 9), 1);
  EXPECT_EQ(game->IsMoveBlocked(6, 5, 9), 0);
  EXPECT_EQ(game->IsMoveBlocked(4, 6, 14), 1);
  EXPECT_EQ(game->IsMoveBlocked(3, 6, 14), 0);
}

TEST_F(DemoWalk, WoodsCostATurnMoreWithAShortPause) {
  SetCell(4, 13, kForest);
  uint32_t took = Took([&] { EXPECT_EQ(MoveCmd(game, 0, 1, "SOUTH"), 1); });
  EXPECT_EQ(game->PartyY, 13);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"SOUTH--SLOW MOVEMENT!", "CMD:"}));
  EXPECT_EQ(game->FoodTimer, 2);  // the step's turn and the one it owed
  EXPECT_EQ(game->DelayTurns, 0);
  EXPECT_EQ(game->SlowMoveTurns, 0);
  EXPECT_GE(took, 100u);
  EXPECT_LT(took, 250u);
}

TEST_F(DemoWalk, AShipFollowsTheWind) {
  auto* raft = new CGVehicle;
  raft->Def = static_cast<CGVehicleDef*>(game->VehicleDefs->Get(1));
  raft->CurHP = 10;
  game->ActivePC->Vehicle = raft;
  CGTerrainInfo* terrain = game->TerrainInfo;
  game->TerrainInfo = nullptr;  // the wind's delay alone
  struct Case {
    uint8_t windType, wind;
    int32_t dx, dy;
    int result;
    uint8_t delay;
  } const cases[] = {
      {2, 5, 1, 0, 3, 0}, {2, 2, 1, 0, 3, 0}, {2, 1, 1, 0, 2, 0}, {1, 2, 1, 0, 2, 1},
      {1, 5, 0, 1, 3, 0}, {3, 3, 0, 1, 2, 1}, {1, 1, 1, 0, 2, 0}, {0, 5, 1, 0, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.windType) << " " << int(c.wind) << " " << c.dx << "," << c.dy);
    raft->Def->Wind = c.windType;
    game->Wind = c.wind;
    game->PartyX = 4;
    game->PartyY = 12;
    game->DelayTurns = game->SlowMoveTurns = 0;
    EXPECT_EQ(game->MovePartyStep(c.dx, c.dy), c.result);
    EXPECT_EQ(game->DelayTurns, c.delay);
  }
  game->ActivePC->Vehicle = nullptr;
  delete raft;
  game->TerrainInfo = terrain;
}

TEST_F(DemoWalk, ALockedScreenShiftsTheViewAtItsEdge) {
  game->ScreenLocked = 1;
  game->LockLastColumn = 10;
  game->LockLastRow = 8;
  game->LockCellX = 10;
  game->LockCellY = 4;
  int viewX = 0, viewY = 0, centreX = 0, centreY = 0;
  ui->OHDisplay->GetCentreCell(&centreX, &centreY);
  SetCell(5, 12, kMountain);  // blocked, and the view shifts all the same
  EXPECT_EQ(MoveCmd(game, 1, 0, "EAST"), 1);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"EAST VIEW SHIFT", "CMD:"}));
  EXPECT_EQ(game->PartyX, 4);
  EXPECT_EQ(game->FoodTimer, 0);
  ui->OHDisplay->GetViewPos(&viewX, &viewY);
  EXPECT_EQ(viewX, 5);
  EXPECT_EQ(game->LockCellX, centreX - 1);
  SetCell(5, 12, kGrass);
  EXPECT_EQ(MoveCmd(game, 1, 0, "EAST"), 1);  // now the party moves inside the window
  EXPECT_EQ(game->PartyX, 5);
  EXPECT_EQ(game->LockCellX, centreX);
  game->LockCellY = 8;
  EXPECT_EQ(MoveCmd(game, 0, 1, "SOUTH"), 1);
  ui->OHDisplay->GetViewPos(&viewX, &viewY);
  EXPECT_EQ(viewY, 13);
  EXPECT_EQ(game->LockCellY, centreY - 1);
  EXPECT_EQ(game->PartyY, 12);
}

TEST_F(DemoWalk, AWrapAsksNothingAndTakesANormalTurn) {
  CGMapBorder* east = game->MapObject->Borders[kSideE - 1];
  east->MoveMode = kMoveWrap;
  SetCell(0, 12, kGrass);  // the far side, water in the demo
  game->PartyX = 31;
  EXPECT_EQ(MoveCmd(game, 1, 0, "EAST"), 1);
  EXPECT_EQ(game->PartyX, 0);
  EXPECT_EQ(game->FoodTimer, 1);
  auto lines = Printed();
  EXPECT_FALSE(Has(lines, "Are you sure"));
  EXPECT_TRUE(Has(lines, "The road leads in through the town gate."));  // the border's words
}

TEST_F(DemoWalk, TheRoadToTheTownAsksAndNoCostsNoTurn) {
  game->PartyX = 31;
  Keys("key N\n");
  EXPECT_EQ(MoveCmd(game, 1, 0, "EAST"), 1);
  EXPECT_EQ(game->MapObject->MapID, 1);
  EXPECT_EQ(game->PartyX, 31);
  EXPECT_EQ(game->FoodTimer, 0);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"EAST", "Are you sure you wish to exit? NO", "CMD:"}));

  Keys("key Y\n");
  EXPECT_EQ(MoveCmd(game, 1, 0, "EAST"), 1);
  ASSERT_EQ(game->MapObject->MapID, 2);
  EXPECT_EQ(game->PartyX, 1);
  EXPECT_EQ(game->PartyY, 10);
  EXPECT_EQ(game->LastMoveKind, 0);  // the arrival's turn has ended
  EXPECT_EQ(game->MapEntryMode, 3);
  auto lines = Printed();
  EXPECT_TRUE(Has(lines, "Are you sure you wish to exit? YES"));
  EXPECT_TRUE(Has(lines, "The road leads in through the town gate."));
  EXPECT_EQ(lines.back(), "CMD:");

  // Back through the gate in the west wall, onto the field beside the town.
  Keys("key Y\n");
  game->PartyX = 0;
  EXPECT_EQ(MoveCmd(game, -1, 0, "WEST"), 1);
  EXPECT_EQ(game->MapObject->MapID, 1);
  EXPECT_EQ(game->PartyX, 29);
  EXPECT_EQ(game->PartyY, 12);
}

TEST_F(DemoWalk, ABlockedArrivalIsShiftedByTheBordersCollisionType) {
  // The town's (4, 4) is in the wall of x = 4. Type 1 (north, east) seen from
  // the east side is type 2 (east, south), whose first try is one cell west.
  CGMapBorder* east = game->MapObject->Borders[kSideE - 1];
  east->LinkX = 4;
  east->LinkY = 4;
  east->Shift = 1;
  game->PartyX = 31;
  Keys("key Y\n");
  ASSERT_EQ(MoveCmd(game, 1, 0, "EAST"), 1);
  ASSERT_EQ(game->MapObject->MapID, 2);
  EXPECT_EQ(game->PartyX, 3);
  EXPECT_EQ(game->PartyY, 4);
}

TEST_F(DemoWalk, WithoutACollisionTypeABlockedArrivalStays) {
  CGMapBorder* east = game->MapObject->Borders[kSideE - 1];
  east->LinkX = 4;
  east->LinkY = 4;
  game->PartyX = 31;
  Keys("key Y\n");
  ASSERT_EQ(MoveCmd(game, 1, 0, "EAST"), 1);
  ASSERT_EQ(game->MapObject->MapID, 2);
  EXPECT_EQ(game->PartyX, 4);
  EXPECT_EQ(game->PartyY, 4);
}

TEST_F(DemoWalk, CollisionShiftsTryTheirCellsInOrder) {
  // Type 1 at (5, 5) of the field (all grass there, the lake aside):
  // (5, 6), (4, 5), (6, 5), (4, 6), (6, 6), (5, 4), (4, 4), (6, 4).
  const int order[8][2] = {{5, 6}, {4, 5}, {6, 5}, {4, 6}, {6, 6}, {5, 4}, {4, 4}, {6, 4}};
  for (int open = 0; open < 8; ++open) {
    for (int i = 0; i < 8; ++i) SetCell(order[i][0] + 20, order[i][1] + 15, i < open ? kMountain : kGrass);
    int32_t x = 25, y = 20;
    ASSERT_EQ(game->CollisionShift(&x, &y, 1), 1);
    EXPECT_EQ(x, order[open][0] + 20) << open;
    EXPECT_EQ(y, order[open][1] + 15) << open;
  }
  for (int i = 0; i < 8; ++i) SetCell(order[i][0] + 20, order[i][1] + 15, kMountain);
  int32_t x = 25, y = 20;
  EXPECT_EQ(game->CollisionShift(&x, &y, 1), 1);  // nowhere to go: it stays
  EXPECT_EQ(x, 25);
  // The side turns the type: type 1 from the east is type 2 (east, south):
  // its first try is p - east.
  SetCell(24, 20, kGrass);
  x = 25;
  y = 20;
  EXPECT_EQ(game->BorderCollisionShift(&x, &y, 1, 1), 1);
  EXPECT_EQ(x, 24);
  EXPECT_EQ(y, 20);
  // Type 5 from the south is type 7 (south, east): first p - south.
  SetCell(25, 19, kGrass);
  x = 25;
  y = 20;
  EXPECT_EQ(game->BorderCollisionShift(&x, &y, 5, 2), 1);
  EXPECT_EQ(y, 19);
  // Sides 4 and 5 and type 0 change nothing; bad arguments are refused.
  x = 25;
  y = 20;
  EXPECT_EQ(game->BorderCollisionShift(&x, &y, 1, 4), 1);
  EXPECT_EQ(game->BorderCollisionShift(&x, &y, 0, 1), 1);
  EXPECT_EQ(x, 25);
  Printed();
  EXPECT_EQ(game->BorderCollisionShift(&x, &y, 1, 6), 0);
  EXPECT_EQ(game->BorderCollisionShift(&x, &y, 9, 1), 0);
  EXPECT_EQ(game->CollisionShift(&x, nullptr, 1), 0);
  EXPECT_EQ(game->CollisionShift(&x, &y, 9), 0);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"ERROR (BorderCollisionShift): Invalid border 6",
                                                 "ERROR (BorderCollisionShift): Invalid type 9",
                                                 "ERROR (CollisionShift): Position parameters are required",
                                                 "ERROR (CollisionShift): Invalid type 9"}));
}

TEST_F(DemoWalk, BordersOfEveryKind) {
  CGMapBorder* east = game->MapObject->Borders[kSideE - 1];
  game->PartyX = 31;
  east->MoveMode = 7;
  EXPECT_EQ(MoveCmd(game, 1, 0, "EAST"), 0);
  EXPECT_TRUE(Has(Printed(), "ERROR (BorderMove): Invalid border type 7"));
  east->MoveMode = kMoveLink;
  east->LinkMap = 0;
  EXPECT_EQ(MoveCmd(game, 1, 0, "EAST"), 0);
  EXPECT_TRUE(Has(Printed(), "ERROR (BorderMove): Link map undefined"));
  // Back to the map on top of the return stack, moved by the offset.
  east->MoveMode = kMoveExit;
  east->LinkX = 1;
  east->LinkY = -1;
  game->ExitMap1 = CMapReturnPoint{2, 5, 6};
  Keys("key Y\n");
  EXPECT_EQ(MoveCmd(game, 1, 0, "EAST"), 1);
  ASSERT_EQ(game->MapObject->MapID, 2);
  EXPECT_EQ(game->PartyX, 6);
  EXPECT_EQ(game->PartyY, 5);
}

TEST_F(DemoWalk, AnArrivalBeyondTheNewMapIsFittedToItsEdge) {
  CGMapBorder* east = game->MapObject->Borders[kSideE - 1];
  east->MoveMode = kMoveLinkWrap;
  east->LinkX = 40;  // from x 0 after the wrap: beyond the town's width of 20
  east->LinkY = 0;
  game->PartyX = 31;
  game->PartyY = 3;
  Keys("key Y\n");
  EXPECT_EQ(MoveCmd(game, 1, 0, "EAST"), 1);
  ASSERT_EQ(game->MapObject->MapID, 2);
  EXPECT_EQ(game->PartyX, 19);  // the town's east side does not wrap
  EXPECT_EQ(game->PartyY, 3);
}

}  // namespace

namespace {

// The demo's own walk script, run through the message loop from the start menu.
class DemoWalkScript : public ShellTest {};

TEST_F(DemoWalkScript, FoodFallsAtTheFieldsRateAndTheRoadEndsInTheTown) {
  const auto source = std::filesystem::path(DRELM_SOURCE_DIR) / "demo";
  std::filesystem::copy(source / "DATA1", std::filesystem::path(dir.Root()) / "DATA1",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  Start(nullptr, testsupport::ReadFile((source / "walk.txt").string()));
  RunLoop();
  // 37 turns on the field at a loaf every 4th: 9 of the 30 loaves are eaten,
  // and the town's first turn (at the scenario's rate of 20) takes none.
  ASSERT_NE(ui->Game, nullptr);
  EXPECT_EQ(ui->Game->MapObject->MapID, 2);
  ASSERT_NE(ui->SBTD, nullptr);
  const std::vector<std::string> bar = ui->SBTD->GetRingText();
  ASSERT_GE(bar.size(), 2u);
  EXPECT_EQ(bar[1].substr(0, 9), "FOOD=0021");
  const std::vector<std::string> start = Snap("start");
  EXPECT_EQ(start.back(), "CMD:");
  const std::vector<std::string> wall = Snap("wall");
  EXPECT_EQ(wall[wall.size() - 2], "CMD: WEST--INVALID MOVE!");
  EXPECT_TRUE(Has(Snap("woods"), "CMD: SOUTH--SLOW MOVEMENT!"));
  const std::vector<std::string> town = Snap("town");
  EXPECT_TRUE(Has(town, "Are you sure you wish to exit? YES"));
  EXPECT_EQ(town[town.size() - 2], "The road leads in through the town gate.");
}

}  // namespace
