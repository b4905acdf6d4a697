// A game command not written yet stops its script visibly, with its word.
#include "script_game_fixture.h"

namespace {

class ScriptCommandStandIns : public ScriptGameTest {};

TEST_F(ScriptCommandStandIns, AScriptNeedingOneStopsThere) {
  Script(1, {"10 M \"before\"", "20 SwapCreatureID go", "30 M \"after\""});
  EXPECT_EQ(game->RunScriptByID(1, 0), 0);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"before", "SCRIPT ERROR (SwapCreatureID): Command not implemented yet",
                                                 "SCRIPT ERROR: Line 1", "ERROR (RunScript): Could not run script"}));
}

}  // namespace
