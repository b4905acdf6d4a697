// A headless main window with a text display and its keyboard input, made
// current, for the tests of the text console.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/messages.h"
#include "framework/os_window.h"
#include "framework/text_display.h"
#include "framework/text_input.h"
#include "platform/win.h"

// Hands every message to the keyboard input, as the game shell does, and
// ends the run when the window is destroyed.
class ConsoleHandler final : public CMessageHandler {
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

class TextConsoleTest : public ::testing::Test {
 protected:
  static constexpr int kWindowW = 640, kWindowH = 480;

  void SetUp() override {
    win::headless::ResetForTest();
    gMainWindow = nullptr;
    gQuitRequested = 0;
    gSleepDepth = 0;
    gLastErrorText[0] = 0;
    SetCurrentInput(nullptr);
    SetInputMode(0);
    ClearPrintedLines();
    ASSERT_EQ(ACreateMainWindow(0, 0, kWindowW, kWindowH), 1);
    ASetMessageHandler(&handler);
  }

  void TearDown() override {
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
        if (Pixel(td.originX + column * td.charWidth + x, td.originY + row * td.lineHeight + y) != colour)
          return false;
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

  static bool Script(const std::string& text) { return win::headless::LoadScript(text); }

  ConsoleHandler handler;
  std::unique_ptr<CTextInput> input;
};
