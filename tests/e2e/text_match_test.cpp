// The tests' one text matcher: texts on one row, wrapped over rows, behind margins, and what must not match.
#include "support/text_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs a table of screen rows and a wanted text through testsupport::Has and compares the answer
// with the expected one. The cases expect a run of blanks to match as one blank, and the end of a
// row with the next row's margin to stand for a blank, so a text may go on over several rows. A
// word split at the edge, or an empty row in between, prevents the match.
TEST(TextMatch, FindsATextOnOneRowOrWrappedButNotAcrossACutWord) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    const char* text;
    bool found;
  };
  const Case cases[] = {
      {"one row", {"", "      CHOICE: ", ""}, "CHOICE:", true},
      {"one row, inside a word", {"Start new game"}, "art new ga", true},
      {"two blanks across a wrap",
       {"this scenario not one of them. ", " Therefore, please use option 1"},
       "not one of them.  Therefore, please",
       true},
      {"a margin on the next row",
       {"   1: Start new game (default", "      character)"},
       "Start new game (default character)",
       true},
      {"a run of blanks in the text", {"1: Start new game"}, "1:    Start  new", true},
      {"a run of blanks on the row", {"Scenario ID:     1"}, "Scenario ID: 1", true},
      {"over three rows", {"one two", "three four", "five six"}, "two three four five", true},
      {"a blank at the margin", {"  CHOICE:"}, " CHOICE:", true},
      {"a word cut at the edge", {"Initializing gam", "e ... ERROR"}, "Initializing game", false},
      {"an empty row between", {"[Press any", "", "key to continue]"}, "any key", false},
      {"a row of blanks between", {"[Press any", "        ", "key to continue]"}, "any key", false},
      {"the rows in the other order", {"world", "hello"}, "hello world", false},
      {"not there", {"Drelm Engine"}, "Drelm Engines", false},
      {"no rows", {}, "x", false},
  };
  for (const Case& c : cases) {
    // EXPECT lets the loop go on, so one run reports each failing case by its description.
    EXPECT_EQ(testsupport::Has(c.rows, c.text), c.found) << c.what;
  }
}

}  // namespace
