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

class CDataFileReader;

// Parses a script written inside another data file, right after its
// "SCRIPT:" keyword: the buffer size, then the lines up to the script's own
// "END". The reader is left after what was read. A new loaded script (owned
// by the caller, freed with FreeScript), or null with its error printed.
CVPIList* ParseScript(CDataFileReader* reader, uint16_t scenario);
// "DATA%d\script%d.dat": the script after its "SCRIPT:" line; null for a
// missing file, a file without "SCRIPT:" or a script that does not parse.
CVPIList* LoadScriptFileByID(uint16_t scenario, uint16_t script);
