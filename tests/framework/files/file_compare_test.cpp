// Comparison of files and of the plain files of two directories.
#include "framework/files/file_compare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/file_test_fixture.h"

namespace {

using FileCompare = FileTest;

// The result is 1 for equal, 2 for different and 0 for an error. File c differs from a only in its
// last byte, so the comparison must reach the very end; d begins with all of a and differs by its
// extra byte. Two empty files are equal.
TEST_F(FileCompare, FilesAreComparedBySizeThenBlockByBlock) {
  std::string block(4096, 'q');
  std::string last = block;
  last.back() = 'r';
  Write("a", block);
  Write("b", block);
  Write("c", last);
  Write("d", block + "x");
  Write("e", "");
  Write("f", "");
  EXPECT_EQ(CcmpareFiles("a", "B"), 1);
  EXPECT_EQ(CcmpareFiles("a", "c"), 2);
  EXPECT_EQ(CcmpareFiles("a", "d"), 2);
  EXPECT_EQ(CcmpareFiles("e", "f"), 1);
  EXPECT_TRUE(PrintedLines().empty());
}

TEST_F(FileCompare, AFileThatCannotBeMeasuredIsAnError) {
  Write("a", "x");
  EXPECT_EQ(CcmpareFiles("a", "missing"), 0);
  EXPECT_EQ(CcmpareFiles("missing", "a"), 0);
  // Each failed call prints one line, and it names the file that is missing whichever argument it
  // was.
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"ERROR (CcmpareFiles): Could not get size of file: missing",
                                                      "ERROR (CcmpareFiles): Could not get size of file: missing"}));
}

TEST_F(FileCompare, DirectoriesCompareTheirPlainFilesBothWays) {
  Write("a/x", "1");
  Write("a/y", "2");
  Write("b/x", "1");
  Write("b/y", "2");
  MakeDir("a/onlyhere");  // subdirectories are not compared
  EXPECT_EQ(CompareDirs("a", "b"), 1);
  Write("b/z", "3");
  // Every file of a has its equal in b, so the extra z is found only by looking from b's side too.
  // The swapped call below covers the other direction.
  EXPECT_EQ(CompareDirs("a", "b"), 2);
  EXPECT_EQ(CompareDirs("b", "a"), 2);
  Write("b/z", "");
  // With z gone the file names match again, so the changed y, still one byte long, must be told
  // apart by its content.
  std::filesystem::remove("b/z");
  Write("b/y", "9");
  EXPECT_EQ(CompareDirs("a", "b"), 2);
  // A difference is a normal result and prints nothing; only a directory that does not exist is
  // reported.
  EXPECT_TRUE(PrintedLines().empty());
  EXPECT_EQ(CompareDirs("a", "missing"), 0);
  EXPECT_EQ(CompareDirs("missing", "a"), 0);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"ERROR (CompareDirs): Directory does not exist: missing",
                                                      "ERROR (CompareDirs): Directory does not exist: missing"}));
}

}  // namespace
