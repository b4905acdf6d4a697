// The record kept by the stand-ins of the view commands (view_commands_standin.cpp),
// through which the tests of the key dispatch see which command a key ran.
#pragma once

#include <string>
#include <vector>

struct ViewCommandRecord {
  std::vector<std::string> calls;  // "MoveCmd -1 0 WEST", one per command run
  int result = 1;                  // what every stand-in returns
};

ViewCommandRecord& RecordedViewCommands();
