// Loading every definition table of the scenario into the game object in the
// fixed order, and freeing them all again.
#include "data/c_spell_list.h"
#include "data/class_def.h"
#include "data/effects_table.h"
#include "data/object_defs.h"
#include "data/object_defs_file.h"
#include "data/resistance_groups.h"
#include "data/store.h"
#include "data/terrain_groups.h"
#include "data/terrain_info.h"
#include "data/treasure_ex_table.h"
#include "data/treasure_table.h"
#include "framework/fixed_array.h"
#include "framework/sound_set.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "framework/vpt_list.h"
#include "script/script_file.h"
#include "world/game.h"

// Stores the new tables over the old pointers, so FreeAllDefinitions has to run before a second
// load.
int CGame::LoadAllDefinitions() {
  // No step stops the others: a table that is missing or refused stays null.
  ReadConfigFile();
  LoadScenarioVersion();
  // One call fills five tables, each through the address of its pointer.
  LoadCreateAllDefs(&CreatureDefs, &NPCDefs, &LocationDefs, &VehicleDefs, &ItemDefs, ScenarioNum);
  TerrainGroups = LoadTerrainGroupsDefault(ScenarioNum);
  TerrainInfo = LoadTerrainGroupInfo(ScenarioNum);
  LoadStoreDefsDefault(&Stores, ScenarioNum);
  LoadTreasureDefsDefault(&TreasureTables, ScenarioNum);
  TreasureExTables = LoadTreasureExFileDefault(ScenarioNum);
  LoadEffectTableDefault(&Effects, ScenarioNum);
  ResistanceGroups = LoadResistanceListDefault(ScenarioNum);
  // Classes, races and genders share one loader and one list type; the name picks the table, and
  // null stands for the classes.
  ClassDefs = LoadClassList(ScenarioNum, nullptr);
  RaceDefs = LoadClassList(ScenarioNum, "RACES");
  GenderDefs = LoadClassList(ScenarioNum, "GENDER");
  CSpells = LoadCSpellList(ScenarioNum);
  SoundSet = LoadScenarioSoundSet(ScenarioNum);
  // Always 1, whatever was loaded, so users of a table must test its pointer themselves.
  return 1;
}

// Works on a partly loaded game as well. Each pointer is nulled right after its table is freed, so
// the game object keeps no pointer to freed memory.
void CGame::FreeAllDefinitions() {
  // LoadAllDefinitions does not set these two strings itself, but they are released along with the
  // tables.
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
  FreeArrayVPIList(TerrainGroups);
  TerrainGroups = nullptr;
  delete TerrainInfo;
  TerrainInfo = nullptr;
  // The functions called under such a test never see null; the ones called without it get the
  // pointer as it is, null included.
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
  // Freed only after the engine has let go of it, as the comparison above needs the pointer still
  // valid.
  FreeScript(TurnScript);
  TurnScript = nullptr;
}
