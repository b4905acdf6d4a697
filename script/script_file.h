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
// Only what the loader made (or a CLoadedScript) may be passed.
void FreeScript(CVPIList* script);
