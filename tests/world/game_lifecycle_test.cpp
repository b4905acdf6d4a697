// The game object: its defaults, initialisation, displays and teardown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/characters/pc_object.h"
#include "data/characters/power.h"
#include "data/definitions/object_defs.h"
#include "data/items/container.h"
#include "data/items/treasure_ex_table.h"
#include "data/maps/enc_table.h"
#include "data/maps/g_map.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "display/m_display.h"
#include "display/tile_set.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_linked_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/lists/word_list.h"
#include "framework/text/messages.h"
#include "framework/text/strings.h"
#include "framework/text/text_display.h"
#include "script/plugin_api.h"
#include "script/plugin_manager.h"
#include "script/script_engine.h"
#include "script/script_file.h"
#include "support/scenario_dir.h"
#include "world/game.h"
#include "world/maps/q_map.h"

namespace {

using testsupport::ScenarioDir;

// One row of a defaults table: the label printed on failure, the value read from the game and the
// value it must have. Both numbers are doubles so that integer, flag and floating-point fields fit
// in one table; integers of up to 32 bits convert to double exactly.
struct Default {
  const char* name;
  double value;
  double expected;
};

// Reads the fields of a game on which Init was never called. The checks are EXPECT rather than
// ASSERT, so one run reports all the wrong defaults and not just the first.
TEST(GameLifecycle, ConstructorDefaults) {
  // Declared as a plain local, the object gets no zero fill before its constructor runs, so a
  // field left unset would hold an arbitrary value instead of passing as 0 by luck.
  CGame g;
  // The casts are required: turning a non-constant integer into a double inside braces is a
  // narrowing conversion, which the compiler rejects. Signedness matters too: ZMFacing must read
  // 255, while the same bits in a signed byte would read -1 and fail.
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
  // Exact comparison of doubles is fine here because the expected values are small whole numbers.
  // The label has to be streamed, since the failure text would otherwise show only d.value and
  // d.expected.
  for (const Default& d : nonZero) EXPECT_EQ(d.value, d.expected) << d.name;
  // The number fields that start at zero.
  const Default zero[] = {
      {"DisplayMode", double(g.DisplayMode), 0},       {"RedrawPending", double(g.RedrawPending), 0},
      {"MapShown", double(g.MapShown), 0},             {"ScreenLockMode", double(g.ScreenLockMode), 0},
      {"Visibility", double(g.Visibility), 0},         {"MapWidth", double(g.MapWidth), 0},
      {"MapHeight", double(g.MapHeight), 0},           {"PartyX", double(g.PartyX), 0},
      {"PartyY", double(g.PartyY), 0},                 {"Facing", double(g.Facing), 0},
      {"MissSound", double(g.MissSound), 0},           {"HitSound", double(g.HitSound), 0},
      {"BorderDir", double(g.BorderDir), 0},           {"LastMoveKind", double(g.LastMoveKind), 0},
      {"MapEntryMode", double(g.MapEntryMode), 0},     {"CheatAllowed", double(g.CheatAllowed), 0},
      {"CheatMode", double(g.CheatMode), 0},           {"EncumbranceOn", double(g.EncumbranceOn), 0},
      {"RedrawDebug", double(g.RedrawDebug), 0},       {"ItemSecurityDue", double(g.ItemSecurityDue), 0},
      {"TextPause", double(g.TextPause), 0},           {"StatsLayout", double(g.StatsLayout), 0},
      {"SBField4", double(g.SBField4), 0},             {"SBField5", double(g.SBField5), 0},
      {"SBFlags", double(g.SBFlags), 0},               {"CCPoints", double(g.CCPoints), 0},
      {"CCSaveMod", double(g.CCSaveMod), 0},           {"CCWeightMult", double(g.CCWeightMult), 0},
      {"PCAttribMod", double(g.PCAttribMod), 0},       {"Won", double(g.Won), 0},
      {"WinType", double(g.WinType), 0},               {"WinID", double(g.WinID), 0},
      {"ExtraTurns", double(g.ExtraTurns), 0},         {"DelayTurns", double(g.DelayTurns), 0},
      {"SlowMoveTurns", double(g.SlowMoveTurns), 0},   {"PartyTile", double(g.PartyTile), 0},
      {"AIRetreatType", double(g.AIRetreatType), 0},   {"AIAttackType", double(g.AIAttackType), 0},
      {"AttackStateOn", double(g.AttackStateOn), 0},   {"ZoomAttackOn", double(g.ZoomAttackOn), 0},
      {"RetreatedCount", double(g.RetreatedCount), 0}, {"EncGroup", double(g.EncGroup), 0},
      {"ZMEncKey", double(g.ZMEncKey), 0},             {"EncCount", double(g.EncCount), 0},
      {"ZMOrigTotal", double(g.ZMOrigTotal), 0},       {"MoraleThreshold", double(g.MoraleThreshold), 0},
      {"RetreatCheckXP", double(g.RetreatCheckXP), 0}, {"RetreatCheckBaseXP", double(g.RetreatCheckBaseXP), 0},
      {"VehicleFireOn", double(g.VehicleFireOn), 0},   {"CreatureTurnIndex", double(g.CreatureTurnIndex), 0},
      {"FPTurningFree", double(g.FPTurningFree), 0},   {"ScreenLocked", double(g.ScreenLocked), 0},
      {"LockCellX", double(g.LockCellX), 0},           {"LockCellY", double(g.LockCellY), 0},
      {"LockLastColumn", double(g.LockLastColumn), 0}, {"LockLastRow", double(g.LockLastRow), 0},
      {"ItemTerrainCap", double(g.ItemTerrainCap), 0}, {"Darkness", double(g.Darkness), 0},
      {"LightPoints", double(g.LightPoints), 0},       {"LightPower", double(g.LightPower), 0},
      {"LightTimer", double(g.LightTimer), 0},         {"LightRate", double(g.LightRate), 0},
      {"LightBaseRate", double(g.LightBaseRate), 0},   {"LightRateNow", double(g.LightRateNow), 0},
      {"FoodTimer", double(g.FoodTimer), 0},           {"FoodDefaultRate", double(g.FoodDefaultRate), 0},
      {"FoodRate", double(g.FoodRate), 0},             {"NoFoodDamage", double(g.NoFoodDamage), 0},
      {"EquipType", double(g.EquipType), 0},           {"VMType", double(g.VMType), 0},
      {"VMCharTile", double(g.VMCharTile), 0},         {"ViewAltMode", double(g.ViewAltMode), 0},
      {"WindSetting", double(g.WindSetting), 0},       {"Wind", double(g.Wind), 0},
      {"WindTimer", double(g.WindTimer), 0},           {"PoisonRate", double(g.PoisonRate), 0},
      {"PoisonBaseRate", double(g.PoisonBaseRate), 0}, {"PoisonPCRate", double(g.PoisonPCRate), 0},
      {"TerrainDelay", double(g.TerrainDelay), 0},     {"TerrainEffect", double(g.TerrainEffect), 0},
      {"TerrainDelayPoints", double(g.TerrainDelayPoints), 0},
      {"TerrainRatePoints", double(g.TerrainRatePoints), 0},
      {"TerrainRateBase", double(g.TerrainRateBase), 0},
      {"TerrainBaseRate", double(g.TerrainBaseRate), 0},
      {"TerrainRate", double(g.TerrainRate), 0},       {"TerrainPRate", double(g.TerrainPRate), 0},
      {"TriggerScriptFlag", double(g.TriggerScriptFlag), 0},
      {"ScriptResult", double(g.ScriptResult), 0},     {"ScriptRunMode", double(g.ScriptRunMode), 0},
      {"ScriptObjectX", double(g.ScriptObjectX), 0},   {"ScriptObjectY", double(g.ScriptObjectY), 0},
      {"ScriptValue1", double(g.ScriptValue1), 0},     {"ScriptValue2", double(g.ScriptValue2), 0},
      {"StateFlags", double(g.StateFlags), 0},         {"SFlag", double(g.SFlag), 0},
      {"ScriptOpenedViewMap", double(g.ScriptOpenedViewMap), 0},
      {"ScriptDepth", double(g.ScriptDepth), 0},       {"BufferGroup", double(g.BufferGroup), 0},
      {"GroupBufferDir", double(g.GroupBufferDir), 0}, {"GroupBuffered", double(g.GroupBuffered), 0},
      {"InvOptions", double(g.InvOptions), 0},         {"MapFlags", double(g.MapFlags), 0},
      {"OnZoomMap", double(g.OnZoomMap), 0},           {"TrapUnskilled", double(g.TrapUnskilled), 0},
      {"SGOFilter", double(g.SGOFilter), 0},           {"CastingMode", double(g.CastingMode), 0},
      {"PartySplit", double(g.PartySplit), 0},         {"PartyMaxSize", double(g.PartyMaxSize), 0},
      {"PartyInitialMax", double(g.PartyInitialMax), 0},
      {"SplitOrigActive", double(g.SplitOrigActive), 0},
      {"PartyFlags", double(g.PartyFlags), 0},         {"SplitExit", double(g.SplitExit), 0},
  };
  // Nothing lists the game's members automatically, so a new field that starts at zero is checked
  // only once it has a row in the table above.
  for (const Default& d : zero) EXPECT_EQ(d.value, d.expected) << d.name;
  // These are the four numbers that SetVMAltDisplayParams fills in the AttachingDisplays test;
  // until then they stay zero.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g.AltViewRect[i], 0) << i;
  EXPECT_EQ(g.RuleFlags, 0);
  // Only element 0 of ZoomEnemies starts at 1, as the first table checks; the two after it start
  // at 0.
  EXPECT_EQ(g.ZoomEnemies[1], 0);
  EXPECT_EQ(g.ZoomEnemies[2], 0);
  EXPECT_EQ(g.CCMaxAttrib, 0);
  EXPECT_EQ(g.GameInPlay, 0);
  // The constructor allocates none of these three. Init creates MapBuffers and loads CreatureDefs,
  // so code that runs before Init must expect null.
  EXPECT_EQ(g.MapBuffers, nullptr);
  EXPECT_EQ(g.CreatureDefs, nullptr);
  EXPECT_EQ(g.PlugIns, nullptr);
  EXPECT_EQ(g.ScriptEngine.Result, CScriptEngine::NORM);
  EXPECT_EQ(g.ExitMap1.Map, 0);
}

// A game that was never initialised tears down quietly: nothing to free
// reports an error, and the plug-in interface is left without a game.
TEST(GameLifecycle, TeardownWithNothingSet) {
  // Drops a game that an earlier test may have left in the plug-in interface, so that the null
  // check at the end depends on this test alone.
  SetAPIGame(nullptr);
  auto* game = new CGame;
  // Cleared after construction and right before the delete, so that lines found afterwards can
  // only come from the teardown.
  ClearPrintedLines();
  delete game;
  EXPECT_TRUE(PrintedLines().empty());
  EXPECT_EQ(GetAPIGame(), nullptr);
}

// A small loaded script of two lines.
CLoadedScript* MakeScript() {
  auto* script = new CLoadedScript;
  // The first argument matches the two lines appended below; change both together.
  script->Init(2, 0);
  for (uint16_t id = 1; id <= 2; ++id) {
    auto* line = new CScriptCommand;
    // Init(1) has to come before SetArg, which then fills argument 0. The text comes from
    // AllocString because the script's teardown frees it, and a literal could not be freed.
    line->Init(1);
    line->Code = 6;
    line->SetArg(0, AllocString("hello"));
    script->Append(id, line);
  }
  // Runs after the loop so that both lines are in place when the index is made.
  script->BuildIndex();
  return script;
}

// Makes a list with a new definition in each slot from 1 to size. The slot number equals DefID, so
// DefList<CGCreatureDef>(2) holds definitions 1 and 2, and Get(2) returns the one with DefID 2.
// Def must have the members DefID and Name. The caller takes over the list and its definitions.
template <typename Def>
CVPList* DefList(int size) {
  auto* list = new CVPList;
  list->Init(size);
  for (int id = 1; id <= size; ++id) {
    auto* def = new Def;
    def->DefID = static_cast<uint16_t>(id);
    // Gives each definition a string of its own, so the teardown has a name to free for each one
    // as well as the definition itself.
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
  // Four slots with only 1 and 3 filled, so the teardown has to step over an empty slot between
  // two members and another at the end.
  g.PartyList->Init(4);
  auto* leader = new CPCObject;
  g.PartyList->Set(1, leader);
  g.PartyList->Set(3, new CPCObject);
  g.ActivePC = leader;  // owned by the party

  g.CreatureDefs = DefList<CGCreatureDef>(2);
  // Only the first creature definition gets a power; the second keeps none, so both cases are
  // freed in the same run.
  static_cast<CGCreatureDef*>(g.CreatureDefs->Get(1))->Power = new CGPower;
  g.NPCDefs = DefList<CGNPCDef>(1);
  g.LocationDefs = DefList<CGLocationDef>(1);
  g.VehicleDefs = DefList<CGVehicleDef>(1);
  g.ItemDefs = DefList<CGItemDef>(2);

  g.CreatureList = new CVPList;
  g.CreatureList->Init(2);
  // This creature has a definition that is not in CreatureDefs, and kOwnsDef marks it as the
  // creature's to free. Without the flag nothing would free that definition.
  auto* owner = new CGCreature;
  owner->Def = new CGCreatureDef;
  owner->CrFlags2 = CGCreature::kOwnsDef;
  g.CreatureList->Set(1, owner);
  auto* plain = new CGCreature;
  // This creature borrows definition 2 from CreatureDefs and does not carry kOwnsDef. Freeing the
  // definition along with the creature would free it a second time when the definition list goes.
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
  // The treasure table is reachable only through the chest, so it has to be freed with the item.
  chest->SetContents(12, new CGTreasureExTable);
  g.ItemList->Set(1, chest);

  // The trigger list and the zone list are allocated but left empty, so the lists themselves must
  // be freed even with nothing in them.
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
  // The same script is now held by TurnScript and by this engine, and the embedded ScriptEngine
  // gets it further down. Three places point at it, but it may be freed only once.
  g.TurnScriptEngine->SetScript(g.TurnScript);
  ASSERT_EQ(g.CreateMapBufferList(), 1);
  // This vehicle is not in VehicleList, so freeing that list does not cover it or its cargo
  // container.
  g.ZMVehicle = new CGVehicle;
  g.ZMVehicle->Cargo = new CIContainer;
  g.ZMEncInfoList = new CVPILinkedList;
  // An entry with an ID but a null pointer: its node must be freed although there is no data
  // behind it.
  g.ZMEncInfoList->Add(3, nullptr);
  g.PlugIns = new CPlugInManager;
  g.PlugIns->Init(4);
  // The game frees these strings itself, so they come from AllocString; a literal here would break
  // the teardown.
  g.NamedSavePath = AllocString("save\\mine");
  g.NamedSavePath2 = AllocString("save\\other");
  g.SaveVersion = AllocString("1.0");
  g.InvOrderList = new CWORDList;
  // Filled by hand, so count must match the array length. The values come from array new and
  // therefore have to be released with delete[].
  g.InvOrderList->values = new uint16_t[2]{1, 2};
  g.InvOrderList->count = 2;
  g.ScenarioID = AllocString("demo");
  g.StrReady = AllocString("ready");
  g.StrWear = AllocString("wear");
  g.TCRevList = new CVPList;
  g.TCRevList->Init(10);
  g.ScriptEngine.SetScript(g.TurnScript);
  // Leaves the embedded engine in a state other than its NORM default while it still holds the
  // script, so the teardown also copes with a run that ended in ABORT.
  g.ScriptEngine.Result = CScriptEngine::ABORT;

  // There is no EXPECT after this: the test fails through a crash or a sanitizer report, and a
  // plain build would not notice a leak.
  delete game;
}

// A creature that counts its deletions, to see that its owner is freed.
struct CountedCreature : CGCreature {
  explicit CountedCreature(int* deletions) : deletions_(deletions) {}
  // The override compiles only because CGCreature's destructor is virtual, which is also what lets
  // a delete through a CGCreature pointer reach this counter.
  ~CountedCreature() override { ++*deletions_; }
  int* deletions_;
};

// Without a party the game owns its active character and frees it (and so
// the character's creature) once.
TEST(GameLifecycle, ASingleCharacterIsDeletedWithoutAParty) {
  int deletions = 0;
  auto* game = new CGame;
  game->ActivePC = new CPCObject;
  // The counter lives in the test and outlasts the game. At the end, 0 would mean the creature
  // leaked and 2 that it was deleted twice.
  game->ActivePC->Creature = new CountedCreature(&deletions);
  ASSERT_EQ(game->PartyList, nullptr);
  delete game;
  EXPECT_EQ(deletions, 1);
}

TEST(GameLifecycle, InitLoadsTheScenario) {
  // The number 3 must match the scenario number passed to Init below. The directory is declared
  // before the game, so it is still there while the game is destroyed.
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
  // Init creates the buffer list at its full size of 256, with nothing reserved yet.
  EXPECT_EQ(game.MapBuffers->GetSize(), 256);
  EXPECT_EQ(game.MapBuffers->GetReserved(), 0);
  // The value from scenario.dat replaces the constructor's default of 1.
  EXPECT_EQ(game.StartMap, 4);
  EXPECT_STREQ(game.ScenarioID, "Demo");
  ASSERT_NE(game.CreatureDefs, nullptr);
  EXPECT_STREQ(static_cast<CGCreatureDef*>(game.CreatureDefs->Get(1))->Name, "Rat");
  // objdefs.dat is there but holds no other section: those kinds fail silently.
  EXPECT_EQ(game.NPCDefs, nullptr);
  EXPECT_EQ(game.ItemDefs, nullptr);
  EXPECT_TRUE(PrintedLines().empty());
}

// The two displays take different routes: the overhead one is passed to Init, while the view map
// is attached afterwards. Each must end up with the animation setting from scenario.dat.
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
  // Attached after the configuration was read, so the VMANIMATE value has to be kept in the game
  // until now and applied here. The tile and frame sets come from the display; the alternate tile
  // set is passed separately.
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
  // In the first two rows no key is given and the display keeps 0 or 1, so the game's own Animate
  // default of 1 must not be pushed onto it. The last row has no colon after the key and still
  // switches 1 to 0.
  const Case cases[] = {{"STARTMAP: 2\n", 0, 0}, {"STARTMAP: 2\n", 1, 1}, {"ANIMATE: 1\n", 0, 1}, {"ANIMATE 0\n", 1, 0}};
  for (const Case& c : cases) {
    // A new directory for each row, so that one row's configuration cannot carry over into the
    // next.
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
  // Set before the displays are attached, because attaching is what copies the pause setting to
  // the main display.
  game.TextPause = 1;
  // Declared after the game, so these are destroyed before it. The game's destructor then still
  // holds a pointer to the main display and must not follow it.
  CTextDisplay main, fullScreen, sidebar, roster;
  // Starts at 0 so that the 1 expected below can only have come from the game's TextPause.
  main.SetAutoPause(0);
  ASSERT_EQ(game.AttachTextDisplays(&main, &fullScreen, &sidebar, &roster), 1);
  EXPECT_EQ(game.MainTextDisplay, &main);
  EXPECT_EQ(game.FSTextDisplay, &fullScreen);
  EXPECT_EQ(game.SBTextDisplay, &sidebar);
  EXPECT_EQ(game.PartyDisplay, &roster);
  EXPECT_EQ(main.GetAutoPause(), 1);
  game.TextPause = 0;
  // Attaching again must switch the pause off as well as on, and the other three displays may be
  // null.
  game.AttachTextDisplays(&main, nullptr, nullptr, nullptr);
  EXPECT_EQ(main.GetAutoPause(), 0);

  // The last two arguments go first in the rectangle: 3, 4, 11, 9 is stored as 11, 9, 3, 4. The
  // call also moves ViewAltMode from its default of 0 to 2, even with a null first argument.
  ASSERT_EQ(game.SetVMAltDisplayParams(nullptr, 3, 4, 11, 9), 1);
  EXPECT_EQ(game.AltViewRect[0], 11);
  EXPECT_EQ(game.AltViewRect[1], 9);
  EXPECT_EQ(game.AltViewRect[2], 3);
  EXPECT_EQ(game.AltViewRect[3], 4);
  EXPECT_EQ(game.ViewAltMode, 2);
  // Null is accepted by each of these attach calls and still returns 1. This game was never
  // initialised, so the calls cannot rely on a loaded scenario.
  EXPECT_EQ(game.AttachImageDisplay(nullptr), 1);
  EXPECT_EQ(game.AttachFPDisplay(nullptr), 1);
  EXPECT_EQ(game.AttachVMDisplay(nullptr, nullptr), 1);
  EXPECT_EQ(game.ResumeGameDisplay(), 1);
  // The displays belong to the shell: the game leaves them alone when it goes.
}

}  // namespace
