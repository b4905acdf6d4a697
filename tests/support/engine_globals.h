// One reset of the engine's global state for the fixtures, so that no test
// sees what an earlier one left behind.
#pragma once

namespace testsupport {

// Starts the headless window system afresh (clock at startTime, a screen of
// screenW x screenH, no windows, no queued input); forgets the main window,
// a requested quit, the depth of timed waits, the last error text, the debug
// switch, the message handler, the current input and its mode; and clears
// the record of printed lines.
void ResetEngineGlobals(const char* startTime = "12:00:00.000", int screenW = 1024, int screenH = 768);

}  // namespace testsupport
