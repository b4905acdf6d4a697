// Creatures on the map: making, finding, triggering and removing them.
#include "data/definitions/object_defs.h"
#include "data/maps/enc_table.h"
#include "data/maps/zm_enc_list.h"
#include "framework/lists/vpi_linked_list.h"
#include "support/text_match.h"
#include "world/map_fixture.h"
#include "world/maps/q_map.h"

namespace {

class Creatures : public MapTest {
 protected:
  // Creature i stands at (i, 1) with definition 1, so its ID is also its column. An item lies at
  // (2, 2).
  void Build(int creatures) {
    Grid(1);
    std::string list = "CLIST: 10\n";
    for (int i = 1; i <= creatures; ++i) list += "C: " + std::to_string(i) + " 1 " + std::to_string(i) + " 1\n";
    MapData(1, list + "END\nILIST: 2\nI: 1 1 2 2\nEND\n");
    ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
    ClearPrintedLines();
  }
};

TEST_F(Creatures, SlotsKeepTheirIDsAndTheListGrows) {
  Build(5);
  // Cuts the list to exactly the five creatures, so that the gap left by creature 3 is the only
  // free slot.
  game->CreatureList->Resize(5);
  ASSERT_EQ(game->RemoveCreature(Creature(3)), 1);
  EXPECT_EQ(Creature(3), nullptr);
  EXPECT_EQ(Creature(5)->ObjID, 5);
  EXPECT_EQ(game->GetCreatureAt(3, 1, 0), nullptr);
  CGCreature* made = game->CreateApplyCreature(1, 6, 3, 0);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ObjID, 3);
  EXPECT_EQ(game->GetCreatureAt(6, 3, 0), made);
  EXPECT_EQ(OverlayAt(6, 3), kCreatureTile);
  // The list is full again, so the first of these makes it grow from 5 to 15. All six share one
  // cell, and the count ends at 5 + 6 = 11.
  for (int i = 0; i < 6; ++i) ASSERT_NE(game->CreateApplyCreature(1, 7, 4, 0), nullptr);
  EXPECT_EQ(game->CreatureList->GetSize(), 15);  // 5 full, grown by 10
  // A failed creation leaves neither a slot nor a map entry.
  EXPECT_EQ(game->CreateApplyCreature(9, 6, 4, 0), nullptr);
  EXPECT_TRUE(testsupport::Has(PrintedLines(), "ERROR (SetUpCreature): Could not get definition 9"));
  EXPECT_EQ(game->GetCreatureAt(6, 4, 0), nullptr);
  EXPECT_EQ(game->CreatureList->GetCount(), 11);
}

TEST_F(Creatures, ARemovedCreatureTakesItsStoredZoomEncounterWithIt) {
  Build(3);
  game->ZMEncInfoList = new CVPILinkedList;
  // The records are keyed by creature ID. Removing creature 2 must take out the head of the list
  // and leave record 3 as the new head.
  for (uint16_t id : {2, 3}) {
    auto* info = new ZMEncInfo;
    info->ZMOrigTotal = 4;
    game->ZMEncInfoList->Add(id, info);
  }
  ASSERT_EQ(game->RemoveCreature(Creature(2)), 1);
  ASSERT_NE(game->ZMEncInfoList->GetHead(), nullptr);
  EXPECT_EQ(game->ZMEncInfoList->GetHead()->id, 3);
  EXPECT_EQ(game->ZMEncInfoList->GetHead()->next, nullptr);
}

TEST_F(Creatures, ARemovedCreatureLowersTheEncounterCount) {
  Build(3);
  auto* table = new CGEncTable;
  table->Cap = 5;
  // The count starts one lower than the number of creatures, so the three removals take it through
  // 1 and 0 and the last one finds it already at 0.
  table->SetEncCount(2);
  game->EncTable = table;
  ASSERT_EQ(game->RemoveCreature(Creature(2)), 1);
  EXPECT_EQ(table->GetCount(), 1);
  ASSERT_EQ(game->RemoveCreature(Creature(3)), 1);
  ASSERT_EQ(game->RemoveCreature(Creature(1)), 1);
  EXPECT_EQ(table->GetCount(), 0);  // never below 0
}

TEST_F(Creatures, ACreatureUnderAnItemTakesOnlyItsOwnEntry) {
  Build(0);
  CGCreature* rat = game->CreateApplyCreature(1, 4, 4, 0);
  ASSERT_NE(rat, nullptr);
  ASSERT_NE(game->QMap->Add(4, 4, kQMItem, 1), nullptr);  // an item on top of it
  EXPECT_EQ(game->GetCreatureAt(4, 4, 0), nullptr);       // the top is no creature
  EXPECT_EQ(game->RemoveCreature(rat), 1);
  ASSERT_NE(game->QMap->GetTop(4, 4, 0), nullptr);
  EXPECT_EQ(game->QMap->GetTop(4, 4, 0)->Kind, kQMItem);
  // No entry follows the item, so the creature's entry was taken out from beneath it and not just
  // hidden.
  EXPECT_EQ(game->QMap->GetTop(4, 4, 0)->Next, 0);
  // A stale entry names nobody.
  QMapEntry stale{kQMCreature, 200, 0, 0};
  EXPECT_EQ(game->GetCreatureByQMapEntry(&stale), nullptr);
}

TEST_F(Creatures, ADefeatedRiderLeavesItsVehicleByItsHitPoints) {
  struct Case {
    int16_t defHP, curHP;
    bool leaves;
    uint16_t vehicleHP;
  };
  // The vehicle gets the rider's share of hit points: 5 of 20 is a quarter, and a quarter of 40 is
  // 10. A rider at 0 leaves none. A definition with 0 hit points has no share to work out, and the
  // vehicle gets its full 40.
  const Case cases[] = {{20, 5, true, 10}, {20, 0, false, 0}, {0, 5, true, 40}};
  Build(0);
  auto* def = static_cast<CGCreatureDef*>(game->CreatureDefs->Get(1));
  auto* vdef = static_cast<CGVehicleDef*>(game->VehicleDefs->Get(1));
  vdef->HP = 40;
  def->BoardFlags |= CGCreatureDef::kVehicleGiven;
  def->BoardID = 1;
  for (const Case& c : cases) {
    def->HP = c.defHP;
    CGCreature* rider = game->CreateApplyCreature(1, 3, 3, 0);
    ASSERT_NE(rider, nullptr);
    rider->CurHP = c.curHP;
    CGVehicle* left = nullptr;
    EXPECT_EQ(game->RemoveDefeatedCreature(rider, &left), 1);
    EXPECT_EQ(left != nullptr, c.leaves) << c.curHP;
    if (left) {
      EXPECT_EQ(left->CurHP, c.vehicleHP);
      // Clears the cell for the next rider, who is created on the same spot.
      game->RemoveObjectFromMap(3, 3, kQMVehicle, left->ObjID);
    }
  }
}

TEST_F(Creatures, TriggersInvisibilityAndTheWholeList) {
  Build(2);
  auto* def = static_cast<CGCreatureDef*>(game->CreatureDefs->Get(1));
  game->DisplayOn = 0;  // the trigger's redraw has no screen here
  game->PartyX = 1;
  game->PartyY = 1;
  EXPECT_EQ(game->RunCreatureTrigger(), 0);  // REFID: 0
  // The trigger number selects script12.dat, which runs because the party shares creature 1's
  // cell. At column 6 there is no creature and nothing runs.
  def->RefID = 12;
  dir.Write("script12.dat", "SCRIPT: 1\n1 M \"trigger 12\"\nEND\n");
  ClearPrintedLines();
  EXPECT_EQ(game->RunCreatureTrigger(), 1);
  EXPECT_EQ(PrintedLines().at(0), "trigger 12");
  game->PartyX = 6;
  EXPECT_EQ(game->RunCreatureTrigger(), 0);
  // A creature made from a definition without a tile gets the invisible bit. CreateCreature alone
  // puts it in no list, hence ID 0 and the delete below.
  def->Tile = 0;
  CGCreature* ghost = game->CreateCreature(1, 0);
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(ghost->ObjID, 0);
  EXPECT_EQ(ghost->CrFlags2 & 0x01, 0x01);
  delete ghost;
  Creature(2)->Def = nullptr;
  // Dropping a creature that has lost its definition still counts as success.
  EXPECT_EQ(game->VerifyCreatureList(), 1);
  EXPECT_TRUE(
      testsupport::Has(PrintedLines(), "ERROR (VerifyCreatureList): Creature 2 missing definition; deleting creature"));
  EXPECT_EQ(game->RemoveAllCreatures(), 1);
  EXPECT_EQ(game->CreatureList->GetCount(), 0);
  EXPECT_EQ(game->RedrawPending, 1);
}

}  // namespace

namespace {

TEST_F(Creatures, EachFailedStepSaysWhyAndLeavesNoCreature) {
  Build(1);
  // The cases swap these lists in the game for null or empty ones, so the real ones are kept to be
  // put back afterwards.
  CVPList* defs = game->CreatureDefs;
  CVPList* npcs = game->NPCDefs;
  CVPList* list = game->CreatureList;
  auto* noNPCs = new CVPList;
  ASSERT_EQ(noNPCs->Init(2), 1);
  struct Case {
    const char* line;
    CVPList *defs, *npcs, *list;
    uint16_t def, npc;
    int16_t x;
  };
  const Case cases[] = {
      {"ERROR (SetUpCreature): Undefined creature definition list", nullptr, npcs, list, 1, 0, 3},
      {"ERROR (SetUpCreature): Could not get definition 0", defs, npcs, list, 0, 0, 3},
      {"ERROR (SetUpNPC): Undefined NPC definition list", defs, nullptr, list, 1, 1, 3},
      {"ERROR (SetUpNPC): Could not get definition 2", defs, noNPCs, list, 1, 2, 3},
      {"ERROR (CreateApplyCreature): Undefined creature list", defs, npcs, nullptr, 1, 0, 3},
      {"ERROR (CreateApplyCreature): Could not push creature to map", defs, npcs, list, 1, 0, 40},  // off the map
  };
  const int32_t before = list->GetCount();
  for (const Case& c : cases) {
    game->CreatureDefs = c.defs;
    game->NPCDefs = c.npcs;
    game->CreatureList = c.list;
    ClearPrintedLines();
    EXPECT_EQ(game->CreateApplyCreature(c.def, c.x, 3, c.npc), nullptr) << c.line;
    // The whole output is compared, so a failure must print its one line and no follow-up errors
    // from the callers.
    EXPECT_EQ(PrintedLines(), (std::vector<std::string>{c.line}));
    // The last two cases fail only when the creature is put in the list or on the map, steps
    // CreateCreature does not take, so they are left out here.
    if (c.def != 1 || c.npc != 0) {
      ClearPrintedLines();
      EXPECT_EQ(game->CreateCreature(c.def, c.npc), nullptr) << c.line;
      EXPECT_EQ(PrintedLines(), (std::vector<std::string>{c.line}));
    }
  }
  // The real lists go back before the empty one is deleted, so the game never points at freed
  // memory.
  game->CreatureDefs = defs;
  game->NPCDefs = npcs;
  game->CreatureList = list;
  delete noNPCs;
  EXPECT_EQ(list->GetCount(), before);
  EXPECT_EQ(game->GetCreatureAt(3, 3, 0), nullptr);
  EXPECT_EQ(OverlayAt(3, 3), 0);

  // A creature whose map entry went missing cannot be removed cleanly: the
  // sweep of the list stops there and says which.
  ClearPrintedLines();
  int depth = 0;
  // Takes away only the map entry; creature 1 stays in the list. The sweep then returns 0, yet the
  // creature itself is gone from the list afterwards.
  ASSERT_NE(game->QMap->RemoveTypeID(&depth, 1, 1, kQMCreature, 1, 1), 0);
  EXPECT_EQ(game->RemoveAllCreatures(), 0);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"ERROR (RemoveAllCreatures): Could not remove object 1"}));
  EXPECT_EQ(Creature(1), nullptr);
}

}  // namespace
