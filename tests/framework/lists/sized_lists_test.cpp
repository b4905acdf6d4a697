// The sized number lists: counts, too-small and too-short lines, refused sizes and the written form.
#include "framework/lists/sized_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/file_test_fixture.h"
#include "framework/text/field_readers.h"

namespace {

using SizedLists = FileTest;

// One input line and what the word or byte reader must make of it. The values cover the whole
// array, including the zeros behind a short line, and rest is null where the remainder of the line
// is not checked.
struct ListCase {
  const char* line;
  int result;
  int count;
  std::vector<int> values;
  std::vector<std::string> lines;
  const char* rest;  // what is left of the line afterwards
};

// The limit passed is 10 and is itself refused, so sizes 1 to 9 are accepted. A line with too few
// values still succeeds, and one with too many succeeds with a message and keeps the values that
// fit.
TEST_F(SizedLists, ReadSizedWordArray) {
  // Values keep their low 16 bits: -1 becomes 65535 and 70000 becomes 4464 (70000 - 65536). Text
  // without a leading number counts as 0, while 5x gives 5. In the overfull line the reader takes
  // the 4 before it finds the array full, which leaves " 5 6" unread.
  const ListCase cases[] = {
      {"3 1 2 3\n", 1, 3, {1, 2, 3}, {}, nullptr},
      {"3 1 2\n", 1, 3, {1, 2, 0}, {}, nullptr},
      {"9 -1 70000 x 5x\n", 1, 9, {65535, 4464, 0, 5, 0, 0, 0, 0, 0}, {}, nullptr},
      {"1 5\n", 1, 1, {5}, {}, nullptr},
      {"3 1 2 3 4 5 6\n", 1, 3, {1, 2, 3}, {"ERROR (ReadSizedWordArray): Allocation size 3 too small"}, " 5 6"},
      {"0 1\n", 0, 0, {}, {"ERROR (ReadSizedWordArray): Invalid list size 0"}, nullptr},
      {"10 1\n", 0, 0, {}, {"ERROR (ReadSizedWordArray): Invalid list size 10"}, nullptr},
      {"-2 1\n", 0, 0, {}, {"ERROR (ReadSizedWordArray): Invalid list size -2"}, nullptr},
      {"65539 1\n", 0, 0, {}, {"ERROR (ReadSizedWordArray): Invalid list size 65539"}, nullptr},
      {"none\n", 0, 0, {}, {"ERROR (ReadSizedWordArray): Invalid list size 0"}, nullptr},
  };
  for (const ListCase& c : cases) {
    // Both line endings must give the same values, messages and remainder.
    for (bool crlf : {false, true}) {
      ClearPrintedLines();
      FILE* f = OpenText(crlf ? CRLF(c.line) : std::string(c.line));
      ASSERT_NE(f, nullptr);
      // The pointer and the count start with values no case expects, so a refused size passes only
      // if the reader itself sets them to null and 0.
      uint16_t* array = reinterpret_cast<uint16_t*>(1);
      int16_t count = -1;
      EXPECT_EQ(ReadSizedWordArray(f, &array, &count, 10), c.result) << c.line;
      EXPECT_EQ(count, c.count) << c.line;
      EXPECT_EQ(PrintedLines(), c.lines) << c.line;
      // A null array must give an empty range, so count is added only when there is an array.
      std::vector<int> values(array, array + (array ? count : 0));
      EXPECT_EQ(values, c.values) << c.line;
      if (!c.result) {
        EXPECT_EQ(array, nullptr);
      }
      if (c.rest) {
        EXPECT_STREQ(ReadRestOfLine(f), c.rest);
      }
      // The array belongs to the caller, who frees it with delete[]; after a refused size it is
      // null and nothing happens.
      delete[] array;
      fclose(f);
    }
  }
  ClearPrintedLines();
  uint16_t* array = nullptr;
  int16_t count = 0;
  EXPECT_EQ(ReadSizedWordArray(nullptr, &array, &count, 10), 0);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"ERROR (ReadSizedWordArray): Missing or invalid parameter(s)"}));
}

// Here the limit is 5, so 5 is refused and 4 would be the largest size. Values keep their low
// byte, which turns 300 into 44.
TEST_F(SizedLists, ReadSizedByteArray) {
  const ListCase cases[] = {
      {"2 300 7\n", 1, 2, {44, 7}, {}, nullptr},
      {"2 1 2 3\n", 1, 2, {1, 2}, {"ERROR (ReadSizedByteArray): Allocation size 2 too small"}, nullptr},
      {"5\n", 0, 0, {}, {"ERROR (ReadSizedByteArray): Invalid list size 5"}, nullptr},
  };
  for (const ListCase& c : cases) {
    ClearPrintedLines();
    FILE* f = OpenText(c.line);
    ASSERT_NE(f, nullptr);
    uint8_t* array = nullptr;
    int16_t count = -1;
    EXPECT_EQ(ReadSizedByteArray(f, &array, &count, 5), c.result) << c.line;
    EXPECT_EQ(count, c.count) << c.line;
    EXPECT_EQ(PrintedLines(), c.lines) << c.line;
    std::vector<int> values(array, array + (array ? count : 0));
    EXPECT_EQ(values, c.values) << c.line;
    delete[] array;
    fclose(f);
  }
  ClearPrintedLines();
  // The output pointers are null too, so the parameters must be checked before anything is written
  // through them.
  EXPECT_EQ(ReadSizedByteArray(nullptr, nullptr, nullptr, 5), 0);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"ERROR (ReadSizedByteArray): Missing or invalid parameter(s)"}));
}

// A size argument of 0 makes the reader take the size from the line; otherwise the line holds
// values only. It reports the array size and the number of values stored separately: "4 7 8" gives
// size 4 and count 2. In the refused cases -1 only fills the field, as the outputs are compared on
// success alone.
TEST_F(SizedLists, ReadSizedWordArraySW) {
  struct Case {
    const char* line;
    uint16_t size;
    int result;
    int outSize;
    int outCount;
    std::vector<int> values;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"4 7 8\n", 0, 1, 4, 2, {7, 8, 0, 0}, {}},
      {" 1 2\n", 3, 1, 3, 2, {1, 2, 0}, {}},
      {" 1 2 3\n", 2, 1, 2, 2, {1, 2}, {"ERROR (ReadSizedWordArraySW): Allocation size 2 too small"}},
      {"0 1\n", 0, 0, -1, -1, {}, {"ERROR (ReadSizedWordArraySW): Invalid list size 0"}},
      {"x\n", 0, 0, -1, -1, {}, {"ERROR (ReadSizedWordArraySW): Invalid list size 0"}},
      {"70000 1\n", 0, 0, -1, -1, {}, {"ERROR (ReadSizedWordArraySW): Invalid list size 70000"}},
      {"-1 1\n", 0, 0, -1, -1, {}, {"ERROR (ReadSizedWordArraySW): Invalid list size -1"}},
  };
  for (const Case& c : cases) {
    ClearPrintedLines();
    FILE* f = OpenText(c.line);
    ASSERT_NE(f, nullptr);
    uint16_t* array = nullptr;
    uint16_t size = 0xFFFF, count = 0xFFFF;
    EXPECT_EQ(ReadSizedWordArraySW(f, &array, c.size, &size, &count), c.result) << c.line;
    EXPECT_EQ(PrintedLines(), c.lines) << c.line;
    if (c.result) {
      EXPECT_EQ(size, c.outSize) << c.line;
      EXPECT_EQ(count, c.outCount) << c.line;
      // Compares up to size, not count, so the zeros after the last value read are checked as
      // well.
      EXPECT_EQ(std::vector<int>(array, array + size), c.values) << c.line;
    } else {
      EXPECT_EQ(array, nullptr);
    }
    delete[] array;
    fclose(f);
  }
  ClearPrintedLines();
  EXPECT_EQ(ReadSizedWordArraySW(nullptr, nullptr, 1, nullptr, nullptr), 0);
  EXPECT_EQ(PrintedLines(),
            (std::vector<std::string>{"ERROR (ReadSizedWordArraySW): Missing or invalid parameter(s)"}));
}

// The written form is the count, then the values, each number followed by a space, and a newline
// at the end. A zero count, a null array and a null file are refused with the same message.
TEST_F(SizedLists, WriteSizedWordArray) {
  const uint16_t values[] = {10, 20, 65535};
  FILE* out = CheckedFOpen("w.dat", "w");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(WriteSizedWordArray(out, values, 3), 1);
  EXPECT_EQ(WriteSizedWordArray(out, values, 0), 0);
  EXPECT_EQ(WriteSizedWordArray(out, nullptr, 3), 0);
  // Closing flushes the buffered text, which has to be in the file before it is read back.
  fclose(out);
  // The two refused calls on this file must have left no text in it.
  EXPECT_EQ(Read("w.dat"), "3 10 20 65535 \n");
  EXPECT_EQ(WriteSizedWordArray(nullptr, values, 3), 0);
  // The messages pile up over the whole test, one for each of the three refused calls.
  EXPECT_EQ(PrintedLines(),
            std::vector<std::string>(3, "ERROR (WriteSizedWordArray): Missing or invalid parameter(s)"));

  // What is written reads back.
  FILE* in = CheckedFOpen("w.dat", "r");
  uint16_t* array = nullptr;
  int16_t count = 0;
  ASSERT_EQ(ReadSizedWordArray(in, &array, &count, 10), 1);
  EXPECT_EQ(std::vector<int>(array, array + count), (std::vector<int>{10, 20, 65535}));
  delete[] array;
  fclose(in);
}

}  // namespace
