// The conventions the game commands of the scripts share: their exits, the
// argument count, numbers, option and position words, and jumps.
#pragma once

#include <cstdint>

class CGame;
class CScriptEngine;
class CScriptCommand;

// ---- exits ----
// The fail exit: Result ERROR, "SCRIPT ERROR: Line %d", 0 for the command to return.
int ScriptCommandFail(CScriptEngine* engine);
// The incomplete exit: Result INC and 1 (the script goes on).
int ScriptCommandIncomplete(CScriptEngine* engine);

// ---- argument count ----
// "SCRIPT ERROR (%s): Argument underrun" with the command's word, or
// "SCRIPT ERROR (%s %s): Argument underrun" when an option lacks its values.
void PrintScriptArgUnderrun(const char* word, const char* option = nullptr);
// 1 when the line has at least `least` arguments; else the underrun line and 0.
int CheckScriptArgs(const CScriptCommand* line, int least, const char* word, const char* option = nullptr);

// ---- numbers ----
// The argument at the position as a decimal number; 0 for a missing one or
// a word that does not begin with a number (a "$" reference among them).
int32_t ScriptArgInt(const CScriptCommand* line, int position);
// The low 16 or 8 bits of it, for the values kept at that width.
uint16_t ScriptArgU16(const CScriptCommand* line, int position);
uint8_t ScriptArgU8(const CScriptCommand* line, int position);

// ---- option words ----
// 1 when the argument is the word exactly, case included.
int ScriptArgIs(const CScriptCommand* line, int position, const char* word);
// "SCRIPT ERROR (%s): Invalid option: %s" with the command's word and the
// argument as written, then the fail exit.
int ScriptInvalidOption(CScriptEngine* engine, const char* word, const char* argument);

// ---- positions ----
// The position at *index: "PC" (PartyX, PartyY) or "TARGET" (TargetX,
// TargetY, the game's ScriptObjectX and ScriptObjectY) take one argument,
// anything else two numbers, x then y. *index moves past what was read.
// A missing argument prints the command's underrun line and gives 0.
int ReadScriptPosition(const CGame& game, const CScriptCommand* line, int* index, int32_t* x, int32_t* y,
                       const char* word);
// The position options at *index: "-PC" and "-TARGET" set the position,
// "-XOS" and "-YOS" add the number that follows to x or y. kRead leaves
// *index on the option's last value; kUnderrun has printed the option's
// underrun line; kNotPosition leaves everything as it was.
enum class ScriptPositionOption { kNotPosition, kRead, kUnderrun };
ScriptPositionOption ReadScriptPositionOption(const CGame& game, const CScriptCommand* line, int* index, int32_t* x,
                                              int32_t* y, const char* word);
// The second executor's position word: "PC" (read as 16-bit values) or
// "TARGET"; any other word prints "SCRIPT ERROR (%s): Invalid position %s"
// and gives 0.
int ReadScriptPositionWord(const CGame& game, const char* argument, int32_t* x, int32_t* y, const char* word);

// ---- jumps ----
// Moves the engine to the first line with the ID (0 ends the script) and
// gives 1; with no such line "SCRIPT ERROR (%s): Invalid tag %d" (the ID
// unsigned) and the fail exit.
int ScriptJumpID(CScriptEngine* engine, uint16_t id, const char* word);
// The same for a tag text ("N" or "P" before the ID for the nearest line
// after or before); its failure line shows the text: "Invalid tag %s".
int ScriptJumpTag(CScriptEngine* engine, const char* tag, const char* word);
// The same for a tag text read beforehand (CScriptEngine::ReadTag).
int ScriptJumpTag(CScriptEngine* engine, char kind, uint16_t id, const char* tag, const char* word);
