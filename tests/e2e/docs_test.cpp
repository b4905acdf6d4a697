// The guides' generated parts are the engine's tables as they stand: a guide
// whose list differs from its table fails here until build/make_docs has
// written it again.
#include <gtest/gtest.h>

#include <string>

#include "doc_tables.h"
#include "support/host_runner.h"

namespace {

// Each guide is regenerated in memory and must come out identical to the file. A failed ASSERT
// ends the loop too, so guides after that one go unchecked in that run.
TEST(Guides, TheGeneratedPartsMatchTheEngineTables) {
  for (const std::string& path : doctables::GuidePaths()) {
    SCOPED_TRACE(path);
    const std::string guide = testsupport::ReadFile(std::string(DRELM_SOURCE_DIR) + "/" + path);
    ASSERT_FALSE(guide.empty());
    std::string made, error;
    ASSERT_TRUE(doctables::Regenerate(DRELM_SOURCE_DIR, guide, &made, &error)) << error;
    // Without this, a guide that had lost all its markers would pass, having nothing to
    // regenerate.
    EXPECT_NE(made.find("<!-- begin generated: "), std::string::npos);
    // Comparing inside EXPECT_TRUE keeps a failure to this one hint; EXPECT_EQ would print both
    // texts.
    EXPECT_TRUE(made == guide) << path << " is out of date: run build/make_docs from the repository root";
  }
}

TEST(Guides, AStaleOrBrokenPartIsFound) {
  std::string made, error;
  const std::string stale = "Keys:\n<!-- begin generated: keymap-commands -->\n`LEFT`\n<!-- end generated -->\nEnd.\n";
  ASSERT_TRUE(doctables::Regenerate(DRELM_SOURCE_DIR, stale, &made, &error)) << error;
  EXPECT_NE(made, stale);
  // rfind with position 0 can match only at the very start, so this is a prefix test. The text
  // before the marker must survive while the list grows past LEFT.
  EXPECT_EQ(made.rfind("Keys:\n<!-- begin generated: keymap-commands -->\n`LEFT`, `RIGHT`, ", 0), 0u) << made;
  // The expected tail is 28 characters long: 22 for the end marker, 1 for its newline and 5 for
  // the last line.
  EXPECT_EQ(made.substr(made.size() - 28), "<!-- end generated -->\nEnd.\n");
  // Made again, it stays as it is.
  std::string again;
  ASSERT_TRUE(doctables::Regenerate(DRELM_SOURCE_DIR, made, &again, &error));
  // If a second pass changed anything, a freshly written guide would still count as out of date.
  EXPECT_EQ(again, made);

  EXPECT_FALSE(doctables::Regenerate(DRELM_SOURCE_DIR, "<!-- begin generated: nothing -->\n<!-- end generated -->\n",
                                     &made, &error));
  EXPECT_EQ(error, "unknown part nothing");
  EXPECT_FALSE(doctables::Regenerate(DRELM_SOURCE_DIR, "<!-- begin generated: view-keys -->\nno end\n", &made, &error));
  EXPECT_EQ(error, "part view-keys has no end marker");
}

// Every code of the word table needs its line, and a line needs its word.
TEST(Guides, EveryScriptWordHasItsOneLine) {
  // Message and M share code 6, so they share one row, named after the first. The bar in the text
  // must be escaped, or it would split the table cell.
  const std::string table = "    {\"Message\", 6},\n    {\"M\", 6},\n    {\"Pause\", 14},\n";
  EXPECT_EQ(doctables::ScriptWordTable(table,
                                       "# a comment\nMessage: prints | its text.\n\nPause: waits; options -DONE.\n"),
            "| code | word (and the other words for it) | what it does |\n|---|---|---|\n"
            "| 6 | `Message`, `M` | prints \\| its text. |\n"
            "| 14 | `Pause` | waits; options -DONE. |\n");
  // The third case also lacks a line for Message, yet the misplaced M is what must be reported.
  const struct {
    const char* lines;
    const char* error;
  } broken[] = {
      {"Message: prints.\n", "no line for the command word Pause"},
      {"Message: prints.\nPause: waits.\nPAUSE: waits.\n", "a line for PAUSE, which is no command word"},
      {"M: prints.\nPause: waits.\n", "a line for M, which belongs on the line of Message"},
      {"Message: prints.\nPause: waits.\nPause: again.\n", "two lines for Pause"},
      {"Message prints.\nPause: waits.\n", "a word line without \": \": Message prints."},
  };
  for (const auto& c : broken) {
    SCOPED_TRACE(c.lines);
    try {
      doctables::ScriptWordTable(table, c.lines);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      // Both sides are C strings, so EXPECT_STREQ is needed to compare the text and not the
      // pointers.
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

}  // namespace
