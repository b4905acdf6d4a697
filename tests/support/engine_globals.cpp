// The reset of the engine's global state that every fixture calls.
#include "support/engine_globals.h"

#include "framework/debug.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "platform/win.h"

namespace testsupport {

void ResetEngineGlobals(const char* startTime, int screenW, int screenH) {
  win::headless::ResetForTest(startTime, screenW, screenH);
  gMainWindow = nullptr;
  gQuitRequested = 0;
  gSleepDepth = 0;
  gLastErrorText[0] = 0;
  gDebugOn = 0;
  ASetMessageHandler(nullptr);
  SetCurrentInput(nullptr);
  SetInputMode(0);
  ClearPrintedLines();
}

}  // namespace testsupport
