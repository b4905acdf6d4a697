// The free field readers: keyword seeking, key values, quoted texts, words and bytes.
#include "framework/text/field_readers.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/file_test_fixture.h"
#include "framework/text/text_scan.h"

namespace {

// Pins what the stream readers return and where they leave the stream: a test opens a literal text
// as a FILE, calls readers on it in turn and compares values, the next character or the offset.
// The fixture owns one stream at a time, so a FILE pointer kept from an earlier Open is dead after
// the next. Texts from ReadQuotedString, ReadWordAlloc and AllocStringUnlessNull are released with
// delete[], while those from ReadWord and the rest-of-line readers are not.
class FieldReaders : public FileTest {
 protected:
  void TearDown() override {
    if (file_) fclose(file_);
    FileTest::TearDown();
  }
  FILE* Open(const std::string& text) {
    // Close before file_ is overwritten, or the loops that reopen it for each case would leak a
    // handle per pass.
    if (file_) fclose(file_);
    file_ = OpenText(text);
    return file_;
  }
  FILE* file_ = nullptr;
};

TEST_F(FieldReaders, SeekKeywordFindsTheFirstWordOfALineOutsideComments) {
  for (bool crlf : {false, true}) {
    // Only the last two lines count: two are commented with #, the 2 stands inside a block
    // comment, and the 9 follows x, so its keyword is not the first word. Blanks before the 3 are
    // allowed, and the 4 ends the text without a line break.
    std::string text = "A\n# LIST: 1\n#LIST: 1\n/*\nLIST: 2\n*/\nx LIST: 9\n  LIST: 3\nLIST: 4";
    FILE* f = Open(crlf ? CRLF(text) : text);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(SeekKeyword(f, "LIST:"), 1);
    int64_t value = 0;
    ASSERT_EQ(ScanNumber(f, &value), 1);
    EXPECT_EQ(value, 3);
    ASSERT_EQ(SeekKeyword(f, "LIST:"), 1);
    ASSERT_EQ(ScanNumber(f, &value), 1);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(SeekKeyword(f, "LIST:"), 0);
  }
  EXPECT_EQ(SeekKeyword(nullptr, "LIST:"), 0);
  EXPECT_EQ(SeekKeyword(Open("\n\n"), ""), 0);
}

TEST_F(FieldReaders, GetKeyValueTakesOnlyKeysInTheFirstColumnAndRewinds) {
  for (bool crlf : {false, true}) {
    // Near misses come first: FSX only begins like FS, " TS:" is off the first column, "TS:nope"
    // has no blank after the colon and "TS:   " has no value. The search passes them all.
    std::string text = "FSX: no\nFS: frames.dat\n TS: wrong\nTS:nope\nTS:   \nTS: tiles.dat\n";
    FILE* f = Open(crlf ? CRLF(text) : text);
    ASSERT_NE(f, nullptr);
    char value[64] = "junk";
    EXPECT_EQ(GetKeyValue(f, "TS", value, sizeof(value)), 1);
    EXPECT_STREQ(value, "tiles.dat");
    EXPECT_EQ(ftell(f), 0);
    char small[4];
    // FS stands before TS in the text, so this works only because the call above rewound. Four
    // bytes hold "fra" and the terminator, and the cut value still counts as found.
    EXPECT_EQ(GetKeyValue(f, "FS", small, sizeof(small)), 1);
    EXPECT_STREQ(small, "fra");
    EXPECT_EQ(GetKeyValue(f, "XS", value, sizeof(value)), 0);
    // A key that is not found empties the buffer, which still held "tiles.dat".
    EXPECT_STREQ(value, "");
    EXPECT_EQ(ftell(f), 0);
    EXPECT_EQ(fgetc(f), 'F');
  }
  char value[8];
  EXPECT_EQ(GetKeyValue(nullptr, "TS", value, sizeof(value)), 0);
}

TEST_F(FieldReaders, QuotedTexts) {
  struct Case {
    const char* text;
    const char* value;  // null: none
    int next;           // the character read next
  };
  // The quote must follow a blank, otherwise it stays unread. An empty text gives null and leaves
  // a quote behind, while "<NULL>" gives null but is consumed with both its quotes.
  const Case cases[] = {
      {" \"a text\" rest", "a text", ' '},
      {"   \"x\"", "x", EOF},
      {" \"\"", nullptr, '"'},
      {"\"no blank\"", nullptr, '"'},
      {" \"<NULL>\"\n", nullptr, '\n'},
      {" word", nullptr, 'w'},
      {"", nullptr, EOF},
  };
  for (const Case& c : cases) {
    FILE* f = Open(c.text);
    ASSERT_NE(f, nullptr);
    char* value = ReadQuotedString(f);
    if (c.value) {
      ASSERT_NE(value, nullptr) << c.text;
      EXPECT_STREQ(value, c.value) << c.text;
    } else {
      EXPECT_EQ(value, nullptr) << c.text;
    }
    delete[] value;
    EXPECT_EQ(fgetc(f), c.next) << c.text;
  }
}

TEST_F(FieldReaders, WordsAndRestsOfLines) {
  FILE* f = Open(" first  second\nthird; fourth\n   \nlast");
  ASSERT_NE(f, nullptr);
  char* owned = ReadWordAlloc(f);
  ASSERT_NE(owned, nullptr);
  EXPECT_STREQ(owned, "first");
  delete[] owned;
  EXPECT_STREQ(ReadWord(f), "second");
  // The line break after "second" stops both word readers, and neither consumes it, so the test
  // takes it with fgetc before the next line can be read.
  EXPECT_EQ(ReadWord(f), nullptr);
  EXPECT_EQ(ReadWordAlloc(f), nullptr);
  EXPECT_EQ(ReadRestOfLine(f), nullptr);  // at the line break
  EXPECT_EQ(fgetc(f), '\n');
  EXPECT_STREQ(ReadToSemicolon(f), "third");
  EXPECT_EQ(fgetc(f), ';');
  EXPECT_STREQ(ReadRestOfLine(f), " fourth");
  EXPECT_EQ(fgetc(f), '\n');
  // The blanks of the third line are skipped, but not its line break, so there is no word here.
  EXPECT_EQ(ReadWordSkipBlanks(f), nullptr);
  EXPECT_EQ(fgetc(f), '\n');
  EXPECT_STREQ(ReadWordSkipBlanks(f), "last");
  EXPECT_EQ(ReadWordSkipBlanks(f), nullptr);
  EXPECT_EQ(ReadRestOfLine(nullptr), nullptr);
}

TEST_F(FieldReaders, NullTextsAndBytes) {
  EXPECT_EQ(AllocStringUnlessNull("<NULL>"), nullptr);
  EXPECT_EQ(AllocStringUnlessNull(nullptr), nullptr);
  char* copy = AllocStringUnlessNull("<null>");
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "<null>");
  delete[] copy;

  FILE* f = Open(" 300 7\n 12 x");
  ASSERT_NE(f, nullptr);
  uint8_t byte = 0;
  EXPECT_EQ(ReadByteValue(f, &byte), 1);
  // 300 is cut to its low eight bits: 300 - 256 = 44.
  EXPECT_EQ(byte, 44);
  // Without a target the 7 is still consumed, so the next call reads 12 from the following line.
  EXPECT_EQ(ReadByteValue(f, nullptr), 1);
  EXPECT_EQ(ReadByteValue(f, &byte), 1);
  EXPECT_EQ(byte, 12);
  EXPECT_EQ(ReadByteValue(f, &byte), 0);
  EXPECT_EQ(byte, 12);
}

}  // namespace
