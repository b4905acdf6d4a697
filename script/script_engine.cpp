// The script engine: reset, the step and fetch of lines, the hand-over of
// built-in lines, the jumps, the safety limit and the line error.
#include "script/script_engine.h"

#include <cstring>

#include "framework/text/messages.h"
#include "framework/text/text_scan.h"
#include "script/loaded_script.h"
#include "script/script_command.h"
#include "script/script_words.h"

namespace {
// A tag's ID: the number as ParseDecimal reads it, taken as 16 bits; a tag
// of a few plain digits (nearly every tag) is read on the spot.
inline uint16_t ReadTagID(const char* text) {
  // At most nine digits are gathered, so the value stays inside 32 bits; the cast then keeps the
  // low 16, and "65537" gives 1. Text that starts with no digit, or has nine or more, goes to
  // ParseDecimal instead.
  uint32_t value = 0;
  int i = 0;
  for (; i < 9 && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + static_cast<uint32_t>(text[i] - '0');
  if (i > 0 && i < 9 && (text[i] < '0' || text[i] > '9')) return static_cast<uint16_t>(value);
  return ToU16(ParseDecimal(text));
}
}  // namespace

int32_t ScriptArgNumber(const char* text) { return text ? ToInt32(ParseDecimal(text)) : 0; }

uint8_t GetResultState(const char* word) {
  static const char* const kStates[] = {"NORM", "ERROR", "ABORT", "INC", "TRM", "RESTART", "END"};
  if (!word) return 0;
  for (uint8_t i = 0; i < sizeof(kStates) / sizeof(kStates[0]); ++i) {
    if (strcmp(word, kStates[i]) == 0) return i;
  }
  // Anything that is not a state word is read as a number and cut to its low byte: "258" gives 2.
  return static_cast<uint8_t>(ParseDecimal(word) & 0xFF);
}

CScriptEngine::CScriptEngine() { Reset(); }

CScriptEngine::~CScriptEngine() { Reset(); }

void CScriptEngine::Reset() {
  // The constructor runs this too, so the first call relies on the member initializers having set
  // KWList to null.
  FreeKeyWords();
  LoadedScript = nullptr;
  LineCount = 0;
  NextPos = 0;
  CurPos = 0;
  Done = 0;
  SafetyCount = 0;
  SafetyLimit = 100;
  WaitCount = 0;
  Prompt = "> ";
  Reply = "Huh?";
  Result = NORM;
  PrevResult = NORM;
  PendingTag = 0;
}

void CScriptEngine::SetScript(CVPIList* script) {
  LoadedScript = static_cast<CLoadedScript*>(script);
  if (!script) return;
  LineCount = script->GetSize();
  // A script of 300 slots lifts the starting limit of 100 to 300, so one straight pass from a
  // count of 0 is not cut short. A higher limit stays.
  if (SafetyLimit < LineCount) SafetyLimit = LineCount;
}

void CScriptEngine::DropScript() {
  FreeKeyWords();
  LoadedScript = nullptr;
  LineCount = 0;
}

CScriptCommand* CScriptEngine::Step() {
  if (Done) return nullptr;
  // With WaitCount 3, two calls return null and the third goes on to run a line. Waiting calls
  // leave SafetyCount alone.
  if (WaitCount && --WaitCount) return nullptr;
  if (SafetyCount >= SafetyLimit) {
    PrintMessage("SCRIPT ERROR (Safety Mechanism): Reached safety value of %d", SafetyLimit);
    Done = 1;
    return nullptr;
  }
  ++SafetyCount;
  return RunBuiltIn(FetchNext());
}

CScriptCommand* CScriptEngine::FetchNext() {
  if (Done) return nullptr;
  // LoadedScript is tested as well because SetScript(null) leaves LineCount at its old value.
  if (NextPos >= LineCount || !LoadedScript) {
    Done = 1;
    return nullptr;
  }
  auto* line = static_cast<CScriptCommand*>(LoadedScript->LineAt(NextPos));
  if (!line) {
    Done = 1;
    return nullptr;
  }
  // CurPos stays on the line being run while NextPos already points past it. A jump made by that
  // line overwrites NextPos, and PrintLineError still names the right slot.
  CurPos = NextPos++;
  return line;
}

CScriptCommand* CScriptEngine::RunBuiltIn(CScriptCommand* line) {
  if (!line) return nullptr;
  PrevResult = Result;
  Result = NORM;
  const uint16_t code = line->Code;
  if (code == 0 || code >= kFirstGameCommandCode) return line;
  // The lines of a tight loop go without the call of the full dispatch.
  if (code == 1) return nullptr;
  // GotoTag changes nothing when it returns 0, so a failed jump can still go through
  // RunBuiltInCode below.
  if (code == 3 && line->ArgCount > 0 && GotoTag(line->Args[0])) return nullptr;
  RunBuiltInCode(*line);
  return nullptr;
}

int CScriptEngine::GotoID(uint16_t id) {
  if (id == 0) {
    Done = 1;
    return 1;
  }
  if (!LoadedScript) {
    PendingTag = id;
    return 1;
  }
  int32_t pos = 0;
  if (!LoadedScript->FindFirst(id, &pos)) return 0;
  NextPos = CurPos = pos;
  return 1;
}

void CScriptEngine::ReadTag(const char* tag, char* kind, uint16_t* id) {
  // "N12" gives kind 'N' and ID 12, "12" gives kind 0 and ID 12. A bare "N" gives ID 0, which
  // GotoTag takes as the end of the script.
  if (!tag) tag = "";
  *kind = tag[0] == 'N' || tag[0] == 'P' ? tag[0] : 0;
  *id = ReadTagID(*kind ? tag + 1 : tag);
}

int CScriptEngine::GotoTag(const char* tag) {
  char kind = 0;
  uint16_t id = 0;
  ReadTag(tag, &kind, &id);
  return GotoTag(kind, id);
}

int CScriptEngine::GotoTag(char kind, uint16_t id) {
  if (id == 0) {
    Done = 1;
    return 1;
  }
  if (!LoadedScript) {
    // The kind is not kept: "N12" leaves a plain 12 here.
    PendingTag = id;
    return 1;
  }
  int32_t pos = 0;
  int found = kind == 'N'   ? LoadedScript->FindForward(id, CurPos, &pos)
              : kind == 'P' ? LoadedScript->FindBackward(id, CurPos, &pos)
                            : LoadedScript->FindFirst(id, &pos);
  if (!found) return 0;
  // CurPos moves too, so an 'N' or 'P' jump made before the next fetch searches from the target
  // line.
  NextPos = CurPos = pos;
  return 1;
}

CScriptCommand* CScriptEngine::GetCommandByID(uint16_t id) const {
  if (id == 0 || !LoadedScript) return nullptr;
  int32_t pos = 0;
  if (!LoadedScript->FindFirst(id, &pos)) return nullptr;
  return static_cast<CScriptCommand*>(LoadedScript->LineAt(pos));
}

void CScriptEngine::PrintLineError() const { PrintMessage("SCRIPT ERROR: Line %d", CurPos); }

void CScriptEngine::LineFailed() {
  Result = ERROR;
  PrintLineError();
}
