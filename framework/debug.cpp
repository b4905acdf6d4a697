// Debug output: printed on the current text display only while gDebugOn is 1.
#include "framework/debug.h"

#include <cstdarg>
#include <cstdio>

#include "framework/text/messages.h"

uint8_t gDebugOn = 0;

namespace {
// How a debug text is printed.
enum class DebugLine { kPrefixed, kPlain, kNoNewLine };

// The text is formatted into a buffer of its own and handed to the print
// routine as an argument: formatting it in gMessageBuffer would have the print
// routine read the buffer it is writing into. 1 while debug output is off.
__attribute__((format(printf, 2, 0))) int PrintDebugText(DebugLine kind, const char* format, va_list args) {
  if (!gDebugOn) return 1;
  char text[512];
  if (format)
    vsnprintf(text, sizeof(text), format, args);
  else
    text[0] = '\0';
  switch (kind) {
    case DebugLine::kPrefixed: return PrintMessage("DBG: %s", text);
    case DebugLine::kPlain: return PrintMessage("%s", text);
    case DebugLine::kNoNewLine: break;
  }
  return PrintMessageNNL("%s", text);
}
}  // namespace

uint8_t ToggleDebugOutput() {
  gDebugOn = gDebugOn ? 0 : 1;
  return gDebugOn;
}

int DebugPrint(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = PrintDebugText(DebugLine::kPrefixed, format, args);
  va_end(args);
  return result;
}

int DebugPrintNoPrefix(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = PrintDebugText(DebugLine::kPlain, format, args);
  va_end(args);
  return result;
}

int DebugPrintNoNewLine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = PrintDebugText(DebugLine::kNoNewLine, format, args);
  va_end(args);
  return result;
}

int DebugNewLine() {
  if (!gDebugOn) return 1;
  return PrintNewLine();
}
