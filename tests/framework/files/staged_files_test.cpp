// Files written under temporary names and put in place all together, or not
// at all.
#include "framework/files/staged_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "framework/files/commit_hook.h"
#include "framework/files/file_utils.h"
#include "platform/win.h"

#include "support/host_runner.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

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
  const Case cases[] = {
      {"a staged file never written", [](const std::string& root) { fs::remove(root + "/b~new"); }},
      {"a directory at a temporary name",
       [](const std::string& root) {
         fs::remove(root + "/b~new");
         fs::create_directory(root + "/b~new");
       }},
      {"a directory in a file's place",
       [](const std::string& root) {
         fs::remove(root + "/c");
         fs::create_directory(root + "/c");
       }},
      // A link is neither flushed nor put in a file's place.
      {"a link at a temporary name",
       [](const std::string& root) {
         fs::remove(root + "/b~new");
         fs::create_symlink("a", root + "/b~new");
       }},
      // The journal cannot take its name.
      {"a directory at the journal's name",
       [](const std::string& root) { fs::create_directories(root + "/" + CStagedFiles::kJournalName + "/x"); }},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir.Path());
    fs::create_directories(dir.Path());
    Write(At("a").c_str(), "old a");
    Write(At("c").c_str(), "old c");
    {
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
    if (fs::is_regular_file(At("c"))) {
      EXPECT_EQ(ReadFile(At("c")), "old c") << c.what;
    }
    EXPECT_FALSE(fs::exists(At("a~new"))) << c.what;
    EXPECT_FALSE(fs::is_regular_file(At("b~new"))) << c.what;
    EXPECT_FALSE(fs::exists(At("c~new"))) << c.what;
    EXPECT_FALSE(fs::exists(At("a~old"))) << c.what;
    EXPECT_FALSE(fs::exists(At("~commit~new"))) << c.what;
  }
}

TEST_F(StagedFiles, AbortUnstageAndTheDestructorLeaveNoTemporary) {
  Write(At("a").c_str(), "old a");
  const std::string a = At("a"), b = At("b");
  {
    CStagedFiles staged;
    Write(staged.Stage(a.c_str()), "new a");
    Write(staged.Stage(b.c_str()), "new b");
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
    EXPECT_FALSE(fs::exists(a + "~new"));
    Write((a + "~new").c_str(), "dropped");
  }
  EXPECT_EQ(ReadFile(a), "new a");
  EXPECT_EQ(Entries(), 1);
}

// The descriptors this process has open.
size_t OpenDescriptors() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// Files written through the engine's own streams are flushed by the commit
// through the descriptors their writes kept, none opened again; a set given
// up keeps none open either.
TEST_F(StagedFiles, TheCommitFlushesEachFileItWroteWithoutOpeningItAgain) {
  Write(At("a").c_str(), "old a");
  const size_t open = OpenDescriptors();
  auto save = [&](CStagedFiles* staged) {
    std::string temp;
    for (const char* name : {"a", "b", "c"}) {
      temp = staged->Stage(At(name).c_str());
      FILE* file = CheckedFOpen(temp.c_str(), "wb");
      ASSERT_NE(file, nullptr);
      std::fprintf(file, "new %s\n", name);
      ASSERT_EQ(CheckedFClose(file), 1);
    }
    // Appended to afterwards, as a map's file is.
    FILE* file = CheckedFOpen(temp.c_str(), "ab");
    ASSERT_NE(file, nullptr);
    std::fputs("more c\n", file);
    ASSERT_EQ(CheckedFClose(file), 1);
  };
  {
    CStagedFiles staged;
    save(&staged);
    const uint64_t opens = win::FileSyncOpens();
    ASSERT_EQ(staged.Commit(), 1);
    EXPECT_EQ(win::FileSyncOpens(), opens);
  }
  EXPECT_EQ(OpenDescriptors(), open);
  EXPECT_EQ(ReadFile(At("a")), "new a\n");
  EXPECT_EQ(ReadFile(At("b")), "new b\n");
  EXPECT_EQ(ReadFile(At("c")), "new c\nmore c\n");
  EXPECT_EQ(Entries(), 3);
  {
    CStagedFiles staged;
    save(&staged);
    staged.Unstage(At("b").c_str());
  }
  EXPECT_EQ(OpenDescriptors(), open);
  EXPECT_EQ(Entries(), 3);
  // A link put at a temporary's name after its write is no written file,
  // though the descriptor kept is: nothing moves, and no link takes a place.
  {
    CStagedFiles staged;
    save(&staged);
    fs::remove(At("b~new"));
    fs::create_symlink("a", At("b~new"));
    EXPECT_EQ(staged.Commit(), 0);
  }
  EXPECT_EQ(OpenDescriptors(), open);
  EXPECT_EQ(ReadFile(At("a")), "new a\n");
  EXPECT_FALSE(fs::is_symlink(At("b")));
  EXPECT_EQ(ReadFile(At("b")), "new b\n");
  EXPECT_EQ(Entries(), 3);
}

// The steps of a commit as the test seam sees them, and a seam that refuses
// or ends the process at the nth.
struct StepSeam {
  static inline int count = 0, target = 0;
  static inline bool kill = false;
  static inline std::vector<std::string> seen;
  static int Hook(const char* step, const char* path) {
    const std::string whole = path;
    seen.push_back(std::string(step) + " " + whole.substr(whole.find_last_of("\\/") + 1));
    if (++count != target) return 1;
    if (kill) _exit(0);
    return 0;
  }
  explicit StepSeam(int nth, bool killAtIt = false) {
    count = 0, target = nth, kill = killAtIt;
    seen.clear();
    ASetCommitHook(&Hook);
  }
  ~StepSeam() { ASetCommitHook(nullptr); }
};

class StagedCommit : public StagedFiles {
 protected:
  using Snapshot = std::map<std::string, std::string>;
  Snapshot Files() const {
    Snapshot files;
    for (const auto& e : fs::directory_iterator(dir.Path())) files[e.path().filename().string()] = ReadFile(e.path());
    return files;
  }
  void Old() {
    fs::remove_all(dir.Path());
    fs::create_directories(dir.Path());
    Write(At("a").c_str(), "old a");
    Write(At("c").c_str(), "old c");
    Write(At("gone").c_str(), "old gone");
  }
  // The new save: a and c replaced, b new, gone removed.
  int Save() {
    CStagedFiles staged;
    for (const char* name : {"a", "b", "c"}) {
      const char* temp = staged.Stage(At(name).c_str());
      if (!temp) return 0;
      Write(temp, (std::string("new ") + name).c_str());
    }
    staged.StageRemoval(At("gone").c_str());
    return staged.Commit();
  }
  const Snapshot kOld{{"a", "old a"}, {"c", "old c"}, {"gone", "old gone"}};
  const Snapshot kNew{{"a", "new a"}, {"b", "new b"}, {"c", "new c"}};
};

TEST_F(StagedCommit, EachStepRefusedGivesTheOldFilesOrTheNewOnes) {
  int steps = 0;
  {
    Old();
    StepSeam all(0);
    ASSERT_EQ(Save(), 1);
    steps = StepSeam::count;
  }
  // Every new file is flushed before the journal takes its name, and the
  // directory after the renames, before the journal goes.
  const std::vector<std::string> order(StepSeam::seen);
  auto at = [&](const std::string& step) { return std::find(order.begin(), order.end(), step) - order.begin(); };
  const long commit = at("commit ~commit");
  for (const char* temp : {"sync a~new", "sync b~new", "sync c~new", "sync ~commit~new"}) EXPECT_LT(at(temp), commit);
  EXPECT_LT(at("place a"), at("finish ~commit"));
  ASSERT_LT(commit, static_cast<long>(order.size()));
  for (int n = 1; n <= steps; ++n) {
    Old();
    int result;
    {
      StepSeam seam(n);
      result = Save();
    }
    // Before the decisive step nothing has changed; from it on, a step
    // that fails is done again at once.
    const Snapshot got = Files();
    const bool before = n <= commit + 1;  // step n is order[n - 1]
    EXPECT_EQ(got, before ? kOld : kNew) << order[static_cast<size_t>(n - 1)];
    EXPECT_EQ(result, before ? 0 : 1) << order[static_cast<size_t>(n - 1)];
  }
}

TEST_F(StagedCommit, AKillAtAnyStepLeavesTheOldOrTheNewFilesForTheNextStart) {
  int steps = 0;
  {
    Old();
    StepSeam all(0);
    ASSERT_EQ(Save(), 1);
    steps = StepSeam::count;
  }
  bool switched = false;
  for (int n = 1; n <= steps; ++n) {
    Old();
    std::fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      StepSeam seam(n, true);
      Save();
      _exit(3);  // the kill never came
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << n;
    ASSERT_EQ(CStagedFiles::Recover(dir.Path().c_str()), 1) << n;
    const Snapshot got = Files();
    EXPECT_TRUE(got == kOld || got == kNew) << "killed at step " << n;
    // Once the new files count, every later kill keeps them.
    if (got == kNew) switched = true;
    EXPECT_EQ(got == kNew, switched) << n;
  }
  EXPECT_TRUE(switched);
}

TEST_F(StagedCommit, RecoveryMendsWhatEarlierEnginesAndBrokenJournalsLeft) {
  struct Case {
    const char* what;
    Snapshot before;
    Snapshot after;
  };
  const Case cases[] = {
      {"a committed journal half carried out",
       {{"~commit", "STAGED FILES 1\nPUT a\nPUT b\nDEL gone\nEND\n"}, {"a", "new a"}, {"b~new", "new b"},
        {"gone", "old gone"}, {"c", "c"}},
       {{"a", "new a"}, {"b", "new b"}, {"c", "c"}}},
      {"a journal cut short counts for nothing",
       {{"~commit", "STAGED FILES 1\nPUT a\n"}, {"a", "old a"}, {"a~new", "new a"}},
       {{"a", "old a"}}},
      {"a journal never renamed", {{"~commit~new", "STAGED FILES 1\nPUT a\nEND\n"}, {"a~new", "x"}, {"a", "a"}},
       {{"a", "a"}}},
      // The earlier way moved each old file aside before its new one came:
      // the old ones come back.
      {"backups of an unfinished commit",
       {{"pc.dat~old", "old pc"}, {"save.dat~old", "old save"}, {"save.dat", "new save"}, {"map1.dat~new", "m"},
        {"map1.dat", "old map"}},
       {{"pc.dat", "old pc"}, {"save.dat", "old save"}, {"map1.dat", "old map"}}},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir.Path());
    fs::create_directories(dir.Path());
    for (const auto& [name, text] : c.before) Write(At(name.c_str()).c_str(), text.c_str());
    EXPECT_EQ(CStagedFiles::Recover(dir.Path().c_str()), 1) << c.what;
    EXPECT_EQ(Files(), c.after) << c.what;
  }
}

}  // namespace
