// Terrain groups, terrain information, resistance groups and space locations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/characters/resistance_groups.h"
#include "data/maps/space_locations.h"
#include "data/maps/terrain_groups.h"
#include "data/maps/terrain_info.h"
#include "framework/lists/fixed_array.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "support/scenario_dir.h"

namespace {

using testsupport::ScenarioDir;

std::vector<uint16_t> Codes(CVPIList* groups, uint16_t id) {
  auto* group = static_cast<CFixedArray*>(groups->GetByID(id));
  if (!group) return {};
  auto* data = static_cast<uint16_t*>(group->data);
  return std::vector<uint16_t>(data, data + group->count);
}

TEST(TerrainGroups, GroupsKeepTheirNonzeroCodes) {
  ScenarioDir dir;
  std::string many = "TG: 1003";
  for (int i = 1; i <= 700; ++i) many += " " + std::to_string(i);
  dir.Write("Terrain.dat", "QUORVELDAN1987 DATA V1\nLIST: 3\nTG: 1001 3 0 7\n# TG: 1002 9\nTG: 1002 5\n" + many + "\n");
  CVPIList* groups = LoadTerrainGroupsDefault(1);
  ASSERT_NE(groups, nullptr);
  EXPECT_EQ(Codes(groups, 1001), (std::vector<uint16_t>{3, 7}));
  EXPECT_EQ(Codes(groups, 1002), (std::vector<uint16_t>{5}));
  EXPECT_EQ(Codes(groups, 1003).size(), 700u);
  FreeArrayVPIList(groups);
}

TEST(TerrainGroups, BrokenFilesGiveNoList) {
  ScenarioDir dir;
  const char* broken[] = {
      "TG: 1001 3\n",                       // no LIST:
      "LIST: 2\nTG: 1001 0 0\n",            // no nonzero code
      "LIST: 2\nTG: 1001\n",                // no code at all
      "LIST: 2\nTG: x 4\n",                 // no ID
      "LIST: 1\nTG: 1001 3\nTG: 1002 4\n",  // more groups than slots
  };
  for (const char* text : broken) {
    dir.Write("Terrain.dat", text);
    CVPIList* groups = LoadTerrainGroupsDefault(1);
    EXPECT_EQ(groups, nullptr) << text;
    FreeArrayVPIList(groups);
  }
  EXPECT_EQ(LoadTerrainGroupsDefault(2), nullptr);  // missing
}

TEST(TerrainInfo, CapabilitiesByGroupAndAnyGroup) {
  ScenarioDir dir;
  dir.Write("TerrainInfo.dat",
            "LIST: 4\nT: 1001 2\nE: 150 2\nE: 160\nT: 0 1\nE: 170 9\nT: 1002 3\nE: 180 1\nT: 1000 1\nE: 100 4\n");
  CGTerrainInfo* info = LoadTerrainGroupInfo(1);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetCapability(1001, 150), 2);
  EXPECT_EQ(info->GetCapability(1001, 160), 255);  // value missing
  EXPECT_EQ(info->GetCapability(1001, 170), 9);    // only the any-group defines it
  EXPECT_EQ(info->GetCapability(1001, 99), 0);
  EXPECT_EQ(info->GetCapability(999, 150), 0);
  // The first group ID and the first capability ID are the lowest that count.
  EXPECT_EQ(info->GetCapability(1000, 100), 4);
  // Three slots and one entry: the empty slots match any capability.
  EXPECT_EQ(info->GetCapability(1002, 180), 1);
  EXPECT_EQ(info->GetCapability(1002, 190), 255);
  // No group of that ID, and the any-group has no empty slot left: none.
  EXPECT_EQ(info->GetCapability(1005, 190), 0);
  delete info;
}

// Words are matched whole and in their case: near misses are passed over.
TEST(TerrainInfo, WordsNearAKeyArePassedOver) {
  ScenarioDir dir;
  dir.Write("TerrainInfo.dat",
            "LIST: 2\nt: 1001 2\nT 1001 2\nT:: 1001 2\nT: 1001 2\ne: 150 2\nE 150 2\nE:: 150 2\n"
            "EE: 150 2\nE: 160 3\n");
  CGTerrainInfo* info = LoadTerrainGroupInfo(1);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetCapability(1001, 160), 3);
  EXPECT_EQ(info->GetCapability(1001, 150), 255);  // the group's one empty slot
  delete info;
}

TEST(TerrainInfo, GroupsAreAskedInFileOrder) {
  ScenarioDir dir;
  // The list key is looked for past other keys; an any-group given before the
  // mover's own group answers first, and its empty slot answers everything.
  dir.Write("TerrainInfo.dat", "OTHER: 9\nLIST: 3\nT: 0 2\nE: 150 7\nT: 1001 2\nE: 150 2\nE: 160 3\n");
  CGTerrainInfo* info = LoadTerrainGroupInfo(1);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Count, 3);
  EXPECT_EQ(info->GetCapability(1001, 150), 7);
  EXPECT_EQ(info->GetCapability(1001, 160), 255);
  EXPECT_EQ(info->Groups[1].FindCapability(160)->Value, 3);
  EXPECT_EQ(info->Groups[2].FindCapability(150), nullptr);  // a group never given: no slots
  delete info;
}

// Slot counts are limits: thousands of groups of 65535 slots each cost what
// their entries take, and answer as slots of their full size would.
TEST(TerrainInfo, SlotCountsAreLimitsNotAllocations) {
  ScenarioDir dir;
  std::string text = "LIST: 65535\n";
  for (int i = 0; i < 3000; ++i) text += "T: " + std::to_string(1001 + i) + " 65535\n";
  text += "T: 5000 65535\nE: 150 4\nE: 160 0\nT: 5001 2\nE: 150 1\nE: 151 2\n";
  dir.Write("TerrainInfo.dat", text);
  CGTerrainInfo* info = LoadTerrainGroupInfo(1);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Count, 65535);
  EXPECT_EQ(info->GetCapability(1001, 150), 255);  // an empty slot answers
  EXPECT_EQ(info->GetCapability(5000, 150), 4);
  EXPECT_EQ(info->GetCapability(5000, 160), 0);
  EXPECT_EQ(info->GetCapability(5000, 170), 255);
  EXPECT_EQ(info->GetCapability(5001, 151), 2);
  EXPECT_EQ(info->GetCapability(5001, 152), 0);  // both slots given: none left
  delete info;
}

struct BrokenInfo {
  const char* text;
  const char* message;  // null: none
};

TEST(TerrainInfo, ErrorsFreeTheTable) {
  ScenarioDir dir;
  const BrokenInfo cases[] = {
      {"LIST: 1\nT: 1001 1\nT: 1002 1\n",
       "ERROR (LoadTerrainGroupInfo): Could not add terrain group capability (array overrun)"},
      {"LIST: 1\nE: 150 2\n", "ERROR (LoadTerrainGroupInfo): Capability object has not been defined"},
      {"LIST: 1\nT: 1001 1\nE: 150 2\nE: 151 2\n",
       "ERROR (LoadTerrainGroupInfo): Could not add terrain group entry (array overrun)"},
      {"LIST: 1\nT: 1001\n", nullptr},
      {"LIST: 1\nT: 1001 1\nE: x\n", nullptr},
      {"T: 1001 1\n", nullptr},
  };
  for (const BrokenInfo& c : cases) {
    dir.Write("TerrainInfo.dat", c.text);
    ClearPrintedLines();
    EXPECT_EQ(LoadTerrainGroupInfo(1), nullptr) << c.text;
    if (c.message)
      EXPECT_EQ(PrintedLines(), std::vector<std::string>{c.message}) << c.text;
    else
      EXPECT_TRUE(PrintedLines().empty()) << c.text;
  }
}

TEST(ResistanceGroups, GroupsEntriesAndRolls) {
  ScenarioDir dir;
  dir.Write("resistance.dat", "LIST: 4\nRG: 2 3\nIMMUNE: 5 6\nE: 7 40\nRG: 4 1\nE: 9 100\n");
  CVPList* list = LoadResistanceListDefault(1);
  ASSERT_NE(list, nullptr);
  ResGroupEntry* immune = FindResGroupEntry(list, 2, 5);
  ASSERT_NE(immune, nullptr);
  EXPECT_EQ(immune->Chance, 100);
  EXPECT_EQ(RollResGroupEntry(immune), 1);
  ResGroupEntry* partial = FindResGroupEntry(list, 2, 7);
  ASSERT_NE(partial, nullptr);
  EXPECT_EQ(partial->Chance, 40);
  EXPECT_EQ(FindResGroupEntry(list, 2, 8), nullptr);
  EXPECT_EQ(FindResGroupEntry(list, 1, 5), nullptr);
  EXPECT_EQ(FindResGroupEntry(list, 0, 5), nullptr);
  EXPECT_EQ(FindResGroupEntry(list, 9, 5), nullptr);
  EXPECT_EQ(FindResGroupEntry(nullptr, 2, 5), nullptr);
  EXPECT_EQ(RollResGroupEntry(nullptr), 0);

  SeedRandom(7);
  int resisted = 0;
  for (int i = 0; i < 1000; ++i) resisted += RollResGroupEntry(partial);
  EXPECT_GT(resisted, 300);
  EXPECT_LT(resisted, 500);

  ClearPrintedLines();
  PrintResGroup(list, 2);
  PrintResGroup(list, 0);
  PrintResGroup(list, 3);
  EXPECT_EQ(PrintedLines(), std::vector<std::string>{"5: 100, 6: 100, 7: 40"});
  FreeArrayVPList(list);
}

// Words are matched whole and in their case: near misses are passed over.
TEST(ResistanceGroups, WordsNearAKeywordArePassedOver) {
  ScenarioDir dir;
  dir.Write("resistance.dat",
            "LIST: 4\nrg: 3 1\nRG 3 1\nRG:: 3 1\nRG: 2 3\nimmune: 5\nIMMUNE 5\nIMMUNE:: 5\n"
            "e: 7 40\nE 7 40\nE:: 7 40\nEE: 7 40\nE: 8 20\n");
  CVPList* list = LoadResistanceListDefault(1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Get(3), nullptr);
  EXPECT_EQ(FindResGroupEntry(list, 2, 5), nullptr);
  EXPECT_EQ(FindResGroupEntry(list, 2, 7), nullptr);
  ASSERT_NE(FindResGroupEntry(list, 2, 8), nullptr);
  EXPECT_EQ(FindResGroupEntry(list, 2, 8)->Chance, 20);
  FreeArrayVPList(list);
}

// Sizes from the file are limits: a group of two billion entries costs what
// its entries take, and still refuses the entry past its size.
TEST(ResistanceGroups, AGroupSizeIsALimitNotAnAllocation) {
  ScenarioDir dir;
  std::string text = "LIST: 3\nRG: 1 2147483647\nIMMUNE: 4 5\nE: 6 30\nRG: 2 20\n";
  for (int type = 1; type <= 20; ++type) text += "E: " + std::to_string(type) + " " + std::to_string(type) + "\n";
  text += "RG: 3 1\nE: 9 90\n";
  dir.Write("resistance.dat", text);
  ClearPrintedLines();
  CVPList* list = LoadResistanceListDefault(1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(FindResGroupEntry(list, 1, 5)->Chance, 100);
  EXPECT_EQ(FindResGroupEntry(list, 1, 6)->Chance, 30);
  EXPECT_LT(static_cast<CFixedArray*>(list->Get(1))->count, 100u);
  for (int type = 1; type <= 20; ++type) {
    ASSERT_NE(FindResGroupEntry(list, 2, static_cast<uint16_t>(type)), nullptr) << type;
    EXPECT_EQ(FindResGroupEntry(list, 2, static_cast<uint16_t>(type))->Chance, type);
  }
  EXPECT_EQ(FindResGroupEntry(list, 3, 9)->Chance, 90);
  PrintResGroup(list, 1);
  EXPECT_EQ(PrintedLines(), std::vector<std::string>{"4: 100, 5: 100, 6: 30"});
  FreeArrayVPList(list);

  // One entry past a size that the growing block crossed on the way.
  dir.Write("resistance.dat", text.substr(0, text.find("RG: 3")) + "E: 21 21\n");
  ClearPrintedLines();
  EXPECT_EQ(LoadResistanceListDefault(1), nullptr);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"ERROR (LoadResistanceList): Size 20 exceeded for group 2",
                                                      "ERROR (LoadResistanceList): Failed"}));
}

TEST(ResistanceGroups, ErrorsFailTheWholeList) {
  ScenarioDir dir;
  const BrokenInfo cases[] = {
      {"LIST: 1\nRG: 1 3\nIMMUNE: 1 2 3 4\n", "ERROR (LoadResistanceList): Size 3 exceeded for group 1"},
      {"LIST: 1\nRG: 2 1\n", "ERROR (LoadResistanceList): Could not add group 2 to list"},
      {"LIST: 1\nE: 1 50\n", nullptr},
      {"LIST: 1\nIMMUNE: 1\n", nullptr},
      {"LIST: 1\nRG: 1 2\nE: 1 150\n", nullptr},
      {"LIST: 1\nRG: 1 2\nE: 0 50\n", nullptr},
      {"LIST: 1\nRG: 1 2\nIMMUNE: 3 0\n", nullptr},
      {"LIST: 1\nRG: 0 2\n", nullptr},
      {"LIST: 1\nRG: 1 0\n", nullptr},
  };
  for (const BrokenInfo& c : cases) {
    dir.Write("resistance.dat", c.text);
    ClearPrintedLines();
    EXPECT_EQ(LoadResistanceListDefault(1), nullptr) << c.text;
    std::vector<std::string> expected;
    if (c.message) expected.push_back(c.message);
    expected.push_back("ERROR (LoadResistanceList): Failed");
    EXPECT_EQ(PrintedLines(), expected) << c.text;
  }
  dir.Write("resistance.dat", "RG: 1 1\n");
  ClearPrintedLines();
  EXPECT_EQ(LoadResistanceListDefault(1), nullptr);
  const std::vector<std::string> noList = {"ERROR (LoadResistanceList): Could not get list",
                                           "ERROR (LoadResistanceList): Failed"};
  EXPECT_EQ(PrintedLines(), noList);
}

TEST(SpaceLocations, LoadAndFind) {
  ScenarioDir dir;
  dir.Write("space.dat",
            "LIST: 3\nE: 1 2 3 1 \"Terra\" 4\nE: 5 6 7\nE: -1 -2 -3 2 \"<NULL>\" 9\nE: 1 2 4 3 \"Luna\" 5\n");
  CVPList* list = LoadSpaceLocs(1);
  ASSERT_NE(list, nullptr);
  CGSpaceLoc* terra = FindSpaceLocByID(list, 4);
  ASSERT_NE(terra, nullptr);
  EXPECT_STREQ(terra->Name, "Terra");
  EXPECT_EQ(terra->Kind, 1);
  EXPECT_EQ(static_cast<CGSpaceLoc*>(list->Get(1)), terra);
  CGSpaceLoc* unnamed = FindSpaceLocByPos(list, -1, -2, -3);
  ASSERT_NE(unnamed, nullptr);
  EXPECT_EQ(unnamed->Name, nullptr);
  EXPECT_EQ(unnamed->MapID, 9);
  EXPECT_EQ(FindSpaceLocByPos(list, 1, 2, 4)->MapID, 5);
  EXPECT_EQ(FindSpaceLocByPos(list, 5, 6, 7), nullptr);  // three numbers only: ignored
  EXPECT_EQ(FindSpaceLocByPos(list, 1, 2, 5), nullptr);
  EXPECT_EQ(FindSpaceLocByID(list, 77), nullptr);
  FreeSpaceLocs(list);

  dir.Write("space.dat", "LIST: 1\nE: 1 2 3 1 \"A\" 4\nE: 1 2 3 1 \"B\" 4\n");
  EXPECT_EQ(LoadSpaceLocs(1), nullptr);  // a full list gives nothing
  EXPECT_EQ(LoadSpaceLocs(2), nullptr);  // missing
}

}  // namespace
