// Loading and freeing every definition table of a scenario.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "data/characters/c_spell_list.h"
#include "data/characters/resistance_groups.h"
#include "data/definitions/object_defs.h"
#include "data/maps/terrain_info.h"
#include "framework/lists/fixed_array.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/lists/word_list.h"
#include "framework/text/messages.h"
#include "script/plugin_manager.h"
#include "support/plugin_files.h"
#include "support/scenario_dir.h"
#include "world/game.h"

namespace {

using testsupport::ScenarioDir;

// One section for each of the five kinds, with IDs running from 1 without gaps, so Summary shows
// each name in ID order. The Ring's G1 refers to the group that resistance.dat defines as RG: 1.
const char kObjDefs[] =
    "CLIST: 2\nC: 1 \"Rat\" 10 1 LAND HOSTILE 4 10 2 1 3 0 5 0\nPOWER: \"Bite\" POISON 30 1 3 0 0 0\n"
    "C: 2 \"Bat\" 11 1 ALL WANDER 2 8 1 1 2 0 3 0\nEND\n"
    "NLIST: 1\nN: 1 \"Tom\" MERCHANT 1 \"Hi\"\nOFFER: ITEM 1 1 5 0 0 \"Thanks\" \"No\"\nEND\n"
    "LLIST: 1\nL: 1 \"Door\" 40 NORMAL NORMAL 0\nEND\n"
    "VLIST: 1\nV: 1 \"Raft\" 50 1 WATER 1 0\nEND\n"
    "ILIST: 2\nI: 1 \"Gold\" 20 CURRENCY 0\nI: 2 \"Ring\" 21 TOOL 1m\nRES: G1 CHANCE 50\nEND\n";

// Writes the six files that Summary reads back. Stores, treasure tables, effects, classes and the
// like get no file, so a test that needs them must write them itself.
void WriteScenario(const ScenarioDir& dir) {
  // The PLUGIN: line names a library that does not load, which accounts for the one error line
  // that each load prints.
  dir.Write("scenario.dat", "STRREADY: \"ready\"\nSTRWEAR: \"wear\"\nSCENARIOID: \"Demo\"\nPLUGIN: one.so\n");
  dir.Write("version.dat", "SAVE: 1.0\n");
  dir.Write("objdefs.dat", kObjDefs);
  dir.Write("Terrain.dat", "LIST: 1\nTG: 1001 5 6\n");
  // The E: entry gives tile 150 of group 1001 the capability 2, which Summary later prints as
  // TI:2.
  dir.Write("TerrainInfo.dat", "LIST: 1\nT: 1001 1\nE: 150 2\n");
  dir.Write("resistance.dat", "LIST: 1\nRG: 1 1\nE: 3 50\n");
}

// What a loaded game holds, as text, to compare two loads.
std::string Summary(const CGame& g) {
  std::ostringstream out;
  // A missing list prints "null" while an empty one prints nothing after the colon, so the two
  // cases stay distinct in the compared text.
  auto names = [&](const char* kind, CVPList* list) {
    out << kind << ":";
    if (!list) {
      out << "null ";
      return;
    }
    // IDs start at 1 but the array behind the list starts at 0, so ID 1 is read from index 0.
    for (int32_t id = 1; id <= list->GetSize(); ++id) {
      auto* def = static_cast<CGObjectDef*>(list->GetList()[id - 1]);
      // An unused ID and a definition with a null name both print as "-", which keeps the later
      // names in their places.
      out << (def && def->Name ? def->Name : "-") << ",";
    }
    out << " ";
  };
  names("C", g.CreatureDefs);
  names("N", g.NPCDefs);
  names("L", g.LocationDefs);
  names("V", g.VehicleDefs);
  names("I", g.ItemDefs);
  // A missing table prints -1, so it can't be mistaken for a table of size 0.
  out << "TG:" << (g.TerrainGroups ? g.TerrainGroups->GetSize() : -1);
  // The cast to int makes the stream print a number even if the capability is a character-sized
  // type.
  out << " TI:" << (g.TerrainInfo ? static_cast<int>(g.TerrainInfo->GetCapability(1001, 150)) : -1);
  // Prints 1 when group 1 has an entry for ID 3. A missing table and a missing entry both print 0.
  out << " RG:" << (g.ResistanceGroups && FindResGroupEntry(g.ResistanceGroups, 1, 3) ? 1 : 0);
  out << " ready:" << (g.StrReady ? g.StrReady : "null") << " wear:" << (g.StrWear ? g.StrWear : "null");
  out << " version:" << (g.SaveVersion ? g.SaveVersion : "null") << " id:" << (g.ScenarioID ? g.ScenarioID : "null");
  return out.str();
}

// Covers the table pointers alone; the texts, the version and the scenario ID follow other rules
// and are checked by the tests themselves. EXPECT rather than ASSERT lets one run report every
// table that is still set.
void ExpectAllTablesNull(const CGame& g) {
  EXPECT_EQ(g.CreatureDefs, nullptr);
  EXPECT_EQ(g.NPCDefs, nullptr);
  EXPECT_EQ(g.LocationDefs, nullptr);
  EXPECT_EQ(g.VehicleDefs, nullptr);
  EXPECT_EQ(g.ItemDefs, nullptr);
  EXPECT_EQ(g.TerrainGroups, nullptr);
  EXPECT_EQ(g.TerrainInfo, nullptr);
  EXPECT_EQ(g.Stores, nullptr);
  EXPECT_EQ(g.TreasureTables, nullptr);
  EXPECT_EQ(g.TreasureExTables, nullptr);
  EXPECT_EQ(g.Effects, nullptr);
  EXPECT_EQ(g.ResistanceGroups, nullptr);
  EXPECT_EQ(g.ClassDefs, nullptr);
  EXPECT_EQ(g.RaceDefs, nullptr);
  EXPECT_EQ(g.GenderDefs, nullptr);
  EXPECT_EQ(g.CSpells, nullptr);
  EXPECT_EQ(g.SoundSet, nullptr);
  EXPECT_EQ(g.TurnScript, nullptr);
}

// Missing definition files don't fail the load: it returns 1, still reads the start map and leaves
// the tables null.
TEST(AllDefinitions, OnlyAScenarioFile) {
  ScenarioDir dir;
  dir.Write("scenario.dat", "STARTMAP: 2\n");
  CGame game;
  ClearPrintedLines();
  EXPECT_EQ(game.LoadAllDefinitions(), 1);
  EXPECT_EQ(game.StartMap, 2);
  ExpectAllTablesNull(game);
  // objdefs.dat is opened once per kind, so one missing file gives five warnings in the order C,
  // N, L, V, I. The other absent files add no line.
  const std::vector<std::string> expected = {"WARNING (loading defs C): Could not open file: DATA1\\objdefs.dat",
                                             "WARNING (loading defs N): Could not open file: DATA1\\objdefs.dat",
                                             "WARNING (loading defs L): Could not open file: DATA1\\objdefs.dat",
                                             "WARNING (loading defs V): Could not open file: DATA1\\objdefs.dat",
                                             "WARNING (loading defs I): Could not open file: DATA1\\objdefs.dat"};
  EXPECT_EQ(PrintedLines(), expected);
}

TEST(AllDefinitions, LoadFreeAndLoadAgainGiveTheSameTables) {
  ScenarioDir dir;
  WriteScenario(dir);
  CGame game;
  ClearPrintedLines();
  ASSERT_EQ(game.LoadAllDefinitions(), 1);
  // The summary is copied into a string because the free below releases what it was built from.
  const std::string first = Summary(game);
  EXPECT_EQ(first,
            "C:Rat,Bat, N:Tom, L:Door, V:Raft, I:Gold,Ring, TG:1 TI:2 RG:1 ready:ready wear:wear version:1.0 id:Demo");
  game.FreeAllDefinitions();
  ExpectAllTablesNull(game);
  // The two item texts are released together with the tables, unlike SaveVersion and ScenarioID,
  // which outlast a free.
  EXPECT_EQ(game.StrReady, nullptr);
  EXPECT_EQ(game.StrWear, nullptr);
  ASSERT_EQ(game.LoadAllDefinitions(), 1);
  EXPECT_EQ(Summary(game), first);
  // Only the plug-in stand-in spoke, once per load.
  const std::vector<std::string> expected(2, "ERROR (PlugInLoad): Failed to load plugin one.so");
  // The printed lines were cleared just once, before the first load, so both loads' errors are
  // expected here.
  EXPECT_EQ(PrintedLines(), expected);
}

// Freeing has to leave each pointer null, because a second call would otherwise release the same
// table again.
TEST(AllDefinitions, FreeingTwiceOrNeverLoadedDoesNothing) {
  CGame never;
  never.FreeAllDefinitions();
  ExpectAllTablesNull(never);

  ScenarioDir dir;
  WriteScenario(dir);
  CGame game;
  game.LoadAllDefinitions();
  game.FreeAllDefinitions();
  game.FreeAllDefinitions();
  ExpectAllTablesNull(game);
}

// A reset is a free followed by a load on the same game. The inventory order and the plug-in
// manager must be the same objects afterwards, while the texts come from the rewritten files.
TEST(AllDefinitions, AResetKeepsTheOrderAndThePlugInsAndRereadsTheTexts) {
  ScenarioDir dir;
  WriteScenario(dir);
  CGame game;
  ASSERT_EQ(game.LoadAllDefinitions(), 1);
  auto* order = new CWORDList;
  game.InvOrderList = order;
  // The pointer is kept so that the check after the reload compares identity; an equal but newly
  // made manager would fail it.
  CPlugInManager* plugIns = game.PlugIns;
  ASSERT_NE(plugIns, nullptr);

  // Each text differs from the first version, so a value left over from the first load would show.
  dir.Write("scenario.dat", "STRREADY: \"hold\"\nSTRWEAR: \"don\"\nSCENARIOID: \"Demo 2\"\nPLUGIN: one.so\n");
  dir.Write("version.dat", "SAVE: 2.0\n");
  game.FreeAllDefinitions();
  EXPECT_STREQ(game.SaveVersion, "1.0");  // not one of the tables
  EXPECT_STREQ(game.ScenarioID, "Demo");
  ASSERT_EQ(game.LoadAllDefinitions(), 1);
  EXPECT_EQ(game.InvOrderList, order);
  EXPECT_EQ(game.PlugIns, plugIns);
  EXPECT_EQ(plugIns->Count, 256);
  EXPECT_STREQ(game.StrReady, "hold");
  EXPECT_STREQ(game.StrWear, "don");
  EXPECT_STREQ(game.SaveVersion, "2.0");
  EXPECT_STREQ(game.ScenarioID, "Demo 2");
}

// The demo scenario shipped with the engine loads without a complaint.
TEST(AllDefinitions, TheDemoScenarioLoads) {
  // The game opens its files relative to the current directory, which belongs to the whole
  // process, so it is remembered here and put back at the end.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::path(DRELM_SOURCE_DIR) / "demo");
  {
    testsupport::PlugInConfigHome config;  // nothing allowed, whatever the player allowed
    // Declared after config, so the game is destroyed first and the plug-in settings outlive it.
    CGame game;
    ClearPrintedLines();
    // A plug-in that fails to load is reported but does not make the load fail.
    EXPECT_EQ(game.LoadAllDefinitions(), 1);
    // Without a display no one can allow the sample plug-in.
    EXPECT_EQ(PrintedLines(),
              (std::vector<std::string>{"Welcome to the demo scenario.",
                                        "ERROR (PlugInLoad): Failed to load plugin plugins\\sample.so"}));
    EXPECT_STREQ(game.ScenarioID, "Drelm Demo");
    EXPECT_STREQ(game.SaveVersion, "1.0");
    // These are assertions because the checks below call through the pointers and would crash on
    // null.
    ASSERT_NE(game.CreatureDefs, nullptr);
    ASSERT_NE(game.NPCDefs, nullptr);
    ASSERT_NE(game.LocationDefs, nullptr);
    ASSERT_NE(game.VehicleDefs, nullptr);
    ASSERT_NE(game.ItemDefs, nullptr);
    EXPECT_EQ(game.CreatureDefs->GetCount(), 10);
    // The cast must name the type that belongs to the list: creatures here, NPCs, items and
    // vehicles further down.
    EXPECT_EQ(static_cast<CGCreatureDef*>(game.CreatureDefs->Get(20))->EGroup, 1);  // the camp's orc band
    EXPECT_EQ(static_cast<CGCreatureDef*>(game.CreatureDefs->Get(5))->RefID, 4);       // the shrine spirit's script
    EXPECT_EQ(static_cast<CGCreatureDef*>(game.CreatureDefs->Get(7))->EGTreasure, 5);  // the orc band's hoard
    EXPECT_EQ(static_cast<CGNPCDef*>(game.NPCDefs->Get(3))->CConv, 7);                 // Tam's conversation
    ASSERT_NE(static_cast<CGNPCDef*>(game.NPCDefs->Get(1))->Give, nullptr);            // Marta's loaf
    ASSERT_NE(game.Effects, nullptr);
    EXPECT_EQ(game.Effects->GetCount(), 5);
    ASSERT_NE(game.CSpells, nullptr);
    EXPECT_EQ(game.CSpells->GetCount(), 2);
    EXPECT_EQ(game.ItemDefs->GetCount(), 23);
    EXPECT_EQ(static_cast<CGItemDef*>(game.ItemDefs->Get(50))->IScript, 30);  // the spark rod's script
    EXPECT_EQ(static_cast<CGItemDef*>(game.ItemDefs->Get(14))->GScript, 10);  // the altar stone's script
    EXPECT_NE(static_cast<CGCreatureDef*>(game.CreatureDefs->Get(3))->Power, nullptr);
    EXPECT_EQ(static_cast<CGVehicleDef*>(game.VehicleDefs->Get(1))->CargoCap, 20);
    ASSERT_NE(game.TerrainGroups, nullptr);
    ASSERT_NE(game.TerrainInfo, nullptr);
    EXPECT_EQ(game.TerrainInfo->GetCapability(1001, 100), 1);
    ASSERT_NE(game.ResistanceGroups, nullptr);
    EXPECT_EQ(game.WinType, 1);
    EXPECT_EQ(game.WinID, 4);
  }
  // The inner block has ended by now, so the game and the settings were destroyed while demo was
  // still the current directory.
  std::filesystem::current_path(previous);
}

}  // namespace
