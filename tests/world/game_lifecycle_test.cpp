// The game object: its defaults, initialisation, displays and teardown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/container.h"
#include "data/enc_table.h"
#include "data/g_map.h"
#include "data/map_game_data.h"
#include "data/object_defs.h"
#include "data/pc_object.h"
#include "data/placed_objects.h"
#include "data/power.h"
#include "data/treasure_ex_table.h"
#include "display/m_display.h"
#include "display/tile_set.h"
#include "framework/b_array.h"
#include "framework/b_array_set.h"
#include "framework/messages.h"
#include "framework/strings.h"
#include "framework/text_display.h"
#include "framework/vp_list.h"
#include "framework/vpi_linked_list.h"
#include "framework/vpi_list.h"
#include "framework/word_list.h"
#include "script/plugin_manager.h"
#include "script/script_engine.h"
#include "script/script_file.h"
#include "support/scenario_dir.h"
#include "world/game.h"
#include "world/q_map.h"

namespace {

using testsupport::ScenarioDir;

struct Default {
  const char* name;
  double value;
  double expected;
};

TEST(GameLifecycle, ConstructorDefaults) {
  CGame g;
  const Default nonZero[] = {
      {"ScenarioNum", static_cast<double>(g.ScenarioNum), 1},
      {"StartMap", static_cast<double>(g.StartMap), 1},
      {"ObjectListSize", static_cast<double>(g.ObjectListSize), 256},
      {"DisplayOn", static_cast<double>(g.DisplayOn), 1},
      {"QMapEntrySlots", static_cast<double>(g.QMapEntrySlots), 256},
      {"SoundOn", static_cast<double>(g.SoundOn), 1},
      {"MoveSound", static_cast<double>(g.MoveSound), 2},
      {"FXDelay", static_cast<double>(g.FXDelay), 1000},
      {"FXAttack", static_cast<double>(g.FXAttack), 2},
      {"MoraleSettings.MaxPerUse", static_cast<double>(g.MoraleSettings.MaxPerUse), 5},
      {"MoraleSettings.PercentPerUse", static_cast<double>(g.MoraleSettings.PercentPerUse), 10},
      {"MapEntryTurn", static_cast<double>(g.MapEntryTurn), 1},
      {"Animate", static_cast<double>(g.Animate), 1},
      {"VMAnimate", static_cast<double>(g.VMAnimate), 1},
      {"NPCAIOn", static_cast<double>(g.NPCAIOn), 1},
      {"Verbosity", static_cast<double>(g.Verbosity), 2},
      {"CCMinAttrib", static_cast<double>(g.CCMinAttrib), 1},
      {"CCABMult", static_cast<double>(g.CCABMult), 1.0},
      {"CCDDBMult", static_cast<double>(g.CCDDBMult), 1.0},
      {"AIFlags", static_cast<double>(g.AIFlags), 3},
      {"AIDiagonal", static_cast<double>(g.AIDiagonal), 1},
      {"AIDiagonalNow", static_cast<double>(g.AIDiagonalNow), 1},
      {"AIMoveType", static_cast<double>(g.AIMoveType), 1},
      {"AIMoveTypeNow", static_cast<double>(g.AIMoveTypeNow), 1},
      {"AINoWanderFreq", static_cast<double>(g.AINoWanderFreq), 4},
      {"FindEnemyDist", static_cast<double>(g.FindEnemyDist), 1},
      {"EncRange", static_cast<double>(g.EncRange), 1},
      {"GroupRetreat", static_cast<double>(g.GroupRetreat), 25},
      {"ZoomEnemies[0]", static_cast<double>(g.ZoomEnemies[0]), 1},
      {"ZMFacing", static_cast<double>(g.ZMFacing), 255},
      {"RetreatCheckDelay", static_cast<double>(g.RetreatCheckDelay), -1},
      {"RetreatCheckDistInc", static_cast<double>(g.RetreatCheckDistInc), -1},
      {"LastTargetX", static_cast<double>(g.LastTargetX), -1},
      {"LastTargetY", static_cast<double>(g.LastTargetY), -1},
      {"LightPointRate", static_cast<double>(g.LightPointRate), 1},
      {"LightAmount", static_cast<double>(g.LightAmount), 1},
      {"Offer", static_cast<double>(g.Offer), 100},
      {"WindCalm", static_cast<double>(g.WindCalm), 20},
      {"PoisonDamageRate", static_cast<double>(g.PoisonDamageRate), 1},
      {"PoisonDamageMult", static_cast<double>(g.PoisonDamageMult), 1},
      {"ScriptRedraw", static_cast<double>(g.ScriptRedraw), 1},
      {"CFSave", static_cast<double>(g.CFSave), 1},
      {"PartyDisplayOn", static_cast<double>(g.PartyDisplayOn), 1},
  };
  for (const Default& d : nonZero) EXPECT_EQ(d.value, d.expected) << d.name;
  // A few of the many fields that start at zero or null.
  EXPECT_EQ(g.RuleFlags, 0);
  EXPECT_EQ(g.ZoomEnemies[1], 0);
  EXPECT_EQ(g.ZoomEnemies[2], 0);
  EXPECT_EQ(g.CCMaxAttrib, 0);
  EXPECT_EQ(g.GameInPlay, 0);
  EXPECT_EQ(g.MapBuffers, nullptr);
  EXPECT_EQ(g.CreatureDefs, nullptr);
  EXPECT_EQ(g.PlugIns, nullptr);
  EXPECT_EQ(g.ScriptEngine.Result, CScriptEngine::NORM);
  EXPECT_EQ(g.ExitMap1.Map, 0);
}

TEST(GameLifecycle, TeardownWithNothingSet) {
  auto* game = new CGame;
  delete game;
}

// A small loaded script of two lines.
CLoadedScript* MakeScript() {
  auto* script = new CLoadedScript;
  script->Init(2, 0);
  for (uint16_t id = 1; id <= 2; ++id) {
    auto* line = new CScriptCommand;
    line->Init(1);
    line->Code = 6;
    line->SetArg(0, AllocString("hello"));
    script->Append(id, line);
  }
  script->BuildIndex();
  return script;
}

template <typename Def>
CVPList* DefList(int size) {
  auto* list = new CVPList;
  list->Init(size);
  for (int id = 1; id <= size; ++id) {
    auto* def = new Def;
    def->DefID = static_cast<uint16_t>(id);
    SetOwnedString(&def->Name, "thing");
    list->Set(id, def);
  }
  return list;
}

// Everything the game object owns set at once; the sanitizers' leak and
// use-after-free checks see whether the teardown frees each exactly once.
TEST(GameLifecycle, TeardownWithEverythingSet) {
  auto* game = new CGame;
  CGame& g = *game;

  g.PartyList = new CVPList;
  g.PartyList->Init(4);
  auto* leader = new CPCObject;
  g.PartyList->Set(1, leader);
  g.PartyList->Set(3, new CPCObject);
  g.ActivePC = leader;  // owned by the party

  g.CreatureDefs = DefList<CGCreatureDef>(2);
  static_cast<CGCreatureDef*>(g.CreatureDefs->Get(1))->Power = new CGPower;
  g.NPCDefs = DefList<CGNPCDef>(1);
  g.LocationDefs = DefList<CGLocationDef>(1);
  g.VehicleDefs = DefList<CGVehicleDef>(1);
  g.ItemDefs = DefList<CGItemDef>(2);

  g.CreatureList = new CVPList;
  g.CreatureList->Init(2);
  auto* owner = new CGCreature;
  owner->Def = new CGCreatureDef;
  owner->CrFlags2 = CGCreature::kOwnsDef;
  g.CreatureList->Set(1, owner);
  auto* plain = new CGCreature;
  plain->Init(2, static_cast<CGCreatureDef*>(g.CreatureDefs->Get(2)));
  g.CreatureList->Set(2, plain);
  g.LocationList = new CVPList;
  g.LocationList->Init(1);
  g.LocationList->Set(1, new CGLocation);
  g.VehicleList = new CVPList;
  g.VehicleList->Init(1);
  g.VehicleList->Set(1, new CGVehicle);
  g.ItemList = new CVPList;
  g.ItemList->Init(1);
  auto* chest = new CGItem;
  chest->SetContents(12, new CGTreasureExTable);
  g.ItemList->Set(1, chest);

  g.TriggerList = new CVPIList;
  g.TriggerList->Init(4, 0);
  g.ZoneTriggers = new CVPList;
  g.ZoneTriggers->Init(2);
  g.MapObject = new CGMap;
  g.EncTable = new CGEncTable;
  g.QMap = new CQMap;
  g.MapGameData = new CMapGameData;
  g.ScriptImage = new CBArray;
  g.ScriptImage->Init(4, 4, 4);
  g.TurnScriptEngine = new CScriptEngine;
  g.TurnScript = MakeScript();
  g.TurnScriptEngine->SetScript(g.TurnScript);
  ASSERT_EQ(g.CreateMapBufferList(), 1);
  g.ZMVehicle = new CGVehicle;
  g.ZMVehicle->Cargo = new CIContainer;
  g.ZMEncInfoList = new CVPILinkedList;
  g.ZMEncInfoList->Add(3, nullptr);
  g.PlugIns = new CPlugInManager;
  g.PlugIns->Init(4);
  g.NamedSavePath = AllocString("save\\mine");
  g.NamedSavePath2 = AllocString("save\\other");
  g.SaveVersion = AllocString("1.0");
  g.InvOrderList = new CWORDList;
  g.InvOrderList->values = new uint16_t[2]{1, 2};
  g.InvOrderList->count = 2;
  g.ScenarioID = AllocString("demo");
  g.StrReady = AllocString("ready");
  g.StrWear = AllocString("wear");
  g.TCRevList = new CVPList;
  g.TCRevList->Init(10);
  g.ScriptEngine.SetScript(g.TurnScript);
  g.ScriptEngine.Result = CScriptEngine::ABORT;

  delete game;
}

TEST(GameLifecycle, ASingleCharacterIsDeletedWithoutAParty) {
  auto* game = new CGame;
  game->ActivePC = new CPCObject;
  delete game;
}

TEST(GameLifecycle, InitLoadsTheScenario) {
  ScenarioDir dir(3);
  dir.Write("scenario.dat", "STARTMAP: 4\nSCENARIOID: \"Demo\"\n");
  dir.Write("objdefs.dat", "CLIST: 1\nC: 1 \"Rat\" 10 1 LAND HOSTILE 4 10 2 1 3 0 5 0\nEND\n");
  CGame game;
  ClearPrintedLines();
  ASSERT_EQ(game.Init(nullptr, nullptr, 3), 1);
  EXPECT_EQ(game.ScenarioNum, 3);
  EXPECT_EQ(game.UIControl, nullptr);
  EXPECT_EQ(game.OHDisplay, nullptr);
  ASSERT_NE(game.MapBuffers, nullptr);
  EXPECT_EQ(game.MapBuffers->GetSize(), 256);
  EXPECT_EQ(game.MapBuffers->GetReserved(), 0);
  EXPECT_EQ(game.StartMap, 4);
  EXPECT_STREQ(game.ScenarioID, "Demo");
  ASSERT_NE(game.CreatureDefs, nullptr);
  EXPECT_STREQ(static_cast<CGCreatureDef*>(game.CreatureDefs->Get(1))->Name, "Rat");
  // objdefs.dat is there but holds no other section: those kinds fail silently.
  EXPECT_EQ(game.NPCDefs, nullptr);
  EXPECT_EQ(game.ItemDefs, nullptr);
  EXPECT_TRUE(PrintedLines().empty());
}

TEST(GameLifecycle, InitTakesTheOverheadSetsAndTheConfigurationSwitchesItsAnimation) {
  ScenarioDir dir;
  dir.Write("scenario.dat", "ANIMATE: 0\nVMANIMATE: 0\n");
  CTileSet tiles, viewTiles, altTiles;
  CBArraySet frames, viewFrames;
  CMDisplay overhead, viewMap;
  overhead.tileSet = &tiles;
  overhead.frameSet = &frames;
  viewMap.tileSet = &viewTiles;
  viewMap.frameSet = &viewFrames;
  CGame game;
  ASSERT_EQ(game.Init(nullptr, &overhead, 1), 1);
  EXPECT_EQ(game.OHDisplay, &overhead);
  EXPECT_EQ(game.OHTileSet, &tiles);
  EXPECT_EQ(game.Animate, 0);
  EXPECT_EQ(overhead.GetAnimate(), 0);
  ASSERT_EQ(game.AttachVMDisplay(&viewMap, &altTiles), 1);
  EXPECT_EQ(game.VMDisplay, &viewMap);
  EXPECT_EQ(game.VMTileSet, &viewTiles);
  EXPECT_EQ(game.VMFrameSet, &viewFrames);
  EXPECT_EQ(game.VMAltTileSet, &altTiles);
  EXPECT_EQ(viewMap.GetAnimate(), 0);
}

TEST(GameLifecycle, OnlyAnAnimateKeySwitchesTheOverheadAnimation) {
  // The display keeps its own setting unless the configuration names one.
  struct Case {
    const char* config;
    int before, after;
  };
  const Case cases[] = {{"STARTMAP: 2\n", 0, 0}, {"STARTMAP: 2\n", 1, 1}, {"ANIMATE: 1\n", 0, 1}, {"ANIMATE 0\n", 1, 0}};
  for (const Case& c : cases) {
    ScenarioDir dir;
    dir.Write("scenario.dat", c.config);
    CTileSet tiles;
    CBArraySet frames;
    CMDisplay overhead;
    overhead.tileSet = &tiles;
    overhead.frameSet = &frames;
    overhead.SetAnimate(c.before);
    CGame game;
    ASSERT_EQ(game.Init(nullptr, &overhead, 1), 1);
    EXPECT_EQ(overhead.GetAnimate(), c.after) << c.config << c.before;
  }
}

TEST(GameLifecycle, AttachingDisplays) {
  CGame game;
  game.TextPause = 1;
  CTextDisplay main, fullScreen, sidebar, roster;
  main.SetAutoPause(0);
  ASSERT_EQ(game.AttachTextDisplays(&main, &fullScreen, &sidebar, &roster), 1);
  EXPECT_EQ(game.MainTextDisplay, &main);
  EXPECT_EQ(game.FSTextDisplay, &fullScreen);
  EXPECT_EQ(game.SBTextDisplay, &sidebar);
  EXPECT_EQ(game.PartyDisplay, &roster);
  EXPECT_EQ(main.GetAutoPause(), 1);
  game.TextPause = 0;
  game.AttachTextDisplays(&main, nullptr, nullptr, nullptr);
  EXPECT_EQ(main.GetAutoPause(), 0);

  ASSERT_EQ(game.SetVMAltDisplayParams(nullptr, 3, 4, 11, 9), 1);
  EXPECT_EQ(game.AltViewRect[0], 11);
  EXPECT_EQ(game.AltViewRect[1], 9);
  EXPECT_EQ(game.AltViewRect[2], 3);
  EXPECT_EQ(game.AltViewRect[3], 4);
  EXPECT_EQ(game.ViewAltMode, 2);
  EXPECT_EQ(game.AttachImageDisplay(nullptr), 1);
  EXPECT_EQ(game.AttachFPDisplay(nullptr), 1);
  EXPECT_EQ(game.AttachVMDisplay(nullptr, nullptr), 1);
  EXPECT_EQ(game.ResumeGameDisplay(), 1);
  // The displays belong to the shell: the game leaves them alone when it goes.
}

}  // namespace
