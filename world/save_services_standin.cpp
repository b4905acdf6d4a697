// Stand-in for the services of later Parts that the save, the triggers, the
// repairs and the danger test call: the script runner (the engine runs the
// script's built-in commands and passes over game commands; a hook set by
// tests may take the script instead), the party's save files (nothing to
// write without a party), the zoom-map encounter saves (none are kept yet)
// and the recalculation of attribute-related values (which changes nothing).
// Each goes when its own rules are built.
#include "data/placed_objects.h"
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

int CGame::ResetAttribVals(CPCObject* character) { return character ? 1 : 0; }
