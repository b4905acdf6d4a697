// CTextDisplay: a window of fixed-pitch character cells over a ring of lines,
// with word wrap, scroll-back, auto-pause, inverse text and the caret; and
// TDFontInfo, the description of a font with its fallback chain.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win.h"

class CTextDisplay;

// Called when a page of output is full; 2 suspends pausing until the next input.
using TDPauseRoutine = int (*)(CTextDisplay* display);

// Stock fonts a font description may name (the platform's numbers).
constexpr uint8_t kTDSystemFixedFont = win::SYSTEM_FIXED_FONT;
constexpr uint8_t kTDAnsiFixedFont = win::ANSI_FIXED_FONT;

// Font description flags.
constexpr uint8_t kTDFontBlankWidth = 1;  // the cell is as wide as the blank
constexpr uint8_t kTDFontAcceptAny = 2;   // take the face even when it is not fixed-pitch

struct TDFontInfo {
  uint8_t stockFont = 0;
  std::string face;
  uint8_t height = 0;
  uint16_t weight = 0;
  uint8_t flags = 0;

  TDFontInfo() = default;
  // Replaces every field with the values of a step of the fallback chain.
  void SetFallback(int step);
};

void DeleteTDFontInfo(TDFontInfo* spec);

class CTextDisplay {
 public:
  CTextDisplay();
  ~CTextDisplay();
  CTextDisplay(const CTextDisplay&) = delete;
  CTextDisplay& operator=(const CTextDisplay&) = delete;

  // Set-up and geometry.
  void SetWindow(win::HWND window, int16_t x, int16_t y);
  void SetSize(int16_t columns, int16_t rows);
  int InitBuffer(int16_t lines);
  void Move(int16_t x, int16_t y);
  int Resize(int16_t columns, int16_t rows);
  int AutoTextSize(int maxWidth, int maxHeight);
  void GetCharSize(uint16_t* width, uint16_t* height) const;
  void GetCursor(uint16_t* line, uint16_t* column) const;
  int16_t GetLine() const { return currentLine; }
  int16_t GetMargin() const { return margin; }
  int GetAlignedColumn(double fraction, const char* text) const;
  int Clear();
  int Redraw();
  int Blank();

  // Output.
  int Print(const char* text, int newline, int length);
  int PrintNoWrap(const char* text, int newline, int length);
  int PrintLines(const char* text);
  int NewLine();
  int PutChar(char character);
  int PrintClipped(const char* text, int newline, int length);
  int PrintAligned(double fraction, const char* text, int newline);
  int PrintAlignedMargin(double fraction, const char* text, int newline);
  int PrintAlignedWrap(double fraction, const char* text, int newline);
  int PutText(const char* text, int newline, int length);
  int PutTextClipped(const char* text, int newline, int length);

  // Cursor and margin.
  int SetColumn(int column);
  int SetColumnMargin(int column);
  int SetMarginAligned(double fraction, const char* text);
  int SetMarginFraction(double fraction);
  int SetRow(int row);
  int SetRowAligned(double fraction, int lines);
  int SetBufferLine(int line);
  int SetLineColumn(int line, int column);

  // Line-editor support.
  int EraseBack(int n);
  int CursorBack(int n, int keep);
  void BlankAtCursor(int n);
  void WriteAtCursor(const char* text, int n);
  int RedrawFromCursor(int n);
  void SetKeepLine(uint8_t flag) { keepLine = flag; }
  int DrawText(const char* text, int x, int y, int length);
  int DrawLine(const char* text, int x, int y);

  // Scroll-back.
  int ScrollBack(int lines);
  int ScrollBackPages(int pages);
  void ScrollToBottom();
  int ScrollToTop();

  // Attributes.
  int CreateAttributes();
  int SetAttribute(uint8_t attribute);
  void ApplyAttribute(uint8_t attribute);
  void StoreAttribute(uint8_t attribute);
  int DrawAttributedText(const char* text, const uint8_t* attrs, int x, int y, int length);

  // Auto-pause.
  void SetPauseCallback(TDPauseRoutine routine, uint8_t lines);
  void SetAutoPause(int on) { autoPause = on ? 1 : 0; }
  uint8_t GetAutoPause() const { return autoPause; }
  void SetPageLines();
  void ResetPauseCount();
  int IsPageStart() const { return autoPause == 1 && pauseCount == 0; }
  void CountPauseLine() { ++pauseCount; }
  int CheckAutoPause(int newline);

  // Fonts.
  int SelectFont(TDFontInfo* spec, int scale, int* stepOut);
  int SetFont(const TDFontInfo* spec, int scale, int* stepOut);
  int SetFallbackFont(int step, int scale);
  int SetDefaultFont(int scale, int* stepOut);

  // Caret (nothing happens on a display that does not own it).
  int CreateCaret();
  int DestroyCaret();
  int HideCaret();
  int ShowCaret();
  int SetCaretPos();

  // The text of the ring, oldest kept line first and the cursor's line last,
  // each without its trailing blanks.
  std::vector<std::string> GetRingText() const;
  // How many times a line was ended since construction (never reset).
  uint64_t GetLinesEnded() const { return linesEnded; }

  // The record. The ring and the attribute buffer are owned arrays; every
  // index into them stays below bufferSize.
  win::HWND window = nullptr;
  uint8_t stockFont = 0;
  win::HFONT font = nullptr;
  uint8_t hasCaret = 0;
  uint8_t foreground[3] = {255, 255, 255};
  uint8_t background[3] = {0, 0, 0};
  int16_t originX = 0, originY = 0;
  int16_t columns = 0, rows = 0;
  int16_t maxColumns = 0, maxRows = 0;
  int16_t cursorX = 0, cursorY = 0;
  int16_t column = 0;
  uint16_t row = 0;
  uint16_t charWidth = 0, lineHeight = 0;
  int16_t margin = 0;
  std::vector<char> text;
  int16_t bufferSize = 0;
  int16_t bufferLines = 0;
  uint16_t usedLines = 0;
  int16_t maxUsedLines = 0;
  int16_t currentLine = 0;
  int16_t viewLine = 0;
  uint8_t wrapped = 0;
  uint8_t keepLine = 0;
  int16_t scrollOffset = 0;
  uint8_t colourMode = 0;
  std::vector<uint8_t> attributes;  // empty: no attribute buffer
  TDPauseRoutine pauseRoutine = nullptr;
  uint8_t autoPause = 0;
  uint8_t pageLines = 0;
  uint8_t pauseCount = 0;

 private:
  bool RingOk() const;
  int PrintPieces(const char* text, int newline, int length, bool wrap);
  int SelectFontFrom(TDFontInfo* spec, int scale, int step, int* stepOut);
  win::HFONT DrawingFont() const;
  char* LineText(int line);
  const uint8_t* LineAttributes(int line) const;
  // Draws ring line `line` at screen row `screenRow`.
  int DrawRingLine(int line, int screenRow);
  int RedrawRow();
  int16_t ColumnX(int col) const { return static_cast<int16_t>(originX + col * charWidth); }
  int16_t RowY(int r) const { return static_cast<int16_t>(originY + r * lineHeight); }
  void BlankLine(int line);
  int PreviousLine(int line) const;

  uint64_t linesEnded = 0;
};
