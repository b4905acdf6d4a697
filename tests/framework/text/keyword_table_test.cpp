// KeywordTable and the sscanf-exact scanners loaders read their lines with.
#include "framework/text/keyword_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "framework/text/text_scan.h"

namespace {

// Checks the keyword lookup and the line scanners against independent answers: the lookup against
// a list of words and keys, the scanners against sscanf on the same text. A word is looked up as a
// C string, a view, a padded buffer and a view with a read limit, and the forms must agree. For
// the scanners the success flag and the stored value are compared, and mostly the advanced pointer
// too.
TEST(KeywordTable, FindsEveryWordExactlyAndNothingElse) {
  // Words that share lengths, first and last letters and prefixes, so that
  // slots collide; words of 7 to 9 and 15 to 17 bytes meet the table's
  // eight- and sixteen-byte steps.
  const KeywordTable<int> table({{"E:", 1},
                                 {"S:", 2},
                                 {"A:", 3},
                                 {"END", 4},
                                 {"TABLE:", 5},
                                 {"TITLE:", 6},
                                 {"TA:", 7},
                                 {"T", 8},
                                 {"LONGERKEYWORD:", 9},
                                 {"SEVEN7:", 10},
                                 {"EIGHT_8:", 11},
                                 {"NINE_99:", 12},
                                 {"FIFTEEN_LETTER:", 13},
                                 {"SIXTEEN_LETTERS:", 14},
                                 {"SEVENTEEN_LETTER:", 15},
                                 {"SEVENTEEN_LETTEX:", 16}},
                                0);
  // The first sixteen are the table's own words. The rest must give 0, the constructor's last
  // argument: they change the case, drop or add a character at the end, or alter one byte.
  // SEVENTEEN_LETTER: and SEVENTEEN_LETTEX: differ only in byte 16, so comparing just the first
  // fifteen bytes would mix up keys 15 and 16.
  const std::pair<const char*, int> words[] = {
      {"E:", 1},        {"S:", 2},          {"A:", 3},  {"END", 4},          {"TABLE:", 5},
      {"TITLE:", 6},    {"TA:", 7},         {"T", 8},   {"LONGERKEYWORD:", 9}, {"SEVEN7:", 10},
      {"EIGHT_8:", 11}, {"NINE_99:", 12},   {"FIFTEEN_LETTER:", 13},         {"SIXTEEN_LETTERS:", 14},
      {"SEVENTEEN_LETTER:", 15},            {"SEVENTEEN_LETTEX:", 16},
      {"", 0},          {"e:", 0},          {"E", 0},   {"E: ", 0},          {"ENDS", 0},
      {"TABLE", 0},     {"TABLE::", 0},     {"B:", 0},  {"end", 0},          {"EIGHT_8", 0},
      {"EIGHT_8:X", 0}, {"SIXTEEN_LETTERS", 0},         {"SIXTEEN_LETTERS:X", 0},
      {"SEVENTEEN_LETTEY:", 0},             {"SEVENTEEN_LETTER:!", 0}};
  for (const auto& [word, key] : words) {
    SCOPED_TRACE(word);
    EXPECT_EQ(table.Find(word), key);
    EXPECT_EQ(table.Find(std::string_view(word)), key);
    // A reader's buffer: whatever follows the word must not count.
    char buffer[64];
    // With X directly behind the word nothing terminates it, so the length alone must end the
    // comparison: "E:" followed by X is still "E:".
    memset(buffer, 'X', sizeof buffer);
    memcpy(buffer, word, strlen(word));
    EXPECT_EQ(table.Find(PaddedWord{buffer, strlen(word)}), key);
    // The same word with a zero behind it and X after that, so the bytes past its end differ from
    // the call before.
    buffer[strlen(word)] = 0;
    EXPECT_EQ(table.Find(PaddedWord{buffer, strlen(word)}), key);
    // In a text readable to a limit: padded or not, the same answer.
    const std::string_view view(buffer, strlen(word));
    // The longest word here has 18 bytes, so this limit leaves at least 46 readable bytes behind
    // it. The next call puts the limit at the word's own end, where nothing further may be read.
    EXPECT_EQ(table.Find(view, buffer + sizeof buffer), key);
    EXPECT_EQ(table.Find(view, buffer + strlen(word)), key);
  }
  EXPECT_EQ(table.Find(static_cast<const char*>(nullptr)), 0);
}

// Each text read by ScanfDecimal and by sscanf's own conversions: the stored
// values, the count read and where the text was left must agree, out of
// range values and odd signs included.
TEST(ScanfScanners, IntegersAreStoredAsSscanfStoresThem) {
  const char* const texts[] = {
      "0",
      " 12 34",
      "\t-7\n",
      "+5x",
      "-",
      "+-3",
      "- 3",
      "",
      "   ",
      "abc",
      "65535 65536 -1",
      "-32768 -32769 32767 32768",
      "2147483647 2147483648 -2147483648 -2147483649",
      "4294967297",
      "9223372036854775807 9223372036854775808",
      "-9223372036854775808 -9223372036854775809",
      "18446744073709551615 18446744073709551616",
      "-18446744073709551615 -18446744073709551616",
      "99999999999999999999999999",
      "-99999999999999999999999999",
      "007 -007",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(std::string("\"") + text + "\"");
    {
      int a = 0, b = 0;
      int n = 0;
      // sscanf does not count %n in its result, so 1 means that a number was read. A mismatch
      // gives 0 and an exhausted text EOF, which is why only equality with 1 is compared.
      const int expected = sscanf(text, "%d%n", &a, &n);
      const char* p = text;
      long v = 0;
      const bool read = ScanfDecimal(&p, true, &v);
      EXPECT_EQ(read, expected == 1);
      if (read) {
        // The scanner hands out a long and the caller narrows it. With a 64-bit long, 4294967297
        // becomes 1 here.
        b = static_cast<int>(v);
        EXPECT_EQ(b, a);
        // One call takes one number: in " 12 34" both must stop at offset 3, in front of the
        // second blank.
        EXPECT_EQ(p - text, n);
      } else {
        // A failed read must not move the pointer, not even over the blanks or the sign it looked
        // at, so that the caller can try something else there.
        EXPECT_EQ(p, text);
      }
    }
    {
      short a = 0;
      int n = 0;
      const int expected = sscanf(text, "%hd%n", &a, &n);
      const char* p = text;
      long v = 0;
      const bool read = ScanfDecimal(&p, true, &v);
      EXPECT_EQ(read, expected == 1);
      if (read) {
        // Narrowed to 16 bits, 65535 is stored as -1.
        EXPECT_EQ(static_cast<short>(v), a);
      }
    }
    {
      unsigned short a = 0;
      int n = 0;
      const int expected = sscanf(text, "%hu%n", &a, &n);
      const char* p = text;
      long v = 0;
      // false asks for the unsigned conversion. With a 64-bit long, "-18446744073709551615" wraps
      // to 1 here, where a signed read would stop at the smallest long, whose low 16 bits are 0.
      const bool read = ScanfDecimal(&p, false, &v);
      EXPECT_EQ(read, expected == 1);
      if (read) {
        EXPECT_EQ(static_cast<unsigned short>(static_cast<unsigned long>(v)), a);
        EXPECT_EQ(p - text, n);
      }
    }
  }
}

TEST(ScanfScanners, WordsAreCutAsAWidthCutsThem) {
  const char* const texts[] = {"", "  ", "SELECT", "  IND  x", "\tword\nnext", "abcdefghij"};
  for (const char* text : texts) {
    SCOPED_TRACE(std::string("\"") + text + "\"");
    // Both buffers start with the same word, so a failed read that wrote anything would show up as
    // a difference.
    char expected[5] = "none";
    int n = 0;
    const int read = sscanf(text, "%4s%n", expected, &n);
    char got[5] = "none";
    const char* p = text;
    // The size counts the terminator: 5 matches the width in %4s. "SELECT" gives "SELE" and leaves
    // the pointer on the C.
    EXPECT_EQ(ScanfWord(&p, got, sizeof(got)), read == 1);
    EXPECT_STREQ(got, expected);
    if (read == 1) {
      EXPECT_EQ(p - text, n);
    }
  }
}

}  // namespace
