// The shared state of the window system and the hooks each back end provides.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win.h"

namespace win {

struct Window {
  std::string className;
  std::string title;
  WNDPROC proc = nullptr;
  bool whiteBackground = false;
  bool invalid = true;
  bool alive = true;
  Frame frame;
};

struct WindowClass {
  HINSTANCE instance = nullptr;
  std::string name;
  WNDPROC proc = nullptr;
  bool whiteBackground = false;
};

struct Timer {
  HWND hwnd = nullptr;
  uintptr_t id = 0;
  uint32_t period = 0;
  uint64_t deadline = 0;  // back-end clock, ms
};

struct Caret {
  bool exists = false;
  int width = 0, height = 0, x = 0, y = 0;
  int hideCount = 1;  // shown when 0, as the system counts it
};

struct SystemState {
  bool backendReady = false;
  bool backendFailed = false;  // a start-up that failed is not tried again
  Backend backend = Backend::Headless;
  std::string backendError;
  std::vector<WindowClass> classes;
  std::vector<std::unique_ptr<Window>> windows;
  std::deque<MSG> queue;
  std::vector<Timer> timers;
  Caret caret;
  uint8_t keyDown[256] = {};
  int screenW = 1024, screenH = 768;
  std::string clipboard;
  bool clipboardHoldsText = false;
  bool clipboardOpen = false;
  bool quitPosted = false;
  bool exitSnapTaken = false;
  bool failWindowCreation = false;
  SnapTextProvider snapText = nullptr;
  std::string outputDir;
};

SystemState& State();
Window* LiveWindow(HWND hwnd);
HWND MainWindowForInput();  // the first live window: where input goes

namespace backend {
// Headless back end.
bool HeadlessInit();
uint64_t HeadlessNow();
// Makes something ready when the queue is empty: advances the virtual clock,
// delivers the next scripted event, or closes the window at the end.
void HeadlessWait();
void HeadlessSleep(uint32_t ms);
void HeadlessLocalTime(LocalTime* time);
// SDL2 back end.
bool SdlInit();
uint64_t SdlNow();
void SdlWait(uint64_t deadline);  // waits for events until the deadline (UINT64_MAX: none)
void SdlCreateWindow(Window* window, int width, int height, bool fullScreen);
void SdlDestroyWindow(Window* window);
void SdlPresent(Window* window);
bool SdlGetClipboard(std::string* text);
bool SdlSetClipboard(const char* text);
void SdlMessageBox(const char* text, const char* caption);
void SdlScreenSize(int* w, int* h);
}  // namespace backend

}  // namespace win
