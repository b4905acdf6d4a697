// A headless main window with a text display and its keyboard input, made
// current, for the tests of the text console.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>

#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "platform/win.h"
#include "support/engine_globals.h"

// Hands every message to the keyboard input, as the game shell does, and
// ends the run when the window is destroyed.
class ConsoleHandler final : public CMessageHandler {
 public:
  CTextInput* input = nullptr;
  // Called for every key-down before the input sees it (a test looks at the screen then).
  std::function<void(WPARAM)> onKeyDown;
  int HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) override {
    *result = 0;
    if (message == win::WM_KEYDOWN && onKeyDown) onKeyDown(wParam);
    if (message == win::WM_DESTROY) {
      ARequestQuit();
      return 1;
    }
    if (message == win::WM_PAINT) AValidatePaint();
    return input ? input->HandleMessage(message, wParam) : 0;
  }
};

class TextConsoleTest : public ::testing::Test {
 protected:
  static constexpr int kWindowW = 640, kWindowH = 480;

  void SetUp() override {
    testsupport::ResetEngineGlobals();
    ASSERT_EQ(ACreateMainWindow(0, 0, WindowWidth(), WindowHeight()), 1);
    ASetMessageHandler(&handler);
  }

  // A fixture that shows more than text asks for a larger window.
  virtual int WindowWidth() const { return kWindowW; }
  virtual int WindowHeight() const { return kWindowH; }

  void TearDown() override {
    handler.onKeyDown = nullptr;
    ASetMessageHandler(nullptr);
    SetCurrentInput(nullptr);
    ClearPrintedLines();
  }

  // A display at (x, y) with the default font (8 x 15 cells), cleared.
  std::unique_ptr<CTextDisplay> MakeDisplay(int columns, int rows, int lines, int x = 0, int y = 0) {
    auto td = std::make_unique<CTextDisplay>();
    td->SetWindow(gMainWindow, static_cast<int16_t>(x), static_cast<int16_t>(y));
    td->SetSize(static_cast<int16_t>(columns), static_cast<int16_t>(rows));
    EXPECT_EQ(td->InitBuffer(static_cast<int16_t>(lines)), 1);
    EXPECT_EQ(td->SetDefaultFont(1, nullptr), 1);
    td->Clear();
    return td;
  }

  // Makes a display the main one: current, with the keyboard input and the caret.
  void MakeCurrent(CTextDisplay* td) {
    input = std::make_unique<CTextInput>(td);
    handler.input = input.get();
    td->hasCaret = 1;
    td->CreateCaret();
    SetCurrentInput(input.get());
  }

  // The ring line `fromEnd` lines before the cursor's line (0 = the cursor's).
  static std::string RingLine(const CTextDisplay& td, int fromEnd = 0) {
    auto lines = td.GetRingText();
    if (static_cast<int>(lines.size()) <= fromEnd) return "<none>";
    return lines[lines.size() - 1 - fromEnd];
  }

  static uint32_t Pixel(int x, int y) {
    const win::Frame* f = win::GetFrame(gMainWindow);
    return f->pixels[static_cast<size_t>(y) * f->width + x];
  }

  // Every pixel of a cell has this colour.
  static bool CellIs(const CTextDisplay& td, int row, int column, uint32_t colour) {
    for (int y = 0; y < td.lineHeight; ++y) {
      for (int x = 0; x < td.charWidth; ++x) {
        if (Pixel(td.originX + column * td.charWidth + x, td.originY + row * td.lineHeight + y) != colour) return false;
      }
    }
    return true;
  }

  // The pixels of one screen row of a display.
  static std::vector<uint32_t> RowPixels(const CTextDisplay& td, int row) {
    std::vector<uint32_t> out;
    for (int y = 0; y < td.lineHeight; ++y) {
      for (int x = 0; x < td.columns * td.charWidth; ++x) {
        out.push_back(Pixel(td.originX + x, td.originY + row * td.lineHeight + y));
      }
    }
    return out;
  }

  // Queues keys for the main window, in order: plain characters are typed as
  // themselves; {NAME} presses a key (HOME END LEFT RIGHT UP DOWN INSERT DELETE
  // PRIOR NEXT BACK ESC ENTER F1), {^NAME} the same with Ctrl, {^V} pastes and
  // {^BACK} is Ctrl+Backspace, {+C} is the letter C with Shift.
  static void Keys(const std::string& keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] != '{') {
        char c = keys[i];
        win::UINT vk = isalpha(static_cast<unsigned char>(c))   ? static_cast<win::UINT>(toupper(c))
                       : isdigit(static_cast<unsigned char>(c)) ? static_cast<win::UINT>(c)
                       : c == ' '                               ? win::VK_SPACE
                                                                : win::VK_OEM_2;
        Press(vk, static_cast<unsigned char>(c));
        continue;
      }
      size_t end = keys.find('}', i);
      std::string name = keys.substr(i + 1, end - i - 1);
      i = end;
      bool ctrl = name[0] == '^', shift = name[0] == '+';
      if (ctrl || shift) name = name.substr(1);
      struct Named {
        const char* name;
        win::UINT vk;
        int ch;
      };
      static const Named kNames[] = {
          {"HOME", win::VK_HOME, 0},     {"END", win::VK_END, 0},       {"LEFT", win::VK_LEFT, 0},
          {"RIGHT", win::VK_RIGHT, 0},   {"UP", win::VK_UP, 0},         {"DOWN", win::VK_DOWN, 0},
          {"INSERT", win::VK_INSERT, 0}, {"DELETE", win::VK_DELETE, 0}, {"PRIOR", win::VK_PRIOR, 0},
          {"NEXT", win::VK_NEXT, 0},     {"BACK", win::VK_BACK, 8},     {"ESC", win::VK_ESCAPE, 27},
          {"ENTER", win::VK_RETURN, 13}, {"F1", win::VK_F1, 0},
      };
      win::UINT vk = name.size() == 1 ? static_cast<win::UINT>(name[0]) : 0;
      int ch = name.size() == 1 ? tolower(name[0]) : 0;
      for (const Named& n : kNames) {
        if (name == n.name) vk = n.vk, ch = n.ch;
      }
      if (ctrl) {
        // The keyboard's control characters: letters give 1-26, Backspace 127.
        ch = vk >= 'A' && vk <= 'Z' ? static_cast<int>(vk - 'A' + 1) : vk == win::VK_BACK ? 127 : 0;
        Send(win::WM_KEYDOWN, win::VK_CONTROL);
        Press(vk, ch);
        Send(win::WM_KEYUP, win::VK_CONTROL);
      } else if (shift) {
        Send(win::WM_KEYDOWN, win::VK_SHIFT);
        Press(vk, toupper(ch));
        Send(win::WM_KEYUP, win::VK_SHIFT);
      } else {
        Press(vk, ch);
      }
    }
  }
  static void Send(win::UINT message, win::WPARAM wParam) {
    win::headless::InjectMessage(0, gMainWindow, message, wParam, 1);
  }
  static void Press(win::UINT vk, int ch) {
    Send(win::WM_KEYDOWN, vk);
    if (ch) Send(win::WM_CHAR, static_cast<win::WPARAM>(ch));
    Send(win::WM_KEYUP, vk);
  }

  ConsoleHandler handler;
  std::unique_ptr<CTextInput> input;
};
