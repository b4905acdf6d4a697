// The current map's zoom-map encounters go out with the save and come back
// when the map is built again.
#include <filesystem>

#include "data/characters/e_group.h"
#include "data/maps/placed_objects.h"
#include "data/maps/zm_enc_list.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_linked_list.h"
#include "support/host_runner.h"
#include "support/text_match.h"
#include "world/map_fixture.h"

namespace {

namespace fs = std::filesystem;

// Covers the encounter records from the counting of creatures to the save file. The first test
// writes a hand-built list, frees it and reads it back. The second lets the game count the enemies
// left into a record, stores that under the current ZMEncKey and takes it out again. A record has
// one owner at a time: the caller, then the list, then the caller once more.
class ZMEncRecords : public MapTest {};

TEST_F(ZMEncRecords, TheSaveWritesTheListAndBuildingTheMapReadsIt) {
  Grid(1, 20, 10);
  MapData(1, "SAVE: 1\n");
  ASSERT_EQ(game->PrepNewGame(), 1);
  ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
  EXPECT_EQ(game->ZMEncInfoList, nullptr);  // no file: no list
  ASSERT_EQ(game->SaveCurrentGame(), 1);
  EXPECT_FALSE(fs::exists("save/Default1/egsave1.dat"));

  game->ZMEncInfoList = new CVPILinkedList;
  auto* info = new ZMEncInfo;
  info->ZMOrigTotal = 5;
  info->SpecList = new CVPList;
  info->SpecList->Init(1);
  auto* pair = new CSpecPair;
  pair->id = 8;
  pair->amount = 3;
  info->SpecList->Set(1, pair);
  game->ZMEncInfoList->Add(2, info);
  ASSERT_EQ(game->SaveCurrentGame(), 1);
  EXPECT_EQ(testsupport::ReadFile("save/Default1/egsave1.dat"), "QUORVELDAN1987 DATA V1\n\nEI: 2 5\nSL: 1\nE: 8 3\n");

  FreeZMEncList(game->ZMEncInfoList);
  // With the pointer cleared, what is found below must come from the file.
  game->ZMEncInfoList = nullptr;
  ASSERT_EQ(game->ReloadZMEncList(), 1);
  ASSERT_NE(game->ZMEncInfoList, nullptr);
  ASSERT_NE(game->ZMEncInfoList->GetHead(), nullptr);
  EXPECT_EQ(game->ZMEncInfoList->GetHead()->id, 2);
  auto* back = static_cast<ZMEncInfo*>(game->ZMEncInfoList->GetHead()->item);
  EXPECT_EQ(back->ZMOrigTotal, 5);
  ASSERT_NE(FindSpec(back->SpecList, 8), nullptr);
  EXPECT_EQ(FindSpec(back->SpecList, 8)->amount, 3);
}

// The enemies left are counted per kind; the friendly, the peaceful and
// those fighting the party's enemies are not.
TEST_F(ZMEncRecords, TheEnemiesLeftAreCountedStoredAndTakenBack) {
  Grid(1, 20, 10);
  MapData(1, "SAVE: 1\n");
  ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
  game->CreatureList->Resize(0);
  game->CreatureList->Init(8);
  struct Made {
    uint16_t def;
    uint8_t targetFlags, crFlags2;
  };
  // Only the first four rows count, three of kind 5 and one of kind 6. The first 7 is left out by
  // its target flag, the second as peaceful, and the 8 because the loop sets its AIMode to 0.
  const Made made[] = {{5, 0, 0}, {5, 0, 0}, {6, 0, 0}, {5, 0, 0}, {7, 0x08, 0}, {7, 0, CGCreature::kPeaceful},
                       {8, 0, 0}};
  for (const Made& m : made) {
    auto* c = new CGCreature;
    c->DefID = m.def;
    c->AIMode = 3;  // hostile
    c->TargetFlags = m.targetFlags;
    c->CrFlags2 = m.crFlags2;
    int32_t pos = 0;
    if (m.def == 8) c->AIMode = 0;
    game->CreatureList->Add(&pos, c);
    c->ObjID = static_cast<uint16_t>(pos);
  }
  game->EncCount = 1;  // the list grows past it
  game->ZMOrigTotal = 9;
  ZMEncInfo* left = game->GetZMEncInfo();
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->ZMOrigTotal, 9);
  EXPECT_EQ(CountSpecs(left->SpecList), 2);
  EXPECT_EQ(FindSpec(left->SpecList, 5)->amount, 3);
  EXPECT_EQ(FindSpec(left->SpecList, 6)->amount, 1);
  EXPECT_EQ(FindSpec(left->SpecList, 7), nullptr);
  EXPECT_EQ(FindSpec(left->SpecList, 8), nullptr);  // not hostile

  game->ZMEncKey = 4;
  ASSERT_EQ(game->StoreZMEncInfo(left), 1);
  // Storing null succeeds and adds nothing: the list is empty again once the one record is taken.
  ASSERT_EQ(game->StoreZMEncInfo(nullptr), 1);
  game->ZMEncKey = 3;
  int32_t total = -1;
  // A key with no record gives null and sets the total to 0, overwriting the -1.
  EXPECT_EQ(game->TakeZMEncInfo(&total), nullptr);
  EXPECT_EQ(total, 0);
  game->ZMEncKey = 4;
  ZMEncInfo* back = game->TakeZMEncInfo(&total);
  EXPECT_EQ(back, left);
  // The total is the sum of the amounts, 3 + 1 = 4, not the ZMOrigTotal of 9.
  EXPECT_EQ(total, 4);
  EXPECT_EQ(game->ZMEncInfoList->GetHead(), nullptr);
  // Taking the record removed it from the list, so the test has to free it.
  FreeZMEncInfo(back);

  // Only friends left: no record.
  for (int32_t pos = 1; pos <= 4; ++pos) {
    delete static_cast<CGCreature*>(game->CreatureList->Get(pos));
    game->CreatureList->Set(pos, nullptr);
  }
  EXPECT_EQ(game->GetZMEncInfo(), nullptr);
}

}  // namespace
