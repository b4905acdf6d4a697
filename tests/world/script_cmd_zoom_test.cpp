// CheckZoom: the scripts' test of the zoom-map fight's state.
#include "script_cell_fixture.h"

namespace {

// Sets the two game fields that CheckZoom reads and runs the command on them without starting a
// fight: a nonzero EncGroup makes ACTIVE hold, a nonzero ZoomAttackOn makes ATTACKTYPE hold, and a
// leading ! reverses either.
class ZoomCommands : public ScriptCellTest {
 protected:
  void SetUp() override {
    ScriptCellTest::SetUp();
    Enter();
  }
};

TEST_F(ZoomCommands, CheckZoomStates) {
  struct Case {
    uint8_t attack;
    uint16_t group;
    std::string line;
    std::string to;
  };
  const Case cases[] = {
      {0, 0, "CheckZoom ACTIVE 100", "next"},      {0, 3, "CheckZoom ACTIVE 100", "100"},
      {0, 0, "CheckZoom !ACTIVE 100", "100"},      {0, 3, "CheckZoom !ACTIVE 100", "next"},
      {1, 0, "CheckZoom ATTACKTYPE 100", "100"},   {0, 3, "CheckZoom ATTACKTYPE 100", "next"},
      {1, 0, "CheckZoom !ATTACKTYPE 100", "next"}, {0, 3, "CheckZoom ACTIVE 0", "end"},
  };
  for (const Case& c : cases) {
    game->ZoomAttackOn = c.attack;
    game->EncGroup = c.group;
    EXPECT_EQ(Branch(c.line), c.to) << c.line;
  }
  // The last case left the group at 3. With 0 !ACTIVE holds, so its jump is tried and the missing
  // tag 99 is reported.
  game->EncGroup = 0;
  // One ! is taken off before the word is matched, so !!ACTIVE is reported as !ACTIVE.
  const std::vector<std::pair<std::string, std::string>> failures = {
      {"CheckZoom active 100", "SCRIPT ERROR (CheckZoom): Invalid type \"active\""},
      {"CheckZoom !!ACTIVE 100", "SCRIPT ERROR (CheckZoom): Invalid type \"!ACTIVE\""},
      {"CheckZoom !ACTIVE 99", "SCRIPT ERROR (CheckZoom): Invalid tag 99"},
      {"CheckZoom ACTIVE", "SCRIPT ERROR (CheckZoom): Argument underrun"},
  };
  for (const auto& [line, message] : failures) {
    EXPECT_EQ(Run({"10 " + line, "20 M next"}), 0) << line;
    EXPECT_EQ(Printed(), Failed(message, 0)) << line;
  }
}

}  // namespace
