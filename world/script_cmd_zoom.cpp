// The scripts' part in the zoom-map fights: CheckZoom on the fight's state.
#include <cstring>

#include "framework/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/script_command_args.h"

// Tests one state of the zoom fight and jumps to the line ID in the second argument when the test
// holds, with a leading "!" reversing it: "!ACTIVE" jumps while EncGroup is 0. Otherwise it
// returns 1 without a jump, and an unknown word fails the command.
int CGame::ScriptCmdCheckZoom(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CheckZoom";
  if (!CheckScriptArgs(line, 2, kWord)) return ScriptCommandFail(engine);
  const char* condition = line->GetArg(0);
  const bool negate = condition[0] == '!';
  if (negate) ++condition;
  bool holds = false;
  if (std::strcmp(condition, "ATTACKTYPE") == 0) {
    holds = ZoomAttackOn != 0;
  } else if (std::strcmp(condition, "ACTIVE") == 0) {
    holds = EncGroup != 0;
  } else {
    PrintMessage("SCRIPT ERROR (CheckZoom): Invalid type \"%s\"", condition);
    return ScriptCommandFail(engine);
  }
  if (holds != negate) return ScriptJumpID(engine, ScriptArgU16(line, 1), kWord);
  return 1;
}
