// Stand-in for the services of later Parts that the save, the triggers, the
// repairs and the danger test call: the script runner (the engine runs the
// script's built-in commands and passes over game commands; a hook set by
// tests may take the script instead), the party's save files (nothing to write without a party), the
// zoom-map encounter saves (none are kept yet), the line of sight (over the
// current map without wrapping borders), the creatures' hostility and the
// recalculation of attribute-related values (which changes nothing). Each
// goes when its own Part is built.
#include <cmath>

#include "data/placed_objects.h"
#include "display/tile.h"
#include "display/tile_set.h"
#include "framework/messages.h"
#include "framework/vpi_list.h"
#include "script/script_engine.h"
#include "script/script_file.h"
#include "world/game.h"

int CGame::RunScript(CVPIList* script) {
  if (!script) return 0;
  ScriptResult = CScriptEngine::NORM;
  if (ScriptRunHook) return ScriptRunHook(this, script);
  // The engine runs its own commands; a game command is passed over until
  // the executors exist. A script already running gets an engine of its own.
  CScriptEngine nested;
  CScriptEngine* engine = ScriptDepth ? &nested : &ScriptEngine;
  engine->Reset();
  engine->SetScript(script);
  ++ScriptDepth;
  // A wait for turns belongs to the turn script; here it ends the run.
  while (!engine->Done && !engine->WaitCount) engine->Step();
  --ScriptDepth;
  ScriptResult = engine->Result;
  engine->Reset();
  return 1;
}

int CGame::SaveParty() { return 1; }
int CGame::DeleteStalePartyFiles() { return 1; }
int CGame::SaveZMEncList() { return 1; }

int CGame::CheckLOS(uint8_t* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  uint8_t r = 1;
  const int32_t ax = std::abs(x2 - x1), ay = std::abs(y2 - y1);
  if (ax || ay) {
    const int32_t n = ax < ay ? ay : ax;
    const float sx = static_cast<float>(x2 - x1) / static_cast<float>(n);
    const float sy = static_cast<float>(y2 - y1) / static_cast<float>(n);
    float fx = static_cast<float>(x1), fy = static_cast<float>(y1);
    for (int32_t step = 1; step < n && r == 1; ++step) {
      fx += sx;
      fy += sy;
      const auto cx = static_cast<int32_t>(fx + 0.5f), cy = static_cast<int32_t>(fy + 0.5f);
      if (cx < 0 || cy < 0 || cx >= MapWidth || cy >= MapHeight || !MapCells) {
        r = 2;
        break;
      }
      uint16_t tile = MapCells[cy * MapWidth + cx];
      CTile* t = tile && OHTileSet ? OHTileSet->GetExact(tile) : nullptr;
      if (t && t->blocking == kTileBlocked) r = 2;
    }
  }
  if (result) *result = r;
  return 1;
}

int CGame::IsCreatureNonHostile(const CGCreature* creature) {
  if (!creature) return 1;
  if (IsCreaturePeaceful(creature)) return 1;
  if (!AttackStateOn) return 0;
  return (creature->TargetFlags & 0x06) == 0 ? 1 : 0;
}

int CGame::ResetAttribVals(CPCObject* character) { return character ? 1 : 0; }
