// Message and prompt routines on the current text display and keyboard input.
#include "framework/text/messages.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "framework/media/os_window.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "platform/win_headless.h"

char gMessageBuffer[512];
char gInputBuffer[512 + 1];
uint8_t gInputMode = 0;

namespace {

CTextDisplay* gCurrentTD = nullptr;
CTextInput* gCurrentInput = nullptr;

constexpr int kMaxAnswer = 512;
constexpr char kPausePrompt[] = "[Press any key to continue]";
constexpr int kKeyQ = 81;
constexpr int kKeyY = 89;
constexpr int kKeyN = 78;

// ---- printing while no display exists ----------------------------------------
// Until the shell has made a display current, printed text is kept here so
// that nothing printed early is lost (and tests can read it).
std::vector<std::string> gRecordedLines;
std::string gRecordedRow;
bool gRecordedRowOpen = false;

std::vector<std::string> SnapText();
// The current input reads a key and holds none yet.
bool InputWanted() { return gCurrentInput && gCurrentInput->inputState != 0 && !gCurrentInput->keyReady; }
void RegisterSnapText() {
  win::SetSnapTextProvider(&SnapText);
  win::SetInputWantedProvider(&InputWanted);
}

void Record(const char* text, bool newline) {
  RegisterSnapText();
  gRecordedRow += text;
  gRecordedRowOpen = !gRecordedRow.empty();
  if (newline) {
    gRecordedLines.push_back(gRecordedRow);
    gRecordedRow.clear();
    gRecordedRowOpen = false;
  }
}

// Where ClearPrintedLines left the current display: the lines it had ended then.
CTextDisplay* gMarkDisplay = nullptr;
uint64_t gMarkLines = 0;
int gMarkColumn = 0;  // what stood on the row in progress then is left out

// The cursor's row counts as printed once anything stands on it.
std::vector<std::string> RingLines(const CTextDisplay* td, bool* rowInProgress = nullptr) {
  std::vector<std::string> lines = td->GetRingText();
  bool inProgress = !lines.empty() && !(lines.back().empty() && td->column <= td->margin);
  if (!lines.empty() && !inProgress) lines.pop_back();
  if (rowInProgress) *rowInProgress = inProgress;
  return lines;
}

std::vector<std::string> RecordedLines() {
  std::vector<std::string> lines = gRecordedLines;
  if (gRecordedRowOpen) lines.push_back(gRecordedRow);
  return lines;
}

std::vector<std::string> SnapText() { return gCurrentTD ? RingLines(gCurrentTD) : RecordedLines(); }

// Formats into a buffer of its own first: an argument may be gMessageBuffer
// itself, and a wait inside the print (a page pause) may format another
// message before this one has been printed to its end.
enum class PrintStyle { Wrapped, Clipped };
int PrintFormatted(bool newline, PrintStyle style, const char* format, va_list args) {
  char text[sizeof(gMessageBuffer)];
  if (format) {
    vsnprintf(text, sizeof(text), format, args);
  } else {
    text[0] = 0;
  }
  memcpy(gMessageBuffer, text, sizeof(text));
  if (!gCurrentTD) {
    Record(text, newline);
    return 1;
  }
  if (style == PrintStyle::Clipped) return gCurrentTD->PrintClipped(text, newline, 0);
  return gCurrentTD->Print(text, newline, 0);
}

// Blanks what was printed since (line, column) and puts the cursor back
// there, following the text back over the rows it wrapped onto.
void EraseBackTo(CTextDisplay* td, int16_t line, int16_t column) {
  for (int guard = td->bufferLines; td->currentLine != line && guard > 0; --guard) {
    td->EraseBack(td->column - td->margin);
    td->CursorBack(1, 1);
  }
  if (td->currentLine == line && td->column > column) td->EraseBack(td->column - column);
}

int ShowPausePrompt(CTextDisplay* td) {
  // Back to the bottom while the display still owns the caret, so that the
  // caret hidden for the scroll-back is shown again.
  if (td->scrollOffset != 0) {
    td->ScrollToBottom();
    td->Redraw();
  }
  uint8_t hadCaret = td->hasCaret;
  td->HideCaret();
  td->hasCaret = 0;
  // A row that is full to its edge ends first, as printing would end it, so
  // that erasing the prompt leaves that row untouched.
  if (td->column >= td->columns) td->PutText("", 1, 0);
  int16_t startLine = td->currentLine, startColumn = td->column;
  // The prompt's own row ends are not counted: on a narrow display they would
  // ask for another pause from inside this one.
  uint8_t pause = td->autoPause;
  td->autoPause = 0;
  td->Print(kPausePrompt, 0, 0);
  td->autoPause = pause;
  int key = WaitInputKey();
  EraseBackTo(td, startLine, startColumn);
  // Only a display that owned the caret gets it back: the caret is the main
  // and full-screen displays' alone.
  td->hasCaret = hadCaret;
  td->ShowCaret();
  return key == kKeyQ ? 2 : 1;
}

// The decimal number at the start of the text, as the standard conversion
// reads it, saturated to the 32-bit range instead of overflowing.
int32_t ParseLeadingInt(const char* text) {
  const char* p = text;
  while (isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  const int64_t limit = static_cast<int64_t>(INT32_MAX) + 1;
  int64_t value = 0;
  for (; isdigit(static_cast<unsigned char>(*p)); ++p) {
    value = value * 10 + (*p - '0');
    if (value > limit) value = limit;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<int32_t>(value);
}

// 1 with the answer's value, 0 for an empty answer.
int ReadNumber(int32_t* value) {
  const char* answer = GetInputString(kMaxAnswer);
  if (!answer[0]) return 0;
  *value = ParseLeadingInt(answer);
  return 1;
}

void CopyInitial(const char* initial) {
  size_t length = 0;
  while (length < static_cast<size_t>(kMaxAnswer) && initial[length]) ++length;
  memmove(gInputBuffer, initial, length);
  gInputBuffer[length] = 0;
}

}  // namespace

// ---- current display and input ----------------------------------------------------

void SetCurrentInput(CTextInput* input) {
  gCurrentInput = input;
  gCurrentTD = input ? input->GetTextDisplay() : nullptr;
  RegisterSnapText();
}

void SetCurrentTD(CTextDisplay* display) {
  gCurrentTD = display;
  if (gCurrentInput) gCurrentInput->SetTextDisplay(display);
  RegisterSnapText();
}

int SwitchTD(CTextDisplay* display) {
  if (!display) return 0;
  if (display == gCurrentTD) return 1;
  if (gCurrentTD) {
    gCurrentTD->DestroyCaret();
    gCurrentTD->Blank();
  }
  SetCurrentTD(display);
  display->CreateCaret();
  return 1;
}

CTextDisplay* GetCurrentTD() { return gCurrentTD; }

CTextInput* GetCurrentInput() { return gCurrentInput; }

// ---- printing ------------------------------------------------------------------------

int PrintMessage(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = PrintFormatted(true, PrintStyle::Wrapped, format, args);
  va_end(args);
  return result;
}

int PrintMessageNNL(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = PrintFormatted(false, PrintStyle::Wrapped, format, args);
  va_end(args);
  return result;
}

int PrintMessageClipped(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = PrintFormatted(true, PrintStyle::Clipped, format, args);
  va_end(args);
  return result;
}

int PrintMessageText(const char* text) {
  if (!text) return 1;
  if (!gCurrentTD) {
    Record(text, true);
    return 1;
  }
  return gCurrentTD->Print(text, 1, 0);
}

int PrintNewLine() {
  if (!gCurrentTD) {
    Record("", true);
    return 1;
  }
  return gCurrentTD->NewLine();
}

int PrintMessageLines(const char* text) {
  if (!text) return 1;
  if (!gCurrentTD) {
    for (const char* p = text; *p;) {
      const char* end = strchr(p, '\n');
      if (!end) {
        Record(p, false);
        break;
      }
      Record(std::string(p, end).c_str(), true);
      p = end + 1;
    }
    return 1;
  }
  return gCurrentTD->PrintLines(text);
}

int PrintMessageChar(char character) {
  if (!gCurrentTD) {
    char text[2] = {character, 0};
    Record(text, false);
    return 1;
  }
  return gCurrentTD->PutChar(character);
}

// ---- pauses and questions ----------------------------------------------------------------

int TDPressAnyKey() {
  if (!gCurrentTD) return WaitInputKey() == kKeyQ ? 2 : 1;
  // A page pause has just been shown: do not ask twice.
  if (gCurrentTD->IsPageStart()) return 1;
  return ShowPausePrompt(gCurrentTD);
}

int TextDisplayPause(CTextDisplay* display) {
  if (!display) return 1;
  return ShowPausePrompt(display);
}

int PressAnyKey() { return TDPressAnyKey(); }

int AskYesNo() {
  if (WaitInputKey() == kKeyY) {
    PrintMessage("YES");
    return 1;
  }
  PrintMessage("NO");
  return 0;
}

int ConfirmQuit() {
  PrintMessageNNL("Are you sure you want to quit? ");
  return AskYesNo();
}

int WaitYesNo() {
  for (;;) {
    int key = WaitInputKey();
    if (key == 0) return 0;  // the quit was requested
    if (key == kKeyY) {
      PrintMessage("YES");
      return 1;
    }
    if (key == kKeyN) {
      PrintMessage("NO");
      return 0;
    }
  }
}

// ---- key and text entry ----------------------------------------------------------------------

int WaitInputKey() { return gCurrentInput ? static_cast<int>(gCurrentInput->WaitKey()) : 0; }

int InputKeyEcho() {
  int key = WaitInputKey();
  if (key >= 32 && key <= 126) PrintMessageChar(static_cast<char>(key));
  return key;
}

char* GetInputString(int max) {
  if (max < 1 || max > kMaxAnswer) max = kMaxAnswer;
  gInputBuffer[0] = 0;
  if (gCurrentInput) gCurrentInput->GetString(gInputBuffer, max, 0);
  return gInputBuffer;
}

char* EditInputString(int max) {
  if (max < 1 || max > kMaxAnswer) max = kMaxAnswer;
  gInputBuffer[0] = 0;
  const uint8_t options[2] = {0, static_cast<uint8_t>(gInputMode == 3)};
  if (gCurrentInput) gCurrentInput->EditString(gInputBuffer, max, options);
  return gInputBuffer;
}

char* InputString(int max, uint8_t defaultMode) {
  return GetInputMode(defaultMode) == 1 ? GetInputString(max) : EditInputString(max);
}

int GetInputStringPrefill(char** textOut, const char* initial) {
  if (initial) {
    CopyInitial(initial);
  } else {
    gInputBuffer[0] = 0;
  }
  if (gCurrentInput) gCurrentInput->GetString(gInputBuffer, kMaxAnswer, initial != nullptr);
  if (!gInputBuffer[0]) return 0;
  if (textOut) *textOut = gInputBuffer;
  return 1;
}

int EditInputStringPrefill(char** textOut, const char* initial) {
  if (initial) {
    CopyInitial(initial);
  } else {
    gInputBuffer[0] = 0;
  }
  const uint8_t options[2] = {static_cast<uint8_t>(initial != nullptr), static_cast<uint8_t>(gInputMode == 3)};
  if (gCurrentInput) gCurrentInput->EditString(gInputBuffer, kMaxAnswer, options);
  if (!gInputBuffer[0]) return 0;
  if (textOut) *textOut = gInputBuffer;
  return 1;
}

int InputStringPrefill(char** textOut, const char* initial, uint8_t defaultMode) {
  if (GetInputMode(defaultMode) == 1) return GetInputStringPrefill(textOut, initial);
  return EditInputStringPrefill(textOut, initial);
}

int InputInt(int32_t* value) {
  int32_t number = 0;
  if (!ReadNumber(&number)) return 0;
  if (value) *value = number;
  return 1;
}

int InputU16(uint16_t* value) {
  int32_t number = 0;
  if (!ReadNumber(&number)) return 0;
  if (value) *value = static_cast<uint16_t>(static_cast<uint32_t>(number));
  return 1;
}

int InputWord(uint16_t* value) {
  int32_t number = 0;
  if (!ReadNumber(&number)) return 0;
  if (value) *value = (number >= 0 && number <= 65535) ? static_cast<uint16_t>(number) : 0;
  return 1;
}

int InputByte(uint8_t* value) {
  int32_t number = 0;
  if (!ReadNumber(&number)) return 0;
  if (value) *value = (number >= 0 && number <= 255) ? static_cast<uint8_t>(number) : 0;
  return 1;
}

char* GetInputBuffer() { return gInputBuffer; }

void SetInputMode(uint8_t mode) { gInputMode = mode; }

uint8_t GetInputMode(uint8_t defaultMode) {
  if (gInputMode) return gInputMode;
  return defaultMode ? defaultMode : 1;
}

void SetTDAutoPause(int on) {
  if (gCurrentTD) gCurrentTD->SetAutoPause(on);
}

int GetTDAutoPause() { return gCurrentTD ? gCurrentTD->GetAutoPause() : 0; }

// ---- argument words ----------------------------------------------------------------------------

int ParseStringArg(const char** cursor, char* word, size_t wordSize) {
  if (!cursor || !*cursor || !word || wordSize == 0) {
    PrintMessage("ERROR (ParseStringArg): Missing param(s)");
    return 0;
  }
  constexpr int kMaxExamined = 4096;
  const char* p = *cursor;
  int examined = 0;
  while (examined < kMaxExamined && *p == ' ') {
    ++p;
    ++examined;
  }
  size_t length = 0;
  while (examined < kMaxExamined && *p && *p != ' ' && *p != '\n') {
    if (length + 1 < wordSize) word[length++] = *p;
    ++p;
    ++examined;
  }
  word[length] = 0;
  *cursor = p;
  return 1;
}

// ---- what was printed -----------------------------------------------------------------------------

std::vector<std::string> PrintedLines() {
  if (!gCurrentTD) return RecordedLines();
  bool rowInProgress = false;
  std::vector<std::string> lines = RingLines(gCurrentTD, &rowInProgress);
  uint64_t ended = gCurrentTD->GetLinesEnded();
  if (gMarkDisplay == gCurrentTD && ended >= gMarkLines) {
    // The rows ended since the mark, and the row in progress.
    uint64_t keep = ended - gMarkLines;
    if (rowInProgress) ++keep;
    if (keep <= lines.size()) {
      lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(keep));
      if (!lines.empty()) lines.front().erase(0, static_cast<size_t>(gMarkColumn));
    }
  }
  return lines;
}

void ClearPrintedLines() {
  gRecordedLines.clear();
  gRecordedRow.clear();
  gRecordedRowOpen = false;
  gMarkDisplay = gCurrentTD;
  gMarkLines = gCurrentTD ? gCurrentTD->GetLinesEnded() : 0;
  gMarkColumn = gCurrentTD ? gCurrentTD->column : 0;
}
