// Def lines, the script's own data: reading a Def value, resolving "$"
// references to one, and changing one while the script runs.
#include "framework/text/text_scan.h"
#include "script/script_command.h"
#include "script/script_engine.h"

namespace {
constexpr uint16_t kDefCode = 20;
}  // namespace

// An ID that belongs to a line of another code gives null, as an unknown ID does. GetDefArg and
// SetDefArg both go through here, so neither can touch the arguments of an ordinary command.
CScriptCommand* CScriptEngine::GetDefLine(uint16_t id) const {
  CScriptCommand* line = GetCommandByID(id);
  return line && line->Code == kDefCode ? line : nullptr;
}

const char* CScriptEngine::GetDefArg(uint16_t id, int position) const {
  const CScriptCommand* line = GetDefLine(id);
  return line ? line->GetArg(position) : nullptr;
}

const char* CScriptEngine::GetArgValue(const CScriptCommand* line, int position) const {
  if (!line) return nullptr;
  const char* argument = line->GetArg(position);
  if (!argument || argument[0] != '$') return argument;
  const char* digits = argument + 1;
  if (*digits < '0' || *digits > '9') return argument;
  uint16_t id = ToU16(ParseDecimal(digits));
  if (id == 0) return argument;
  const char* value = GetDefArg(id, 0);
  return value ? value : argument;
}

int CScriptEngine::SetDefArg(uint16_t id, int position, char* text, int copy) {
  CScriptCommand* line = GetDefLine(id);
  if (!line) return 0;
  return copy ? line->CopyArg(position, text) : line->SetArg(position, text);
}
