// Loaded scripts: a CVPIList of parsed lines keyed by line identifier, and
// the routine that frees one. (Loading and parsing come with the script
// subsystem; the game and its records so far only hold and free scripts.)
#pragma once

#include <cstdint>

class CVPIList;

// One parsed script line: its command code (0 for a word that names no
// command) and its text.
class CScriptCommand {
 public:
  CScriptCommand() = default;
  ~CScriptCommand() { delete[] Text; }
  CScriptCommand(const CScriptCommand&) = delete;
  CScriptCommand& operator=(const CScriptCommand&) = delete;

  uint16_t Code = 0;
  char* Text = nullptr;  // owned
};

// Deletes every line of the script, then the list; nothing for null.
void FreeScript(CVPIList* script);

// The script of "DATA%d\script%d.dat" (the lines after its "SCRIPT:" line),
// owned by the caller and freed with FreeScript; null for a missing file or
// one without "SCRIPT:".
CVPIList* LoadScriptFileByID(uint16_t scenarioNum, uint16_t scriptNum);
