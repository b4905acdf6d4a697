// Files written under temporary names and put in place all together, or not
// at all.
#include "framework/staged_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/host_runner.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Checks that a group of files changes together or stays as it was. A test stages a place, writes
// the new text to the temporary name it gets back, then commits, aborts or lets the CStagedFiles
// object go out of scope. New text waits under the place's name plus ~new, and ~old is the name
// for the old copy during a commit. Afterwards the directory itself is inspected, for contents as
// well as for leftovers.
class StagedFiles : public ::testing::Test {
 protected:
  std::string At(const char* name) const { return dir.Path() + "/" + name; }
  static void Write(const char* path, const char* text) { WriteFile(path, text); }
  int Entries() const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir.Path())) n += e.exists() ? 1 : 0;
    return n;
  }
  testsupport::TempDir dir{"staged"};
};

TEST_F(StagedFiles, CommitPutsEveryFileInPlaceAndRemovesWhatWasAsked) {
  Write(At("a").c_str(), "old a");
  Write(At("gone").c_str(), "old gone");
  CStagedFiles staged;
  const std::string a = At("a"), b = At("b"), gone = At("gone"), never = At("never");
  const char* ta = staged.Stage(a.c_str());
  ASSERT_NE(ta, nullptr);
  EXPECT_EQ(std::string(ta), a + CStagedFiles::kStageSuffix);
  EXPECT_STREQ(staged.Stage(a.c_str()), ta);  // the same place, the same name
  Write(ta, "new a");
  Write(staged.Stage(b.c_str()), "new b");
  staged.StageRemoval(gone.c_str());
  staged.StageRemoval(never.c_str());  // missing: nothing to do
  // Two files and two removals; staging a twice added one entry, and the missing file still
  // counts.
  EXPECT_EQ(staged.Count(), 4u);
  // Nothing moves before the commit.
  EXPECT_EQ(ReadFile(a), "old a");
  EXPECT_FALSE(fs::exists(b));
  ASSERT_EQ(staged.Commit(), 1);
  EXPECT_EQ(ReadFile(a), "new a");
  EXPECT_EQ(ReadFile(b), "new b");
  EXPECT_FALSE(fs::exists(gone));
  EXPECT_EQ(Entries(), 2);  // no temporary or old copy stays
}

TEST_F(StagedFiles, AnyFailureLeavesEveryPlaceAsItWas) {
  struct Case {
    const char* what;
    void (*spoil)(const std::string& root);
  };
  // Each spoil runs after a, b and c are staged and written, just before the commit, so the
  // failure appears at commit time.
  const Case cases[] = {
      {"a staged file never written", [](const std::string& root) { fs::remove(root + "/b~new"); }},
      {"a directory at a temporary name",
       [](const std::string& root) {
         // The file has to go first, as a directory cannot be created over it.
         fs::remove(root + "/b~new");
         fs::create_directory(root + "/b~new");
       }},
      {"a directory in a file's place",
       [](const std::string& root) {
         fs::remove(root + "/c");
         fs::create_directory(root + "/c");
       }},
      // The old file cannot be moved aside once a, before it, is in place.
      {"an old copy that cannot go", [](const std::string& root) { fs::create_directories(root + "/c~old/x"); }},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir.Path());
    fs::create_directories(dir.Path());
    Write(At("a").c_str(), "old a");
    Write(At("c").c_str(), "old c");
    {
      // The scope ends before the checks, so they see the directory after both the failed commit
      // and the destructor.
      CStagedFiles staged;
      const std::string a = At("a"), b = At("b"), cc = At("c");
      Write(staged.Stage(a.c_str()), "new a");
      Write(staged.Stage(b.c_str()), "new b");
      Write(staged.Stage(cc.c_str()), "new c");
      c.spoil(dir.Path());
      EXPECT_EQ(staged.Commit(), 0) << c.what;
    }
    EXPECT_EQ(ReadFile(At("a")), "old a") << c.what;
    EXPECT_FALSE(fs::exists(At("b"))) << c.what;
    // One case turned c into a directory, which has no old text to compare.
    if (fs::is_regular_file(At("c"))) {
      EXPECT_EQ(ReadFile(At("c")), "old c") << c.what;
    }
    EXPECT_FALSE(fs::exists(At("a~new"))) << c.what;
    // Asks for a regular file because one case put a directory at this name, and that may remain.
    EXPECT_FALSE(fs::is_regular_file(At("b~new"))) << c.what;
    EXPECT_FALSE(fs::exists(At("c~new"))) << c.what;
    // Matters most in the last case, where a was already replaced when c failed: its old text must
    // be back and its old copy gone.
    EXPECT_FALSE(fs::exists(At("a~old"))) << c.what;
  }
}

TEST_F(StagedFiles, AbortUnstageAndTheDestructorLeaveNoTemporary) {
  Write(At("a").c_str(), "old a");
  const std::string a = At("a"), b = At("b");
  {
    CStagedFiles staged;
    Write(staged.Stage(a.c_str()), "new a");
    Write(staged.Stage(b.c_str()), "new b");
    // Drops b alone: its temporary is deleted at once, and the commit below still places a.
    staged.Unstage(b.c_str());
    EXPECT_EQ(staged.Count(), 1u);
    EXPECT_FALSE(fs::exists(b + "~new"));
    ASSERT_EQ(staged.Commit(), 1);
    EXPECT_FALSE(fs::exists(b));
  }
  {
    CStagedFiles staged;
    Write(staged.Stage(a.c_str()), "newer a");
    staged.Abort();
    EXPECT_EQ(staged.Count(), 0u);
  }
  {
    // A stale temporary from an earlier run is cleared by the stage.
    Write((a + "~new").c_str(), "stale");
    CStagedFiles staged;
    staged.Stage(a.c_str());
    // Without this clearing, a commit could put stale text in place when the caller never wrote
    // the new file.
    EXPECT_FALSE(fs::exists(a + "~new"));
    Write((a + "~new").c_str(), "dropped");
  }
  // The text from the first block survives, so neither the abort nor the destructor touched the
  // real file.
  EXPECT_EQ(ReadFile(a), "new a");
  EXPECT_EQ(Entries(), 1);
}

}  // namespace
