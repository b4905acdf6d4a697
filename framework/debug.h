// The debug-output switch and the print routines that print only while it is on.
#pragma once

#include <cstdint>

// 1 while debug lines are printed; 0 at start.
extern uint8_t gDebugOn;

// Flips the switch and returns its new value.
uint8_t ToggleDebugOutput();

// "DBG: " and the formatted text as one line. 1 when debug output is off.
int DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The formatted text as a line without the prefix.
int DebugPrintNoPrefix(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The formatted text without ending the row.
int DebugPrintNoNewLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Ends the row.
int DebugNewLine();
