// Stand-ins for the key commands of the overhead and first-person views and
// of the view map (but the movement, screen-locking and fighting commands),
// until the commands themselves are built: each records its
// name and arguments, says it is not built yet, shows the prompt and answers
// the result the record holds.
#include <cstdarg>
#include <cstdio>

#include "framework/messages.h"
#include "shell/game_services.h"
#include "shell/view_commands_standin.h"
#include "world/game.h"

ViewCommandRecord& RecordedViewCommands() {
  static ViewCommandRecord record;
  return record;
}

namespace {

__attribute__((format(printf, 2, 3))) int Run(CGame* game, const char* format, ...) {
  if (!game) return 0;
  char call[160];
  va_list args;
  va_start(args, format);
  std::vsnprintf(call, sizeof call, format, args);
  va_end(args);
  RecordedViewCommands().calls.emplace_back(call);
  PrintMessage("(not built yet) %s", call);
  ReturnToPrompt(game);
  return RecordedViewCommands().result;
}

}  // namespace

int ShowObjectStateCmd(CGame* game, int a, int b) { return Run(game, "ShowObjectStateCmd %d %d", a, b); }
int InventoryListCmd(CGame* game) { return Run(game, "InventoryListCmd"); }
int Stats(CGame* game) { return Run(game, "Stats"); }
int StatsList(CGame* game) { return Run(game, "StatsList"); }
int QuickHelpCmd(CGame* game) { return Run(game, "QuickHelpCmd"); }
