// The keyboard input: key waits, scrolling during a prompt, text entry, the line editor and paste.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/text/text_input.h"
#include "framework/text_console_fixture.h"

namespace {

class TextInputTest : public TextConsoleTest {
 protected:
  void SetUp() override {
    TextConsoleTest::SetUp();
    td = MakeDisplay(80, 10, 100);
    MakeCurrent(td.get());
  }
  // Runs the line editor on a buffer of exactly max + 1 bytes (so that a
  // write past it is caught), after the prompt "> ".
  std::string Edit(int max, bool insert, const char* existing = nullptr) {
    std::vector<char> buffer(static_cast<size_t>(max) + 1, 0);
    if (existing) snprintf(buffer.data(), buffer.size(), "%s", existing);
    td->Print("> ", 0, 0);
    const uint8_t options[2] = {static_cast<uint8_t>(existing != nullptr), static_cast<uint8_t>(insert)};
    EXPECT_EQ(input->EditString(buffer.data(), max, options), 1);
    EXPECT_EQ(input->inputState, 0);
    return buffer.data();
  }
  std::unique_ptr<CTextDisplay> td;
};

TEST_F(TextInputTest, WaitKeyGivesCapitalLetterCodesWithOrWithoutShift) {
  Keys("y");
  EXPECT_EQ(input->WaitKey(), 89u);
  EXPECT_EQ(input->inputState, 0);
  Keys("{+Y}");
  EXPECT_EQ(input->WaitKey(), 89u);
  EXPECT_EQ(input->IsShiftDown(), 1);  // its key-up is still to come
  Keys("{F1}");
  EXPECT_EQ(input->WaitKey(), static_cast<uint32_t>(win::VK_F1));
  EXPECT_EQ(input->IsShiftDown(), 0);

  // Idle, keys go on to the game; the character message never does.
  EXPECT_EQ(input->HandleMessage(win::WM_KEYDOWN, 'A'), 0);
  EXPECT_EQ(input->HandleMessage(win::WM_CHAR, 'a'), 1);
  EXPECT_EQ(input->keyReady, 0);
}

TEST_F(TextInputTest, AQuitEndsEveryWaitWithItsAnswer) {
  // Nothing is queued: the headless user closes the window.
  EXPECT_EQ(input->WaitKey(), 0u);
  EXPECT_EQ(AIsQuitting(), 1);
  char text[8] = "";
  EXPECT_EQ(input->GetString(text, 7, 0), 1);
  EXPECT_STREQ(text, "");
  uint32_t key = 0;
  uint8_t isChar = 0;
  EXPECT_EQ(CGetStringGetKey(&key, &isChar), 2);
}

TEST_F(TextInputTest, TextTypedBeforeAQuitIsKept) {
  Keys("ab");
  char text[8] = "";
  input->GetString(text, 7, 0);
  EXPECT_STREQ(text, "ab");
  EXPECT_EQ(input->inputState, 0);
}

TEST_F(TextInputTest, PageUpDuringAPromptScrollsAndThePromptStillWaits) {
  for (int i = 0; i < 50; ++i) td->Print("filler", 1, 0);
  Keys("{PRIOR}{^UP}k");
  EXPECT_EQ(input->WaitKey(), static_cast<uint32_t>('K'));
  EXPECT_EQ(td->scrollOffset, -11);
  td->PutChar('x');  // the next character printed returns to the bottom
  EXPECT_EQ(td->scrollOffset, 0);
  Keys("{PRIOR}{^DOWN}{NEXT}{UP}");
  EXPECT_EQ(input->WaitKey(), static_cast<uint32_t>(win::VK_UP));  // Up without Ctrl is a key
  EXPECT_EQ(td->scrollOffset, 0);
}

TEST_F(TextInputTest, SimpleEntryEndsAtItsMaximumAndEditsWithBackspaceAndEscape) {
  td->Print("? ", 0, 0);
  Keys("abc");
  char text[4] = "";
  input->GetString(text, 3, 0);
  EXPECT_STREQ(text, "abc");
  EXPECT_EQ(AIsQuitting(), 0);        // it ended by itself
  EXPECT_EQ(RingLine(*td), "? abc");  // without a new row
  EXPECT_EQ(td->column, 5);

  td->NewLine();
  Keys("xy{BACK}z{HOME}{ENTER}");
  char second[16] = "";
  input->GetString(second, 15, 0);
  EXPECT_STREQ(second, "xz");
  EXPECT_EQ(RingLine(*td, 1), "xz");
  EXPECT_EQ(RingLine(*td), "");  // Enter ended the row

  Keys("abc{ESC}d{ENTER}");
  char third[16] = "";
  input->GetString(third, 15, 0);
  EXPECT_STREQ(third, "d");
  EXPECT_EQ(RingLine(*td, 1), "d");

  // Existing text counts only up to the maximum.
  char existing[4] = {'a', 'b', 'c', 0};
  input->GetString(existing, 2, 1);
  EXPECT_STREQ(existing, "ab");
}

struct EditCase {
  const char* keys;
  bool insert;
  const char* answer;
  const char* screen;  // the cursor's row when the entry ended
};

TEST_F(TextInputTest, LineEditorResultsInBothModes) {
  const EditCase cases[] = {
      // Entries left open by the quit show what the editor made of the row.
      {"abc{HOME}x", false, "x", "> xbc"},
      {"abc{HOME}x", true, "x", "> xabc"},
      {"abc{HOME}x{ENTER}", false, "x", ""},
      {"abc{HOME}x{ENTER}", true, "x", ""},
      {"abc{HOME}{END}d{ENTER}", false, "abcd", ""},
      {"go to map{^LEFT}{ENTER}", false, "go to ", ""},
      {"go to map{HOME}{^RIGHT}{ENTER}", false, "go ", ""},
      {"go to map{HOME}{^RIGHT}{^RIGHT}", false, "go to ", "> go to map"},
      {"abcd{LEFT}{LEFT}{DELETE}{END}{ENTER}", false, "abd", ""},
      {"abcd{LEFT}{LEFT}{DELETE}", false, "ab", "> abd"},
      {"abcd{LEFT}{LEFT}{BACK}", false, "a", "> acd"},
      {"abcd{LEFT}{LEFT}{INSERT}{END}{ENTER}", false, "ab cd", ""},
      {"abcd{HOME}{^INSERT}x{END}{ENTER}", false, "xabcd", ""},
      {"abcd{HOME}{^INSERT}x{END}{ENTER}", true, "xbcd", ""},
      {"abc{LEFT}{ESC}z", false, "z", "> z"},
      {"abcd{LEFT}{^BACK}{END}{ENTER}", false, "ab d", ""},
      {"ab{RIGHT}{UP}{F1}c", false, "abc", "> abc"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.keys);
    SetUp();
    Keys(c.keys);
    EXPECT_EQ(Edit(40, c.insert), c.answer);
    EXPECT_EQ(RingLine(*td), c.screen);
    if (!*c.screen) {
      // Enter: only the answer stays on the row it ended.
      std::string row = std::string("> ") + c.answer;
      row.erase(row.find_last_not_of(' ') + 1);
      EXPECT_EQ(RingLine(*td, 1), row);
    } else {
      EXPECT_EQ(AIsQuitting(), 1);
    }
  }
}

TEST_F(TextInputTest, LineEditorStopsAtItsMaximumWithoutWritingPastTheBuffer) {
  Keys("abcde");
  EXPECT_EQ(Edit(3, false), "abc");
  EXPECT_EQ(AIsQuitting(), 0);
  EXPECT_EQ(RingLine(*td), "> abc");  // ended by itself, without a new row

  // Insert mode with a tail: the text may not grow beyond max.
  SetUp();
  Keys("abc{HOME}xy{ENTER}");
  EXPECT_EQ(Edit(4, true), "x");
  SetUp();
  Keys("abcd{HOME}{INSERT}{ENTER}");
  EXPECT_EQ(Edit(5, false), "");
  SetUp();
  Keys("{ENTER}");
  EXPECT_EQ(Edit(10, false, "start"), "start");
  EXPECT_EQ(RingLine(*td, 1), "> start");
}

TEST_F(TextInputTest, PasteKeepsPrintableCharactersUpToTheMaximum) {
  win::headless::SetClipboard(std::string(600, 'p').c_str());
  Keys("{^V}");
  std::string pasted = Edit(512, false);
  EXPECT_EQ(pasted, std::string(512, 'p'));
  EXPECT_EQ(AIsQuitting(), 0);  // the entry ended at its maximum

  SetUp();
  win::headless::SetClipboard(
      "a\tb\nc\x01"
      "d\x7f");
  Keys("x{^V}{ENTER}");
  EXPECT_EQ(Edit(40, false), "xabcd");

  // Over a tail: the pasted text replaces it.
  SetUp();
  win::headless::SetClipboard("12");
  Keys("abcd{HOME}{^V}{END}{ENTER}");
  EXPECT_EQ(Edit(40, false), "12cd");

  SetUp();
  win::headless::SetClipboard("", false);
  Keys("a{^V}{ENTER}");
  EXPECT_EQ(Edit(40, false), "a");
}

struct WordCase {
  const char* text;
  int position;
  int next;
  int previous;
};

TEST_F(TextInputTest, WordJumps) {
  const WordCase cases[] = {
      {"go to map", 0, 3, 0},   {"go to map", 9, 0, 3}, {"go to map", 3, 3, 3},  {"go to map", 4, 2, 1},
      {"a//b\\c", 0, 3, 0},     {"a//b\\c", 6, 0, 1},   {"word", 1, 3, 1},       {"x", 0, 0, 0},
      {"trailing  ", 0, 10, 0}, {"  lead", 6, 0, 4},    {"go to map", 10, 0, 0}, {"go to map", -1, 0, 0},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " @" + std::to_string(c.position));
    int length = static_cast<int>(strlen(c.text));
    EXPECT_EQ(GetNextWordLength(c.text, length, c.position), c.next);
    EXPECT_EQ(GetPrevWordLength(c.text, length, c.position), c.previous);
  }
  EXPECT_EQ(GetNextWordLength(nullptr, 5, 0), 0);
}

TEST_F(TextInputTest, StepwiseEntryKeepsToItsBuffer) {
  Keys("abcdef{BACK}{ENTER}");
  char buffer[4] = "";
  int length = -1;
  ASSERT_EQ(CGetStringInit(buffer, &length, 0), 1);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(input->inputState, 2);
  uint32_t key = 0;
  uint8_t isChar = 0;
  int result = 1;
  while (result == 1 && CGetStringGetKey(&key, &isChar) == 1) {
    result = CGetStringProcessKey(buffer, &length, key, isChar, sizeof(buffer));
  }
  EXPECT_EQ(result, 2);
  ASSERT_EQ(CGetStringEnd(buffer, length), 1);
  EXPECT_STREQ(buffer, "ab");
  EXPECT_EQ(input->inputState, 0);
  td->NewLine();

  EXPECT_EQ(CGetStringInit(nullptr, &length, 0), 0);
  EXPECT_EQ(RingLine(*td, 1), "ERROR (CGetStringInit): Missing parameter(s)");
  EXPECT_EQ(CGetStringProcessKey(buffer, nullptr, 'a', 1, 4), 0);
  EXPECT_EQ(RingLine(*td, 1), "ERROR (CGetStringProcessKey): Missing parameter(s)");
}

TEST_F(TextInputTest, ACaretThatCannotBeDestroyedIsReported) {
  Keys("a");
  input->WaitKey();  // the window's first focus message has made the caret
  win::DestroyCaret();
  strcpy(gLastErrorText, "stale");
  Send(win::WM_KILLFOCUS, 0);
  Keys("q");
  input->WaitKey();
  EXPECT_EQ(RingLine(*td, 2), "UI ERROR:");
  EXPECT_EQ(RingLine(*td, 1), "ERROR (DestroyCaret): Could not destroy the caret");
}

struct KeyDownCase {
  uint8_t state;
  win::WPARAM key;
  int taken;
  int posted;           // a key is ready afterwards
  uint8_t charPending;  // its character message is awaited (idle: a stale flag stands before)
};

TEST_F(TextInputTest, KeyDownsAreTakenPostedOrLeftByState) {
  const KeyDownCase cases[] = {
      {0, 'A', 0, 0, 0},
      {0, win::VK_F1, 0, 0, 0},
      {0, 255, 1, 0, 1},  // 255 changes nothing at all
      {1, 'A', 1, 1, 0},
      {1, win::VK_RETURN, 1, 1, 0},
      {1, 255, 1, 0, 0},
      {2, 'A', 1, 0, 1},
      {2, win::VK_RETURN, 1, 0, 1},
      {2, win::VK_BACK, 1, 0, 1},
      {2, 33 + 3, 1, 1, 0},
      {2, 46, 1, 1, 0},
      {2, 47, 1, 0, 1},
      {2, 32, 1, 0, 1},
      {2, win::VK_F12, 1, 1, 0},
      {2, win::VK_F12 + 1, 1, 0, 1},
      {2, 255, 1, 0, 0},
  };
  for (const KeyDownCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.state) + ":" + std::to_string(c.key));
    CTextInput in(td.get());
    in.SetInputState(c.state);
    in.charPending = c.state == 0 ? 1 : 0;  // idle, a key-down clears a stale one
    EXPECT_EQ(in.HandleMessage(win::WM_KEYDOWN, c.key), c.taken);
    EXPECT_EQ(in.keyReady, c.posted);
    if (c.posted) {
      EXPECT_EQ(in.key, c.key);
      EXPECT_EQ(in.isCharacter, 0);
    }
    EXPECT_EQ(in.charPending, c.charPending);
    // The character that follows is delivered only when it was awaited; it is always taken.
    EXPECT_EQ(in.HandleMessage(win::WM_CHAR, 'q'), 1);
    EXPECT_EQ(in.keyReady && in.isCharacter && in.key == 'q', c.charPending == 1);
  }
}

}  // namespace
