// Debug output: printed on the current text display only while gDebugOn is 1.
#include "framework/debug.h"

#include <cstdarg>
#include <cstdio>

#include "framework/messages.h"

uint8_t gDebugOn = 0;

namespace {
// The text is formatted here, in the caller's frame, and handed to the print
// routine as an argument: formatting it in gMessageBuffer would have the print
// routine read the buffer it is writing into.
using DebugText = char[512];

void FormatDebugText(DebugText text, const char* format, va_list args) {
  if (!format) {
    text[0] = '\0';
    return;
  }
  vsnprintf(text, sizeof(DebugText), format, args);
}
}  // namespace

uint8_t ToggleDebugOutput() {
  gDebugOn = gDebugOn ? 0 : 1;
  return gDebugOn;
}

int DebugPrint(const char* format, ...) {
  if (!gDebugOn) return 1;
  DebugText text;
  va_list args;
  va_start(args, format);
  FormatDebugText(text, format, args);
  va_end(args);
  return PrintMessage("DBG: %s", text);
}

int DebugPrintNoPrefix(const char* format, ...) {
  if (!gDebugOn) return 1;
  DebugText text;
  va_list args;
  va_start(args, format);
  FormatDebugText(text, format, args);
  va_end(args);
  return PrintMessage("%s", text);
}

int DebugPrintNoNewLine(const char* format, ...) {
  if (!gDebugOn) return 1;
  DebugText text;
  va_list args;
  va_start(args, format);
  FormatDebugText(text, format, args);
  va_end(args);
  return PrintMessageNNL("%s", text);
}

int DebugNewLine() {
  if (!gDebugOn) return 1;
  return PrintNewLine();
}
