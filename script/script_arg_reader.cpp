// The argument reader of the second game-command executor.
#include "script/script_arg_reader.h"

#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"

// Reads the values behind an option word through an index the caller owns, so the caller's parsing
// and these reads share one position. Init must come first, since the reads refuse a null index.
// GetNextString and GetNextInt test the end on each step, while CheckArgs tests several values
// ahead for GetNextIntNoCheck.
int CScriptArgReader::Init(const char* commandName, int16_t argCount, const CScriptCommand* line, int* index) {
  CommandName = commandName;
  ArgCount = argCount;
  Line = line;
  Index = index;
  return 1;
}

int CScriptArgReader::Advance(const char* option) {
  ++*Index;
  if (*Index < ArgCount) return 1;
  PrintMessage("SCRIPT ERROR (%s %s): Argument underrun", CommandName ? CommandName : "", option);
  return 0;
}

int CScriptArgReader::GetNextString(const char* option, const char** out) {
  if (!option || !out || !Index) return 0;
  if (!Advance(option)) return 0;
  *out = Line ? Line->GetArg(*Index) : nullptr;
  return 1;
}

int CScriptArgReader::GetNextInt(const char* option, int32_t* out) {
  const char* text = nullptr;
  if (!out || !GetNextString(option, &text)) return 0;
  *out = ScriptArgNumber(text);
  return 1;
}

int CScriptArgReader::CheckArgs(const char* option, int count) {
  if (!option || count < 1 || !Index) return 0;
  // With the index at 2 and a count of 2 the values lie at 3 and 4, so ArgCount must be at least
  // 5.
  if (*Index + count < ArgCount) return 1;
  PrintMessage("SCRIPT ERROR (%s %s): Argument underrun", CommandName ? CommandName : "", option);
  return 0;
}

int32_t CScriptArgReader::GetNextIntNoCheck() {
  if (!Index) return 0;
  ++*Index;
  return Line ? ScriptArgNumber(Line->GetArg(*Index)) : 0;
}

void SkipToNextOption(const CScriptCommand* line, int16_t argCount, int* index) {
  if (!index || !line) return;
  while (*index + 1 < argCount) {
    // Looks one ahead, so that the caller's next step lands on the option word itself.
    const char* next = line->GetArg(*index + 1);
    if (next && next[0] == '-') return;
    ++*index;
  }
}
