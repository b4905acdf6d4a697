// A new game of the demo started from the start menu, for the tests that walk
// its field and run its turns: the character stands on the road at (4, 12).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/g_map.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vp_list.h"
#include "framework/text/text_display.h"
#include "platform/win_time.h"
#include "shell/game_services.h"
#include "shell/game_ui.h"
#include "shell_fixture.h"
#include "world/game_ui_control.h"

class DemoPlayTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    const auto demo = std::filesystem::path(DRELM_SOURCE_DIR) / "demo" / "DATA1";
    std::filesystem::copy(demo, std::filesystem::path(dir.Root()) / "DATA1",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // The sample plug-in play.sh may have built into the demo would ask
    // first: these plays go without it.
    std::filesystem::remove_all(std::filesystem::path(dir.Root()) / "DATA1" / "plugins");
    Start(nullptr);
    // The demo allows a party: starting alone is confirmed first; the
    // field's greeting then waits for a key.
    Keys("key Y\nkey SPACE\n");
    LRESULT result = 0;
    ui->HandleMessage(gMainWindow, win::WM_KEYDOWN, '1', 0, &result);
    game = ui->Game;
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->ActivePC, nullptr);
    ASSERT_EQ(game->GameInPlay, 1);
    me = game->ActivePC->Creature;
    ClearPrintedLines();
  }

  // The lines printed since the last call (or the start).
  std::vector<std::string> Printed() {
    std::vector<std::string> lines = PrintedLines();
    ClearPrintedLines();
    return lines;
  }
  // Virtual milliseconds a call took.
  template <typename F>
  uint32_t Took(F&& call) {
    const uint32_t start = win::GetTickCount();
    call();
    return win::GetTickCount() - start;
  }
  // The text of a row of the status bar.
  std::string BarRow(int row) const {
    std::vector<std::string> rows = ui->SBTD->GetRingText();
    return row < static_cast<int>(rows.size()) ? rows[row] : "";
  }
  void SetCell(int x, int y, uint16_t tile) { game->MapCells[y * game->MapWidth + x] = tile; }

  CGame* game = nullptr;
  CGCreature* me = nullptr;
};
