// Stand-in for the game commands of the scripts not written yet: each says
// so with its word and fails, so that a script needing it stops visibly.
// A command's family removes its line here when it lands.
#include "world/game.h"
#include "world/script_command_args.h"

#define NOT_BUILT(word) \
  int CGame::ScriptCmd##word(CScriptEngine* engine, CScriptCommand*) { return ScriptCommandNotBuilt(engine, #word); }

// clang-format off
NOT_BUILT(CheckZM)
NOT_BUILT(InitZMEnemies)
NOT_BUILT(ExitZM)
NOT_BUILT(CreateZMEnemies)
NOT_BUILT(VerifyRE)
NOT_BUILT(CheckExitMapBuffer)
NOT_BUILT(EnterZM)
NOT_BUILT(SetZMRetreat)
NOT_BUILT(Script)
NOT_BUILT(RunCommands)
NOT_BUILT(RunTemplateCommands)
NOT_BUILT(InventorySelect)
NOT_BUILT(PICMD)
NOT_BUILT(PartyIterator)
NOT_BUILT(Party)
// clang-format on
