// The start menu's test for a current save that can be loaded.
#include <gtest/gtest.h>

#include "shell/game_ui.h"
#include "shell_fixture.h"

namespace {

class StartMenuTest : public ShellTest {};

TEST_F(StartMenuTest, TheCurrentSaveNeedsItsPlayerCharacterFile) {
  dir.WriteRaw("save/Default2/save.dat", "");
  dir.WriteRaw("save/Default3/pc.dat", "");
  dir.WriteRaw("save/Default1/pc.dat", "");
  const struct {
    uint16_t dataSet;
    int expected;
  } cases[] = {
      {1, 1},  {2, 0},  // a save directory without the character
      {3, 1},  {4, 0},  // no save directory at all
      {13, 0},          // not the directory of data set 1 or 3
  };
  CGameUI shell;
  for (const auto& c : cases) {
    shell.DataSet = c.dataSet;
    EXPECT_EQ(shell.CurrentSaveHasPC(), c.expected) << c.dataSet;
  }
}

}  // namespace
