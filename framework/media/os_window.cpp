// The entry, the message loop and its nested pumps, timed waits, timers, the
// main window and the small system services of the operating-system layer.
#include "framework/media/os_window.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/text/messages.h"

// Runs the application around one main window: ExeMain calls the registered start-up, dispatches
// messages until the loop ends, then calls the registered shut-down. Dispatched messages reach
// AWindowProc, which offers them to the registered handler before the default processing.
// APumpMessage, ASleep and ARedrawWindow take messages from the same queue while an outer loop is
// still on the call stack, so whichever meets the quit message posts it again through ARequestQuit
// to let the outer loops end too. ASetAppRoutines must be called before ExeMain, and the main
// window must exist before ASleep can wait.
HINSTANCE gInstance = nullptr;
HWND gMainWindow = nullptr;
CMessageHandler* gMessageHandler = nullptr;
uint8_t gQuitRequested = 0;
uint8_t gSleepDepth = 0;
char gLastErrorText[512] = "";
const SWindowNames gWindowNames = {"Drelm Framework (v2.0)", "APPFW1CW1"};

namespace {

// The application's start-up and shut-down, registered from above.
AppInitRoutine gAppInit = nullptr;
AppExitRoutine gAppExit = nullptr;

// Deadlines of the timed waits in progress, innermost last. Timer 2 always
// runs to the innermost one; when it ends, the next outer wait takes it over
// with the time it still has.
struct SleepFrame {
  uint32_t deadline;
  // Set when the deadline has passed, or for all outer waits at once when the program is quitting.
  bool done;
};
std::vector<SleepFrame> gSleepStack;

void ArmSleepTimerFor(const SleepFrame& frame) {
  uint32_t now = win::GetTickCount();
  // A deadline already passed gives 1 and not 0, so the timer still fires and wakes the wait. With
  // deadline 5000, tick 4800 gives 200 and tick 5100 gives 1.
  uint32_t left = frame.deadline > now ? frame.deadline - now : 1;
  win::SetTimer(gMainWindow, kSleepTimerID, left);
}

}  // namespace

// Text beyond 511 characters is cut. The arguments must not point into gLastErrorText, which is
// being written while they are read.
void ASetLastError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vsnprintf(gLastErrorText, sizeof(gLastErrorText), format, args);
  va_end(args);
}

void ASetAppRoutines(AppInitRoutine init, AppExitRoutine exit) {
  gAppInit = init;
  gAppExit = exit;
}

extern "C" DRELM_EXPORT int ExeMain(HINSTANCE instance, int /*ignored*/, const char* commandLine) {
  gInstance = instance;
  // Without a registered start-up the result is 0, so the message loop is skipped.
  int started = gAppInit ? gAppInit(commandLine) : 0;
  if (started) {
    win::MSG msg;
    while (win::GetMessage(&msg) > 0) {
      win::TranslateMessage(&msg);
      win::DispatchMessage(&msg);
    }
  }
  // Runs even when the start-up failed, so the routine must cope with a state that was only partly
  // set up.
  if (gAppExit) gAppExit();
  return started;
}

void ASetMessageHandler(CMessageHandler* handler) { gMessageHandler = handler; }

LRESULT AWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // The handler's result counts only when it returns non-zero; otherwise the message goes on to
  // the default processing.
  if (gMessageHandler && gMessageHandler->HandleMessage(window, message, wParam, lParam, &result)) return result;
  return win::DefWindowProc(window, message, wParam, lParam);
}

// Waits until one message for the main window has been dispatched or the quit message arrives;
// both return 1, so a caller tells them apart with AIsQuitting.
int APumpMessage() {
  win::MSG msg;
  for (;;) {
    if (!win::GetMessage(&msg)) {
      ARequestQuit();
      return 1;
    }
    if (gMainWindow && msg.hwnd == gMainWindow) {
      win::TranslateMessage(&msg);
      win::DispatchMessage(&msg);
      return 1;
    }
    // A message for another window (or none) is dropped; keep waiting.
  }
}

// A message dispatched during the wait may call ASleep again, and the outer wait cannot return
// before the inner one. If the outer deadline is tick 1000 and an inner wait of 300 starts at tick
// 900, the inner ends at about 1200 and the outer just after, from a timer of 1 millisecond.
int ASleep(uint32_t milliseconds) {
  if (!gMainWindow) return 0;
  SleepFrame frame{win::GetTickCount() + milliseconds, false};
  if (!win::SetTimer(gMainWindow, kSleepTimerID, milliseconds ? milliseconds : 1)) return 0;
  gSleepStack.push_back(frame);
  // Kept as an index because a nested wait's push_back may move the vector's elements, which would
  // leave a reference dangling.
  size_t mine = gSleepStack.size() - 1;
  ++gSleepDepth;
  bool quit = false;
  win::MSG msg;
  while (!gSleepStack[mine].done) {
    if (!win::GetMessage(&msg)) {
      quit = true;
      break;
    }
    // The sleep timer's message is used up here and is not dispatched, so the message handler does
    // not see it from this loop.
    if (msg.message == win::WM_TIMER && msg.hwnd == gMainWindow && msg.wParam == kSleepTimerID) {
      // The timer serves the innermost wait; an outer wait's deadline may
      // already have passed while an inner one ran.
      uint32_t now = win::GetTickCount();
      if (now >= gSleepStack.back().deadline) gSleepStack.back().done = true;
      // The timer fired before the deadline, so it is set again for the time that is left.
      if (!gSleepStack[mine].done) ArmSleepTimerFor(gSleepStack.back());
      continue;
    }
    win::TranslateMessage(&msg);
    win::DispatchMessage(&msg);
  }
  --gSleepDepth;
  gSleepStack.pop_back();
  int result = 1;
  // All waits share one timer ID, so the timer is killed before it is armed for the next outer
  // wait; the other way round would stop that wait's timer.
  bool killed = win::KillTimer(gMainWindow, kSleepTimerID);
  if (!gSleepStack.empty() && !quit && !gQuitRequested) ArmSleepTimerFor(gSleepStack.back());
  if (quit || gQuitRequested) {
    // The outer waits are marked done so that their loops end without waiting out their time. The
    // quit message is posted again because this loop may have taken it from the queue.
    for (SleepFrame& f : gSleepStack) f.done = true;
    ARequestQuit();
    return 1;
  }
  if (!killed) {
    ASetLastError("ERROR (ASleep): Failed to kill timer");
    result = 0;
  }
  return result;
}

uint8_t AGetSleepDepth() { return gSleepDepth; }

// Blocks the thread without handling messages, so neither painting nor a quit request gets through
// until it returns.
int ASleepNoPump(uint32_t milliseconds) {
  win::Sleep(milliseconds);
  return 1;
}

int AStartTimer(uint32_t milliseconds) { return win::SetTimer(gMainWindow, kGameTimerID, milliseconds) ? 1 : 0; }

int AStopTimer() { return win::KillTimer(gMainWindow, kGameTimerID) ? 1 : 0; }

// The posted message ends a loop that is waiting in GetMessage; the flag tells code that runs
// after the message was taken.
void ARequestQuit() {
  win::PostQuitMessage(0);
  gQuitRequested = 1;
}

uint8_t AIsQuitting() { return gQuitRequested; }

int CreateWindow(HINSTANCE instance, const char* className, const char* title, int whiteBackground, int fullScreen,
                 int width, int height, HWND* windowOut) {
  // A class already registered is used as it is, so whiteBackground has an effect only on the call
  // that registers it.
  if (!win::IsClassRegistered(instance, className)) {
    if (!win::RegisterClass(instance, className, AWindowProc, whiteBackground != 0)) {
      AGetSystemErrorText(gMessageBuffer, sizeof(gMessageBuffer));
      ASetLastError("ERROR (CreateWindow): Could not create class (%s)", gMessageBuffer);
      return 0;
    }
  }
  HWND window = win::CreateWindowEx(instance, className, title, fullScreen != 0, width, height);
  if (!window) {
    ASetLastError("ERROR (CreateWindow): Could not create window");
    return 0;
  }
  // Written only on success, so a failed ACreateMainWindow leaves gMainWindow as it was.
  if (windowOut) *windowOut = window;
  return 1;
}

int ACreateMainWindow(int whiteBackground, int fullScreen, int width, int height) {
  return CreateWindow(gInstance, gWindowNames.className, gWindowNames.title, whiteBackground, fullScreen, width, height,
                      &gMainWindow);
}

int AGetClientSize(int* width, int* height) {
  int w = 0, h = 0;
  if (!win::GetClientRect(gMainWindow, &w, &h)) return 0;
  if (width) *width = w;
  if (height) *height = h;
  return 1;
}

int AGetScreenSize(int* width, int* height) {
  win::GetScreenSize(width, height);
  return 1;
}

namespace {
// Handles a message only when one is already queued: a pump that waited here
// would block with an empty queue.
void HandleQueuedMessage() {
  win::MSG msg;
  if (!win::PeekMessage(&msg)) return;
  if (msg.message == win::WM_QUIT) {
    ARequestQuit();
  } else if (msg.hwnd == gMainWindow) {
    // A message for another window has already left the queue at this point and is dropped.
    win::DispatchMessage(&msg);
  }
}
}  // namespace

// Handles at most one queued message before the redraw and one after it, so it does not empty a
// longer queue.
void ARedrawWindow() {
  HandleQueuedMessage();
  win::RedrawWindow(gMainWindow);
  HandleQueuedMessage();
}

// Calls the window procedure directly and not through the queue, so the paint handling is finished
// on return.
void ASendPaint() { AWindowProc(gMainWindow, win::WM_PAINT, 0, 0); }

// Beginning and ending a paint with no drawing between them marks the window as painted.
void AValidatePaint() {
  win::BeginPaint(gMainWindow);
  win::EndPaint(gMainWindow);
}

int DisplayScaledBitmap(const void* pixels, int width, int height, int x, int y, int scaleX, int scaleY) {
  if (!pixels) return 0;
  if (!win::IsWindow(gMainWindow)) {
    ASetLastError("ERROR (DisplayScaledBitmap): Failed to get DC from given Window handle");
    return 0;
  }
  // The products are formed in 64 bits so that the limit is tested on the true size. Width 1024 at
  // scale 1024 is exactly 1 << 20 and passes; 1025 at that scale is refused.
  int64_t dstW = static_cast<int64_t>(width) * scaleX, dstH = static_cast<int64_t>(height) * scaleY;
  if (width <= 0 || height <= 0 || scaleX <= 0 || scaleY <= 0 || dstW > 1 << 20 || dstH > 1 << 20 ||
      !win::StretchDIBits(gMainWindow, x, y, static_cast<int>(dstW), static_cast<int>(dstH), pixels, width, height)) {
    ASetLastError("ERROR (DisplayScaledBitmap): Failed to draw bitmap");
    return 0;
  }
  return 1;
}

// On success the caller owns the text and releases it with free, as it comes from malloc. On
// failure the outputs are null and 0, and an empty clipboard text counts as failure.
int AGetClipboardText(char** textOut, int* lengthOut) {
  if (!textOut) return 0;
  *textOut = nullptr;
  if (lengthOut) *lengthOut = 0;
  if (!win::OpenClipboard()) return 0;
  std::string text;
  bool got = win::GetClipboardText(&text);
  if (!got || text.empty()) {
    win::CloseClipboard();
    return 0;
  }
  // Longer text is cut to 1023 bytes, which with the terminating zero makes at most 1024.
  size_t length = text.size() < 1023 ? text.size() : 1023;
  char* copy = static_cast<char*>(malloc(length + 1));
  if (!copy) {
    win::CloseClipboard();
    return 0;
  }
  memcpy(copy, text.data(), length);
  copy[length] = 0;
  *textOut = copy;
  if (lengthOut) *lengthOut = static_cast<int>(length);
  win::CloseClipboard();
  return 1;
}

void AMessageBox(const char* text) { win::MessageBox(text, "MESSAGE, Drelm Framework (v2.0)"); }

void AGetSystemErrorText(char* buffer, int size) {
  if (!buffer || size <= 0) return;
  // Written first so that the buffer holds a readable text if the lookup below leaves it alone.
  snprintf(buffer, static_cast<size_t>(size), "%s", "(Error message lookup failed)");
  win::FormatSystemError(win::GetLastError(), buffer, static_cast<size_t>(size));
}

// No size is passed, so the caller must provide the room: "H:23 M:59 S:59 MS:999" takes 22 bytes
// with its terminating zero.
void AFormatLocalTime(char* buffer) {
  win::LocalTime t;
  win::GetLocalTime(&t);
  sprintf(buffer, "H:%d M:%d S:%d MS:%d", t.hour, t.minute, t.second, t.millisecond);
}

uint32_t AGetTimeSeed() {
  win::LocalTime t;
  win::GetLocalTime(&t);
  // Second 30 with millisecond 500 gives 15000; the seed is 0 whenever either part is 0.
  return static_cast<uint32_t>(t.second) * static_cast<uint32_t>(t.millisecond);
}
