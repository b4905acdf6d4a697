// CTextInput: the keyboard side of the main text display (Shift and Ctrl,
// the scroll-back keys, key waits, text entry and the line editor), the
// stepwise string entry and the word jumps of the line editor.
#pragma once

#include <cstdint>

#include "platform/win.h"

class CTextDisplay;

class CTextInput {
 public:
  explicit CTextInput(CTextDisplay* display);

  void SetTextDisplay(CTextDisplay* newDisplay) { display = newDisplay; }
  CTextDisplay* GetTextDisplay() const { return display; }

  // 1 when the message was taken.
  int HandleMessage(win::UINT message, win::WPARAM wParam);
  void PostKey(uint32_t virtualKey);
  void PostChar(uint32_t character);
  uint8_t IsCtrlDown() const { return ctrlDown; }
  uint8_t IsShiftDown() const { return shiftDown; }

  // One key as its virtual-key code; 0 when the quit was requested.
  uint32_t WaitKey();
  void BeginKeyWait();
  int PollKey(uint32_t* keyOut);

  // Text entry into a buffer of at least max + 1 bytes; always 1.
  int GetString(char* buffer, int max, int showExisting);
  // The line editor. options: {show and start from the buffer's text, insert mode}.
  int EditString(char* buffer, int max, const uint8_t* options);

  // Waits in text-entry state for the next key or character; 1, or 2 when
  // the quit was requested.
  int WaitEntryKey(uint32_t* keyOut, uint8_t* isCharacterOut);
  void SetInputState(uint8_t state) { inputState = state; }

  CTextDisplay* display = nullptr;
  uint8_t ctrlDown = 0;
  uint8_t shiftDown = 0;
  uint8_t inputState = 0;  // 0 idle, 1 waiting for one key, 2 reading text
  uint8_t charPending = 0;
  uint8_t keyReady = 0;
  uint32_t key = 0;
  uint8_t isCharacter = 0;

 private:
  // Pumps messages until a key is delivered; false when the quit came first.
  bool PumpUntilKey();
  void ResetDisplayPauseCount();
};

// Stepwise string entry on the current keyboard input, for callers that look
// at every key themselves. ProcessKey stores a character only while it and
// the terminator fit in bufferSize bytes.
int CGetStringInit(char* buffer, int* lengthOut, int showExisting);
int CGetStringGetKey(uint32_t* keyOut, uint8_t* isCharacterOut);
int CGetStringProcessKey(char* buffer, int* length, uint32_t key, uint8_t isCharacter, int bufferSize);
int CGetStringEnd(char* buffer, int length);

// Distances to the start of the next and of the previous word (separators:
// blank, '/' and '\').
int GetNextWordLength(const char* text, int length, int position);
int GetPrevWordLength(const char* text, int length, int position);
