// Stands in for the cheat commands the cheat menu reaches that are not
// written yet: each says so with its name and reports success.
#include "commands/cheat_commands_standin.h"

#include "framework/messages.h"

int CheatStandIn(CGame*, const char* name) {
  PrintMessage("(not built yet) %s", name);
  return 1;
}
