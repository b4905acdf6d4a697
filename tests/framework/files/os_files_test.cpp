// The file and directory wrappers and the recursive copy and delete of a tree, links included.
#include "framework/files/os_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "framework/file_test_fixture.h"
#include "framework/media/os_window.h"

namespace {

namespace fs = std::filesystem;

class OsFiles : public FileTest {
 protected:
  // The error text is a global that outlives a test, so it is emptied here; otherwise a message
  // left by an earlier test could satisfy a check.
  void SetUp() override {
    FileTest::SetUp();
    gLastErrorText[0] = 0;
  }
};

TEST_F(OsFiles, SingleFileOperations) {
  Write("a.txt", "abc");
  EXPECT_EQ(ACopyFile("a.txt", "b.txt"), 1);
  EXPECT_EQ(Read("b.txt"), "abc");
  EXPECT_EQ(ACopyFile("missing", "c.txt"), 0);
  EXPECT_EQ(ARenameFile("b.txt", "c.txt"), 1);
  EXPECT_FALSE(Exists("b.txt"));
  EXPECT_EQ(ADeleteFile("c.txt"), 1);
  EXPECT_EQ(ADeleteFile("c.txt"), 0);
  EXPECT_EQ(AMakeDir("save"), 1);
  // An existing directory is a failure for AMakeDir, so a caller that only wants it to be there
  // cannot rely on the result alone.
  EXPECT_EQ(AMakeDir("save"), 0);
  EXPECT_EQ(AMakeDir("deep\\er"), 0);  // not its parents
  EXPECT_EQ(ARenameFile("save", "Saved"), 1);
  EXPECT_TRUE(fs::is_directory("Saved"));
}

// The copy merges into an existing destination: files of the same name are overwritten, others
// stay, and empty directories are created too.
TEST_F(OsFiles, CopyDirCopiesTheWholeTree) {
  Write("src/a.txt", "A");
  Write("src/sub/b.txt", "B");
  MakeDir("src/empty");
  Write("dst/old.txt", "kept");
  Write("dst/a.txt", "replaced");
  EXPECT_EQ(ACopyDir("SRC", "dst"), 1);
  EXPECT_EQ(Read("dst/a.txt"), "A");
  EXPECT_EQ(Read("dst/sub/b.txt"), "B");
  EXPECT_TRUE(fs::is_directory("dst/empty"));
  EXPECT_EQ(Read("dst/old.txt"), "kept");
}

TEST_F(OsFiles, CopyDirFromAMissingSourceMakesTheDestination) {
  // The result is 1 although nothing was copied, so it does not tell a caller whether the source
  // existed.
  EXPECT_EQ(ACopyDir("missing", "made"), 1);
  EXPECT_TRUE(fs::is_directory("made"));
}

TEST_F(OsFiles, CopyDirReportsAFileThatCannotBeCopiedAndGoesOn) {
  Write("src/a", "A");
  Write("src/b", "B");
  MakeDir("dst/a");  // a directory where the file a should go
  EXPECT_EQ(ACopyDir("src", "dst"), 0);
  EXPECT_STREQ(gLastErrorText, "ERROR (ACopyDir): CopyFile system function failed: Is a directory");
  EXPECT_EQ(Read("dst/b"), "B");
}

// The refusal comes before anything is created, since a copy into its own source could walk into
// its own output. The places are compared, not the spellings: "SRC" is the source itself, and a
// link to src counts as src.
TEST_F(OsFiles, CopyDirRefusesADestinationInsideItsSource) {
  Write("src/a", "A");
  EXPECT_EQ(ACopyDir("src", "src\\copy"), 0);
  EXPECT_STREQ(gLastErrorText, "ERROR (ACopyDir): Destination lies inside the source: src\\copy");
  EXPECT_FALSE(Exists("src/copy"));
  EXPECT_EQ(ACopyDir("src", "SRC"), 0);
  fs::create_symlink("src", "alias");
  EXPECT_EQ(ACopyDir("alias", "src\\copy"), 0);
  EXPECT_FALSE(Exists("src/copy"));
}

// Links in the source are left out without making the copy fail. A link standing where a file
// should go is replaced by a real file; writing through it would have changed victim/x.
TEST_F(OsFiles, CopyDirNeitherFollowsNorWritesThroughLinks) {
  Write("outside/secret", "S");
  Write("src/a", "A");
  // A relative target is resolved from the link's own directory, hence the "../".
  fs::create_symlink("../outside", "src/dirlink");
  fs::create_symlink("../outside/secret", "src/filelink");
  Write("victim/x", "untouched");
  MakeDir("dst");
  fs::create_symlink("../victim/x", "dst/a");
  EXPECT_EQ(ACopyDir("src", "dst"), 1);
  EXPECT_FALSE(Exists("dst/dirlink"));
  EXPECT_FALSE(Exists("dst/filelink"));
  EXPECT_EQ(Read("victim/x"), "untouched");
  EXPECT_FALSE(fs::is_symlink("dst/a"));
  EXPECT_EQ(Read("dst/a"), "A");
}

TEST_F(OsFiles, DeleteDirRemovesTheTree) {
  Write("tree/a", "A");
  Write("tree/sub/b", "B");
  MakeDir("tree/sub/empty");
  EXPECT_EQ(ADeleteDir("TREE"), 1);
  EXPECT_FALSE(Exists("tree"));
}

TEST_F(OsFiles, DeleteDirRemovesLinksButNeverWhatTheyPointAt) {
  Write("outside/keep", "K");
  Write("tree/a", "A");
  fs::create_symlink("../outside", "tree/dirlink");
  fs::create_symlink("../outside/keep", "tree/filelink");
  EXPECT_EQ(ADeleteDir("tree"), 1);
  EXPECT_FALSE(Exists("tree"));
  EXPECT_EQ(Read("outside/keep"), "K");

  // Here the argument itself is a link: just the link goes, and the directory behind it keeps its
  // content.
  fs::create_symlink("outside", "rootlink");
  EXPECT_EQ(ADeleteDir("rootlink"), 1);
  EXPECT_FALSE(Exists("rootlink"));
  EXPECT_EQ(Read("outside/keep"), "K");
}

TEST_F(OsFiles, DeleteDirOfAMissingDirectoryEndsWithTheRmdirError) {
  EXPECT_EQ(ADeleteDir("missing"), 0);
  EXPECT_STREQ(gLastErrorText, "ERROR (ADeleteDir): _rmdir system function failed");
}

TEST_F(OsFiles, DeleteDirGoesOnAfterAFileThatCannotBeRemoved) {
  // Root may remove files whatever the permissions say, so the failure this test needs would not
  // happen.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  Write("tree/locked/f", "x");
  Write("tree/other", "y");
  // Without write permission the directory can still be listed and entered, but its entries cannot
  // be removed.
  fs::permissions("tree/locked", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(ADeleteDir("tree"), 0);
  // The directory that still holds the file cannot go either, and says so last.
  EXPECT_STREQ(gLastErrorText, "ERROR (ADeleteDir): _rmdir system function failed");
  EXPECT_FALSE(Exists("tree/other"));
  EXPECT_TRUE(Exists("tree/locked/f"));
  // Gives back write permission so that the tree can be removed after the test.
  fs::permissions("tree/locked", fs::perms::owner_all);
}

}  // namespace
