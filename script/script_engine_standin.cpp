// Stand-in for the script engine until scripts run: reset of a script's place and result.
#include "script/script_engine.h"

void CScriptEngine::Reset() {
  Script = nullptr;
  Line = 0;
  Result = NORM;
}
