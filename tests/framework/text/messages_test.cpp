// The message and prompt routines: printing, the page pause, questions, text and number entry, CTextOutput.
#include "framework/text/messages.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/text/text_output.h"
#include "framework/text_console_fixture.h"
#include "platform/backend.h"  // the caret's hide count
#include "support/temp_dir.h"

namespace {

// Drives the message, prompt and entry routines through a scripted console: Keys queues input, a
// routine prints or reads, and the checks look at its result, the display's ring and the lines
// recorded for PrintedLines. SetUp makes a display of 80 columns, 25 rows and 200 ring lines
// current, and loops that need a clean start call it again. Queued keys are taken in order, and a
// wait that finds none left sees the window closed, so each test must queue exactly what its
// prompts consume.
class MessagesTest : public TextConsoleTest {
 protected:
  void SetUp() override {
    TextConsoleTest::SetUp();
    td = MakeDisplay(80, 25, 200);
    MakeCurrent(td.get());
  }
  // The characters of every ring row, joined.
  std::string AllText() const {
    std::string all;
    // Rows are joined without a separator, so a wrapped message compares as one text: 511
    // characters fill six rows of 80 and part of a seventh.
    for (const std::string& line : td->GetRingText()) all += line;
    return all;
  }
  static std::string ReadFile(const std::string& path) {
    // Binary mode keeps the line breaks as they were written, which the exact comparisons rely on.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Owns the display; MakeCurrent is handed only the raw pointer, so this must live as long as the
  // display is current.
  std::unique_ptr<CTextDisplay> td;
  testsupport::TempDir dir{"messages"};
};

TEST_F(MessagesTest, ALongFormattedMessageIsCutAt511Characters) {
  std::string longText(600, 'm');
  PrintMessage("%s", longText.c_str());
  EXPECT_EQ(AllText(), std::string(511, 'm'));
  EXPECT_EQ(strlen(gMessageBuffer), 511u);

  // The same while no display is current: the text is recorded, cut the same way.
  SetCurrentInput(nullptr);
  ClearPrintedLines();
  // The mark stands at position 601 and falls to the cut, so the recorded line is again 511
  // letters.
  PrintMessage("%s!", longText.c_str());
  ASSERT_EQ(PrintedLines().size(), 1u);
  EXPECT_EQ(PrintedLines()[0], std::string(511, 'm'));
}

TEST_F(MessagesTest, PrintRoutinesLeaveDataTextAlone) {
  PrintMessage("%s", "100% sure %d");
  // The text is not a format here, so its %s must come out as written.
  PrintMessageText("50% off %s");
  PrintMessageNNL("CMD: ");
  PrintMessage(nullptr);               // ends the row in progress with nothing more
  PrintMessage("%s", gMessageBuffer);  // the buffer itself as an argument
  // Clipping keeps the 80 characters that fit and starts no second row.
  PrintMessageClipped("%s", std::string(100, 'c').c_str());
  PrintMessageLines("one\ntwo");
  // PrintMessageLines leaves its last part without a line end, so the mark joins "two" to make
  // "two!".
  PrintMessageChar('!');
  EXPECT_EQ(PrintedLines(),
            (std::vector<std::string>{"100% sure %d", "50% off %s", "CMD:", "", std::string(80, 'c'), "one", "two!"}));
  ClearPrintedLines();
  PrintNewLine();  // ends the row "two!" began, of which nothing is left after the clear
  PrintMessageNNL("%d", 5);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"", "5"}));
  ClearPrintedLines();
  // The "5" was printed without a line end. After the clear the record starts a new line with
  // "more" and not with "5more".
  PrintMessage("%s", "more");
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"more"}));
}

TEST_F(MessagesTest, PressAnyKeyShowsThePromptWaitsAndErasesIt) {
  std::vector<std::string> seen;
  // The prompt is erased before PressAnyKey returns, so the row has to be captured while the key
  // arrives.
  handler.onKeyDown = [&](WPARAM) { seen.push_back(RingLine(*td)); };
  PrintMessageNNL("Done.");
  Keys("q");
  // Q answers 2, other keys 1; the page pause below uses that 2 to suspend itself.
  EXPECT_EQ(PressAnyKey(), 2);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "Done.[Press any key to continue]");
  EXPECT_EQ(RingLine(*td), "Done.");
  // Erasing the prompt puts the cursor back behind the five characters of "Done.".
  EXPECT_EQ(td->column, 5);
  EXPECT_EQ(td->hasCaret, 1);
  Keys("{ENTER}");
  EXPECT_EQ(PressAnyKey(), 1);
  EXPECT_EQ(win::State().caret.hideCount, 0);  // shown, as it was found

  // Scrolled back when the prompt comes: the view returns and the caret shows again.
  for (int i = 0; i < 40; ++i) PrintMessage("row %d", i);
  td->ScrollBackPages(-1);
  // Scrolling back hides the caret once. The prompt must undo exactly that, bringing the count
  // back to 0.
  EXPECT_EQ(win::State().caret.hideCount, 1);
  Keys("k");
  EXPECT_EQ(PressAnyKey(), 1);
  EXPECT_EQ(td->scrollOffset, 0);
  EXPECT_EQ(win::State().caret.hideCount, 0);
}

TEST_F(MessagesTest, AWrappedPromptIsErasedWholeAndTheCaretStateKept) {
  auto narrow = MakeDisplay(40, 5, 20);
  SetCurrentTD(narrow.get());
  ASSERT_EQ(narrow->hasCaret, 0);
  for (int i = 0; i < 6; ++i) PrintMessage("line %d", i);  // the bottom row is reached: the prompt scrolls
  PrintMessageNNL("%s", std::string(30, 'x').c_str());
  std::vector<std::vector<std::string>> seen;
  handler.onKeyDown = [&](WPARAM) { seen.push_back(narrow->GetRingText()); };
  // Saved after the message and before the prompt. The prompt wraps onto a new ring line, and
  // erasing it has to come back to this row and line.
  uint16_t rowBefore = narrow->row;
  int16_t lineBefore = narrow->currentLine;
  Keys("k");
  EXPECT_EQ(TDPressAnyKey(), 1);
  ASSERT_EQ(seen.size(), 1u);
  ASSERT_GE(seen[0].size(), 2u);
  // 30 letters and "[Press any" fill columns 0 to 39 exactly, so the blank after "any" lies off
  // the row. The last blank inside it is the one after "[Press", and the row breaks there.
  EXPECT_EQ(seen[0][seen[0].size() - 2], std::string(30, 'x') + "[Press");
  EXPECT_EQ(seen[0].back(), "any key to continue]");
  EXPECT_EQ(RingLine(*narrow), std::string(30, 'x'));
  EXPECT_EQ(narrow->column, 30);
  EXPECT_EQ(narrow->row, rowBefore);
  EXPECT_EQ(narrow->currentLine, lineBefore);
  EXPECT_EQ(narrow->hasCaret, 0);  // a display without a caret is not given one
  // Printing goes on in the row that the prompt interrupted, which shows that the ring position
  // was restored and not just the picture.
  PrintMessage("after");
  EXPECT_EQ(RingLine(*narrow, 1), std::string(30, 'x') + "after");
}

TEST_F(MessagesTest, AutoPauseAsksEveryPageAndQSuspendsItUntilTheNextInput) {
  td->SetPauseCallback(TextDisplayPause, 0);
  td->SetPageLines();
  SetTDAutoPause(1);
  EXPECT_EQ(GetTDAutoPause(), 1);
  int pauses = 0;
  std::string prompt;
  handler.onKeyDown = [&](WPARAM) {
    ++pauses;
    prompt = RingLine(*td);
  };
  Keys("q");
  // At 24 lines a page, 130 rows would pause five times had Q not suspended pausing after the
  // first.
  for (int i = 0; i < 130; ++i) PrintMessage("row %d", i);
  EXPECT_EQ(pauses, 1);  // Q: no more pauses
  EXPECT_EQ(prompt, "[Press any key to continue]");
  EXPECT_EQ(AIsQuitting(), 0);
  // 2 is the suspended state: pausing stays switched on but asks nothing until an input resets it
  // to 1.
  EXPECT_EQ(GetTDAutoPause(), 2);
  for (const std::string& line : td->GetRingText()) EXPECT_EQ(line.find("[Press"), std::string::npos);

  // The next input resumes pausing; right after a page pause PressAnyKey stays quiet.
  Keys("a");
  WaitInputKey();
  EXPECT_EQ(GetTDAutoPause(), 1);
  Keys("b");
  for (int i = 0; i < 24; ++i) PrintMessage("again %d", i);
  // The handler counts keys, not prompts: q, a and b make 3, so the 24 rows brought a single
  // pause.
  EXPECT_EQ(pauses, 3);
  EXPECT_EQ(PressAnyKey(), 1);  // nothing is queued: it must not have waited
  // Had PressAnyKey waited, the empty queue would have closed the window and set this flag.
  EXPECT_EQ(AIsQuitting(), 0);
  EXPECT_EQ(pauses, 3);
}

TEST_F(MessagesTest, QuestionsAndTheirAnswersWhenTheQuitComes) {
  Keys("y");
  EXPECT_EQ(ConfirmQuit(), 1);
  // The answer ends its row, so the question is found one line above the cursor's.
  EXPECT_EQ(RingLine(*td, 1), "Are you sure you want to quit? YES");
  Keys("x");
  // AskYesNo takes one key, and x counts as no. WaitYesNo below passes over a and b until it gets
  // a y or n.
  EXPECT_EQ(AskYesNo(), 0);
  EXPECT_EQ(RingLine(*td, 1), "NO");
  Keys("abn");
  EXPECT_EQ(WaitYesNo(), 0);
  EXPECT_EQ(RingLine(*td, 1), "NO");
  Keys("{F1}y");
  EXPECT_EQ(WaitYesNo(), 1);
  Keys("k");
  EXPECT_EQ(InputKeyEcho(), 'K');
  EXPECT_EQ(RingLine(*td), "K");
  Keys("{ENTER}");
  // Enter is returned as 13 but not echoed, so the row still reads "K".
  EXPECT_EQ(InputKeyEcho(), 13);
  EXPECT_EQ(RingLine(*td), "K");
  Keys("{F1}");  // code 112 is in 32-126: echoed as the character of that code
  EXPECT_EQ(InputKeyEcho(), static_cast<int>(win::VK_F1));
  EXPECT_EQ(RingLine(*td), "Kp");

  // Nothing left: the window is closed while the question waits.
  EXPECT_EQ(WaitYesNo(), 0);
  EXPECT_EQ(AIsQuitting(), 1);
  EXPECT_EQ(AskYesNo(), 0);
  // K and p were echoed without a line end. The two questions cut short by the quit leave a single
  // NO behind them.
  EXPECT_EQ(RingLine(*td, 1), "KpNO");
  EXPECT_EQ(WaitInputKey(), 0);
  EXPECT_EQ(PressAnyKey(), 1);
}

// A function pointer lets one table cover the four typed entry routines, and the value is widened
// to 64 bits so that INT32_MIN and 65535 both fit.
struct NumberCase {
  const char* keys;
  int (*read)(int64_t* value);
  int result;
  int64_t value;
};

int ReadInt(int64_t* v) {
  // The preset 77 shows whether anything was stored: an empty entry must leave it in place.
  int32_t x = 77;
  int r = InputInt(&x);
  *v = x;
  return r;
}
int ReadU16(int64_t* v) {
  uint16_t x = 77;
  int r = InputU16(&x);
  *v = x;
  return r;
}
// The same type as ReadU16 but another rule out of range: 70000 gives 0 here, while ReadU16 keeps
// the low 16 bits, 70000 - 65536 = 4464.
int ReadWord(int64_t* v) {
  uint16_t x = 77;
  int r = InputWord(&x);
  *v = x;
  return r;
}
int ReadByte(int64_t* v) {
  uint8_t x = 77;
  int r = InputByte(&x);
  *v = x;
  return r;
}

TEST_F(MessagesTest, NumberEntry) {
  // Text without digits still counts as an entry and stores 0; only an empty one returns 0. Int
  // entry stops at the limits of 32 bits. The long number gives 65535 as U16, which is also what
  // the low 16 bits of INT32_MAX are.
  const NumberCase cases[] = {
      {"12abc{ENTER}", ReadInt, 1, 12},
      {"{ENTER}", ReadInt, 0, 77},  // empty: nothing stored
      {"abc{ENTER}", ReadInt, 1, 0},
      {" -42{ENTER}", ReadInt, 1, -42},
      {"99999999999{ENTER}", ReadInt, 1, INT32_MAX},
      {"-99999999999{ENTER}", ReadInt, 1, INT32_MIN},
      {"300{ENTER}", ReadByte, 1, 0},
      {"255{ENTER}", ReadByte, 1, 255},
      {"-1{ENTER}", ReadByte, 1, 0},
      {"{ENTER}", ReadByte, 0, 77},
      {"70000{ENTER}", ReadU16, 1, 70000 & 0xFFFF},
      {"-1{ENTER}", ReadU16, 1, 65535},
      {"99999999999{ENTER}", ReadU16, 1, 65535},
      {"70000{ENTER}", ReadWord, 1, 0},
      {"65535{ENTER}", ReadWord, 1, 65535},
      {"12", ReadInt, 1, 12},  // the quit ends the entry with what was typed
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.keys);
    // A new display for each case keeps the typed text of one case out of the next.
    SetUp();
    Keys(c.keys);
    int64_t value = 0;
    EXPECT_EQ(c.read(&value), c.result);
    EXPECT_EQ(value, c.value);
  }
}

TEST_F(MessagesTest, TextEntryLimitsAndModes) {
  std::string many(600, 'z');
  // 0 and 1000 are both taken as 512, the largest entry.
  for (int max : {0, 1000, 512}) {
    SCOPED_TRACE(max);
    SetUp();
    Keys(many);
    EXPECT_EQ(std::string(GetInputString(max)), std::string(512, 'z'));
    // No Enter was queued, so the entry ended by itself at its limit. Had it waited for more than
    // the 600 keys, the quit would have come.
    EXPECT_EQ(AIsQuitting(), 0);
  }
  SetUp();
  Keys("abcdefg");
  EXPECT_STREQ(GetInputString(5), "abcde");

  // Simple entry ignores Home; the line editor moves back to the start.
  const struct {
    uint8_t mode;
    uint8_t defaultMode;
    // A mode set beforehand wins and the default counts only while it is 0; 0 in both means simple
    // entry. In the editor the answer is just "c" when Enter follows it directly, so the prefilled
    // cases below press End first to keep the rest.
    const char* answer;
  } modes[] = {{0, 0, "abc"}, {1, 2, "abc"}, {0, 2, "c"}, {2, 1, "c"}, {3, 0, "c"}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.mode * 10 + m.defaultMode);
    SetUp();
    SetInputMode(m.mode);
    Keys("ab{HOME}c{ENTER}");
    EXPECT_STREQ(InputString(40, m.defaultMode), m.answer);
  }
  EXPECT_EQ(GetInputMode(0), 3);
  SetInputMode(0);
  EXPECT_EQ(GetInputMode(0), 1);
  EXPECT_EQ(GetInputMode(2), 2);

  // Prefilled answers: overtype and insert differ, an empty answer gives 0.
  char* answer = nullptr;
  SetUp();
  SetInputMode(2);
  // Over "ab", c replaces the a in mode 2 and gives "cb"; mode 3 inserts it and gives "cab".
  Keys("{HOME}c{END}{ENTER}");
  EXPECT_EQ(InputStringPrefill(&answer, "ab", 0), 1);
  EXPECT_STREQ(answer, "cb");
  SetUp();
  SetInputMode(3);
  Keys("{HOME}c{END}{ENTER}");
  EXPECT_EQ(EditInputStringPrefill(&answer, "ab"), 1);
  EXPECT_STREQ(answer, "cab");
  SetUp();
  Keys("{BACK}d{ENTER}");
  // The prefill text is the input buffer itself, so the routine must not clear the buffer before
  // it has taken the old answer over.
  strcpy(gInputBuffer, "abc");
  EXPECT_EQ(GetInputStringPrefill(&answer, gInputBuffer), 1);  // the last answer as the start of the next
  EXPECT_STREQ(answer, "abd");
  EXPECT_EQ(RingLine(*td, 1), "abd");
  SetUp();
  Keys("{ENTER}");
  // Reset so that the check below proves an empty entry stores no pointer.
  answer = nullptr;
  EXPECT_EQ(GetInputStringPrefill(&answer, nullptr), 0);
  EXPECT_EQ(answer, nullptr);
  EXPECT_EQ(GetInputBuffer(), gInputBuffer);
}

TEST_F(MessagesTest, TextOutputWritesTheSameLineToScreenAndFile) {
  std::string path = dir.Path() + "/help.txt";
  {
    // The inner scope destroys the object before the file is read back, and with it everything
    // written must have reached the disk.
    CTextOutput out;
    EXPECT_EQ(out.OpenFile(nullptr), 0);
    EXPECT_EQ(out.OpenFile(""), 0);
    EXPECT_EQ(out.PrintLine(nullptr), 0);
    ASSERT_EQ(out.OpenFile(path.c_str()), 1);
    EXPECT_EQ(out.SetDisplay(td.get()), 1);
    EXPECT_EQ(out.PrintLine("%s", "100% sure"), 1);
    EXPECT_EQ(out.NewLine(), 1);
    EXPECT_EQ(out.NewLineFile(), 1);
    EXPECT_EQ(out.NewLineDisplay(), 1);
    EXPECT_EQ(out.PrintLine("%s", std::string(600, 'L').c_str()), 1);
  }
  // The three breaks come from the printed line, NewLine and NewLineFile; NewLineDisplay adds none
  // here. The long line is cut to 510 characters so that its break still fits in 511.
  EXPECT_EQ(ReadFile(path), "100% sure\n\n\n" + std::string(510, 'L') + "\n");
  auto lines = td->GetRingText();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "100% sure");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], std::string(80, 'L'));
  CTextOutput screenOnly;
  EXPECT_EQ(screenOnly.NewLineFile(), 1);
  EXPECT_EQ(screenOnly.NewLineDisplay(), 1);
  unlink(path.c_str());
}

TEST_F(MessagesTest, PrintedLinesFollowTheCurrentDisplayAndTheSnapHoldsItsRing) {
  PrintMessage("first");
  ClearPrintedLines();
  PrintMessage("second");
  PrintMessageNNL("third");
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"second", "third"}));

  const std::string& out = dir.Path();
  win::headless::SetOutputDir(out.c_str());
  ASSERT_TRUE(win::Snap("ring"));
  // The snapshot is taken from the ring, so "first" is still there although the record was cleared
  // after it.
  EXPECT_EQ(ReadFile(out + "/ring.txt"), "first\nsecond\nthird\n");

  // No display: printing is recorded and never touches a display.
  SetCurrentInput(nullptr);
  ClearPrintedLines();
  PrintMessage("kept %d", 1);
  PrintNewLine();
  PrintMessageLines("a\nb");
  // With no display there is nothing to wait on: the prompt returns 1 at once and leaves no text
  // in the record.
  EXPECT_EQ(TDPressAnyKey(), 1);
  EXPECT_EQ(AskYesNo(), 0);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"kept 1", "", "a", "bNO"}));
  ASSERT_TRUE(win::Snap("none"));
  // Without a ring the snapshot is written from the recorded lines.
  EXPECT_EQ(ReadFile(out + "/none.txt"), "kept 1\n\na\nbNO\n");
}

TEST_F(MessagesTest, SwitchTDMovesPrintingAndTheCaret) {
  auto full = MakeDisplay(80, 30, 50);
  full->hasCaret = 1;
  td->Print("main text", 1, 0);
  // Null is refused and leaves the current display alone, while switching to the one already
  // current succeeds.
  EXPECT_EQ(SwitchTD(nullptr), 0);
  EXPECT_EQ(SwitchTD(td.get()), 1);
  ASSERT_EQ(SwitchTD(full.get()), 1);
  EXPECT_EQ(GetCurrentTD(), full.get());
  EXPECT_EQ(GetCurrentInput()->GetTextDisplay(), full.get());
  EXPECT_TRUE(CellIs(*td, 0, 0, 0x000000));  // the old display's area was blanked
  PrintMessage("on the full screen");
  EXPECT_EQ(RingLine(*full, 1), "on the full screen");
  // Only the picture of the old display was blanked. Its ring keeps the text.
  EXPECT_EQ(RingLine(*td, 1), "main text");
  // full is destroyed when this test ends, before the fixture's td, so the current display must
  // not stay on it.
  SwitchTD(td.get());
  EXPECT_EQ(GetCurrentTD(), td.get());
}

struct ArgCase {
  const char* text;
  size_t size;
  std::vector<std::string> words;
};

TEST_F(MessagesTest, ParseStringArgTakesOneWordAtATime) {
  // Size 5 keeps four characters, "tool", and skips the rest of that word, so the next call finds
  // x and not "ongword". A line break ends the words of a line.
  const ArgCase cases[] = {
      {"  N 12 -OPT", 64, {"N", "12", "-OPT"}},
      {"word\nnext", 64, {"word"}},
      {"toolongword x", 5, {"tool", "x"}},
      {"", 64, {}},
  };
  for (const ArgCase& c : cases) {
    SCOPED_TRACE(c.text);
    const char* cursor = c.text;
    std::vector<std::string> words;
    std::vector<char> word(c.size);
    while (ParseStringArg(&cursor, word.data(), word.size()) == 1 && word[0]) words.push_back(word.data());
    EXPECT_EQ(words, c.words);
  }
  const char* cursor = "a b";
  char word[8];
  ASSERT_EQ(ParseStringArg(&cursor, word, sizeof(word)), 1);
  EXPECT_STREQ(cursor, " b");  // left on the blank that ended the word
  EXPECT_EQ(ParseStringArg(nullptr, word, sizeof(word)), 0);
  EXPECT_EQ(RingLine(*td, 1), "ERROR (ParseStringArg): Missing param(s)");
  EXPECT_EQ(ParseStringArg(&cursor, nullptr, 8), 0);
}

}  // namespace
