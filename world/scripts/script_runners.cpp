// The script runners of the game object: scripts by number, file, name and
// path, nested runs, the map's turn script and single command lines.
#include <memory>
#include <new>
#include <string>

#include "framework/files/data_path.h"
#include "framework/lists/b_array.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_file.h"
#include "world/game.h"
#include "world/game_ui_control.h"

namespace {

// Runs nest this deep at most: depth 0 on the game's own engine, 1 to 7 on
// engines of their own.
constexpr uint8_t kMaxScriptDepth = 8;

// "DATA%d\%s" as the messages show it, also for a name the resolver refused.
std::string ShownDataPath(uint16_t scenario, const char* name) {
  return "DATA" + std::to_string(scenario) + "\\" + (name ? name : "");
}

// A script's picture still up when the outermost run ends comes down as by
// Image DONE: the picture's UI mode answers no play keys.
void TakeDownScriptPicture(CGame& game) {
  if (game.ScriptDepth != 0 || !game.ScriptImage || !game.UIControl || game.UIControl->UIMode != kUIModeImage) return;
  if (!game.SetNormalDisplay(game.ScriptImage)) PrintMessage("SCRIPT ERROR (Image/DONE): Set to normal display failed");
  delete game.ScriptImage;
  game.ScriptImage = nullptr;
}

}  // namespace

CLoadedScript* CGame::LoadScriptByID(uint16_t script) { return LoadScriptFileByID(ScenarioNum, script); }

int CGame::RunScript(CVPIList* script) {
  if (!script) {
    ScriptRedraw = 1;
    return 0;
  }
  CScriptEngine* engine = &ScriptEngine;
  std::unique_ptr<CScriptEngine> nested;
  if (ScriptDepth == 0) {
    ScriptEngine.Reset();
  } else if (ScriptDepth >= kMaxScriptDepth) {
    PrintMessage("ERROR (RunScript): Too many script engine instances nested (%d)", ScriptDepth);
    ScriptRedraw = 1;
    return 0;
  } else {
    nested.reset(new (std::nothrow) CScriptEngine);
    if (!nested) {
      PrintMessage("ERROR (RunScript): Could not allocate additional script engine instance");
      ScriptRedraw = 1;
      return 0;
    }
    engine = nested.get();
  }

  ++ScriptDepth;
  CScriptRunHold hold(script);  // a line may free the script it belongs to
  engine->SetScript(script);
  int ok = 1;
  while (!engine->IsDone()) {
    if (AIsQuitting()) break;
    CScriptCommand* line = engine->Step();
    if (!line) continue;
    if (!RunScriptCommand(engine, line)) {
      ok = 0;
      break;
    }
    if (ScriptRedraw && RedrawPending && !RedrawAll()) PrintMessage("SCRIPT ERROR (Redraw): failed");
  }
  --ScriptDepth;
  if (ScriptDepth == 0) FreeDetachedItems();
  TakeDownScriptPicture(*this);
  if (ok) ScriptResult = engine->Result;
  if (engine == &ScriptEngine) {
    // The keyword list refers to the script's texts, which may go now.
    if (ok)
      ScriptEngine.DropScript();
    else
      ScriptEngine.Reset();
  }
  ScriptRedraw = 1;
  return ok;
}

int CGame::RunLoadedScript(CVPIList* script, uint8_t type, uint8_t freeScript) {
  ScriptRunMode = type;
  int ok = RunScript(script);
  if (ok)
    ScriptRunMode = 0;
  else
    PrintMessage("ERROR (RunScript): Could not run script");
  if (freeScript) FreeScript(script);
  return ok;
}

int CGame::RunScriptByID(uint16_t script, uint8_t type) {
  CLoadedScript* loaded = LoadScriptByID(script);
  if (!loaded) {
    PrintMessage("ERROR (RunScript): Could not load script %d", static_cast<int>(script));
    return 0;
  }
  ScriptRunMode = type;
  // A map's start script (type 3) is the last step of loading that map.
  const uint8_t wasLoading = MapBeingLoaded;
  if (type == 3) MapBeingLoaded = 1;
  int ok = RunScript(loaded);
  MapBeingLoaded = wasLoading;
  if (ok)
    ScriptRunMode = 0;
  else
    PrintMessage("ERROR (RunScript): Could not run script");
  FreeScript(loaded);
  return ok;
}

int CGame::RunScriptByFile(const char* fileName, uint8_t missingAllowed) {
  char path[512];
  CLoadedScript* loaded = nullptr;
  if (BuildDataPath(path, sizeof(path), ScenarioNum, fileName)) loaded = LoadScriptFP(path, ScenarioNum);
  if (!loaded) {
    if (missingAllowed) return 1;
    PrintMessage("ERROR (RunScript): Could not load script %s", ShownDataPath(ScenarioNum, fileName).c_str());
    return 0;
  }
  int ok = RunScript(loaded);
  if (!ok) PrintMessage("ERROR (RunScript): Could not run script");
  FreeScript(loaded);
  return ok;
}

int CGame::RunScriptFP(const char* path, uint8_t type, uint8_t missingAllowed) {
  CLoadedScript* loaded = path && path[0] ? LoadScriptFP(path, ScenarioNum) : nullptr;
  if (!loaded) {
    if (missingAllowed) return 1;
    PrintMessage("ERROR (RunScriptFP): Could not load script %s", path ? path : "");
    return 0;
  }
  const uint8_t savedMode = ScriptRunMode;
  ScriptRunMode = type;
  int ok = RunScript(loaded);
  if (ok)
    ScriptRunMode = savedMode;
  else
    PrintMessage("ERROR (RunScriptFP): Could not run script");
  FreeScript(loaded);
  return ok;
}

int CGame::RunScriptDataFile(const char* fileName, uint8_t type, uint8_t missingAllowed) {
  char path[512];
  if (BuildDataPath(path, sizeof(path), ScenarioNum, fileName)) return RunScriptFP(path, type, missingAllowed);
  // A name the resolver refuses is a file that cannot be opened.
  if (missingAllowed) return 1;
  PrintMessage("ERROR (RunScriptFP): Could not load script %s", ShownDataPath(ScenarioNum, fileName).c_str());
  return 0;
}

int CGame::RunScriptByName(const char* name, uint8_t type, uint8_t missingAllowed) {
  std::string fileName = std::string("script") + (name ? name : "") + ".dat";
  char path[512];
  if (name && IsPlainFileName(name) && BuildDataPath(path, sizeof(path), ScenarioNum, fileName.c_str())) {
    return RunScriptFP(path, type, missingAllowed);
  }
  if (missingAllowed) return 1;
  PrintMessage("ERROR (RunScriptFP): Could not load script %s", ShownDataPath(ScenarioNum, fileName.c_str()).c_str());
  return 0;
}

int CGame::SetTurnScript(uint16_t script) {
  if (script == 0) {
    if (!TurnScriptEngine) return 1;
    if (RuleFlags & kRuleTurnScriptDelete) {
      if (TurnScriptEngine == runningTurnEngine) {
        // RunTurnScript is stepping it: it ends there and goes when that run
        // has left it.
        TurnScriptEngine->SetDone();
        delete retiredTurnEngine;
        retiredTurnEngine = TurnScriptEngine;
      } else {
        delete TurnScriptEngine;
      }
      TurnScriptEngine = nullptr;
    } else {
      TurnScriptEngine->Reset();
    }
    return 1;
  }
  CLoadedScript* loaded = LoadScriptByID(script);
  if (!loaded) return 0;
  if (!TurnScriptEngine) {
    TurnScriptEngine = new (std::nothrow) CScriptEngine;
    if (!TurnScriptEngine) {
      FreeScript(loaded);
      return 0;
    }
  } else {
    TurnScriptEngine->Reset();
  }
  FreeScript(TurnScript);  // kept until a turn-script run under way has ended
  TurnScript = loaded;
  TurnScriptEngine->SetScript(loaded);
  return 1;
}

int CGame::RunTurnScript() {
  CScriptEngine* engine = TurnScriptEngine;
  if (!engine || engine->IsDone()) return 1;
  // A turn reached from inside a turn-script line does not run it again.
  if (runningTurnEngine) return 1;
  engine->ResetSafety();
  runningTurnEngine = engine;
  CScriptRunHold hold(TurnScript);
  int ok = 1;
  // SetTurnScript may let the engine go under a line; the loop then stops.
  while (TurnScriptEngine == engine && !engine->IsDone()) {
    if (AIsQuitting()) break;
    CScriptCommand* line = engine->Step();
    if (!line) {
      if (engine->IsWaiting()) break;  // the script resumes next turn
      continue;
    }
    if (!RunScriptCommand(engine, line)) {
      ok = 0;
      break;
    }
    if (ScriptRedraw && RedrawPending && !RedrawAll()) PrintMessage("SCRIPT ERROR (Redraw): failed");
  }
  runningTurnEngine = nullptr;
  if (ScriptDepth == 0) FreeDetachedItems();
  delete retiredTurnEngine;
  retiredTurnEngine = nullptr;
  TakeDownScriptPicture(*this);
  ScriptRedraw = 1;
  return ok;
}

int CGame::CheckRunTurnScript() {
  if (ExtraTurns) return 1;
  if (RunTurnScript()) return 1;
  PrintMessage("ERROR (CheckRunTurnScript): RunTurnScript failed");
  return 0;
}

int CGame::RunScriptLine(CScriptEngine* engine, CScriptCommand* line, uint8_t redraw) {
  if (!engine || !line) return 0;
  if (!engine->RunBuiltIn(line)) return 1;
  if (!RunScriptCommand(engine, line)) return 0;
  if (RedrawPending && redraw && !RedrawAll()) PrintMessage("SCRIPT ERROR (Redraw): failed");
  return 1;
}
