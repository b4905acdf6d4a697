// The zoom-map fight: entering it with the outer creature's group, the
// victory, the retreat's roll, the chase and the withdrawal, a failed entry
// and the first-person map with the enemy behind.
#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/characters/e_group.h"
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/map_game_data.h"
#include "data/maps/zm_enc_list.h"
#include "data/record_list.h"
#include "display/tile.h"
#include "display/tile_set.h"
#include "framework/lists/vpi_linked_list.h"
#include "framework/random.h"
#include "support/engine_globals.h"
#include "support/text_match.h"
#include "world/map_fixture.h"
#include "world/scripts/tc_rev_list.h"

namespace {

using testsupport::Has;

void SeedForRoll(int wanted) {
  for (uint32_t s = 1; s < 1000000; ++s) {
    SeedRandom(s);
    if (RandomInt(1, 100) == wanted) {
      SeedRandom(s);
      return;
    }
  }
  FAIL() << "no seed rolls " << wanted;
}

// Map 1 is the outer map (8 x 6) with a rat at (3, 2) and a second rat at
// (5, 5); map 2 the 9 x 7 zoom map every fight moves to. The party stands
// at (2, 2).
class ZoomFight : public MapTest {
 protected:
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    MapTest::SetUp();
    Grid(1);
    MapData(1, "CLIST: 8\nC: 0 1 3 2; 0 0 HOSTILE\nC: 0 1 5 5; 0 0 WANDER\nEND\nILIST: 2\nEND\nVLIST: 2\nEND\n");
    Grid(2, 9, 7);
    dir.Write("zoommapdef0.dat", "DEFS: 1\nE:\nMAP: 2\n");
    ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
    game->DisplayOn = 0;
    game->GameInPlay = 1;
    game->AIFlags = 0;
    pc = new CPCObject;
    ASSERT_EQ(pc->Init(), 1);
    game->ActivePC = pc;
    pc->Creature->X = pc->Creature->Y = 2;
    game->PartyX = game->PartyY = 2;
    rat = Creature(1);
    other = Creature(2);
    ASSERT_NE(rat, nullptr);
    ASSERT_NE(other, nullptr);
    pc->Creature->Def->TCap = rat->Def->TCap;  // the party walks the land
    ClearPrintedLines();
  }
  // The creatures of the current map, in list order.
  std::vector<CGCreature*> Creatures() const {
    std::vector<CGCreature*> all;
    for (int32_t pos = 1; game->CreatureList && pos <= game->CreatureList->GetSize(); ++pos)
      if (auto* c = Creature(pos)) all.push_back(c);
    return all;
  }
  void Enter() {
    ASSERT_EQ(game->EnterZoomMap(3, 2, rat, 1), 1);
    ASSERT_EQ(game->CurrentMapID(), 2);
  }
  // The record stored under the list ID, or null.
  ZMEncInfo* Record(uint16_t id) const {
    for (CVPILLNode* n = game->ZMEncInfoList ? game->ZMEncInfoList->GetHead() : nullptr; n; n = n->next)
      if (n->id == id) return static_cast<ZMEncInfo*>(n->item);
    return nullptr;
  }
  // The amount stored for the rat's group, -1 without a record.
  int Stored() const {
    ZMEncInfo* info = Record(rat->ObjID);
    if (!info || !info->SpecList) return -1;
    const CSpecPair* pair = FindSpec(info->SpecList, 1);
    return pair ? pair->amount : -1;
  }

  CPCObject* pc = nullptr;  // owned by the game
  CGCreature* rat = nullptr;
  CGCreature* other = nullptr;
};

TEST_F(ZoomFight, TheGroupWithoutAnEncounterGroupIsSizedByZoomEnemies) {
  struct Case {
    uint8_t enemies[3];  // fixed part, dice, sides
    int low, high;
  };
  const Case cases[] = {{{1, 0, 0}, 1, 1}, {{0, 1, 6}, 1, 6}};
  for (const Case& c : cases) {
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
      SCOPED_TRACE(seed);
      SeedRandom(seed);
      std::copy(std::begin(c.enemies), std::end(c.enemies), game->ZoomEnemies);
      Enter();
      const int n = static_cast<int>(Creatures().size());
      EXPECT_EQ(game->EncGroup, n);
      EXPECT_GE(n, c.low);
      EXPECT_LE(n, c.high);
      seen.insert(n);
      // Every enemy stands in the rows of the top side, the party at the bottom.
      for (CGCreature* e : Creatures()) {
        EXPECT_EQ(e->DefID, 1);
        EXPECT_LT(e->Y, 3);
      }
      EXPECT_EQ(game->PartyX, 4);
      EXPECT_EQ(game->PartyY, 5);
      EXPECT_EQ(game->EncRange, 8);
      EXPECT_EQ(game->AttackStateOn, 1);
      EXPECT_EQ(game->MapGameData->PartySplit, 3);
      EXPECT_EQ(game->ExitMap1.Map, 1);
      EXPECT_EQ(game->ExitMap1.X, 2);
      EXPECT_EQ(game->ExitMap1.Y, 2);
      // The outer map waits in memory though it asks for no buffering.
      EXPECT_TRUE(Buffered(1));
      ASSERT_EQ(game->ZoomMapRetreat(1), 1);
      ASSERT_EQ(game->CurrentMapID(), 1);
      rat = Creature(1);
      RemoveZMEncInfo(game->ZMEncInfoList, rat->ObjID);
    }
    EXPECT_EQ(*seen.begin(), c.low);
    EXPECT_EQ(*seen.rbegin(), c.high);
  }
}

// No definition, no enemies: nothing is made, and that is no failure (a
// zoom map a script opens fills itself).
TEST_F(ZoomFight, NoDefinitionMakesNoEnemiesAndSucceeds) {
  Enter();
  const size_t before = Creatures().size();
  const uint16_t group = game->EncGroup;
  EXPECT_EQ(game->CreateZMEnemyGroup(0, 0, 0, nullptr, nullptr), 1);
  EXPECT_EQ(Creatures().size(), before);
  EXPECT_EQ(game->EncGroup, group);
}

TEST_F(ZoomFight, AnEncounterGroupGivesItsSpecList) {
  dir.Write("egroup0.dat", "GROUP: 5 2\nP: 4\nS: % 0 1 50\n");
  rat->Def->EGroup = 5;
  Enter();
  EXPECT_EQ(Creatures().size(), 6u);
  EXPECT_EQ(game->EncGroup, 6);
  EXPECT_EQ(game->ZMOrigTotal, 6);
  // A group that cannot be read brings no fight.
  ASSERT_EQ(game->ZoomMapRetreat(1), 1);
  RemoveZMEncInfo(game->ZMEncInfoList, rat->ObjID);
  rat->Def->EGroup = 6;
  game->Facing = 2;
  ClearPrintedLines();
  EXPECT_EQ(game->EnterZoomMap(3, 2, rat, 1), 1);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (DoStaticZoomMap): Failed to create map"));
  // Failed on the built zoom map: the party is back where and as it stood.
  EXPECT_EQ(game->CurrentMapID(), 1);
  EXPECT_EQ(game->PartyX, 2);
  EXPECT_EQ(game->PartyY, 2);
  EXPECT_EQ(game->Facing, 2);
  EXPECT_EQ(game->EncGroup, 0);
}

TEST_F(ZoomFight, TheLastEnemyGoneIsAVictoryBackOnTheOuterMap) {
  game->ZoomEnemies[0] = 3;
  other->CurHP = 3;  // what happened on the outer map stays
  Enter();
  ASSERT_NE(game->CreateApplyItem(1, 1, 1), nullptr);  // left on the zoom map
  const std::vector<CGCreature*> enemies = Creatures();
  ASSERT_EQ(enemies.size(), 3u);
  EXPECT_EQ(game->CreatureLeavesMap(enemies[0]), 2);
  EXPECT_EQ(game->CreatureLeavesMap(enemies[1]), 2);
  EXPECT_EQ(game->CurrentMapID(), 2);
  EXPECT_FALSE(Has(PrintedLines(), "Victory!"));
  EXPECT_EQ(game->CreatureLeavesMap(enemies[2]), 1);
  EXPECT_TRUE(Has(PrintedLines(), "Victory!"));
  EXPECT_EQ(game->CurrentMapID(), 1);
  EXPECT_EQ(game->PartyX, 2);
  EXPECT_EQ(game->PartyY, 2);
  EXPECT_EQ(game->EncGroup, 0);
  EXPECT_EQ(game->ExitMap1.Map, 0);
  EXPECT_EQ(game->MapEntryTurn, 0);
  EXPECT_EQ(Creature(1), nullptr);  // the outer creature was the group
  ASSERT_NE(Creature(2), nullptr);
  EXPECT_EQ(Creature(2)->CurHP, 3);
  CGItem* item = game->GetItemAt(2, 2, 0);
  ASSERT_NE(item, nullptr);  // the zoom map's items follow the party
  EXPECT_EQ(item->DefID, 1);
}

TEST_F(ZoomFight, TheZoomMapsChangesAreUndoneBeforeItsItemsFollowTheParty) {
  Enter();
  ASSERT_NE(game->CreateApplyItem(1, 1, 1), nullptr);
  // The zoom map made the item's tile one that is not drawn.
  CTileSet* set = game->OHTileSet;
  int slot = -1;
  for (int i = 0; i < set->capacity; ++i)
    if (set->items[i] && set->items[i] == set->GetExact(kItemTile)) slot = i;
  ASSERT_GE(slot, 0);
  CTile* original = set->items[slot];
  auto* clear = new CTile;
  clear->number = kItemTile;
  clear->blocking = kTileClear;
  set->items[slot] = clear;
  ASSERT_EQ(game->AddTCRevEntry(kTCTile, kItemTile, kTCPutBack, original, slot), 1);
  for (CGCreature* e : Creatures()) game->CreatureLeavesMap(e);
  ASSERT_EQ(game->CurrentMapID(), 1);
  EXPECT_EQ(set->items[slot], original);
  ASSERT_NE(game->GetItemAt(2, 2, 0), nullptr);
  EXPECT_EQ(OverlayAt(2, 2), kItemTile);
}

TEST_F(ZoomFight, ARidersVehicleIsLeftWithTheGroupTreasureInItsHold) {
  rat->Def->BoardFlags |= CGCreatureDef::kVehicleGiven;
  rat->Def->BoardID = 1;
  RecordAt<CGVehicleDef>(game->VehicleDefs, 1)->CargoCap = 5;
  Enter();
  ASSERT_EQ(game->CreatureLeavesMap(Creatures()[0]), 1);
  EXPECT_TRUE(Has(PrintedLines(), "Cargo:"));
  EXPECT_EQ(game->CurrentMapID(), 1);
  EXPECT_EQ(Creature(1), nullptr);
  CGVehicle* raft = game->GetVehicleAt(3, 2, 0);
  ASSERT_NE(raft, nullptr);
  EXPECT_NE(raft->Cargo, nullptr);
}

TEST_F(ZoomFight, TheVehicleIsLeftForTheFightAndItsLossRetreats) {
  auto* raftDef = RecordAt<CGVehicleDef>(game->VehicleDefs, 1);
  raftDef->HP = 10;  // a hull that can be lost
  auto* raft = new CGVehicle;
  ASSERT_EQ(raft->Init(1, raftDef), 1);
  ASSERT_EQ(game->BoardVehicle(raft), 1);
  Enter();
  EXPECT_EQ(game->ZMVehicle, raft);
  EXPECT_EQ(pc->Vehicle, nullptr);
  raft->CurHP = 0;
  game->CheckPCVehicle();
  EXPECT_TRUE(Has(PrintedLines(), "Your Raft has been destroyed!"));
  EXPECT_EQ(game->CurrentMapID(), 1);
  EXPECT_EQ(game->EncGroup, 0);
  EXPECT_EQ(game->ZMVehicle, nullptr);
  EXPECT_EQ(game->PartyX, 2);
  EXPECT_EQ(game->PartyY, 2);
}

TEST_F(ZoomFight, TheRetreatRollCountsTheHostilesThatCanReachTheParty) {
  game->ZoomEnemies[0] = 2;
  Enter();
  std::vector<CGCreature*> e = Creatures();
  ASSERT_EQ(e.size(), 2u);
  CGCreature* hostile = e[0];
  CGCreature* friendly = e[1];
  game->Verbosity = 3;
  auto roll = [&](int wanted) {
    SeedForRoll(wanted);
    ClearPrintedLines();
    return game->RetreatRoll();
  };
  auto line = [](int rolled, int target) {
    return "Retreat roll: " + std::to_string(rolled) + "  Modified: " + std::to_string(rolled) +
           "  Target: " + std::to_string(target);
  };
  // Party at (4, 5) on 9 x 7: D 5, each active creature at distance d adds
  // 5 + (5 - d) * 150 * 5 / 100 / 4.
  friendly->TargetFlags = 0x08;
  friendly->X = 0, friendly->Y = 0;  // far: d clamps to 5, adds 5
  hostile->Cond2 = 1;                // asleep: counted as found, adds nothing
  EXPECT_EQ(roll(6), 1);
  EXPECT_TRUE(Has(PrintedLines(), line(6, 5)));
  EXPECT_EQ(roll(4), 0);
  EXPECT_TRUE(Has(PrintedLines(), "You fail to find an escape route"));
  friendly->X = 4, friendly->Y = 4;  // next to the party: adds 12, target stays 3
  EXPECT_EQ(roll(3), 1);
  EXPECT_TRUE(Has(PrintedLines(), line(3, 3)));
  EXPECT_TRUE(Has(PrintedLines(), "You find an escape route"));
  friendly->TargetFlags = 0;
  friendly->Delay = 1;
  hostile->Cond2 = 0;
  hostile->X = 4, hostile->Y = 4;  // adds 12 to the 10
  EXPECT_EQ(roll(21), 0);
  EXPECT_TRUE(Has(PrintedLines(), line(21, 22)));
  // Criticals whatever the target.
  EXPECT_EQ(roll(100), 1);
  EXPECT_TRUE(Has(PrintedLines(), "You easily find an escape route (critical success)"));
  pc->Attributes[0] = 700;
  EXPECT_EQ(roll(1), 0);
  EXPECT_TRUE(Has(PrintedLines(), "You have a very difficult time finding an escape route (critical failure)"));
  pc->Attributes[0] = 0;
  // A map too small for the distance scale: each counts its level alone.
  game->MapWidth = game->MapHeight = 3;
  game->PartyX = game->PartyY = 1;
  EXPECT_EQ(roll(50), 1);
  EXPECT_TRUE(Has(PrintedLines(), line(50, 15)));
  game->MapWidth = 9, game->MapHeight = 7;
  game->PartyX = 4, game->PartyY = 5;
  // No hostile can reach the party's cell: no roll at all.
  for (CGCreature* c : e) c->Def->TCap = 0;
  ClearPrintedLines();
  EXPECT_EQ(game->RetreatRoll(), 1);
  EXPECT_TRUE(PrintedLines().empty());
}

TEST_F(ZoomFight, TheGroupLeftChasesAndComesBackOrWithdraws) {
  game->ZoomEnemies[0] = 3;
  Enter();
  EXPECT_EQ(game->CreatureLeavesMap(Creatures()[0]), 2);
  ASSERT_EQ(game->ZoomMapRetreat(1), 1);
  EXPECT_TRUE(Has(PrintedLines(), "The rat group chases you!"));
  EXPECT_EQ(game->CurrentMapID(), 1);
  rat = Creature(1);
  ASSERT_NE(rat, nullptr);
  EXPECT_EQ(Stored(), 2);

  // Fought again: exactly those left, the group's first size kept.
  Enter();
  EXPECT_EQ(Creatures().size(), 2u);
  EXPECT_EQ(game->EncGroup, 2);
  EXPECT_EQ(game->ZMOrigTotal, 3);
  EXPECT_EQ(Record(rat->ObjID), nullptr);

  // Broken by its losses, the group withdraws with its creature.
  game->AIFlags = kAIDoGroupDisband;
  game->MoraleThreshold = 1;
  EXPECT_EQ(game->CreatureLeavesMap(Creatures()[0]), 2);
  ClearPrintedLines();
  ASSERT_EQ(game->ZoomMapRetreat(1), 1);
  EXPECT_TRUE(Has(PrintedLines(), "The rat group also withdraws"));
  EXPECT_EQ(Creature(1), nullptr);
  EXPECT_EQ(Record(1), nullptr);
}

TEST_F(ZoomFight, AFailedEntryPutsTheOuterMapBack) {
  dir.Write("zoommapdef0.dat", "DEFS: 1\nE:\nMAP: 3\n");  // no such map
  other->CurHP = 3;
  // A record of an earlier fight with the rat stays stored.
  game->ZMEncKey = rat->ObjID;
  auto* info = new ZMEncInfo;
  info->SpecList = new CVPList;
  ASSERT_EQ(info->SpecList->Init(1), 1);
  info->SpecList->Set(1, new CSpecPair{1, 2});
  info->ZMOrigTotal = 4;
  ASSERT_EQ(game->StoreZMEncInfo(info), 1);

  EXPECT_EQ(game->EnterZoomMap(3, 2, rat, 1), 1);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (DoStaticZoomMap): Failed to create map"));
  EXPECT_EQ(game->CurrentMapID(), 1);
  EXPECT_EQ(game->PartyX, 2);
  EXPECT_EQ(game->PartyY, 2);
  EXPECT_EQ(game->ExitMap1.Map, 0);
  EXPECT_EQ(game->GroupBuffered, 0);
  EXPECT_EQ(game->EncGroup, 0);
  ASSERT_NE(Creature(2), nullptr);
  EXPECT_EQ(Creature(2)->CurHP, 3);
  rat = Creature(1);
  EXPECT_EQ(Stored(), 2);

  // No definitions at all: the outer map is never left.
  dir.Write("zoommapdef0.dat", "");
  ClearPrintedLines();
  EXPECT_EQ(game->EnterZoomMap(3, 2, rat, 1), 1);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (DoStaticZoomMap): Failed to create map"));
  EXPECT_EQ(game->CurrentMapID(), 1);
  EXPECT_EQ(Stored(), 2);
}

TEST_F(ZoomFight, InFirstPersonTheEnemyBehindMeetsThePartyFromTheBottom) {
  dir.Write("dynmapdef0.dat", "DEFS: 0 9 7\nFLOOR: 1\nWALL: 2\n");
  game->Facing = 0;
  game->ZoomEnemies[0] = 2;
  game->ZMEncKey = rat->ObjID;
  ASSERT_EQ(game->EnterDynamicZoomMap(2, 3, 1, 2), 1);  // the rat south of the party
  EXPECT_EQ(game->PartyX, 4);
  EXPECT_EQ(game->PartyY, 1);  // the party at the top
  ASSERT_EQ(Creatures().size(), 2u);
  for (CGCreature* e : Creatures()) EXPECT_GT(e->Y, 3);
  // The flight turns the party the way it fled, seen from its old facing.
  game->ZMFacing = 1;
  game->BorderDir = 2;
  ASSERT_EQ(game->ZoomMapRetreat(1), 1);
  EXPECT_EQ(game->CurrentMapID(), 1);
  EXPECT_EQ(game->Facing, 3);
  EXPECT_EQ(game->ZMFacing, 255);
}

}  // namespace
