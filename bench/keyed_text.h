// A headless window with a text display that takes scripted keys: what the
// benchmarks of menus, lists and questions play on.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "platform/win.h"
#include "platform/win_headless.h"

namespace bench {

// Hands the window's key messages to the text input.
class KeyHandler final : public CMessageHandler {
 public:
  CTextInput* input = nullptr;
  int HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) override {
    *result = 0;
    if (message == win::WM_PAINT) AValidatePaint();
    return input ? input->HandleMessage(message, wParam) : 0;
  }
};

// An 800 x 600 headless window and, at (0, y) of it, a text display of 80
// columns and `rows` rows with a ring of 400 lines in the system font (its
// auto-pause off when asked), the current display with its input.
struct KeyedText {
  KeyHandler handler;
  std::unique_ptr<CTextDisplay> td;
  std::unique_ptr<CTextInput> input;

  KeyedText(int16_t y, int16_t rows, bool noAutoPause) {
    win::headless::ResetForTest("12:00:00.000", 800, 600);
    gMainWindow = nullptr;
    ACreateMainWindow(0, 0, 800, 600);
    ASetMessageHandler(&handler);
    td = std::make_unique<CTextDisplay>();
    td->SetWindow(gMainWindow, 0, y);
    td->SetSize(80, rows);
    td->InitBuffer(400);
    td->SetDefaultFont(1, nullptr);
    if (noAutoPause) td->SetAutoPause(0);
    input = std::make_unique<CTextInput>(td.get());
    handler.input = input.get();
    SetCurrentInput(input.get());
    SetCurrentTD(td.get());
  }
  ~KeyedText() {
    handler.input = nullptr;
    SetCurrentInput(nullptr);
    SetCurrentTD(nullptr);
    ASetMessageHandler(nullptr);
  }
  KeyedText(const KeyedText&) = delete;
  KeyedText& operator=(const KeyedText&) = delete;
};

}  // namespace bench
