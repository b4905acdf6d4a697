// The creatures' own turns: what each behaviour state does, the chase across
// a wrapping border, the aggression range, melee reach without diagonals,
// wandering, retreat, cornering and leaving the map, and the steps of
// NPCMove over borders and stacked cells.
#include <memory>
#include <string>

#include "data/characters/effect.h"
#include "data/characters/pc_object.h"
#include "data/characters/power.h"
#include "data/definitions/object_defs.h"
#include "data/maps/g_map.h"
#include "data/maps/map_game_data.h"
#include "display/tile.h"
#include "framework/random.h"
#include "support/engine_globals.h"
#include "support/text_match.h"
#include "world/creatures/power_rules.h"
#include "world/map_fixture.h"

namespace {

using testsupport::Has;

class CreatureAI : public MapTest {
 protected:
  void Enter(int w, int h) {
    testsupport::ResetEngineGlobals();
    Grid(1, w, h);
    MapData(1, "CLIST: 8\nC: 0 1 4 2; 0 0 INACTIVE\nEND\n");
    ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
    game->DisplayOn = 0;
    game->GameInPlay = 1;
    game->Verbosity = 2;
    pc = new CPCObject;
    ASSERT_EQ(pc->Init(), 1);
    game->ActivePC = pc;
    me = pc->Creature;
    me->Def->HP = me->CurHP = 500;
    SetOwnedString(&me->Def->Name, "Ana");
    Place(2, 2);
    c = Creature(1);
    ASSERT_NE(c, nullptr);
    c->CurHP = c->Def->HP = 50;
    ClearPrintedLines();
  }
  void Place(int x, int y) {
    game->PartyX = x, game->PartyY = y;
    me->X = static_cast<int16_t>(x), me->Y = static_cast<int16_t>(y);
  }
  void MoveTo(CGCreature* who, int x, int y) {
    game->RemoveObjectFromMap(who->X, who->Y, kQMCreature, who->ObjID);
    who->X = static_cast<int16_t>(x), who->Y = static_cast<int16_t>(y);
    game->QMap->Add(x, y, kQMCreature, who->ObjID);
  }
  void Borders(uint8_t eastWest, uint8_t northSouth) {
    auto* ew = new CGMapBorder;
    ew->MoveMode = eastWest;
    game->MapObject->Borders[kSideE - 1] = game->MapObject->Borders[kSideW - 1] = ew;
    auto* ns = new CGMapBorder;
    ns->MoveMode = northSouth;
    game->MapObject->Borders[kSideN - 1] = game->MapObject->Borders[kSideS - 1] = ns;
  }
  CPCObject* pc = nullptr;
  CGCreature* me = nullptr;
  CGCreature* c = nullptr;
};

TEST_F(CreatureAI, EachStateDoesWhatItSays) {
  Enter(8, 6);
  struct Case {
    uint8_t state;
    int result;
    int x, y;  // where the creature stands after its turn (from (4, 2), party at (2, 2))
    uint8_t after;
  };
  const Case cases[] = {
      {0, 0, 4, 2, 0},   {1, 2, 4, 2, 1}, {2, 2, 4, 2, 2}, {4, 2, 3, 2, 4}, {9, 0, 4, 2, 9},  {10, 0, 4, 2, 10},
      {13, 2, 3, 2, 13}, {3, 2, 3, 2, 8}, {8, 2, 3, 2, 8}, {6, 2, 5, 2, 6}, {11, 2, 5, 2, 6},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "state " << int(k.state));
    MoveTo(c, 4, 2);
    c->AIMode = k.state;
    c->Retreat = 0;
    EXPECT_EQ(game->NPCTurn(c), k.result);
    EXPECT_EQ(c->X, k.x);
    EXPECT_EQ(c->Y, k.y);
    EXPECT_EQ(c->AIMode, k.after);
  }
  // Asleep or delayed: nothing, the delay used up.
  MoveTo(c, 4, 2);
  c->AIMode = 4;
  c->Delay = 1;
  EXPECT_EQ(game->NPCTurn(c), 2);
  EXPECT_EQ(c->Delay, 0);
  EXPECT_EQ(c->X, 4);
}

TEST_F(CreatureAI, TheChaseTakesTheShortWayAcrossAWrappingBorder) {
  Enter(5, 5);
  Borders(kMoveWrap, kMoveBlocked);
  MoveTo(c, 3, 2);
  Place(0, 2);  // three cells west of the creature
  c->AIMode = 4;
  EXPECT_EQ(game->NPCTurn(c), 2);
  EXPECT_EQ(c->X, 4);  // east, towards the edge
  EXPECT_EQ(game->GetCreatureAt(4, 2, 0), c);
  EXPECT_EQ(game->GetCreatureAt(3, 2, 0), nullptr);
}

TEST_F(CreatureAI, AHostileCreatureWaitsOutsideItsDistance) {
  Enter(10, 6);
  c->AIDist = 3;
  c->AIMode = 3;
  MoveTo(c, 6, 2);  // four cells east
  EXPECT_EQ(game->NPCTurn(c), 2);
  EXPECT_EQ(c->AIMode, 3);
  EXPECT_EQ(c->X, 6);
  MoveTo(c, 5, 2);  // three
  EXPECT_EQ(game->NPCTurn(c), 2);
  EXPECT_EQ(c->AIMode, 8);
  EXPECT_EQ(c->X, 4);
}

TEST_F(CreatureAI, NoDiagonalBlowWithoutDiagonalMoves) {
  Enter(8, 6);
  c->AIMode = 8;
  game->AIDiagonalNow = 0;
  MoveTo(c, 3, 3);
  EXPECT_EQ(game->NPCTurn(c), 2);
  EXPECT_FALSE(Has(PrintedLines(), "Rat ATTACKS--"));
  EXPECT_TRUE((c->X == 2 && c->Y == 3) || (c->X == 3 && c->Y == 2));
  ClearPrintedLines();
  game->AIDiagonalNow = 1;
  MoveTo(c, 3, 3);
  EXPECT_EQ(game->NPCTurn(c), 2);
  EXPECT_EQ(c->X, 3);
  EXPECT_EQ(c->Y, 3);
  ASSERT_FALSE(PrintedLines().empty());
  EXPECT_EQ(PrintedLines()[0].rfind("Rat ATTACKS--", 0), 0u) << PrintedLines()[0];
}

TEST_F(CreatureAI, AWandererStaysOnFiveToEight) {
  Enter(8, 6);
  c->AIMode = 5;
  c->AIDist = 2;
  int stayed = 0, moved = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    MoveTo(c, 5, 3);
    c->AnchorX = 5, c->AnchorY = 3;
    SeedRandom(seed);
    const int r = RandomInt(1, 8);
    SeedRandom(seed);
    EXPECT_EQ(game->NPCTurn(c), 2);
    const bool still = c->X == 5 && c->Y == 3;
    EXPECT_EQ(still, r > 4) << "r " << r;
    (still ? stayed : moved)++;
  }
  EXPECT_GT(stayed, 0);
  EXPECT_GT(moved, 0);
}

TEST_F(CreatureAI, RetreatTurnsToRageOrCornersAndLeavesByAClosedBorder) {
  Enter(8, 6);
  c->AIMode = 6;
  MoveTo(c, 4, 2);
  EXPECT_EQ(game->NPCTurn(c), 2);
  EXPECT_EQ(c->AIMode, 6);
  EXPECT_EQ(game->NPCTurn(c), 2);
  EXPECT_EQ(c->AIMode, 7);  // the second move away turns to rage
  EXPECT_EQ(c->X, 6);

  // Type 1 at the map's edge: cornered without a border, gone through one.
  game->AIRetreatType = 1;
  c->AIMode = 6;
  MoveTo(c, 7, 2);
  EXPECT_EQ(game->NPCTurn(c), 2);
  EXPECT_EQ(c->AIMode, 11);
  EXPECT_EQ(game->NPCTurn(c), 2);  // cornered becomes retreat again
  EXPECT_EQ(c->AIMode, 11);
  Borders(kMoveBlocked, kMoveBlocked);
  c->AIMode = 6;
  ClearPrintedLines();
  EXPECT_EQ(game->RunCreatureTurns(1), 2);
  EXPECT_TRUE(Has(PrintedLines(), "Rat retreated!"));
  EXPECT_EQ(Creature(1), nullptr);
  EXPECT_EQ(game->GetCreatureAt(7, 2, 0), nullptr);
}

TEST_F(CreatureAI, StepsOffACornerAndOutOfAStack) {
  Enter(5, 5);
  Borders(kMoveWrap, kMoveBlocked);
  c->AIMode = 1;
  MoveTo(c, 0, 0);
  // West wraps, north does not: the diagonal is refused as a whole.
  EXPECT_EQ(game->NPCMove(c, -1, -1), 0);
  EXPECT_EQ(c->X, 0);
  EXPECT_EQ(c->Y, 0);
  EXPECT_EQ(game->NPCMove(c, -1, 0), 1);
  EXPECT_EQ(c->X, 4);
  // An item laid on the creature's cell stays there when the creature goes.
  game->QMap->Add(4, 0, kQMItem, 1);
  EXPECT_EQ(game->NPCMove(c, 4, 1), 1);
  ASSERT_NE(game->QMap->GetTop(4, 0, 0), nullptr);
  EXPECT_EQ(game->QMap->GetTop(4, 0, 0)->Kind, kQMItem);
  EXPECT_EQ(game->GetCreatureAt(4, 1, 0), c);
  // The party's cell keeps a creature out.
  Place(4, 2);
  EXPECT_EQ(game->NPCMove(c, 4, 2), 0);
}

TEST_F(CreatureAI, TheSideStepOfTheAxisAIsIsRememberedForTheNextTurn) {
  Enter(8, 6);
  c->AIMode = 8;
  game->AIMoveTypeNow = 6;
  game->AIDiagonalNow = 0;
  // The party two cells west behind a creature that blocks the way.
  MoveTo(c, 4, 2);
  CGCreature* wall = game->CreateApplyCreature(1, 3, 2, 0);
  ASSERT_NE(wall, nullptr);
  wall->AIMode = 1;
  EXPECT_EQ(game->NPCTurn(c), 2);
  EXPECT_EQ(c->X, 4);
  EXPECT_NE(c->Y, 2);
  EXPECT_EQ(c->AIDir, 2);  // adx > ady: the horizontal axis goes first next time
  EXPECT_EQ(game->NPCTurn(c), 2);
  EXPECT_EQ(c->X, 3);
  EXPECT_EQ(c->AIDir, 0);
}

TEST_F(CreatureAI, TheTerrainStopsTheFifthAIButNotTheSixth) {
  Enter(8, 6);
  c->AIMode = 8;
  game->AIDiagonalNow = 0;
  tiles->Get(kVehicleTile)->terrain = 6;  // water, which a land creature may not enter
  game->MapCells[2 * game->MapWidth + 3] = kVehicleTile;
  MoveTo(c, 4, 2);
  game->AIMoveTypeNow = 5;
  EXPECT_EQ(game->NPCTurn(c), 2);
  EXPECT_EQ(c->X, 4);
  EXPECT_EQ(c->Y, 2);
  game->AIMoveTypeNow = 6;
  EXPECT_EQ(game->NPCTurn(c), 2);
  EXPECT_EQ(c->X, 4);
  EXPECT_NE(c->Y, 2);
  // The fourth AI: an alternative direction out of its range is an error.
  game->AIMoveTypeNow = 4;
  c->AIDir = 7;
  ClearPrintedLines();
  EXPECT_EQ(game->NPCTurn(c), 0);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (NPCMoveAI4): Invalid alt dir 7"));
}

TEST_F(CreatureAI, AGROLOSWaitsBehindAWall) {
  Enter(10, 6);
  c->AIDist = 4;
  c->AIMode = 3;
  c->CrFlags |= CGCreature::kAgroLOS;
  MoveTo(c, 5, 2);
  tiles->Get(kVehicleTile)->blocking = kTileBlocked;
  game->MapCells[2 * game->MapWidth + 3] = kVehicleTile;  // a wall between
  EXPECT_EQ(game->NPCTurn(c), 2);
  EXPECT_EQ(c->AIMode, 3);
  EXPECT_EQ(c->X, 5);
  game->MapCells[2 * game->MapWidth + 3] = kGround;
  EXPECT_EQ(game->NPCTurn(c), 2);
  EXPECT_EQ(c->AIMode, 8);
}

TEST_F(CreatureAI, AtRangeOnARangedMapAndIntoTheZoomMapInMelee) {
  Enter(10, 6);
  c->AIMode = 8;
  c->Def->Range = 4;
  c->Def->AB = 100;
  MoveTo(c, 5, 2);
  game->MapGameData->RangedAttack = 1;
  EXPECT_EQ(game->NPCTurn(c), 2);
  EXPECT_EQ(c->X, 5);  // it shoots instead of stepping
  EXPECT_TRUE(Has(PrintedLines(), "Rat ATTACKS--"));
  EXPECT_LT(me->CurHP, 500);
  game->MapGameData->RangedAttack = 0;

  game->ZoomAttackOn = 1;
  MoveTo(c, 3, 2);
  EXPECT_EQ(game->NPCTurn(c), 1);
  // The fight is asked for with this creature (the scenario has no zoom maps).
  EXPECT_EQ(game->ZMEncKey, c->ObjID);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (DoStaticZoomMap): Failed to create map"));
  EXPECT_TRUE(Has(PrintedLines(), "Rat ATTACKS"));
}

TEST_F(CreatureAI, APowerIsUsedOnThePartyWhenItsChanceComes) {
  Enter(8, 6);
  c->AIMode = 8;
  auto* power = new CGPower;
  power->PowerType = kPowerDamage;
  power->Chance = 100;
  power->Damage[0] = 1;
  power->Damage[1] = 1;
  power->Damage[2] = 4;
  SetOwnedString(&power->Name, "Bite");
  c->Def->Power = power;
  MoveTo(c, 3, 2);
  EXPECT_EQ(game->NPCTurn(c), 2);
  EXPECT_TRUE(Has(PrintedLines(), "Rat uses a power!"));
  EXPECT_EQ(me->CurHP, 495);
  // Healing itself waits until it is hurt.
  power->PowerType = kPowerHealSelf;
  ClearPrintedLines();
  EXPECT_EQ(game->NPCTurn(c), 2);
  EXPECT_FALSE(Has(PrintedLines(), "Rat uses a power!"));
}

TEST_F(CreatureAI, AMerchantKeepsToItsStallFacingTheParty) {
  Enter(10, 8);
  c->AIMode = 12;
  c->AnchorX = 4, c->AnchorY = 2;
  MoveTo(c, 4, 2);
  Place(2, 2);  // two cells straight west: it stays
  EXPECT_EQ(game->NPCTurn(c), 2);
  EXPECT_EQ(c->X, 4);
  EXPECT_EQ(c->Y, 2);
  MoveTo(c, 5, 3);  // away from its stall: back to it
  EXPECT_EQ(game->NPCTurn(c), 2);
  EXPECT_EQ(c->X, 4);
  EXPECT_EQ(c->Y, 2);
}

TEST_F(CreatureAI, RangedPartyMakesTheMeleeCreaturesRetreat) {
  Enter(8, 6);
  game->MapGameData->RangedRetreat = 1;
  me->Def->Range = 5;
  c->AIMode = 8;
  c->Def->Range = 1;
  // Every creature may enter the party's cell: nobody retreats.
  c->CurHP = 49;
  EXPECT_EQ(game->CheckCreatureHP(c, nullptr), 2);
  EXPECT_EQ(c->AIMode, 8);
  c->Def->TCap = 6;  // water only: the party's ground keeps it out
  EXPECT_EQ(game->CheckCreatureHP(c, nullptr), 2);
  EXPECT_EQ(c->AIMode, 6);
}

}  // namespace
