// The operating-system layer: the exported entry, the message loop and its
// nested pumps, timed waits, the two window timers, the main window, the
// clipboard, message box, local time and the scaled drawing of a pixel buffer.
#pragma once

#include <cstdint>

#include "platform/win.h"

#define DRELM_EXPORT __attribute__((visibility("default")))

using win::HINSTANCE;
using win::HWND;
using win::LPARAM;
using win::LRESULT;
using win::UINT;
using win::WPARAM;

// The receiver of every message of the main window. Its message routine is
// the only virtual operation; it returns nonzero when it handled the message
// and then *result is what the window procedure returns.
class CMessageHandler {
 public:
  virtual int HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;

 protected:
  ~CMessageHandler() = default;
};

struct SWindowNames {
  const char* title;
  const char* className;
};

extern HINSTANCE gInstance;
extern HWND gMainWindow;
extern CMessageHandler* gMessageHandler;
extern uint8_t gQuitRequested;
extern uint8_t gSleepDepth;
extern char gLastErrorText[512];
extern const SWindowNames gWindowNames;

// Window timer ids: 1 is the game timer, 2 ends a timed wait.
constexpr uintptr_t kGameTimerID = 1;
constexpr uintptr_t kSleepTimerID = 2;

// The application's start-up (1 to run the message loop, 0 to return at
// once) and shut-down, which ExeMain runs around the loop. The layer above
// registers them; with none registered ExeMain returns 0.
using AppInitRoutine = int (*)(const char* commandLine);
using AppExitRoutine = void (*)();
void ASetAppRoutines(AppInitRoutine init, AppExitRoutine exit);

extern "C" DRELM_EXPORT int ExeMain(HINSTANCE instance, int ignored, const char* commandLine);

void ASetMessageHandler(CMessageHandler* handler);
LRESULT AWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int APumpMessage();
int ASleep(uint32_t milliseconds);
uint8_t AGetSleepDepth();
int ASleepNoPump(uint32_t milliseconds);
int AStartTimer(uint32_t milliseconds);
int AStopTimer();
void ARequestQuit();
uint8_t AIsQuitting();

int CreateWindow(HINSTANCE instance, const char* className, const char* title, int whiteBackground, int fullScreen,
                 int width, int height, HWND* windowOut);
int ACreateMainWindow(int whiteBackground, int fullScreen, int width, int height);
int AGetClientSize(int* width, int* height);
int AGetScreenSize(int* width, int* height);
void ARedrawWindow();
void ASendPaint();
void AValidatePaint();
int DisplayScaledBitmap(const void* pixels, int width, int height, int x, int y, int scaleX, int scaleY);

int AGetClipboardText(char** textOut, int* lengthOut);
void AMessageBox(const char* text);
void AGetSystemErrorText(char* buffer, int size);
void AFormatLocalTime(char* buffer);
uint32_t AGetTimeSeed();

// Writes one line into gLastErrorText; text that carries data is an argument.
void ASetLastError(const char* format, ...) __attribute__((format(printf, 1, 2)));
