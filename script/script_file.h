// Script files: the loader that parses a script file (or a script written
// inside another data file) into a loaded script, and its free routine.
#pragma once

#include <cstdint>
#include <cstdio>

#include "script/loaded_script.h"
#include "script/script_command.h"

// Parses a script from an open file positioned just after its "SCRIPT:"
// word: the buffer size, then the lines up to "END" or the end of the file
// (a script inside another file leaves that file right after its "END").
// Includes are taken from "DATA<scenario>\". The loaded script, owned by the
// caller, or null on any failure (the loader's errors are printed, a few
// failures are silent). The given file is never closed.
CLoadedScript* ParseScript(FILE* file, uint16_t scenario);
// Opens the file at the path, finds its "SCRIPT:" line and parses it; null
// without a message when the file cannot be opened or has no "SCRIPT:".
CLoadedScript* LoadScriptFP(const char* path, uint16_t scenario);
// LoadScriptFP on "DATA<scenario>\script<id>.dat".
CLoadedScript* LoadScriptFileByID(uint16_t scenario, uint16_t id);
// Deletes every line of a loaded script, then the script; nothing for null.
// Only what the loader made (or a CLoadedScript) may be passed. A script that
// a run is stepping is only marked, and is deleted when that run ends, so an
// owner may free it from inside one of its own lines.
void FreeScript(CVPIList* script);
// A run starts and ends stepping a script; each BeginScriptRun has its
// EndScriptRun, which deletes a script freed in between. Nothing for null.
void BeginScriptRun(CVPIList* script);
void EndScriptRun(CVPIList* script);

// Holds a script for the scope of one run.
class CScriptRunHold {
 public:
  explicit CScriptRunHold(CVPIList* script) : script_(script) { BeginScriptRun(script_); }
  ~CScriptRunHold() { EndScriptRun(script_); }
  CScriptRunHold(const CScriptRunHold&) = delete;
  CScriptRunHold& operator=(const CScriptRunHold&) = delete;

 private:
  CVPIList* script_;
};
