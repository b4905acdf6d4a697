// The combined-file tool: combining and uncombining one directory, the
// commands over every subdirectory of a root, comparisons and its refusals.
#include "commands/combined_file_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_tool_fixture.h"
#include "support/text_match.h"

namespace {

using testsupport::Has;

class CombinedFileToolTest : public FileToolTest {
 protected:
  void MakeT1() {
    Write("t1/a.txt", "abc");
    // An empty file without an extension goes along, so the round trip covers a file that has no
    // content.
    Write("t1/b", "");
  }
};

TEST_F(CombinedFileToolTest, CombinesBesideTheSourceAndBackAgain) {
  MakeT1();
  // C writes t1.cf beside the source. Then only the destination changes: U adds the extension to
  // the same source and unpacks into t2, and 2 compares both directories. The spaces answer the
  // pauses after a command.
  std::vector<std::string> lines = Run(UICombinedFileTool, "St1{ENTER} CY Dt2{ENTER} UY 2t1{ENTER}t2{ENTER} {ESC}");
  EXPECT_TRUE(Has(lines, "Create combined file"));
  EXPECT_TRUE(Has(lines, "Destination: t1.cf"));
  ASSERT_TRUE(Exists("t1.cf"));
  // Pins the exact size for these two files, so a change to the file's layout shows up here.
  EXPECT_EQ(std::filesystem::file_size("t1.cf"), 38u);
  EXPECT_TRUE(Has(lines, "Uncombine file"));
  EXPECT_TRUE(Has(lines, "Source: t1.cf"));
  EXPECT_TRUE(Has(lines, "Destination: t2"));
  EXPECT_EQ(Read("t2/a.txt"), "abc");
  EXPECT_TRUE(Has(lines, "Dirs are the same"));
}

TEST_F(CombinedFileToolTest, DropsTrailingSeparatorsBeforeTheExtension) {
  MakeT1();
  // With the slash kept, the extension would be added after it and name a file inside t1.
  std::vector<std::string> lines = Run(UICombinedFileTool, "St1/{ENTER} CY {ESC}");
  EXPECT_TRUE(Has(lines, "Destination: t1.cf"));
  EXPECT_TRUE(Exists("t1.cf"));
}

TEST_F(CombinedFileToolTest, RefusesWhatItCannotDo) {
  MakeT1();
  // The fourth row spells the source as ./t1/, so the paths must be compared by place and not as
  // text. The fifth would make the tool write into the directory it is reading.
  const struct {
    const char* keys;
    const char* message;
  } kCases[] = {
      {"C {ESC}", "Please set a source"},
      {"U {ESC}", "Please set a source"},
      {"Sx.cf{ENTER} U {ESC}", "Please set a source without the extension"},
      {"St1{ENTER} D./t1/{ENTER} C {ESC}", "ERROR: Source and destination must differ"},
      {"St1{ENTER} Dt1/in.cf{ENTER} C {ESC}", "ERROR: The combined file may not be inside its source"},
  };
  for (const auto& c : kCases) {
    ClearPrintedLines();
    std::vector<std::string> lines = Run(UICombinedFileTool, c.keys);
    EXPECT_TRUE(Has(lines, c.message)) << c.keys;
    // Each refusal comes before the question, so nothing has been touched when it is printed.
    EXPECT_FALSE(Has(lines, "Proceed?")) << c.keys;
  }
  EXPECT_FALSE(Exists("t1/in.cf"));
}

TEST_F(CombinedFileToolTest, WorksOnEverySaveDirectoryByDefault) {
  Write("save/SAVE0/a.dat", "one");
  Write("save/SAVE1/b.dat", "two");
  // No source or destination is set, so both fall back to save and each combined file lands beside
  // its directory.
  std::vector<std::string> lines = Run(UICombinedFileTool, "AY VY {ESC}");
  EXPECT_TRUE(Has(lines, "Create combined file for each subdirectory"));
  EXPECT_TRUE(Has(lines, "Source: save"));
  EXPECT_TRUE(Has(lines, "Destination: save"));
  EXPECT_TRUE(Exists("save/SAVE0.cf"));
  EXPECT_TRUE(Exists("save/SAVE1.cf"));
  EXPECT_TRUE(Has(lines, "Files are the same"));

  // The combined file still holds the old content, so verifying must now find a difference.
  Write("save/SAVE1/b.dat", "changed");
  ClearPrintedLines();
  lines = Run(UICombinedFileTool, "VY {ESC}");
  EXPECT_TRUE(Has(lines, "Files differ"));

  // With the directory gone, its content can only come back out of SAVE0.cf.
  std::filesystem::remove_all("save/SAVE0");
  ClearPrintedLines();
  lines = Run(UICombinedFileTool, "XY {ESC}");
  EXPECT_TRUE(Has(lines, "Uncombined all files"));
  EXPECT_TRUE(Has(lines, "Done"));
  EXPECT_EQ(Read("save/SAVE0/a.dat"), "one");
}

TEST_F(CombinedFileToolTest, NoLeavesTheAllCommandsAtOnce) {
  Write("save/SAVE0/a.dat", "one");
  // There is no space before ESC: after NO the tool does not pause but is back in its menu.
  std::vector<std::string> lines = Run(UICombinedFileTool, "AN{ESC}");
  EXPECT_TRUE(Has(lines, "Proceed? NO"));
  EXPECT_FALSE(Exists("save/SAVE0.cf"));
}

TEST_F(CombinedFileToolTest, ShowsItsValuesAndComparesFiles) {
  Write("f1", "same");
  Write("f2", "same");
  Write("f3", "other");
  std::vector<std::string> lines =
      Run(UICombinedFileTool, "Z 1f1{ENTER}f2{ENTER} 1f1{ENTER}f3{ENTER} 1{ENTER}Sabc{ENTER} Z {ESC}");
  EXPECT_TRUE(Has(lines, "Source: [NONE]"));
  EXPECT_TRUE(Has(lines, "Dest: [NONE]"));
  EXPECT_TRUE(Has(lines, "Files are the same"));
  EXPECT_TRUE(Has(lines, "Files differ"));
  // The empty answer went back to the menu at once: S was the next command.
  EXPECT_TRUE(Has(lines, "Source: abc"));
}

}  // namespace
