// The text display: wrap, ring, scroll-back, auto-pause, attributes, fonts and sizing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/text/text_display.h"
#include "framework/text_console_fixture.h"

namespace {

using TextDisplayTest = TextConsoleTest;

// Text of `n` characters: words of `word` letters separated by single blanks.
std::string Words(int n, int word) {
  std::string s;
  while (static_cast<int>(s.size()) < n) s += (static_cast<int>(s.size()) % (word + 1) == word) ? ' ' : 'a';
  return s;
}

struct WrapCase {
  const char* name;
  std::string text;
  int newline;
  std::vector<std::string> rows;  // the ring, cursor's row last
  int column;                     // cursor column after printing
};

TEST_F(TextDisplayTest, WrapsAtTheEdgeAsTheRuleSays) {
  std::string blankAt63 = std::string(63, 'x') + " " + "tail";  // a blank exactly in the last column
  std::string wordTo63 = std::string(50, 'a') + " " + std::string(13, 'b') + " next";  // word ends at column 63
  std::string blankTooFar = std::string(39, 'a') + " " + std::string(40, 'b');         // only blank at column 39
  std::string sentence = Words(70, 9);                                                 // blanks at 9, 19, ... 59, 69
  const WrapCase cases[] = {
      {"sentence breaks after the last blank in columns 40-63",
       sentence,
       1,
       {sentence.substr(0, 59), sentence.substr(60, 9), ""},
       0},
      {"a word longer than a row is cut at the edge",
       std::string(70, 'w'),
       0,
       {std::string(64, 'w'), std::string(6, 'w')},
       6},
      {"a blank in the last column ends the row after it", blankAt63, 0, {std::string(63, 'x'), "tail"}, 4},
      {"a word ending at column 63 moves when a blank stands before it",
       wordTo63,
       0,
       {std::string(50, 'a'), std::string(13, 'b') + " next"},
       18},
      {"without a blank in the last 24 columns the row is cut",
       blankTooFar,
       0,
       {std::string(39, 'a') + " " + std::string(24, 'b'), std::string(16, 'b')},
       16},
      {"exactly a row with newline leaves one empty row", std::string(64, 'r'), 1, {std::string(64, 'r'), "", ""}, 0},
      {"exactly a row without newline still ends the row", std::string(64, 'r'), 0, {std::string(64, 'r'), ""}, 0},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto td = MakeDisplay(64, 10, 20);
    EXPECT_EQ(td->Print(c.text.c_str(), c.newline, 0), 1);
    EXPECT_EQ(td->GetRingText(), c.rows);
    EXPECT_EQ(td->column, c.column);
    EXPECT_EQ(td->row, c.rows.size() - 1);
  }
}

TEST_F(TextDisplayTest, WrappedRowsStartAtTheMarginAndNoWrapCutsExactly) {
  auto td = MakeDisplay(20, 5, 10);
  ASSERT_EQ(td->SetColumnMargin(4), 1);
  td->Print("one two three four five six", 1, 0);
  EXPECT_EQ(td->GetRingText(), (std::vector<std::string>{"    one two three", "    four five six", ""}));
  EXPECT_EQ(td->column, 4);

  auto editor = MakeDisplay(10, 5, 10);
  editor->PrintNoWrap("abcde fghijklmn", 0, 0);
  EXPECT_EQ(editor->GetRingText(), (std::vector<std::string>{"abcde fghi", "jklmn"}));
  EXPECT_EQ(editor->column, 5);
}

TEST_F(TextDisplayTest, OutputNeverWritesPastTheRightEdge) {
  auto td = MakeDisplay(10, 3, 3);
  td->SetColumn(0);
  td->PrintClipped("0123456789ABC", 0, 0);  // fills the row to its edge
  EXPECT_EQ(td->column, 10);
  td->PutText("XYZ", 0, 3);  // no room left on this row: dropped
  td->SetRow(1);
  EXPECT_EQ(RingLine(*td), "");  // the next ring line is untouched
  EXPECT_EQ(td->GetRingText()[0], "0123456789");
  // Printing (wrapped) from the edge starts on the next row.
  td->SetRow(0);
  td->column = 10;
  td->Print("hi", 0, 0);
  EXPECT_EQ(td->GetRingText(), (std::vector<std::string>{"0123456789", "hi"}));
}

TEST_F(TextDisplayTest, PrintLinesSplitsAtEachNewline) {
  auto td = MakeDisplay(30, 5, 10);
  td->PrintLines("first\n\nthird\nrest");
  EXPECT_EQ(td->GetRingText(), (std::vector<std::string>{"first", "", "third", "rest"}));
  EXPECT_EQ(td->column, 4);
}

TEST_F(TextDisplayTest, ScrollBackStopsAtTheOldestKeptLineAndOutputReturns) {
  auto td = MakeDisplay(40, 25, 100);
  for (int i = 0; i < 150; ++i) td->Print(("line " + std::to_string(i)).c_str(), 1, 0);
  ASSERT_EQ(td->wrapped, 1);
  td->ScrollBackPages(-1);
  EXPECT_EQ(td->scrollOffset, -25);
  td->ScrollBackPages(-1);
  td->ScrollBackPages(-1);
  td->ScrollBackPages(-1);
  EXPECT_EQ(td->scrollOffset, -75);  // 100 lines kept, 25 shown

  // The top row now shows the oldest line kept (line 51: 50 ... 149 and the empty cursor line).
  std::vector<uint32_t> shown = RowPixels(*td, 0);
  auto reference = MakeDisplay(40, 25, 100);
  reference->Print("line 51", 0, 0);
  EXPECT_EQ(RowPixels(*reference, 0), shown);

  td->ScrollBackPages(1);
  EXPECT_EQ(td->scrollOffset, -50);
  td->Print("x", 0, 0);  // any output returns to the bottom
  EXPECT_EQ(td->scrollOffset, 0);
  EXPECT_EQ(td->viewLine, td->currentLine);

  // Fewer lines than rows: nothing to scroll back over.
  auto shortRing = MakeDisplay(40, 25, 100);
  shortRing->Print("only", 1, 0);
  shortRing->ScrollBack(-5);
  EXPECT_EQ(shortRing->scrollOffset, 0);
}

TEST_F(TextDisplayTest, RedrawShowsTheLastRowsOfTheRing) {
  auto td = MakeDisplay(20, 3, 5);
  for (const char* s : {"a", "b", "c", "d", "e", "f"}) td->Print(s, 1, 0);
  // Ring of 5 lines: "c" "d" "e" "f" and the blank cursor line; rows show e, f, cursor.
  td->Redraw();
  auto reference = MakeDisplay(20, 3, 5);
  reference->Print("e", 1, 0);
  reference->Print("f", 1, 0);
  EXPECT_EQ(RowPixels(*td, 0), RowPixels(*reference, 0));
  EXPECT_EQ(RowPixels(*td, 1), RowPixels(*reference, 1));
  EXPECT_EQ(td->GetRingText(), (std::vector<std::string>{"c", "d", "e", "f", ""}));
}

int gPauses = 0;
int gPauseAnswer = 1;
int CountingPause(CTextDisplay*) {
  ++gPauses;
  return gPauseAnswer;
}

TEST_F(TextDisplayTest, AutoPauseCountsPagesAndTheSuspendedState) {
  auto td = MakeDisplay(40, 25, 100);
  td->SetPauseCallback(CountingPause, 0);
  td->SetPageLines();
  EXPECT_EQ(td->pageLines, 24);
  td->SetAutoPause(1);
  gPauses = 0;
  gPauseAnswer = 1;
  for (int i = 0; i < 48; ++i) td->Print("x", 1, 0);
  EXPECT_EQ(gPauses, 2);
  EXPECT_TRUE(td->IsPageStart());

  // A wrapped message counts each of its rows.
  for (int i = 0; i < 23; ++i) td->Print("x", 1, 0);
  td->Print(std::string(50, 'w').c_str(), 1, 0);  // two rows
  EXPECT_EQ(gPauses, 3);

  // Answer 2 suspends pausing until the next input resets the count.
  gPauseAnswer = 2;
  td->ResetPauseCount();
  for (int i = 0; i < 24; ++i) td->Print("x", 1, 0);
  EXPECT_EQ(gPauses, 4);
  EXPECT_EQ(td->GetAutoPause(), 2);
  for (int i = 0; i < 100; ++i) td->Print("x", 1, 0);
  EXPECT_EQ(gPauses, 4);
  td->ResetPauseCount();
  EXPECT_EQ(td->GetAutoPause(), 1);

  // Printing without newline is never counted; a page length of 0 pauses every line.
  gPauseAnswer = 1;
  td->pageLines = 0;
  td->Print("no newline", 0, 0);
  EXPECT_EQ(gPauses, 4);
  td->NewLine();
  EXPECT_EQ(gPauses, 5);

  // Without a routine the display says so once per page, without counting that line.
  auto bare = MakeDisplay(60, 3, 20);
  bare->SetPageLines();
  bare->SetAutoPause(1);
  bare->Print("1", 1, 0);
  bare->Print("2", 1, 0);
  EXPECT_EQ(RingLine(*bare, 1), "ERROR (CheckAutoPause): TextDisplayPause undefined");
  EXPECT_EQ(bare->pauseCount, 0);
}

TEST_F(TextDisplayTest, InverseSpansSurviveARedraw) {
  constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;
  auto td = MakeDisplay(20, 3, 6);
  ASSERT_EQ(td->SetAttribute(1), 0);  // no attribute buffer yet
  ASSERT_EQ(td->CreateAttributes(), 1);
  td->Print("  ", 0, 0);
  td->SetAttribute(1);
  td->Print("   ", 0, 0);
  td->SetAttribute(1);
  td->Print("  ", 1, 0);
  auto check = [&] {
    for (int c = 0; c < 7; ++c) {
      SCOPED_TRACE(c);
      EXPECT_TRUE(CellIs(*td, 0, c, (c >= 2 && c < 5) ? kWhite : kBlack));
    }
  };
  check();  // as printed
  win::FillRect(gMainWindow, 0, 0, kWindowW, kWindowH, win::RGB(0, 0, 255));
  ASSERT_EQ(td->Redraw(), 1);
  check();  // from the ring and its marks
  EXPECT_EQ(td->foreground[0], 255);
  EXPECT_EQ(td->background[0], 0);

  // A ring line that is reused loses the marks of what it held.
  for (int i = 0; i < 6; ++i) td->Print("", 1, 0);
  ASSERT_EQ(td->currentLine, 1);
  td->Redraw();
  EXPECT_TRUE(CellIs(*td, 1, 3, kBlack));  // row 1 shows ring line 0 again
}

TEST_F(TextDisplayTest, AttributeBufferFollowsAGrowingRing) {
  auto td = MakeDisplay(10, 3, 4);
  ASSERT_EQ(td->CreateAttributes(), 1);
  td->SetAttribute(1);
  td->Print("ab", 0, 0);
  td->SetAttribute(1);
  ASSERT_EQ(td->Resize(30, 8), 1);
  EXPECT_EQ(td->bufferLines, 8);
  EXPECT_EQ(static_cast<int>(td->attributes.size()), td->bufferSize);
  EXPECT_EQ(td->attributes[0], 1);  // the marks keep their characters
  EXPECT_EQ(td->attributes[2], 1);
  td->SetRow(7);
  ASSERT_EQ(td->SetColumn(29), 1);
  EXPECT_EQ(td->SetAttribute(1), 1);  // the last cell of the grown ring
  EXPECT_EQ(td->attributes[7 * 30 + 29], 1);
  td->Redraw();
  // A ring that would pass the 16-bit size is refused and nothing changes.
  EXPECT_EQ(td->Resize(5000, 8), 0);
  EXPECT_EQ(td->columns, 30);
}

TEST_F(TextDisplayTest, BufferAndPositionLimits) {
  CTextDisplay noSize;
  noSize.SetWindow(gMainWindow, 0, 0);
  EXPECT_EQ(noSize.InitBuffer(10), 0);
  EXPECT_EQ(PrintedLines().back(), "ERROR (InitBuffer): Invalid display size 0");
  EXPECT_EQ(noSize.Print("no ring", 1, 0), 0);  // and no crash

  CTextDisplay wide;
  wide.SetSize(128, 25);
  EXPECT_EQ(wide.InitBuffer(300), 0);  // 128 x 300 >= 32768
  EXPECT_EQ(wide.InitBuffer(0), 0);
  EXPECT_EQ(wide.InitBuffer(255), 1);

  auto td = MakeDisplay(64, 25, 50);
  EXPECT_EQ(td->SetColumn(64), 0);
  EXPECT_EQ(td->SetColumn(63), 1);
  EXPECT_EQ(td->SetRow(-1), 0);
  EXPECT_EQ(td->SetRow(25), 0);
  EXPECT_EQ(td->SetRow(24), 1);
  EXPECT_EQ(td->currentLine, 24);
  EXPECT_EQ(td->usedLines, 25);
  EXPECT_EQ(td->SetMarginFraction(1.0), 0);
  EXPECT_EQ(td->SetMarginAligned(0.5, "centre"), 1);
  EXPECT_EQ(td->margin, 29);
  EXPECT_EQ(td->GetAlignedColumn(1.0, std::string(70, 'x').c_str()), -6);
}

TEST_F(TextDisplayTest, EraseBackAndCursorBackStopWhereTheyShould) {
  auto td = MakeDisplay(10, 4, 8);
  td->Print("> ", 0, 0);
  td->SetColumnMargin(2);
  td->Print("abc", 0, 0);
  td->EraseBack(10);  // not past the margin
  EXPECT_EQ(td->column, 2);
  EXPECT_EQ(RingLine(*td), ">");

  // Back over a row end: onto the last column of the line before.
  td->PrintNoWrap("12345678xy", 0, 0);
  EXPECT_EQ(td->row, 1);
  EXPECT_EQ(td->GetRingText(), (std::vector<std::string>{"> 12345678", "  xy"}));
  td->CursorBack(3, 0);
  EXPECT_EQ(td->row, 0);
  EXPECT_EQ(td->column, 9);
  EXPECT_EQ(td->usedLines, 1);
  EXPECT_EQ(td->GetRingText(), (std::vector<std::string>{"> 1234567"}));
  td->CursorBack(2, 1);  // keeping the characters
  EXPECT_EQ(td->column, 7);
  EXPECT_EQ(RingLine(*td), "> 1234567");

  // A cursor left of the margin is put on the margin, and nothing is blanked.
  td->SetColumnMargin(8);
  td->SetColumn(5);
  td->EraseBack(1);
  EXPECT_EQ(td->column, 8);
  EXPECT_EQ(RingLine(*td), "> 1234567");
}

TEST_F(TextDisplayTest, FontChainFallsBackWhenAFaceIsNotFixedPitch) {
  auto td = MakeDisplay(10, 3, 3);
  int step = -1;
  ASSERT_EQ(td->SetDefaultFont(1, &step), 1);
  EXPECT_EQ(step, 1);
  EXPECT_EQ(td->stockFont, kTDSystemFixedFont);
  EXPECT_EQ(td->charWidth, 8);
  EXPECT_EQ(td->lineHeight, 15);

  TDFontInfo proportional;
  proportional.face = "DejaVu Sans";
  proportional.height = 12;
  proportional.weight = 400;
  ASSERT_EQ(td->SetFont(&proportional, 1, &step), 1);
  EXPECT_EQ(step, 1);  // the chain took over
  EXPECT_EQ(td->stockFont, kTDSystemFixedFont);
  EXPECT_EQ(proportional.face, "DejaVu Sans");  // the caller's spec is left alone

  // A face that is not installed is not fixed-pitch either.
  TDFontInfo missing;
  missing.face = "No Such Face Anywhere";
  missing.height = 12;
  missing.weight = 400;
  ASSERT_EQ(td->SetFont(&missing, 2, &step), 1);
  EXPECT_EQ(step, 1);
  EXPECT_EQ(td->charWidth, 16);
  EXPECT_EQ(td->lineHeight, 30);

  proportional.flags = kTDFontAcceptAny;
  ASSERT_EQ(td->SetFont(&proportional, 2, &step), 1);
  EXPECT_EQ(step, 0);
  EXPECT_EQ(td->lineHeight, 24);
  EXPECT_EQ(td->stockFont, 0);

  TDFontInfo fixed;
  fixed.face = "Courier New";
  fixed.height = 12;
  ASSERT_EQ(td->SetFont(&fixed, 1, &step), 1);
  EXPECT_EQ(step, 0);
  EXPECT_EQ(td->lineHeight, 12);

  // The step found first is handed on to the other displays.
  ASSERT_EQ(td->SetFallbackFont(3, 1), 1);  // bold: a font of its own, not the stock one
  EXPECT_EQ(td->stockFont, 0);
  EXPECT_EQ(td->lineHeight, 13);
  ASSERT_EQ(td->SetFallbackFont(4, 1), 1);
  EXPECT_EQ(td->stockFont, kTDSystemFixedFont);
  ASSERT_EQ(td->SetFallbackFont(2, 2), 1);  // a created font at twice the height
  EXPECT_EQ(td->stockFont, 0);
  EXPECT_EQ(td->lineHeight, 30);

  CTextDisplay noWindow;
  EXPECT_EQ(noWindow.SetDefaultFont(1, &step), 0);

  TDFontInfo chain;
  for (int s : {1, 2, 3, 4, 5}) {
    chain.SetFallback(s);
    SCOPED_TRACE(s);
    EXPECT_EQ(chain.face, s == 2 ? "Courier New" : s == 3 ? "Courier" : "Fixedsys");
    EXPECT_EQ(chain.flags, s == 2 || s == 3 ? kTDFontBlankWidth : s == 4 ? kTDFontAcceptAny : 0);
  }
}

TEST_F(TextDisplayTest, AutoTextSizeFitsTheClientAreaWithinTheCreatedSize) {
  auto td = MakeDisplay(80, 40, 100, 0, 161);
  ASSERT_EQ(td->AutoTextSize(0, 0), 1);
  EXPECT_EQ(td->columns, 80);                  // 640 / 8, the created maximum
  EXPECT_EQ(td->rows, (kWindowH - 161) / 15);  // 21
  ASSERT_EQ(td->AutoTextSize(400, 0), 1);
  EXPECT_EQ(td->columns, 50);
  td->Move(0, 0);
  ASSERT_EQ(td->AutoTextSize(0, 0), 1);
  EXPECT_EQ(td->rows, 32);  // 480 / 15
  EXPECT_EQ(td->AutoTextSize(-1, 0), 0);

  CTextDisplay noFont;
  noFont.SetWindow(gMainWindow, 0, 0);
  noFont.SetSize(60, 3);
  noFont.InitBuffer(3);
  EXPECT_EQ(noFont.AutoTextSize(0, 0), 0);
  EXPECT_EQ(noFont.GetRingText()[0], "ERROR (AutoTextSize): Font size is 0");  // on the display itself
}

TEST_F(TextDisplayTest, ResizeKeepsTheCursorOnTheScreen) {
  auto td = MakeDisplay(20, 10, 30);
  for (int i = 0; i < 12; ++i) td->Print("x", 1, 0);
  EXPECT_EQ(td->row, 9);
  td->Resize(0, 5);
  EXPECT_EQ(td->rows, 5);
  EXPECT_EQ(td->row, 4);
  EXPECT_EQ(td->cursorY, 4 * 15);
  td->Resize(0, 20);  // growing: onto the last used line
  EXPECT_EQ(td->row, 12);
  EXPECT_EQ(td->columns, 20);
}

struct AlignCase {
  const char* name;
  int (CTextDisplay::*print)(double, const char*, int);
  double fraction;
  std::string text;
  std::vector<std::string> rows;  // the ring, cursor's row last
  int margin;
};

TEST_F(TextDisplayTest, AlignedPrintingPlacesClipsAndWraps) {
  const AlignCase cases[] = {
      {"centred", &CTextDisplay::PrintAligned, 0.5, "abcd", {"        abcd", ""}, 0},
      {"right", &CTextDisplay::PrintAligned, 1.0, "abcd", {"                abcd", ""}, 0},
      {"longer than a row: from column 0, clipped",
       &CTextDisplay::PrintAligned,
       0.5,
       std::string(26, 'z'),
       {std::string(20, 'z'), ""},
       0},
      {"with the margin", &CTextDisplay::PrintAlignedMargin, 0.5, "abcd", {"        abcd", "        "}, 8},
      {"wrap, fitting: placed", &CTextDisplay::PrintAlignedWrap, 1.0, "abcd", {"                abcd", ""}, 0},
      {"wrap, longer than a row: wrapped from the cursor",
       &CTextDisplay::PrintAlignedWrap,
       0.5,
       "aaaa bbbb cccc dddd eeee",
       {"aaaa bbbb cccc dddd ", "eeee", ""},
       0},
  };
  for (const AlignCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto td = MakeDisplay(20, 5, 10);
    EXPECT_EQ((td.get()->*c.print)(c.fraction, c.text.c_str(), 1), 1);
    std::vector<std::string> rows = c.rows;
    for (std::string& r : rows) r.erase(r.find_last_not_of(' ') + 1);
    EXPECT_EQ(td->GetRingText(), rows);
    EXPECT_EQ(td->margin, c.margin);
    EXPECT_EQ(td->column, c.margin);
  }
}

TEST_F(TextDisplayTest, BufferLinesLeftBehindCanBeScrolledForwardOver) {
  auto td = MakeDisplay(20, 5, 40);
  for (int i = 0; i < 12; ++i) td->Print(("l" + std::to_string(i)).c_str(), 1, 0);
  ASSERT_EQ(td->usedLines, 13);
  EXPECT_EQ(td->SetBufferLine(40), 0);
  EXPECT_EQ(td->SetBufferLine(-1), 0);
  ASSERT_EQ(td->SetBufferLine(2), 1);
  EXPECT_EQ(td->currentLine, 2);
  EXPECT_EQ(td->viewLine, 2);
  EXPECT_EQ(td->row, 2);
  EXPECT_EQ(td->usedLines, 3);
  EXPECT_EQ(td->maxUsedLines, 13);
  // Forward over the ten lines left behind, and no further.
  td->ScrollBack(100);
  EXPECT_EQ(td->scrollOffset, 8);  // 13 - max(3, 5)
  td->ScrollBack(-100);
  EXPECT_EQ(td->scrollOffset, 0);  // nothing older than the first screen
  ASSERT_EQ(td->SetLineColumn(7, 3), 1);
  EXPECT_EQ(td->row, 4);
  EXPECT_EQ(td->column, 3);
  EXPECT_EQ(td->maxUsedLines, 13);  // the larger of the two is kept

  // To the top: the oldest kept line; nothing to do while fewer lines than rows are used.
  auto ring = MakeDisplay(20, 5, 40);
  for (int i = 0; i < 12; ++i) ring->Print("x", 1, 0);
  ASSERT_EQ(ring->ScrollToTop(), 1);
  EXPECT_EQ(ring->scrollOffset, -8);
  auto few = MakeDisplay(20, 5, 40);
  few->Print("x", 1, 0);
  ASSERT_EQ(few->ScrollToTop(), 1);
  EXPECT_EQ(few->scrollOffset, 0);
}

TEST_F(TextDisplayTest, ClearStartsAfreshAndMoveCarriesTheCursor) {
  auto td = MakeDisplay(20, 3, 10);
  td->SetPauseCallback(CountingPause, 0);
  td->SetPageLines();
  td->SetAutoPause(1);
  ASSERT_EQ(td->CreateAttributes(), 1);
  td->SetColumnMargin(2);
  td->SetAttribute(1);
  td->SetKeepLine(1);
  for (int i = 0; i < 14; ++i) td->Print("text", 1, 0);
  td->ScrollBack(-3);
  ASSERT_EQ(td->Clear(), 1);
  EXPECT_EQ(td->GetRingText(), (std::vector<std::string>{""}));
  EXPECT_EQ(td->row, 0);
  EXPECT_EQ(td->column, 0);
  EXPECT_EQ(td->cursorX, td->originX);
  EXPECT_EQ(td->cursorY, td->originY);
  EXPECT_EQ(td->currentLine + td->viewLine + td->maxUsedLines + td->scrollOffset + td->margin, 0);
  EXPECT_EQ(td->wrapped + td->keepLine + td->colourMode, 0);
  EXPECT_EQ(td->usedLines, 1);
  EXPECT_EQ(td->GetAutoPause(), 0);
  EXPECT_EQ(td->pageLines, 0);
  EXPECT_EQ(td->pauseCount, 0);
  for (uint8_t a : td->attributes) ASSERT_EQ(a, 0);

  td->Print("abc", 0, 0);
  td->Move(16, 30);
  EXPECT_EQ(td->cursorX, 16 + 3 * 8);
  EXPECT_EQ(td->cursorY, 30);
}

}  // namespace
