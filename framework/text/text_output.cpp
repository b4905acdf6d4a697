// CTextOutput: one formatted line to the screen and to a file.
#include "framework/text/text_output.h"

#include <cstdarg>
#include <cstring>

#include "framework/files/file_utils.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"

// Sends formatted lines to a text display, a file, or both, whichever is set. The file stays open
// from OpenFile until CloseFile, another OpenFile or this destructor closes it; the display is
// only borrowed and must outlive its use here.
CTextOutput::~CTextOutput() {
  if (file) fclose(file);
}

int CTextOutput::SetDisplay(CTextDisplay* target) {
  display = target;
  return 1;
}

int CTextOutput::OpenFile(const char* path) {
  if (!path) return 0;
  if (file) fclose(file);
  file = CheckedFOpen(path, "wb");
  return file ? 1 : 0;
}

int CTextOutput::CloseFile() {
  if (!file) return 1;
  int ok = CheckedFClose(file);
  file = nullptr;
  return ok;
}

int CTextOutput::PrintLine(const char* format, ...) {
  if (!format) return 0;
  // 510 characters at most, so that the line end still fits the message buffer.
  char text[sizeof(gMessageBuffer) - 1];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  // Formatting into a local array first lets an argument point into gMessageBuffer itself.
  memcpy(gMessageBuffer, text, sizeof(text));
  int result = 1;
  // Only the display affects the result; a failed file write is left for CloseFile to report.
  if (display && !display->Print(text, 1, 0)) result = 0;
  if (file) {
    fwrite(text, 1, strlen(text), file);
    fputc('\n', file);
  }
  return result;
}

int CTextOutput::NewLine() {
  int result = NewLineDisplay();
  NewLineFile();
  return result;
}

int CTextOutput::NewLineDisplay() { return display ? display->NewLine() : 1; }

int CTextOutput::NewLineFile() {
  if (file) fputc('\n', file);
  return 1;
}
