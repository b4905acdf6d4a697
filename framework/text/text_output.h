// CTextOutput: writes the same lines to a text display and to a text file.
#pragma once

#include <cstdio>

class CTextDisplay;

class CTextOutput {
 public:
  CTextOutput() = default;
  ~CTextOutput();
  CTextOutput(const CTextOutput&) = delete;
  CTextOutput& operator=(const CTextOutput&) = delete;

  int SetDisplay(CTextDisplay* target);
  // Opens (replacing) the file for writing; lines end with a single line feed.
  int OpenFile(const char* path);
  // Closes the file; 1 when every line written reached it (also with no file).
  int CloseFile();
  int PrintLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int NewLine();
  int NewLineDisplay();
  int NewLineFile();

  CTextDisplay* display = nullptr;  // not owned
  FILE* file = nullptr;             // owned
};
