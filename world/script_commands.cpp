// The first game-command executor: codes 23 to 98, 109 and 110 go to their
// handlers, every other code to the second executor.
#include "script/script_command.h"
#include "world/game.h"

int CGame::RunScriptCommand(CScriptEngine* engine, CScriptCommand* line) {
  if (!line) return 1;
  const uint16_t code = line->Code;
  if ((code >= 23 && code <= 98) || code == 109 || code == 110) {
    // A slot a test emptied is no command; the second executor says so.
    if (ScriptCommandHandler handler = ScriptCommands[code]) return handler(this, engine, line);
  }
  return RunScriptCommand2(engine, line);
}
