// The current map's zoom-map encounters go out with the save and come back
// when the map is built again.
#include <filesystem>

#include "data/e_group.h"
#include "data/zm_enc_list.h"
#include "framework/vp_list.h"
#include "framework/vpi_linked_list.h"
#include "map_fixture.h"
#include "support/host_runner.h"
#include "support/text_match.h"

namespace {

namespace fs = std::filesystem;

// Takes a list of encounter records through a save and back. With no list the save leaves no
// egsave1.dat; then a list of one record is built by hand, saved, compared as text, freed and read
// again. The steps share the list held by the game, so their order matters.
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
  // The EI line holds the record's key 2 and its total 5, the E line the pair's id 8 and amount 3.
  EXPECT_EQ(testsupport::ReadFile("save/Default1/egsave1.dat"), "QUORVELDAN1987 DATA V1\n\nEI: 2 5\nSL: 1\nE: 8 3\n");

  FreeZMEncList(game->ZMEncInfoList);
  // The pointer is cleared so that the checks below can pass only on a list rebuilt from the file.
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

}  // namespace
