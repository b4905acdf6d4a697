// The scripts' tests of where the party stands and how it got there:
// CheckPos, CCheckPos and CheckMoveAction.
#include <cstdlib>
#include <cstring>

#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/script_commands/script_command_args.h"

int CGame::ScriptCmdCheckPos(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 4, "CheckPos")) return ScriptCommandFail(engine);
  const uint16_t map = ScriptArgU16(line, 0);
  const int32_t x = ScriptArgInt(line, 1), y = ScriptArgInt(line, 2);
  // Map 0 and a negative x or y match anything: 0 -1 12 40 jumps to ID 40 on any map when PartyY
  // is 12.
  if ((map == 0 || map == CurrentMapID()) && (x < 0 || x == PartyX) && (y < 0 || y == PartyY))
    return ScriptJumpID(engine, ScriptArgU16(line, 3), "CheckPos");
  return 1;
}

namespace {

enum class ClauseState : uint8_t { kUnset, kYes, kNo };

// A range "a" or "a-b" as signed 16-bit values; b missing or below a is a.
void ReadRange(const char* text, int16_t* a, int16_t* b) {
  char* rest = nullptr;
  *a = static_cast<int16_t>(strtol(text, &rest, 10));
  *b = *a;
  // In 12-15 strtol stops at the dash and 15 is read after it. A leading minus belongs to the
  // first number, so -5 gives -5 for both ends.
  if (rest && *rest == '-') {
    char* end = nullptr;
    const long second = strtol(rest + 1, &end, 10);
    // 5- has no digits after the dash and 5-3 runs downwards; both leave b at 5.
    if (end != rest + 1 && static_cast<int16_t>(second) >= *a) *b = static_cast<int16_t>(second);
  }
}

bool InRange(const char* text, int32_t value) {
  int16_t a = 0, b = 0;
  ReadRange(text, &a, &b);
  // A negative start matches nothing here, unlike in CheckPos, where a negative coordinate matches
  // anything.
  return a >= 0 && a <= value && value <= b;
}

// Tests of one kind are alternatives: one that holds sets kYes, which a later failure does not
// undo.
void Update(ClauseState* state, bool holds) {
  if (holds)
    *state = ClauseState::kYes;
  else if (*state == ClauseState::kUnset)
    *state = ClauseState::kNo;
}

}  // namespace

// Tests gather from left to right until a -TAG, which jumps if they hold or else starts a new
// clause. With -MAP 3 -MAP 4 -POS 5-8 10 -TAG 20 on map 4 at 6,10, the map goes from kNo to kYes,
// the position is kYes, and the line jumps to ID 20.
int CGame::ScriptCmdCCheckPos(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CCheckPos";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  ClauseState mapState = ClauseState::kUnset, posState = ClauseState::kUnset;
  bool negate = false;
  const uint16_t current = CurrentMapID();
  const int count = line->ArgCount;
  for (int i = 0; i < count; ++i) {
    const char* arg = line->GetArg(i);
    if (strcmp(arg, "-MAP") == 0) {
      if (i + 1 >= count) {
        PrintScriptArgUnderrun(kWord, arg);
        return ScriptCommandFail(engine);
      }
      Update(&mapState, ScriptArgU16(line, ++i) == current);
    } else if (strcmp(arg, "-POS") == 0) {
      if (i + 2 >= count) {
        PrintScriptArgUnderrun(kWord, arg);
        return ScriptCommandFail(engine);
      }
      Update(&posState, InRange(line->GetArg(i + 1), PartyX) && InRange(line->GetArg(i + 2), PartyY));
      i += 2;
    } else if (strcmp(arg, "-NOT") == 0) {
      negate = true;
    } else if (strcmp(arg, "-TAG") == 0) {
      if (i + 1 >= count) {
        PrintScriptArgUnderrun(kWord, arg);
        return ScriptCommandFail(engine);
      }
      const uint16_t tag = ScriptArgU16(line, ++i);
      // Only kNo blocks the jump, so a kind that was not tested counts as holding.
      bool holds = mapState != ClauseState::kNo && posState != ClauseState::kNo;
      if (negate) holds = !holds;
      if (holds) return ScriptJumpID(engine, tag, "CCheckPos -TAG");
      mapState = posState = ClauseState::kUnset;
    } else {
      return ScriptInvalidOption(engine, kWord, arg);
    }
  }
  return 1;
}

namespace {

// The move-action words by LastMoveKind.
const char* const kMoveActions[] = {"NONE", "N", "E", "S", "W", "UP", "DOWN", "ENTER"};

// The table index is compared with LastMoveKind, so the order of the words matters and the bound 8
// must match their number.
int MoveActionValue(const char* word) {
  for (int v = 0; v < 8; ++v)
    if (strcmp(word, kMoveActions[v]) == 0) return v;
  return -1;
}

}  // namespace

int CGame::ScriptCmdCheckMoveAction(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CheckMoveAction";
  if (!CheckScriptArgs(line, 2, kWord)) return ScriptCommandFail(engine);
  const int last = line->ArgCount - 1;
  for (int i = 0; i < last; ++i) {
    const char* word = line->GetArg(i);
    const bool negated = word[0] == '!';
    if (negated) ++word;
    const int value = MoveActionValue(word);
    if (value < 0) {
      PrintMessage("SCRIPT ERROR (CheckMoveAction): Invalid action: %s", word);
      return ScriptCommandFail(engine);
    }
    // One word that holds is enough. With LastMoveKind 2, !N gives (2 == 1) != true, which holds,
    // and the line jumps.
    if ((LastMoveKind == value) != negated) return ScriptJumpID(engine, ScriptArgU16(line, last), kWord);
  }
  return 1;
}
