// Recording print routines: every line printed is kept, in order.
#include "framework/messages.h"

#include <cstdarg>
#include <cstdio>

// Splits printed text at line breaks into finished lines and holds the unfinished row apart until
// a later call ends it. Formatted prints pass through one shared buffer; plain text is appended
// directly.
char gMessageBuffer[512];

namespace {
std::vector<std::string> gLines;
std::string gRow;
bool gRowOpen = false;

// An embedded line break and the newline flag each end a row, so "a\n" with newline set records
// "a" and then an empty line.
void AppendText(const char* text, bool newline) {
  for (const char* p = text; *p; ++p) {
    if (*p == '\n') {
      gLines.push_back(gRow);
      gRow.clear();
      gRowOpen = false;
    } else {
      gRow += *p;
      gRowOpen = true;
    }
  }
  if (newline) {
    gLines.push_back(gRow);
    gRow.clear();
    gRowOpen = false;
  }
}

int FormatAndAppend(const char* format, va_list args, bool newline) {
  if (!format) {
    AppendText("", newline);
    return 1;
  }
  // Cuts the result at 511 characters; no argument may point into gMessageBuffer, as vsnprintf
  // forbids overlap.
  vsnprintf(gMessageBuffer, sizeof(gMessageBuffer), format, args);
  AppendText(gMessageBuffer, newline);
  return 1;
}
}  // namespace

int PrintMessage(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = FormatAndAppend(format, args, true);
  va_end(args);
  return result;
}

int PrintMessageNNL(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = FormatAndAppend(format, args, false);
  va_end(args);
  return result;
}

int PrintMessageText(const char* text) {
  AppendText(text ? text : "", true);
  return 1;
}

int PrintNewLine() {
  AppendText("", true);
  return 1;
}

std::vector<std::string> PrintedLines() {
  std::vector<std::string> lines = gLines;
  // Only the copy gains the open row, so later prints still continue it.
  if (gRowOpen) lines.push_back(gRow);
  return lines;
}

void ClearPrintedLines() {
  gLines.clear();
  gRow.clear();
  gRowOpen = false;
}
