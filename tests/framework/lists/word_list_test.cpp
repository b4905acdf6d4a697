// CWORDList: its list-line readers, their limits and messages, and the writer.
#include "framework/lists/word_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/file_test_fixture.h"

namespace {

using WordList = FileTest;

// Each line is read once with LF and once with CRLF, and both must give the same values and
// messages.
TEST_F(WordList, ArraysOfTheWordsOfALine) {
  struct Case {
    const char* line;
    int max;
    int result;
    std::vector<int> values;
    std::vector<std::string> lines;
  };
  // Too many words is not a failure: with a maximum of 2, " 7 8 9" keeps 7 and 8, prints the error
  // and still returns 1. A maximum of 0 or of 40000, which the int16_t count could not hold, is
  // refused before a value is stored.
  const Case cases[] = {
      {" 7 8 9\n", 5, 1, {7, 8, 9}, {}},
      {" 7 8 9\n", 2, 1, {7, 8}, {"ERROR (LoadCreateWORDArrayOpenFile): Array exceeds max size (2)"}},
      {"\n", 5, 1, {}, {}},
      {" 1\n", 0, 0, {}, {"ERROR (LoadCreateWORDArrayOpenFile): Max size out of range (0)"}},
      {" 1\n", 40000, 0, {}, {"ERROR (LoadCreateWORDArrayOpenFile): Max size out of range (40000)"}},
  };
  for (const auto& c : cases) {
    for (bool crlf : {false, true}) {
      ClearPrintedLines();
      FILE* f = OpenText(crlf ? CRLF(c.line) : std::string(c.line));
      // The null and the -1 are markers: a refused call has to leave both as they are.
      uint16_t* array = nullptr;
      int16_t count = -1;
      EXPECT_EQ(LoadCreateWORDArrayOpenFile(f, c.max, &array, &count), c.result) << c.line;
      EXPECT_EQ(PrintedLines(), c.lines) << c.line;
      if (c.result) {
        ASSERT_NE(array, nullptr);  // an array of 0 values when the line has none
        EXPECT_EQ(std::vector<int>(array, array + count), c.values) << c.line;
      } else {
        EXPECT_EQ(array, nullptr);
        EXPECT_EQ(count, -1);
      }
      // The caller owns the array; after a refused call this deletes null, which does nothing.
      delete[] array;
      fclose(f);
    }
  }
  ClearPrintedLines();
  EXPECT_EQ(LoadCreateWORDArrayOpenFile(nullptr, 5, nullptr, nullptr), 0);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"ERROR (LoadCreateWORDArrayOpenFile): Missing param(s)"}));
}

TEST_F(WordList, ListsFromLines) {
  // One open file serves three calls in turn, so each reader has to stop where the next one
  // expects to start.
  FILE* f = OpenText(" 4 5\n4 7 8\n40000\n");
  CWORDList* list = LoadCreateWORDListOpenFile(f, 10);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(std::vector<int>(list->values, list->values + list->count), (std::vector<int>{4, 5}));
  delete list;
  fgetc(f);  // the line break
  // With a size of 0 the reader takes the size from the line itself: the 4 is the count, and only
  // 7 and 8 follow it.
  list = LoadCreateWListSWOpenFile(f, 0);
  ASSERT_NE(list, nullptr);
  // The two values missing from the announced four are filled with zeros.
  EXPECT_EQ(std::vector<int>(list->values, list->values + list->count), (std::vector<int>{7, 8, 0, 0}));
  delete list;
  fgetc(f);
  EXPECT_TRUE(PrintedLines().empty());
  // A size beyond the 16-bit signed count is a list that cannot be made.
  EXPECT_EQ(LoadCreateWListSWOpenFile(f, 0), nullptr);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"ERROR (LoadCreateWListSWOpenFile): Failed to create object"}));
  fclose(f);
  ClearPrintedLines();
  EXPECT_EQ(LoadCreateWListSWOpenFile(nullptr, 3), nullptr);
  EXPECT_EQ(LoadCreateWORDListOpenFile(nullptr, 3), nullptr);
  // The messages carry the names of the functions that do the reading, not of the two that were
  // called, since the parameter check happens there.
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"ERROR (ReadSizedWordArraySW): Missing or invalid parameter(s)",
                                                      "ERROR (LoadCreateWORDArrayOpenFile): Missing param(s)"}));
}

TEST_F(WordList, WritingTheValuesWithAPrefix) {
  CWORDList list;
  FILE* out = CheckedFOpen("out.dat", "w");
  // An empty list succeeds without writing even the prefix, which the comparison with the whole
  // file below confirms.
  EXPECT_EQ(WriteSizedWordArraySW(out, &list, "INVORDER: "), 1);  // no values: nothing
  list.values = new uint16_t[3]{3, 65535, 0};
  list.count = 3;
  EXPECT_EQ(WriteSizedWordArraySW(out, &list, "INVORDER: "), 1);
  EXPECT_EQ(WriteSizedWordArraySW(out, &list, "%s%n"), 1);  // a prefix is text, never a format
  fclose(out);
  EXPECT_EQ(Read("out.dat"), "INVORDER: 3 65535 0 \n%s%n3 65535 0 \n");
  // Read back with the size its caller knows.
  FILE* in = CheckedFOpen("out.dat", "r");
  char word[16];
  // Takes the "INVORDER:" token, which leaves the file in front of the first number.
  ASSERT_EQ(fscanf(in, "%15s", word), 1);
  // The size has to be passed here: with 0, the first value, 3, would be taken as the size.
  CWORDList* back = LoadCreateWListSWOpenFile(in, 3);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::vector<int>(back->values, back->values + back->count), (std::vector<int>{3, 65535, 0}));
  delete back;
  fclose(in);
  EXPECT_EQ(WriteSizedWordArraySW(nullptr, &list, ""), 0);
  EXPECT_EQ(PrintedLines(),
            (std::vector<std::string>{"ERROR (WriteSizedWordArraySW): Missing or invalid parameter(s)"}));
}

}  // namespace
