// The script cell fixture with a main text display and its text input, so
// that commands asking the player read answers from the headless key script.
#pragma once

#include <memory>
#include <string>

#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "platform/win.h"
#include "script_cell_fixture.h"

class ScriptInputHandler final : public CMessageHandler {
 public:
  CTextInput* input = nullptr;
  int HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) override {
    *result = 0;
    if (message == win::WM_DESTROY) {
      ARequestQuit();
      return 1;
    }
    if (message == win::WM_PAINT) AValidatePaint();
    return input ? input->HandleMessage(message, wParam) : 0;
  }
};

class ScriptInputTest : public ScriptCellTest {
 protected:
  void SetUp() override {
    ScriptCellTest::SetUp();
    ASetMessageHandler(&handler);
    td = std::make_unique<CTextDisplay>();
    td->SetWindow(gMainWindow, 0, 0);
    td->SetSize(80, 30);
    ASSERT_EQ(td->InitBuffer(400), 1);
    ASSERT_EQ(td->SetDefaultFont(1, nullptr), 1);
    input = std::make_unique<CTextInput>(td.get());
    handler.input = input.get();
    SetCurrentInput(input.get());
    SetCurrentTD(td.get());
  }
  void TearDown() override {
    ScriptCellTest::TearDown();
    handler.input = nullptr;
    SetCurrentInput(nullptr);
    SetCurrentTD(nullptr);
    ASetMessageHandler(nullptr);
  }
  // A new game (Enter) whose main text display is the fixture's.
  void EnterWithText() {
    Enter();
    game->MainTextDisplay = td.get();
  }
  // The key script of the answers to come.
  static void Keys(const std::string& script) { ASSERT_TRUE(win::headless::LoadScript(script)); }
  // A typed answer ended by RETURN; an empty one is RETURN alone.
  static void Type(const std::string& text) { Keys((text.empty() ? "" : "type " + text + "\n") + "key RETURN\n"); }

  ScriptInputHandler handler;
  std::unique_ptr<CTextDisplay> td;
  std::unique_ptr<CTextInput> input;
};
