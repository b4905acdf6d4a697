// CBListEx and its list line of a declared size.
#include "framework/lists/b_list_ex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/file_test_fixture.h"

namespace {

using BListEx = FileTest;

// Each case opens one line as a file and checks the return value, the messages and the list
// together. The first number is the size, accepted from 1 to 255, and slots without a value stay
// 0. Values keep their low byte, so 300 is stored as 44 (300 - 256). The range check has to see
// the full number: 65539 cut to 16 bits would pass as 3.
TEST_F(BListEx, LoadsALineOfItsDeclaredSize) {
  struct Case {
    const char* line;
    int result;
    std::vector<int> values;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"3 1 2 3\n", 1, {1, 2, 3}, {}},
      {"3 7 300\n", 1, {7, 44, 0}, {}},
      {"255\n", 1, std::vector<int>(255, 0), {}},
      {"3 1 2 3 4\n", 0, {}, {"ERROR (LoadCreateBListExOpenFile): List exceeds declared size"}},
      {"256 1\n", 0, {}, {"ERROR (LoadCreateBListExOpenFile): Size out of range (256)"}},
      {"65539 1\n", 0, {}, {"ERROR (LoadCreateBListExOpenFile): Size out of range (65539)"}},
      {"0\n", 0, {}, {"ERROR (LoadCreateBListExOpenFile): Size out of range (0)"}},
      {"-3 1\n", 0, {}, {"ERROR (LoadCreateBListExOpenFile): Size out of range (-3)"}},
  };
  for (const auto& c : cases) {
    ClearPrintedLines();
    FILE* f = OpenText(c.line);
    ASSERT_NE(f, nullptr);
    // Starts null so the failure branch can tell that no list was handed back; the delete below
    // then does nothing.
    CBListEx* list = nullptr;
    EXPECT_EQ(LoadCreateBListExOpenFile(f, &list), c.result) << c.line;
    EXPECT_EQ(PrintedLines(), c.lines) << c.line;
    if (c.result) {
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(std::vector<int>(list->values, list->values + list->count), c.values) << c.line;
    } else {
      EXPECT_EQ(list, nullptr) << c.line;
    }
    delete list;
    fclose(f);
  }
  ClearPrintedLines();
  CBListEx* list = nullptr;
  EXPECT_EQ(LoadCreateBListExOpenFile(nullptr, &list), 0);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"ERROR (LoadCreateBListExOpenFile): Missing param(s)"}));
}

TEST_F(BListEx, Contains) {
  CBListEx list;
  // Before Init there are no slots, so even 0 is not found. After Init(3) the untouched slots hold
  // 0 and it is.
  EXPECT_EQ(list.Contains(0), 0);
  ASSERT_EQ(list.Init(3), 1);
  list.values[1] = 9;
  EXPECT_EQ(list.Contains(9), 1);
  EXPECT_EQ(list.Contains(0), 1);
  EXPECT_EQ(list.Contains(8), 0);
}

}  // namespace
