// Message and prompt routines: printing, pauses, questions and key, text and
// number entry on the current text display and keyboard input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CTextDisplay;
class CTextInput;

// Format buffer of the print routines; a formatted text is cut to 511 characters.
extern char gMessageBuffer[512];
// Answer buffer of text and number entry: up to 512 characters and the terminator.
extern char gInputBuffer[512 + 1];
// Text-entry mode: 0 not set, 1 simple entry, 2 line editor (overtype), 3 line editor (insert).
extern uint8_t gInputMode;

// Current display and input.
void SetCurrentInput(CTextInput* input);
void SetCurrentTD(CTextDisplay* display);
int SwitchTD(CTextDisplay* display);
CTextDisplay* GetCurrentTD();
CTextInput* GetCurrentInput();

// Printing on the current display.
int PrintMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
int PrintMessageNNL(const char* format, ...) __attribute__((format(printf, 1, 2)));
int PrintMessageText(const char* text);
int PrintMessageClipped(const char* format, ...) __attribute__((format(printf, 1, 2)));
int PrintNewLine();
int PrintMessageLines(const char* text);
int PrintMessageChar(char character);

// Pauses and questions.
int TDPressAnyKey();
int TextDisplayPause(CTextDisplay* display);
int PressAnyKey();
int AskYesNo();
int ConfirmQuit();
int WaitYesNo();

// Key and text entry; text answers live in gInputBuffer until the next entry.
int WaitInputKey();
int InputKeyEcho();
char* GetInputString(int max);
char* EditInputString(int max);
char* InputString(int max, uint8_t defaultMode);
int GetInputStringPrefill(char** textOut, const char* initial);
int EditInputStringPrefill(char** textOut, const char* initial);
int InputStringPrefill(char** textOut, const char* initial, uint8_t defaultMode);
int InputInt(int32_t* value);
int InputU16(uint16_t* value);
int InputWord(uint16_t* value);
int InputByte(uint8_t* value);
char* GetInputBuffer();
void SetInputMode(uint8_t mode);
uint8_t GetInputMode(uint8_t defaultMode);
void SetTDAutoPause(int on);
int GetTDAutoPause();

// Copies the next blank-separated word of *cursor into word (cut to fit
// wordSize bytes with its terminator) and leaves *cursor on the character
// that ended it.
int ParseStringArg(const char** cursor, char* word, size_t wordSize);

// What was printed: the lines of the current display's ring (oldest first,
// the row in progress last) since the last ClearPrintedLines, or, while no
// display is current, the lines recorded in memory instead.
std::vector<std::string> PrintedLines();
void ClearPrintedLines();
