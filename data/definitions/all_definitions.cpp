// Loading every definition table of the scenario into the game object in the
// fixed order, and freeing them all again.
#include "data/characters/c_spell_list.h"
#include "data/characters/class_def.h"
#include "data/characters/effects_table.h"
#include "data/characters/resistance_groups.h"
#include "data/definitions/object_defs.h"
#include "data/definitions/object_defs_file.h"
#include "data/items/store.h"
#include "data/items/treasure_ex_table.h"
#include "data/items/treasure_table.h"
#include "data/maps/terrain_groups.h"
#include "data/maps/terrain_info.h"
#include "framework/lists/fixed_array.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/lists/vpt_list.h"
#include "framework/media/sound_set.h"
#include "script/script_file.h"
#include "world/game.h"

// Fills the game object's definition tables for the current scenario and releases them again. Each
// table is a pointer member that the loaders set and FreeAllDefinitions frees and nulls. Several
// loads simply assign their pointer, so FreeAllDefinitions has to run before a second load or the
// earlier tables are lost. The result is 1 whatever was loaded, so users of a table must test its
// pointer.
int CGame::LoadAllDefinitions() {
  // No step stops the others: a table that is missing or refused stays null.
  ReadConfigFile();
  LoadScenarioVersion();
  LoadCreateAllDefs(&CreatureDefs, &NPCDefs, &LocationDefs, &VehicleDefs, &ItemDefs, ScenarioNum);
  TerrainGroups = LoadTerrainGroupsDefault(ScenarioNum);
  TerrainInfo = LoadTerrainGroupInfo(ScenarioNum);
  LoadStoreDefsDefault(&Stores, ScenarioNum);
  LoadTreasureDefsDefault(&TreasureTables, ScenarioNum);
  TreasureExTables = LoadTreasureExFileDefault(ScenarioNum);
  LoadEffectTableDefault(&Effects, ScenarioNum);
  ResistanceGroups = LoadResistanceListDefault(ScenarioNum);
  // Classes, races and genders share one loader and record type, told apart by the second
  // argument; all three are freed with FreeClassDefList.
  ClassDefs = LoadClassList(ScenarioNum, nullptr);
  RaceDefs = LoadClassList(ScenarioNum, "RACES");
  GenderDefs = LoadClassList(ScenarioNum, "GENDER");
  CSpells = LoadCSpellList(ScenarioNum);
  SoundSet = LoadScenarioSoundSet(ScenarioNum);
  return 1;
}

void CGame::FreeAllDefinitions() {
  // These two arrays go with the tables, although no line of LoadAllDefinitions assigns them.
  delete[] StrReady;
  StrReady = nullptr;
  delete[] StrWear;
  StrWear = nullptr;
  FreeCreatureDefList(CreatureDefs);
  CreatureDefs = nullptr;
  FreeNPCDefList(NPCDefs);
  NPCDefs = nullptr;
  FreeLocationDefList(LocationDefs);
  LocationDefs = nullptr;
  FreeVehicleDefList(VehicleDefs);
  VehicleDefs = nullptr;
  FreeItemDefList(ItemDefs);
  ItemDefs = nullptr;
  // The free call must match the list type: this is a CVPIList, while ResistanceGroups below is a
  // CVPList of arrays.
  FreeArrayVPIList(TerrainGroups);
  TerrainGroups = nullptr;
  delete TerrainInfo;
  TerrainInfo = nullptr;
  if (Stores) FreeStoreDefs(Stores);
  Stores = nullptr;
  if (TreasureTables) FreeTreasureDefs(TreasureTables);
  TreasureTables = nullptr;
  if (TreasureExTables) FreeTreasureExDefs(TreasureExTables);
  TreasureExTables = nullptr;
  if (Effects) FreeEffectTable(Effects);
  Effects = nullptr;
  FreeArrayVPList(ResistanceGroups);
  ResistanceGroups = nullptr;
  DeleteSoundSet(SoundSet);
  SoundSet = nullptr;
  if (ClassDefs) FreeClassDefList(ClassDefs);
  ClassDefs = nullptr;
  if (RaceDefs) FreeClassDefList(RaceDefs);
  RaceDefs = nullptr;
  if (GenderDefs) FreeClassDefList(GenderDefs);
  GenderDefs = nullptr;
  if (CSpells) FreeCSpellList(CSpells);
  CSpells = nullptr;
  // The turn-script engine must not step the script once it is gone.
  if (TurnScriptEngine && TurnScriptEngine->LoadedScript == TurnScript) TurnScriptEngine->DropScript();
  // Freed last, after the engine has let go of it; an engine holding some other script keeps that
  // one.
  FreeScript(TurnScript);
  TurnScript = nullptr;
}
