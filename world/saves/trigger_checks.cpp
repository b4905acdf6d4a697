// The scripted triggers of the current map: the cell and zone checks when
// the party ends a turn on a cell, the rules of a trigger's run and end, and
// the loading of the map's trigger lists.
#include <cstdint>

#include "data/characters/pc_object.h"
#include "data/maps/enc_table.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "framework/debug.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "script/script_engine.h"
#include "script/script_file.h"
#include "world/game.h"
#include "world/maps/map_buffer.h"
#include "world/maps/q_map.h"
#include "world/saves/g_trigger.h"
#include "world/saves/trigger_list_file.h"

void CGame::CheckAllPosTriggers(CGCreature* creature) {
  if (!TriggerList || !creature || !QMap) return;
  const int32_t x = creature->X, y = creature->Y;
  const uint16_t map = CurrentMapID();
  CVPIList* list = TriggerList;
  if (uint16_t id = QMap->GetTrigger(x, y)) CheckPosTriggers(creature, id);
  // A trigger's script may have left the map or reloaded its lists: the walk
  // goes on only over the zones of the map it began on.
  CVPList* zones = ZoneTriggers;
  if (!zones) return;
  for (int32_t pos = 1; pos <= zones->GetSize(); ++pos) {
    if (ZoneTriggers != zones || TriggerList != list || CurrentMapID() != map) return;
    auto* z = static_cast<CGTriggerZone*>(zones->GetList()[pos - 1]);
    if (!z || z->TriggerID == 0) continue;
    if (x < z->X1 || x > z->X2 || y < z->Y1 || y > z->Y2) continue;
    CheckPosTriggers(creature, z->TriggerID);
  }
}

int CGame::CheckPosTriggers(CGCreature* creature, uint16_t id) {
  if (!TriggerList || !creature) return 2;
  auto* t = FindTrigger(id);
  if (!t) return 2;
  if (t->TrigFlags & CGTrigger::kRunning) return 1;
  if ((t->TrigFlags2 & CGTrigger::kNoDark) && Darkness) return 1;
  if (!(t->TrigFlags & CGTrigger::kImmediate) && MapEntryTurn && MapEntryMode == 1) return 1;
  if ((t->TrigFlags & CGTrigger::kOnce) && (t->TrigFlags & CGTrigger::kDone)) return 1;
  if ((t->TrigFlags & CGTrigger::kMoveOnly) && LastMoveKind == 0) return 1;
  if (t->TrigFlags & CGTrigger::kNoIncap) {
    const bool asleep = ActivePC && ActivePC->Creature && ActivePC->Creature->Cond4 != 0;
    if (DelayTurns || asleep) return 1;
  }
  TriggerScriptFlag = 0;
  if (!t->TrigScript) {
    PrintMessage("ERROR (CheckPosTriggers): Script does not exist (incorrectly deleted after a load?)");
    return 0;
  }
  if (t->Redraw == 0) {
    if (MainTextDisplay) MainTextDisplay->SetAutoPause(0);
  } else if (RedrawPending && !RedrawAll()) {
    return 0;
  }

  CVPIList* script = t->TrigScript;
  t->TrigScript = nullptr;
  const uint16_t map = CurrentMapID();
  CVPIList* list = TriggerList;
  const uint32_t load = triggerListLoads;
  const int32_t cellX = creature->X, cellY = creature->Y;
  ScriptRedraw = t->Redraw;
  SFlag = t->SFlag;
  ScriptRunMode = 2;
  t->TrigFlags |= CGTrigger::kRunning;
  StateFlags &= static_cast<uint8_t>(~kStateMapChanged);
  RunScript(script);
  const bool moved = TriggerScriptFlag != 0;
  SFlag = 0;
  ScriptRunMode = 0;
  RestoreTextPause();

  // The trigger is touched again only where its list still lives: the
  // current map's list when the script stayed, the return-map buffer's when
  // the script left a map that was kept in memory.
  CQMap* qmap = QMap;
  CGEncTable* table = EncTable;
  int32_t rx = cellX, ry = cellY;
  if (CurrentMapID() != map || (StateFlags & kStateMapChanged)) {
    uint16_t returnMap = 0;
    int16_t returnX = 0, returnY = 0;
    GetReturnMap(&returnMap, &returnX, &returnY);
    CMapBuffer* buffer = returnMap == map ? GetReturnMapBuffer() : nullptr;
    t = buffer && buffer->TriggerList ? static_cast<CGTrigger*>(buffer->TriggerList->GetByID(id)) : nullptr;
    if (!t) {
      DebugPrint("DBG (CheckPosTriggers): Script deleted after load");
      FreeScript(script);
      return 1;
    }
    qmap = buffer->QMap;
    table = buffer->EncTable;
    rx = returnX, ry = returnY;
  } else if (TriggerList != list || triggerListLoads != load || (t = FindTrigger(id)) == nullptr) {
    // The script reloaded the map's triggers: the old record is gone.
    DebugPrint("DBG (CheckPosTriggers): Script deleted after load");
    FreeScript(script);
    return 1;
  }
  t->TrigFlags &= static_cast<uint8_t>(~CGTrigger::kRunning);
  if (t->TrigScript) FreeScript(t->TrigScript);
  t->TrigScript = script;

  const bool incomplete = ScriptResult == CScriptEngine::INC;
  if (incomplete)
    DebugPrint("DBG (CheckPosTriggers): Script done flag not set due to state INCOMPLETE");
  else
    t->TrigFlags |= CGTrigger::kDone;
  if (t->TrigFlags & CGTrigger::kRemove) {
    if (incomplete) {
      DebugPrint("DBG (CheckPosTriggers): Script remove not done due to state INCOMPLETE");
    } else if (qmap && qmap->GetTrigger(rx, ry) == id) {
      // Only a cell that still carries this trigger loses it.
      qmap->SetTriggerRect(0, rx, ry, rx, ry);
      if (table) table->DecCount();
    }
  }
  if (moved) {
    // The trigger stays marked running while the party's new cell is
    // checked: whatever moves it back there must not start it again, or two
    // triggers that move the party onto each other would never end.
    t->TrigFlags |= CGTrigger::kRunning;
    CVPIList* owner = qmap == QMap ? TriggerList : nullptr;
    CheckAllPosTriggers(creature);
    // Its list may have gone with the map; it is found again where it lives.
    CGTrigger* again = nullptr;
    if (owner && TriggerList == owner) {
      again = FindTrigger(id);
    } else {
      uint16_t returnMap = 0;
      GetReturnMap(&returnMap, nullptr, nullptr);
      CMapBuffer* buffer = returnMap == map ? GetReturnMapBuffer() : nullptr;
      if (buffer && buffer->TriggerList) again = static_cast<CGTrigger*>(buffer->TriggerList->GetByID(id));
    }
    if (again == t) t->TrigFlags &= static_cast<uint8_t>(~CGTrigger::kRunning);
  }
  return 1;
}

CGTrigger* CGame::FindTrigger(uint16_t id) {
  if (!TriggerList) return nullptr;
  // Without its table the index answers through the list's own search.
  TriggerIndex.Sync(TriggerList);
  return static_cast<CGTrigger*>(TriggerIndex.Find(id));
}

int CGame::LoadMapTriggerList() {
  ++triggerListLoads;
  FreeTriggerList(TriggerList);
  TriggerList = nullptr;
  FreeTriggerZoneList(ZoneTriggers);
  ZoneTriggers = nullptr;
  if (!MapGameData || MapGameData->TriggerList == 0) return 1;
  const uint16_t number = MapGameData->TriggerList;
  TriggerList = LoadTriggerList(ScenarioNum, number, QMap, &ZoneTriggers);
  if (!TriggerList) return 0;
  return LoadSavedTriggerList(ScenarioNum, number, TriggerList, QMap);
}

int CGame::TriggerBlocksMove(int32_t x, int32_t y, uint16_t moveType) {
  if (!TriggerList || !QMap || x < 0 || y < 0 || x >= MapWidth || y >= MapHeight) return 0;
  uint16_t id = QMap->GetTrigger(x, y);
  if (!id) return 0;
  auto* t = FindTrigger(id);
  if (!t || !t->NPCTerrain) return 0;
  return IsTerrainBlocked(t->NPCTerrain, moveType);
}
