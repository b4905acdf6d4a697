// CScriptArgReader, the second game-command executor's reader of the values
// after a keyed option, and SkipToNextOption for options of varying length.
#pragma once

#include <cstdint>

class CScriptCommand;

// Reads the arguments of one line by a running index that belongs to the
// caller; it owns nothing. Every read first moves the index by one.
class CScriptArgReader {
 public:
  // Stores the four values; 1.
  int Init(const char* commandName, int16_t argCount, const CScriptCommand* line, int* index);
  // The argument after the index. 0 without a message for a missing option
  // word or out place; past the last argument "SCRIPT ERROR (%s %s):
  // Argument underrun" with the command and the option word, and 0 (the
  // index stays moved).
  int GetNextString(const char* option, const char** out);
  // The same, the argument read as a decimal number.
  int GetNextInt(const char* option, int32_t* out);
  // 1 when count more arguments follow the index (which does not move);
  // else the underrun line and 0. A missing option word or a count below 1
  // gives 0 without a message.
  int CheckArgs(const char* option, int count);
  // Moves the index by one and reads the number there, without a test: for
  // values CheckArgs has vouched for (0 past the end all the same).
  int32_t GetNextIntNoCheck();

  const char* CommandName = nullptr;  // not owned
  int16_t ArgCount = 0;
  const CScriptCommand* Line = nullptr;  // not owned
  int* Index = nullptr;                  // the caller's

 private:
  // Moves the index; 1 when an argument is there, else the underrun line.
  int Advance(const char* option);
};

// Moves the index over the arguments after it that do not begin with "-",
// so that it rests on the last one before the next option word (or on the
// last of the line); nothing without an index.
void SkipToNextOption(const CScriptCommand* line, int16_t argCount, int* index);
