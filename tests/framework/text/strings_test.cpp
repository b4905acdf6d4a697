// Owned strings, case helpers, bounded copies, blank skipping and text shifts.
#include "framework/text/strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/text/messages.h"

namespace {

// Checks the string helpers on plain buffers, with no display behind them. SetUp clears the record
// of printed lines, so a test can demand that nothing was reported, or exactly the expected
// errors. Copies from AllocString and UpdateAllocString belong to the caller and are released with
// delete[]. Limits differ between helpers: LowerCaseCopy counts the terminator in its maximum,
// while CopyStringMax and CopyStringUntil need one byte more than theirs.
class StringsTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearPrintedLines(); }
};

TEST_F(StringsTest, AllocStringCopies) {
  EXPECT_EQ(AllocString(nullptr), nullptr);
  const char text[] = "Sword of Dawn";
  char* copy = AllocString(text);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, text);
  EXPECT_STREQ(copy, text);
  delete[] copy;
  // Empty is not null: the caller gets an allocation of its own that holds just the terminator and
  // must be released.
  char* empty = AllocString("");
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty, "");
  delete[] empty;
  EXPECT_TRUE(PrintedLines().empty());
}

TEST_F(StringsTest, UpdateAllocStringReusesACopyOfTheSameLength) {
  char* owned = AllocString("abc");
  char* before = owned;
  ASSERT_EQ(UpdateAllocString(&owned, "abc"), 1);
  EXPECT_EQ(owned, before);
  ASSERT_EQ(UpdateAllocString(&owned, "xyz"), 1);
  // "xyz" is as long as "abc", so it is written into the same allocation and pointers to the old
  // copy stay valid. With another length the copy may move, and before must not be used any
  // longer.
  EXPECT_EQ(owned, before);
  EXPECT_STREQ(owned, "xyz");
  ASSERT_EQ(UpdateAllocString(&owned, "longer text"), 1);
  EXPECT_STREQ(owned, "longer text");
  // The new text may be a part of the old copy.
  ASSERT_EQ(UpdateAllocString(&owned, owned + 7), 1);
  EXPECT_STREQ(owned, "text");
  delete[] owned;

  char* none = nullptr;
  ASSERT_EQ(UpdateAllocString(&none, "new"), 1);
  EXPECT_STREQ(none, "new");
  delete[] none;
  EXPECT_TRUE(PrintedLines().empty());
}

TEST_F(StringsTest, UpdateAllocStringRefusesMissingParameters) {
  char* owned = nullptr;
  EXPECT_EQ(UpdateAllocString(nullptr, "x"), 0);
  EXPECT_EQ(UpdateAllocString(&owned, nullptr), 0);
  // A refusal leaves the caller's pointer as it was.
  EXPECT_EQ(owned, nullptr);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"ERROR (UpdateAllocString): Missing parameter(s)",
                                                      "ERROR (UpdateAllocString): Missing parameter(s)"}));
}

TEST_F(StringsTest, GetPrintableChar) {
  // 32 to 126 pass, both ends included. 321 is 256 + 65, so cutting the code to a byte before the
  // range check would wrongly give 'A'.
  const std::pair<int, char> kCases[] = {{13, 0},    {31, 0},  {32, ' '}, {65, 'A'},
                                         {126, '~'}, {127, 0}, {-1, 0},   {321, 0}};
  for (const auto& [code, expected] : kCases) EXPECT_EQ(GetPrintableChar(code), expected) << code;
}

TEST_F(StringsTest, LowerCaseCopyStaysInsideItsDestination) {
  struct Case {
    const char* source;
    int max;
    const char* expected;
  };
  const Case kCases[] = {
      {"Hello WORLD 42!", 64, "hello world 42!"},
      {"ABCDEF", 7, "abcdef"},  // the terminator fits exactly
      {"ABCDEF", 6, "abcde"},   // it does not: cut, still terminated
      {"ABCDEF", 1, ""},
      {nullptr, 8, ""},
  };
  for (const Case& c : kCases) {
    // The longest case needs 15 characters and the terminator, exactly these 16 bytes, although
    // its maximum says 64.
    char buffer[16];
    memset(buffer, '#', sizeof(buffer));
    LowerCaseCopy(c.source, buffer, c.max);
    EXPECT_STREQ(buffer, c.expected) << c.max;
    // The bytes from max on must still hold the fill. For max 6 that covers buffer[6] to
    // buffer[15].
    for (int i = c.max; i < 16; ++i) EXPECT_EQ(buffer[i], '#') << "wrote past max at " << i;
  }
}

TEST_F(StringsTest, GetLowerCaseStringUsesTheScratchBufferUpTo512Characters) {
  // The result is the shared scratch buffer and not a copy, so the next call overwrites it and it
  // must not be freed.
  EXPECT_EQ(GetLowerCaseString("MiXeD"), gScratchBuffer);
  EXPECT_STREQ(gScratchBuffer, "mixed");
  std::string longText(700, 'Q');
  GetLowerCaseString(longText.c_str());
  EXPECT_EQ(std::string(gScratchBuffer), std::string(512, 'q'));
  EXPECT_STREQ(GetLowerCaseString(nullptr), "");
}

TEST_F(StringsTest, CopyStringMaxAndUntil) {
  char buffer[16];
  // The maximum counts characters only: 3 writes "abc" and a terminator, four bytes in all.
  CopyStringMax(buffer, "abcdef", 3);
  EXPECT_STREQ(buffer, "abc");
  CopyStringMax(buffer, "ab", 10);
  EXPECT_STREQ(buffer, "ab");
  CopyStringMax(buffer, nullptr, 10);
  EXPECT_STREQ(buffer, "");

  const char* name = "map12.dat";
  // The end pointer is exclusive and stands at offset 5, so the dot is left out. The nearer of the
  // two limits wins: with a maximum of 2 only "ma" remains.
  CopyStringUntil(buffer, name, strchr(name, '.'), 15);
  EXPECT_STREQ(buffer, "map12");
  CopyStringUntil(buffer, name, strchr(name, '.'), 2);
  EXPECT_STREQ(buffer, "ma");
  // A null end copies up to the terminator, so the result of a strchr that finds nothing can be
  // passed straight in.
  CopyStringUntil(buffer, name, nullptr, 15);
  EXPECT_STREQ(buffer, "map12.dat");
}

TEST_F(StringsTest, IsEqualNoCase) {
  struct Case {
    const char* a;
    const char* b;
    int n;
    int expected;
  };
  // A count of 0 compares the whole texts, any other at most that many characters: "North" and
  // "NORway" agree for 3 and part at the fourth. "ab" and "ABc" differ within 5 because one ends
  // first. '[' and '{' lie 32 apart, just as upper and lower case letters do.
  const Case kCases[] = {
      {"north", "NORTH", 0, 1},  {"North", "Nort", 0, 0}, {"Nort", "North", 0, 0}, {"North", "NORway", 3, 1},
      {"North", "NORway", 4, 0}, {"ab", "AB", 5, 1},      {"ab", "ABc", 5, 0},     {"", "", 0, 1},
      {"[", "{", 0, 0},  // only letters fold
      {nullptr, "x", 0, 0},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(IsEqualNoCase(c.a, c.b, c.n), c.expected) << (c.a ? c.a : "null") << " / " << c.b << " / " << c.n;
}

TEST_F(StringsTest, SkipBlanksStopsAtMax) {
  const char* text = "   word";
  SkipBlanks(&text, 2);
  EXPECT_STREQ(text, " word");
  SkipBlanks(&text, 10);
  EXPECT_STREQ(text, "word");
  char mutableText[] = "  x";
  char* cursor = mutableText;
  SkipBlanks(&cursor, 10);
  EXPECT_EQ(cursor, mutableText + 2);
}

TEST_F(StringsTest, ShiftTextRightAndLeft) {
  char text[] = "abcdef";
  // The first character stays and the last drops out, since the text keeps its length. Shifting
  // left by 2 then moves "bcde" to the front and leaves the old tail "de" standing, which gives
  // "bcdede".
  ASSERT_EQ(ShiftTextRight(text, 1, 6), 1);
  EXPECT_STREQ(text, "aabcde");
  ASSERT_EQ(ShiftTextLeft(text, 2, 6), 1);
  EXPECT_STREQ(text, "bcdede");

  struct Refused {
    char* text;
    int n, length;
  };
  char other[] = "xyz";
  // A shift must be at least 1 and less than the length. Anything else, or a null text, is refused
  // before a byte is moved.
  const Refused kRefused[] = {{nullptr, 1, 3}, {other, 0, 3}, {other, 1, 1}, {other, 3, 3}, {other, 4, 3}};
  for (const Refused& r : kRefused) {
    EXPECT_EQ(ShiftTextRight(r.text, r.n, r.length), 0);
    EXPECT_EQ(ShiftTextLeft(r.text, r.n, r.length), 0);
  }
  EXPECT_STREQ(other, "xyz");
}

TEST_F(StringsTest, IsDigit) {
  EXPECT_EQ(IsDigit('0'), 1);
  EXPECT_EQ(IsDigit('9'), 1);
  EXPECT_EQ(IsDigit('a'), 0);
  // '/' and ':' are the direct neighbours of '0' and '9' in ASCII, so they catch a range that is
  // one too wide.
  EXPECT_EQ(IsDigit('/'), 0);
  EXPECT_EQ(IsDigit(':'), 0);
}

}  // namespace
