// The script engine: the state of one running script. Until the script
// subsystem is built this is a stand-in that holds a script's place and its
// result state, and can be reset.
#pragma once

#include <cstdint>

class CVPIList;

class CScriptEngine {
 public:
  // Result states of a run.
  enum State : uint8_t { NORM = 0, ERROR = 1, ABORT = 2, INC = 3, TRM = 4, RESTART = 5, END = 6 };

  CScriptEngine() = default;
  ~CScriptEngine() { Reset(); }
  CScriptEngine(const CScriptEngine&) = delete;
  CScriptEngine& operator=(const CScriptEngine&) = delete;

  // Releases what the engine holds: it forgets its script and its place and
  // its result goes back to NORM. The script itself belongs to the caller.
  void Reset();

  uint8_t GetState() const { return Result; }

  CVPIList* Script = nullptr;  // the script being run, not owned
  int32_t Line = 0;            // position of the next line in Script
  uint8_t Result = NORM;
};
