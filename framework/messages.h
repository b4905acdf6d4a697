// Message and prompt routines: printing on the current text display.
// (Until the text display lands these record what is printed, so that the
// layers below can already report through them.)
#pragma once

#include <string>
#include <vector>

extern char gMessageBuffer[512];

int PrintMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
int PrintMessageNNL(const char* format, ...) __attribute__((format(printf, 1, 2)));
int PrintMessageText(const char* text);
int PrintNewLine();

// The lines printed so far (oldest first), the row in progress last.
std::vector<std::string> PrintedLines();
void ClearPrintedLines();
