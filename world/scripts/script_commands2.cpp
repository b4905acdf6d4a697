// The second game-command executor: codes 100 to 108 and 111 to 185 go to
// their handlers; any other code is no command.
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "world/game.h"
#include "world/script_commands/script_command_args.h"
#include "world/scripts/script_commands_owners.h"

int CGame::RunScriptCommand2(CScriptEngine* engine, CScriptCommand* line) {
  if (!line) return 1;
  const uint16_t code = line->Code;
  if (code <= kLastScriptCommandCode && kScriptCommandOwners[code] == ScriptCommandOwner::kSecond) {
    if (ScriptCommandHandler handler = ScriptCommands[code]) return handler(this, engine, line);
  }
  PrintMessage("SCRIPT ERROR: Invalid command (%d)", static_cast<int>(code));
  return ScriptCommandFail(engine);
}
