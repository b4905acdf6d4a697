// The script engine stand-in: reset of a script's place and result.
#include "script/script_engine.h"

void CScriptEngine::Reset() {
  Script = nullptr;
  Line = 0;
  Result = NORM;
}
