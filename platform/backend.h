// The shared state of the window system and the table of operations each
// back end provides.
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

// What a back end does for the common code of the window system. One table
// per back end, each in its own file; InitBackend picks one from DRELM_BACKEND
// and every call that differs between back ends goes through it.
struct BackendOps {
  Backend kind;
  // Starts the back end; false with State().backendError set when it cannot run.
  bool (*init)();
  // Milliseconds of the back end's clock.
  uint64_t (*now)();
  // Called when no message is ready: waits for events until the earliest
  // timer, or makes something ready (the virtual clock, the script).
  void (*wait)();
  // Takes the events that are ready now, without waiting.
  void (*poll)();
  // The system's side of a window: made after the engine's window, taken
  // down after WM_DESTROY, and shown with the frame as it stands.
  void (*createWindow)(Window* window, int width, int height, bool fullScreen);
  void (*destroyWindow)(Window* window);
  void (*present)(Window* window);
  // Overwrites the size with the screen's when the back end knows it.
  void (*screenSize)(int* width, int* height);
  bool (*getClipboard)(std::string* text);
  bool (*setClipboard)(const char* text);
  void (*messageBox)(const char* text, const char* caption);
  // Called before WM_QUIT is queued.
  void (*quitting)();
  void (*localTime)(LocalTime* time);
  void (*sleep)(uint32_t milliseconds);
  // Wave output (see wave_device.h): the number of devices, a device for a
  // format already checked, or null when none takes it (the device's common
  // part comes filled in), and its queue. Reset hands every queued buffer
  // back through the callback; close resets, then frees the device, and
  // fails from the device's own callback.
  uint32_t (*waveDeviceCount)();
  WaveOut* (*waveOpen)(const WaveOut& settings);
  void (*waveWrite)(WaveOut* device, WaveHeader* header);
  void (*waveReset)(WaveOut* device);
  bool (*waveClose)(WaveOut* device);
};

namespace backend {
const BackendOps& Headless();
const BackendOps& Sdl();
}  // namespace backend

struct SystemState {
  bool backendReady = false;
  // Headless until a back end is started: the test hooks work on it.
  const BackendOps* ops = &backend::Headless();
  bool backendFailed = false;  // a start-up that failed is not tried again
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
// The table of the running back end, started first if none is.
const BackendOps& ActiveBackend();
Window* LiveWindow(HWND hwnd);
HWND MainWindowForInput();  // the first live window: where input goes

}  // namespace win
