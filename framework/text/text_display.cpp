// CTextDisplay: the ring of lines, wrap, scroll-back, auto-pause, attributes,
// fonts and caret of a text window drawn straight into the main window.
#include "framework/text/text_display.h"

#include <algorithm>
#include <cstring>

#include "framework/media/os_window.h"
#include "framework/text/messages.h"

namespace {

// The ring holds at most this many characters (its size is a 16-bit count).
constexpr int kMaxRingSize = 32767;

// How far back from the right edge the wrap looks for a blank.
constexpr int kWrapLookBack = 24;

int Modulo(int value, int divisor) {
  int m = value % divisor;
  return m < 0 ? m + divisor : m;
}

win::COLORREF ToColour(const uint8_t rgb[3]) { return win::RGB(rgb[0], rgb[1], rgb[2]); }

int TextLength(const char* text) { return text ? static_cast<int>(strlen(text)) : 0; }

}  // namespace

// ---- font description ---------------------------------------------------------

void TDFontInfo::SetFallback(int step) {
  *this = TDFontInfo();
  // Each step starts from a fresh description, so nothing of the rejected font is left over. Step
  // 3 names a stock font, but its weight of 700 makes SelectFontFrom create a Courier face
  // instead. Step 4 accepts whatever font results, which ends a search that began at an earlier
  // step.
  switch (step) {
    case 2:
      face = "Courier New";
      height = 15;
      weight = 700;
      flags = kTDFontBlankWidth;
      break;
    case 3:
      stockFont = kTDAnsiFixedFont;
      face = "Courier";
      height = 13;
      weight = 700;
      flags = kTDFontBlankWidth;
      break;
    case 4:
      stockFont = kTDSystemFixedFont;
      face = "Fixedsys";
      height = 15;
      flags = kTDFontAcceptAny;
      break;
    default:
      stockFont = kTDSystemFixedFont;
      face = "Fixedsys";
      height = 15;
      break;
  }
}

void DeleteTDFontInfo(TDFontInfo* spec) { delete spec; }

// ---- construction and geometry ---------------------------------------------------

CTextDisplay::CTextDisplay() = default;

CTextDisplay::~CTextDisplay() {
  // Only a created font is owned here; a stock font is kept by number in stockFont and is not
  // deleted.
  if (font) win::DeleteFont(font);
}

void CTextDisplay::SetWindow(win::HWND w, int16_t x, int16_t y) {
  window = w;
  originX = x;
  originY = y;
  cursorX = x;
  cursorY = y;
}

// Sets the size and also the upper limits AutoTextSize keeps to; 0 leaves a dimension as it is.
// The ring is not touched, so InitBuffer has to follow before text can be printed.
void CTextDisplay::SetSize(int16_t newColumns, int16_t newRows) {
  if (newColumns) columns = maxColumns = newColumns;
  if (newRows) rows = maxRows = newRows;
}

int CTextDisplay::InitBuffer(int16_t lines) {
  if (columns <= 0 || rows <= 0) {
    PrintMessage("ERROR (InitBuffer): Invalid display size 0");
    return 0;
  }
  int32_t size = static_cast<int32_t>(columns) * lines;
  if (lines < 1 || size > kMaxRingSize) return 0;
  text.assign(static_cast<size_t>(size), ' ');
  // Marks are resized only if CreateAttributes has made them; an empty vector means the display
  // has none.
  if (!attributes.empty()) attributes.assign(static_cast<size_t>(size), 0);
  bufferLines = lines;
  bufferSize = static_cast<int16_t>(size);
  usedLines = 1;
  maxUsedLines = 0;
  currentLine = 0;
  viewLine = 0;
  wrapped = 0;
  return 1;
}

void CTextDisplay::Move(int16_t x, int16_t y) {
  // The cursor is shifted by the distance the origin moves, so this must happen before originX and
  // originY take their new values.
  cursorX = static_cast<int16_t>(cursorX + (x - originX));
  cursorY = static_cast<int16_t>(cursorY + (y - originY));
  originX = x;
  originY = y;
  SetCaretPos();
}

int CTextDisplay::Resize(int16_t newColumns, int16_t newRows) {
  int c = newColumns < 1 ? columns : newColumns;
  int r = newRows < 1 ? rows : newRows;
  if (c < 1 || r < 1) return 0;
  // The ring needs at least one line for each row, and it does not lose lines here: 25 rows over
  // 100 lines still ask for 100.
  int lines = std::max(r, static_cast<int>(bufferLines));
  int32_t need = static_cast<int32_t>(lines) * c;
  // The ring's size is kept in 16 bits; a ring that would not fit is refused
  // rather than allowed to wrap the count.
  if (need > kMaxRingSize) return 0;
  if (need > bufferSize) {
    std::vector<char> ring(static_cast<size_t>(need), ' ');
    std::vector<uint8_t> marks;
    if (!attributes.empty()) marks.assign(static_cast<size_t>(need), 0);
    int keep = std::min(static_cast<int>(columns), c);
    for (int line = 0; line < bufferLines && keep > 0; ++line) {
      size_t from = static_cast<size_t>(line) * columns, to = static_cast<size_t>(line) * c;
      if (from + keep > text.size()) break;
      memcpy(&ring[to], &text[from], static_cast<size_t>(keep));
      // The marks move with their characters, so that no index into the
      // attribute buffer can pass its end.
      if (!marks.empty() && from + keep <= attributes.size()) memcpy(&marks[to], &attributes[from], keep);
    }
    text.swap(ring);
    attributes.swap(marks);
    bufferLines = static_cast<int16_t>(lines);
    bufferSize = static_cast<int16_t>(need);
  }
  columns = static_cast<int16_t>(c);
  // A row must be able to hold text past its margin, or wrapping would never end.
  if (margin > c - 1) margin = static_cast<int16_t>(c - 1);
  if (column > c) column = static_cast<int16_t>(c);
  cursorX = ColumnX(column);
  if (r != rows) {
    // The cursor row follows the number of used lines. With 30 lines used on 25 rows, shrinking to
    // 20 rows puts the cursor on the bottom row 19, and growing to 40 puts it on row 29, since all
    // the lines then fit.
    if (usedLines > r) {
      row = static_cast<uint16_t>(r - 1);
    } else if (r > rows && usedLines - 1 > rows - 1) {
      row = static_cast<uint16_t>(usedLines - 1);
    }
    if (row > r - 1) row = static_cast<uint16_t>(r - 1);
    cursorY = RowY(row);
    rows = static_cast<int16_t>(r);
  }
  SetCaretPos();
  return 1;
}

// Fits the rows and columns to the window's client area from the origin on, within the limits
// given by SetSize. A maximum of 0 sets no extra limit. A font must be selected first, because the
// cell size divides the space: 640 pixels from origin 0 with 8-pixel cells give 80 columns.
int CTextDisplay::AutoTextSize(int maxWidth, int maxHeight) {
  if (maxWidth < 0 || maxHeight < 0) return 0;
  int width = 0, height = 0;
  if (!win::GetClientRect(window, &width, &height)) {
    Print("ERROR (AutoTextSize): Could not get screen size", 1, 0);
    return 0;
  }
  if (maxWidth && maxWidth < width) width = maxWidth;
  if (maxHeight && maxHeight < height) height = maxHeight;
  if (charWidth == 0 || lineHeight == 0) {
    Print("ERROR (AutoTextSize): Font size is 0", 1, 0);
    return 0;
  }
  int c = std::min((width - originX) / charWidth, static_cast<int>(maxColumns));
  int r = std::min((height - originY) / lineHeight, static_cast<int>(maxRows));
  // A count of 0 or less is passed as 0, which Resize takes as "keep the present size".
  Resize(static_cast<int16_t>(std::max(c, 0)), static_cast<int16_t>(std::max(r, 0)));
  return 1;
}

void CTextDisplay::GetCharSize(uint16_t* width, uint16_t* height) const {
  if (width) *width = charWidth;
  if (height) *height = lineHeight;
}

void CTextDisplay::GetCursor(uint16_t* line, uint16_t* col) const {
  if (line) *line = row;
  if (col) *col = static_cast<uint16_t>(column);
}

// Shares out the free columns: fraction 0 is left, 0.5 centred and 1 right. A text of 20
// characters on 80 columns at 0.5 starts at column 30. A text wider than the row gives a negative
// column, which callers raise to 0.
int CTextDisplay::GetAlignedColumn(double fraction, const char* t) const {
  return static_cast<int>((columns - TextLength(t)) * fraction);
}

int CTextDisplay::Clear() {
  std::fill(text.begin(), text.end(), ' ');
  std::fill(attributes.begin(), attributes.end(), 0);
  bool wasScrolled = scrollOffset != 0;
  row = 0;
  column = 0;
  cursorX = originX;
  cursorY = originY;
  currentLine = viewLine = maxUsedLines = scrollOffset = margin = 0;
  wrapped = keepLine = colourMode = 0;
  usedLines = 1;
  autoPause = pageLines = pauseCount = 0;
  // Pairs with the HideCaret that ScrollBack made on leaving the bottom; without it the caret
  // would stay hidden after clearing a scrolled-back display.
  if (wasScrolled) ShowCaret();
  SetCaretPos();
  return Redraw();
}

int CTextDisplay::Redraw() {
  if (!RingOk()) return 0;
  HideCaret();
  int first = viewLine - rows + 1;
  if (first < 0) first = wrapped ? Modulo(first, bufferLines) : 0;
  // Marks switch the colours as the lines are drawn; the print colours in
  // force before the redraw are those after it.
  uint8_t fg[3], bg[3];
  memcpy(fg, foreground, 3);
  memcpy(bg, background, 3);
  int ok = 1;
  for (int r = 0; r < rows; ++r) {
    if (!DrawRingLine((first + r) % bufferLines, r)) ok = 0;
  }
  memcpy(foreground, fg, 3);
  memcpy(background, bg, 3);
  ShowCaret();
  return ok;
}

// Paints over the window area only. The ring keeps its text, so a later Redraw brings it back.
int CTextDisplay::Blank() {
  return win::FillRect(window, originX, originY, columns * charWidth, rows * lineHeight, ToColour(background)) ? 1 : 0;
}

// ---- output ------------------------------------------------------------------------

int CTextDisplay::PutText(const char* t, int newline, int n) {
  if (!t) return 1;
  if (!RingOk()) return 0;
  int ok = 1;
  bool fullRedraw = false;
  // Output goes to the current line, so a scrolled-back view returns to the bottom first. Every
  // row then shows another line, and drawing just the new text would not do.
  if (scrollOffset != 0) {
    ScrollToBottom();
    fullRedraw = true;
  }
  // Never past the right edge of the row: what does not fit is dropped.
  int room = std::max(columns - column, 0);
  n = std::clamp(n, 0, room);
  if (n > 0 && column >= 0) memcpy(LineText(currentLine) + column, t, static_cast<size_t>(n));
  // Ending the bottom row moves all the lines up by one. The text is already in the ring, so the
  // Redraw at the end shows it in its new place and it need not be drawn here.
  if (newline && row >= rows - 1) {
    fullRedraw = true;
  } else if (!fullRedraw && n > 0) {
    HideCaret();
    ok = DrawText(t, cursorX, cursorY, n);
    ShowCaret();
  }
  if (newline) {
    column = margin;
    cursorX = ColumnX(margin);
    if (row < rows - 1) {
      ++row;
      cursorY = RowY(row);
    }
    if (++currentLine >= bufferLines) {
      currentLine = 0;
      wrapped = 1;
    }
    viewLine = currentLine;
    if (usedLines < bufferLines) ++usedLines;
    // Before the first wrap the next line is still blank from InitBuffer or Clear; afterwards it
    // holds old text, which would show behind a shorter new one. keepLine leaves that text in
    // place.
    if (wrapped && !keepLine) BlankLine(currentLine);
    ++linesEnded;
  } else {
    column = static_cast<int16_t>(column + n);
    cursorX = static_cast<int16_t>(cursorX + n * charWidth);
  }
  SetCaretPos();
  if (fullRedraw && !Redraw()) ok = 0;
  return ok;
}

// Prints on the current row only and drops what passes the right edge. It goes straight to
// PutText, so a line ended here does not count towards the auto-pause.
int CTextDisplay::PutTextClipped(const char* t, int newline, int length) {
  if (!t) return 1;
  int n = length > 0 ? length : TextLength(t);
  return PutText(t, newline, std::min(n, std::max(columns - column, 0)));
}

// Splits n characters into rows and hands each to PutText with a newline. On 10 columns, "hello
// world again" becomes "hello ", "world " and "again"; without a blank to break at, the row is
// filled and the word is cut. The length alone ends the text, so no terminator is needed.
int CTextDisplay::PrintPieces(const char* t, int newline, int n, bool wrap) {
  if (!RingOk()) return 0;
  int ok = 1;
  for (;;) {
    int room = columns - column;
    // A text that exactly fills the row also ends it: 80 characters on an empty 80-column row take
    // the loop once and leave the cursor on the next row with nothing more to write.
    if (n < room) break;
    int piece = std::max(room, 0);
    if (wrap && n > room && room > 0) {
      // The row ends after the nearest blank among the last characters that
      // fit; the character just beyond the edge is not looked at.
      int look = std::min(room, kWrapLookBack);
      for (int i = room - 1; i >= room - look; --i) {
        if (t[i] == ' ') {
          piece = i + 1;
          break;
        }
      }
    }
    // With the margin at or past the edge, each new row would again have no room and the loop
    // would not end. Otherwise an empty piece simply moves a full row's cursor to the next one.
    if (piece == 0 && margin >= columns) break;
    if (!PutText(t, 1, piece)) ok = 0;
    // The pause comes once the row is complete and drawn. The room is worked out again on the next
    // pass, so a cursor moved by the pause routine is taken into account.
    CheckAutoPause(1);
    t += piece;
    n -= piece;
  }
  if (!PutText(t, newline, n)) ok = 0;
  CheckAutoPause(newline);
  return ok;
}

int CTextDisplay::Print(const char* t, int newline, int length) {
  if (!t) return 1;
  return PrintPieces(t, newline, length > 0 ? length : TextLength(t), true);
}

int CTextDisplay::PrintNoWrap(const char* t, int newline, int length) {
  if (!t) return 1;
  return PrintPieces(t, newline, length > 0 ? length : TextLength(t), false);
}

// Each '\n' ends a row and the rest is printed without a newline. "a\n\nb" gives "a", an empty row
// and "b" with the cursor behind it; a text ending in '\n' leaves the cursor at the margin of a
// new row.
int CTextDisplay::PrintLines(const char* t) {
  if (!t) return 1;
  int ok = 1;
  for (;;) {
    const char* end = strchr(t, '\n');
    if (!end) break;
    if (!PrintPieces(t, 1, static_cast<int>(end - t), true)) ok = 0;
    t = end + 1;
  }
  if (*t && !PrintPieces(t, 0, TextLength(t), true)) ok = 0;
  return ok;
}

int CTextDisplay::NewLine() {
  int ok = PutText("", 1, 0);
  CheckAutoPause(1);
  return ok;
}

// The address of the parameter serves as a text without terminator, which works because the length
// 1 is passed explicitly.
int CTextDisplay::PutChar(char character) { return PrintPieces(&character, 0, 1, true); }

int CTextDisplay::PrintClipped(const char* t, int newline, int length) { return PutTextClipped(t, newline, length); }

int CTextDisplay::PrintAligned(double fraction, const char* t, int newline) {
  if (!t) return 1;
  SetColumn(std::max(0, GetAlignedColumn(fraction, t)));
  return PrintClipped(t, newline, 0);
}

// The aligned column also becomes the margin, so the rows that follow start under this text until
// the margin is changed.
int CTextDisplay::PrintAlignedMargin(double fraction, const char* t, int newline) {
  if (!t) return 1;
  SetColumnMargin(std::max(0, GetAlignedColumn(fraction, t)));
  return PrintClipped(t, newline, 0);
}

// A text no longer than a row is placed by the fraction and kept on one row. A longer one cannot
// be aligned and wraps from the present column instead.
int CTextDisplay::PrintAlignedWrap(double fraction, const char* t, int newline) {
  if (!t) return 1;
  int length = TextLength(t);
  if (length <= columns) {
    SetColumn(std::max(0, GetAlignedColumn(fraction, t)));
    return PutText(t, newline, length);
  }
  return Print(t, newline, length);
}

// ---- cursor and margin ----------------------------------------------------------------

int CTextDisplay::SetColumn(int col) {
  if (col < 0 || col >= columns) return 0;
  column = static_cast<int16_t>(col);
  cursorX = ColumnX(col);
  SetCaretPos();
  return 1;
}

// Because SetColumn refuses anything from columns on, the margin leaves at least one free cell in
// a row, which PrintPieces needs to make progress.
int CTextDisplay::SetColumnMargin(int col) {
  if (!SetColumn(col)) return 0;
  margin = static_cast<int16_t>(col);
  return 1;
}

int CTextDisplay::SetMarginAligned(double fraction, const char* t) {
  return SetColumnMargin(std::max(0, GetAlignedColumn(fraction, t)));
}

int CTextDisplay::SetMarginFraction(double fraction) { return SetColumnMargin(static_cast<int>(columns * fraction)); }

// Takes screen row r as ring line r and counts the lines up to it as used. Text below stays in the
// ring but no longer counts for GetRingText.
int CTextDisplay::SetRow(int r) {
  if (r < 0 || r >= rows || r >= bufferLines) return 0;
  row = static_cast<uint16_t>(r);
  cursorY = RowY(r);
  currentLine = static_cast<int16_t>(r);
  usedLines = static_cast<uint16_t>(r + 1);
  SetCaretPos();
  return 1;
}

int CTextDisplay::SetRowAligned(double fraction, int lines) {
  // Places a block of lines by its free rows: 5 lines on 25 rows at 0.5 start on row 10.
  return SetRow(static_cast<int>((rows - lines) * fraction));
}

int CTextDisplay::SetBufferLine(int line) {
  if (line < 0 || line >= bufferLines) return 0;
  if (line == currentLine) return 1;
  int old = currentLine;
  row = static_cast<uint16_t>(std::min(line, rows - 1));
  cursorY = RowY(row);
  // Going to an earlier line lowers usedLines, so the highest count is kept first; ScrollBack uses
  // it to reach the lines below.
  maxUsedLines = std::max(maxUsedLines, static_cast<int16_t>(usedLines));
  viewLine = static_cast<int16_t>(line);
  usedLines = static_cast<uint16_t>(line + 1);
  currentLine = static_cast<int16_t>(line);
  SetCaretPos();
  if (line >= rows || old >= rows) return Redraw();
  return 1;
}

int CTextDisplay::SetLineColumn(int line, int col) {
  if (!SetBufferLine(line)) return 0;
  return SetColumn(col);
}

// ---- line-editor support ------------------------------------------------------------------

int CTextDisplay::EraseBack(int n) {
  // Blanks from the new column up to and including the old cursor cell, but not left of the
  // margin. Column 12, n 3 and margin 10 clear columns 10 to 12 and leave the cursor at 10.
  if (!RingOk()) return 0;
  int to = std::max(column - n, static_cast<int>(margin));
  int last = std::min(static_cast<int>(column), columns - 1);
  char* line = LineText(currentLine);
  for (int c = std::max(to, 0); c <= last; ++c) line[c] = ' ';
  column = static_cast<int16_t>(to);
  cursorX = ColumnX(to);
  int ok;
  if (scrollOffset != 0) {
    ScrollToBottom();
    ok = Redraw();
  } else {
    ok = RedrawRow();
  }
  SetCaretPos();
  return ok;
}

// Steps the cursor back n cells, crossing into earlier lines where needed, and blanks each cell it
// lands on unless keep is set. It stops at the first line of a ring that has not wrapped.
int CTextDisplay::CursorBack(int n, int keep) {
  if (!RingOk()) return 0;
  bool wholeDisplay = false;
  if (scrollOffset != 0) {
    ScrollToBottom();
    wholeDisplay = true;
  }
  for (int i = 0; i < n; ++i) {
    if (column > margin) {
      --column;
    } else {
      // Past the margin: on to the last column of the line before.
      if (!wrapped && currentLine == 0) break;
      currentLine = static_cast<int16_t>(PreviousLine(currentLine));
      viewLine = currentLine;
      if (!wrapped && usedLines > 1) --usedLines;
      // The row moves up only while the used lines leave the display partly empty; otherwise the
      // view scrolls and the cursor stays at the bottom. With 25 rows, going from 26 to 25 used
      // lines keeps row 24, and going from 25 to 24 moves to row 23.
      if (usedLines < rows && row > 0) --row;
      column = static_cast<int16_t>(columns - 1);
      wholeDisplay = true;
    }
    if (!keep && column >= 0 && column < columns) LineText(currentLine)[column] = ' ';
  }
  cursorX = ColumnX(column);
  cursorY = RowY(row);
  int ok = wholeDisplay ? Redraw() : RedrawRow();
  SetCaretPos();
  return ok;
}

void CTextDisplay::BlankAtCursor(int n) {
  if (!RingOk() || n <= 0) return;
  int total = bufferLines * columns;
  int at = currentLine * columns + column;
  for (int i = 0; i < n; ++i) text[static_cast<size_t>(Modulo(at + i, total))] = ' ';
}

void CTextDisplay::WriteAtCursor(const char* t, int n) {
  if (!RingOk() || !t || n <= 0) return;
  int total = bufferLines * columns;
  int at = currentLine * columns + column;
  for (int i = 0; i < n; ++i) text[static_cast<size_t>(Modulo(at + i, total))] = t[i];
}

int CTextDisplay::RedrawFromCursor(int n) {
  if (!RingOk()) return 0;
  if (scrollOffset != 0) {
    ScrollToBottom();
    return Redraw();
  }
  if (n <= 0) return 1;
  // Counts the rows the run reaches after the cursor's own. On 80 columns from column 70, 10
  // characters end at cell 79 and need no extra row, while 20 end at cell 89 and need one.
  int extraRows = (std::max(static_cast<int>(column), 0) + n - 1) / columns;
  int ok = 1;
  HideCaret();
  for (int k = 0; k <= extraRows && row + k < rows; ++k) {
    if (!DrawRingLine((currentLine + k) % bufferLines, row + k)) ok = 0;
  }
  ShowCaret();
  return ok;
}

int CTextDisplay::DrawText(const char* t, int x, int y, int length) {
  if (!t || length <= 0) return 1;
  // Without a selected font there is nothing to draw with, and the call fails while the ring keeps
  // the text.
  win::HFONT f = DrawingFont();
  if (!f) return 0;
  return win::TextOut(window, f, x, y, t, length, ToColour(foreground), ToColour(background)) ? 1 : 0;
}

int CTextDisplay::DrawLine(const char* t, int x, int y) { return DrawText(t, x, y, columns); }

// ---- scroll-back ----------------------------------------------------------------------------

int CTextDisplay::ScrollBack(int delta) {
  if (!RingOk()) return 0;
  int top = std::max(static_cast<int>(usedLines), static_cast<int>(rows));
  int lowest = std::min(rows - top, 0);
  int highest = std::max(maxUsedLines - top, 0);
  int target = std::clamp(scrollOffset + delta, lowest, highest);
  delta = target - scrollOffset;
  if (delta == 0) return 1;
  if (!wrapped && viewLine < rows - 1) viewLine = static_cast<int16_t>(rows - 1);
  viewLine = static_cast<int16_t>(Modulo(viewLine + delta, bufferLines));
  int old = scrollOffset;
  scrollOffset = static_cast<int16_t>(target);
  // delta is not 0 here, so at most one of these two calls runs: the caret is hidden on leaving
  // the bottom and shown on returning to it.
  if (old == 0) HideCaret();
  if (target == 0) ShowCaret();
  return Redraw();
}

int CTextDisplay::ScrollBackPages(int pages) { return ScrollBack(pages * rows); }

void CTextDisplay::ScrollToBottom() {
  bool wasScrolled = scrollOffset != 0;
  scrollOffset = 0;
  viewLine = currentLine;
  if (wasScrolled) ShowCaret();
}

int CTextDisplay::ScrollToTop() {
  if (usedLines < rows) return 1;
  // Aims at the oldest used line whatever the present offset: with 100 lines, 25 rows and offset
  // -10, delta is -65 and the offset becomes -75.
  int delta = (rows - static_cast<int>(usedLines)) - scrollOffset;
  if (delta == 0) return Redraw();
  return ScrollBack(delta);
}

// ---- attributes --------------------------------------------------------------------------------

int CTextDisplay::CreateAttributes() {
  if (!attributes.empty()) return 1;
  if (bufferSize <= 0) return 0;
  // One mark per character of the whole ring, so that a ring later read with
  // a longer line length stays inside it.
  attributes.assign(static_cast<size_t>(bufferSize), 0);
  return 1;
}

// Switches the colours for the text printed next and leaves a mark at the cursor cell, so that a
// later redraw switches at the same place. Needs CreateAttributes first; colourMode makes
// DrawRingLine look at the marks until Clear resets it.
int CTextDisplay::SetAttribute(uint8_t attribute) {
  if (attributes.empty()) return 0;
  colourMode = 1;
  ApplyAttribute(attribute);
  StoreAttribute(attribute);
  return 1;
}

// Attribute 1 is a toggle: it exchanges the two colours, and a second 1 restores them. Other
// values are stored as marks but change nothing here.
void CTextDisplay::ApplyAttribute(uint8_t attribute) {
  if (attribute != 1) return;
  for (int i = 0; i < 3; ++i) std::swap(foreground[i], background[i]);
}

void CTextDisplay::StoreAttribute(uint8_t attribute) {
  if (column < 0 || column >= columns || currentLine < 0) return;
  size_t at = static_cast<size_t>(currentLine) * columns + column;
  if (at < attributes.size()) attributes[at] = attribute;
}

int CTextDisplay::DrawAttributedText(const char* t, const uint8_t* attrs, int x, int y, int length) {
  if (!attrs) return DrawText(t, x, y, length);
  int ok = 1;
  int start = 0;
  for (int i = 0; i < length; ++i) {
    if (!attrs[i]) continue;
    // The run before a mark is drawn in the old colours before the switch. Marks at 5 and 9 in 12
    // characters give the runs 0-4, 5-8 and 9-11; a mark at 0 has no run before it.
    if (i > start && !DrawText(t + start, x + start * charWidth, y, i - start)) ok = 0;
    ApplyAttribute(attrs[i]);
    start = i;
  }
  if (length > start && !DrawText(t + start, x + start * charWidth, y, length - start)) ok = 0;
  return ok;
}

// ---- auto-pause ---------------------------------------------------------------------------------

void CTextDisplay::SetPauseCallback(TDPauseRoutine routine, uint8_t lines) {
  pauseRoutine = routine;
  pageLines = lines;
}

void CTextDisplay::SetPageLines() {
  uint8_t lines = static_cast<uint8_t>(rows - 1);
  pageLines = lines ? lines : 1;
}

// Starts a new page and takes back a suspension (2) asked for by the pause routine; a pause that
// is off (0) stays off.
void CTextDisplay::ResetPauseCount() {
  pauseCount = 0;
  if (autoPause == 2) autoPause = 1;
}

int CTextDisplay::CheckAutoPause(int newline) {
  if (autoPause != 1 || !newline) return 1;
  ++pauseCount;
  if (pauseCount < pageLines) return 1;
  // Reset before the routine runs, so that lines it prints on this display do not at once ask for
  // another pause, and again afterwards, so that they do not shorten the next page.
  pauseCount = 0;
  if (pauseRoutine) {
    if (pauseRoutine(this) == 2) autoPause = 2;
  } else {
    // Printed without counting, or the line would ask for a pause again.
    autoPause = 0;
    Print("ERROR (CheckAutoPause): TextDisplayPause undefined", 1, 0);
    autoPause = 1;
  }
  pauseCount = 0;
  return 1;
}

// ---- fonts ------------------------------------------------------------------------------------------

int CTextDisplay::SelectFont(TDFontInfo* spec, int scale, int* stepOut) {
  return SelectFontFrom(spec, scale, 0, stepOut);
}

// Selects the described font and sets the cell size from its metrics. If the font is neither
// fixed-pitch nor marked as acceptable, the next fallback step overwrites *spec and is tried,
// which is why SetFont passes a copy. stepOut receives the step that was used.
int CTextDisplay::SelectFontFrom(TDFontInfo* spec, int scale, int step, int* stepOut) {
  if (!spec || !win::IsWindow(window)) return 0;
  scale = static_cast<uint8_t>(scale);
  if (scale == 0) scale = 1;
  if (step <= 0) {
    step = 0;
    if (spec->face.empty() && !spec->stockFont) {
      spec->SetFallback(1);
      step = 1;
    }
  }
  for (;;) {
    // The previous font, or the one rejected on the last pass, is released first. When a selection
    // fails the display therefore has no font, and DrawText fails until another is selected.
    if (font) win::DeleteFont(font);
    font = nullptr;
    stockFont = 0;
    win::HFONT chosen;
    // A stock font has a fixed size and weight, so it serves only at scale 1 with no weight asked
    // for; otherwise a font is created from the face name and scaled height.
    if (spec->stockFont && scale == 1 && spec->weight == 0) {
      chosen = win::GetStockFont(spec->stockFont);
      if (!chosen) return 0;
      stockFont = spec->stockFont;
    } else {
      chosen = win::CreateFont(spec->height * scale, 0, spec->weight >= 600, spec->face.c_str());
      if (!chosen) return 0;
      font = chosen;
    }
    win::TextMetrics metrics;
    win::GetTextMetrics(chosen, &metrics);
    lineHeight = static_cast<uint16_t>(metrics.height);
    charWidth = static_cast<uint16_t>(metrics.maxCharWidth);
    // Text is drawn in cells of the face's average width: that is the blank's width.
    if ((spec->flags & kTDFontBlankWidth) && metrics.aveCharWidth > 0) {
      charWidth = static_cast<uint16_t>(metrics.aveCharWidth);
    }
    // The step limit ends the search even if no fixed-pitch font turns up, for instance when it
    // began beyond step 4, where the descriptions no longer accept any font.
    if ((spec->flags & kTDFontAcceptAny) || metrics.fixedPitch || step > 8) break;
    ++step;
    spec->SetFallback(step);
  }
  if (stepOut) *stepOut = step;
  return 1;
}

int CTextDisplay::SetFont(const TDFontInfo* spec, int scale, int* stepOut) {
  if (!spec) return 0;
  TDFontInfo copy = *spec;
  return SelectFont(&copy, scale, stepOut);
}

int CTextDisplay::SetFallbackFont(int step, int scale) {
  TDFontInfo spec;
  spec.SetFallback(step);
  // The step is passed on as at least 1, so a rejected font continues with the step after it. A
  // step of 0 would be taken as the caller's own description.
  return SelectFontFrom(&spec, scale, std::max(step, 1), nullptr);
}

int CTextDisplay::SetDefaultFont(int scale, int* stepOut) {
  TDFontInfo spec;
  return SelectFont(&spec, scale, stepOut);
}

win::HFONT CTextDisplay::DrawingFont() const {
  if (font) return font;
  return stockFont ? win::GetStockFont(stockFont) : nullptr;
}

// ---- caret ----------------------------------------------------------------------------------------------

int CTextDisplay::CreateCaret() {
  if (!hasCaret) return 1;
  if (!win::CreateCaret(window, charWidth, lineHeight)) {
    ASetLastError("ERROR (CreateCaret): Could not create the caret");
    return 0;
  }
  win::SetCaretPos(cursorX, cursorY);
  // While scrolled back the caret stays hidden; returning to the bottom shows it. Its size comes
  // from the font's cells, so a font must be selected before it is created.
  if (scrollOffset == 0) win::ShowCaret(window);
  return 1;
}

int CTextDisplay::DestroyCaret() {
  if (!hasCaret) return 1;
  if (!win::DestroyCaret()) {
    ASetLastError("ERROR (DestroyCaret): Could not destroy the caret");
    return 0;
  }
  return 1;
}

int CTextDisplay::HideCaret() {
  if (!hasCaret) return 1;
  return win::HideCaret(window) ? 1 : 0;
}

int CTextDisplay::ShowCaret() {
  if (!hasCaret) return 1;
  return win::ShowCaret(window) ? 1 : 0;
}

int CTextDisplay::SetCaretPos() {
  if (!hasCaret) return 1;
  return win::SetCaretPos(cursorX, cursorY) ? 1 : 0;
}

// ---- the ring -----------------------------------------------------------------------------------------

bool CTextDisplay::RingOk() const {
  // Checked before LineText is used, as that indexes without a check. The size test also catches
  // columns enlarged by SetSize after InitBuffer, when the last lines would lie outside the
  // allocated text.
  return bufferLines > 0 && columns > 0 && rows > 0 && currentLine >= 0 && currentLine < bufferLines &&
         static_cast<size_t>(bufferLines) * columns <= text.size();
}

// The pointer reaches into the ring: the line has no terminator, and InitBuffer or a growing
// Resize makes the pointer invalid.
char* CTextDisplay::LineText(int line) { return &text[static_cast<size_t>(line) * columns]; }

// Null when there are no marks or the line would pass their end; DrawAttributedText then draws the
// line in the present colours.
const uint8_t* CTextDisplay::LineAttributes(int line) const {
  size_t at = static_cast<size_t>(line) * columns;
  if (attributes.empty() || at + columns > attributes.size()) return nullptr;
  return &attributes[at];
}

int CTextDisplay::DrawRingLine(int line, int screenRow) {
  const char* t = LineText(line);
  if (colourMode) return DrawAttributedText(t, LineAttributes(line), originX, RowY(screenRow), columns);
  return DrawLine(t, originX, RowY(screenRow));
}

int CTextDisplay::RedrawRow() {
  // Drawing a line with marks can leave the two colours exchanged, so the print colours are saved
  // and put back.
  uint8_t fg[3], bg[3];
  memcpy(fg, foreground, 3);
  memcpy(bg, background, 3);
  HideCaret();
  int ok = DrawRingLine(currentLine, row);
  ShowCaret();
  memcpy(foreground, fg, 3);
  memcpy(background, bg, 3);
  return ok;
}

void CTextDisplay::BlankLine(int line) {
  memset(LineText(line), ' ', static_cast<size_t>(columns));
  // A reused line starts without the marks of the text it held before.
  size_t at = static_cast<size_t>(line) * columns;
  if (at + columns <= attributes.size()) memset(&attributes[at], 0, static_cast<size_t>(columns));
}

int CTextDisplay::PreviousLine(int line) const { return line > 0 ? line - 1 : bufferLines - 1; }

std::vector<std::string> CTextDisplay::GetRingText() const {
  std::vector<std::string> lines;
  if (!RingOk()) return lines;
  int count = std::clamp(static_cast<int>(usedLines), 1, static_cast<int>(bufferLines));
  int first = Modulo(currentLine - count + 1, bufferLines);
  for (int k = 0; k < count; ++k) {
    const char* t = &text[static_cast<size_t>((first + k) % bufferLines) * columns];
    std::string s(t, static_cast<size_t>(columns));
    // For a blank line the search gives npos, and npos + 1 is 0, so the whole string is erased and
    // an empty line is returned.
    s.erase(s.find_last_not_of(' ') + 1);
    lines.push_back(std::move(s));
  }
  return lines;
}
