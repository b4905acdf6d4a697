// The first game-command executor: codes 23 to 98, 109 and 110 go to their
// handlers, every other code to the second executor.
#include "script/script_command.h"
#include "world/game.h"
#include "world/scripts/script_commands_owners.h"

int CGame::RunScriptCommand(CScriptEngine* engine, CScriptCommand* line) {
  if (!line) return 1;
  const uint16_t code = line->Code;
  // The second executor's own codes are led to their handlers here as well,
  // through the same table and with the same result as RunScriptCommand2
  // would give them: a line of code 185 costs what one of code 23 does.
  // Every other code (and a slot a test emptied) is for RunScriptCommand2 to
  // refuse.
  if (code <= kLastScriptCommandCode && kScriptCommandOwners[code] != ScriptCommandOwner::kNone) {
    if (ScriptCommandHandler handler = ScriptCommands[code]) return handler(this, engine, line);
  }
  return RunScriptCommand2(engine, line);
}
