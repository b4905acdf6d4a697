// A headless shell for the tests: a scenario directory made current, the
// window-system state reset, and a CGameUI brought up as start-up does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/debug.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "platform/win.h"
#include "shell/game_ui.h"
#include "support/engine_globals.h"
#include "support/host_runner.h"
#include "support/scenario_dir.h"
#include "support/text_match.h"
#include "world/game.h"

using testsupport::Has;

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetEngineGlobals("12:00:00.000", kScreenW, kScreenH);
    win::headless::SetOutputDir((dir.Root() + "/out").c_str());
  }

  void TearDown() override {
    ui.reset();
    ASetMessageHandler(nullptr);
    SetCurrentInput(nullptr);
    gDebugOn = 0;
  }

  // Writes DATA1\main.cfg (unless null) and runs CGameUI::Init; the keys of
  // `script` (the DRELM_INPUT format) answer any wait during the start.
  void Start(const char* mainCfg = "TITLE: Test\n", const std::string& script = "") {
    if (mainCfg) dir.Write("main.cfg", mainCfg);
    if (!script.empty()) {
      ASSERT_TRUE(win::headless::LoadScript(script));
    }
    ui = std::make_unique<CGameUI>();
    ASSERT_EQ(ui->Init(), 1);
  }

  // Queues input for the next waits.
  void Keys(const std::string& script) { ASSERT_TRUE(win::headless::LoadScript(script)); }

  // Runs the message loop until the input is used up and the window closes.
  void RunLoop() {
    while (!AIsQuitting()) APumpMessage();
  }

  // A game object as the creation would leave it, in the given view mode.
  CGame* EnterGame(uint8_t mode = kUIModeOverhead) {
    ui->Game = new CGame();
    ui->Game->UIControl = ui->UIControl;
    ui->Game->MainTextDisplay = ui->MainTD;
    ui->Game->FSTextDisplay = ui->FSTD;
    ui->Game->GameInPlay = 1;
    ui->UIControl->UIMode = mode;
    SwitchTD(ui->MainTD);
    return ui->Game;
  }

  static std::vector<std::string> Ring(const CTextDisplay* td) {
    return td ? td->GetRingText() : std::vector<std::string>();
  }

  static bool Shows(const CTextDisplay* td, const std::string& text) { return Has(Ring(td), text); }

  // The text of a snapshot the input script took with "snap NAME".
  std::vector<std::string> Snap(const std::string& name) const {
    std::vector<std::string> lines;
    std::string text = testsupport::ReadFile(dir.Root() + "/out/" + name + ".txt");
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }

  static constexpr int kScreenW = 1024, kScreenH = 768;
  testsupport::ScenarioDir dir;
  std::unique_ptr<CGameUI> ui;
};
