// Flushing files and directories to the disk, and the one-step swap of two directories.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/file_test_fixture.h"
#include "platform/win.h"

namespace {

namespace fs = std::filesystem;

using DurableFiles = FileTest;

TEST_F(DurableFiles, SyncTakesOnlyWhatItNames) {
  Write("Save/Map1.dat", "x");
  fs::create_symlink("Map1.dat", "Save/link.dat");
  struct Case {
    const char* path;
    bool file, directory;
  };
  const Case cases[] = {
      {"save\\map1.dat", true, false},  // engine paths, any letter case
      {"save", false, true},
      {"Save\\link.dat", false, false},  // a link is not followed
      {"Save\\missing.dat", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(win::SyncFile(c.path), c.file) << c.path;
    EXPECT_EQ(win::SyncDirectory(c.path), c.directory) << c.path;
  }
}

TEST_F(DurableFiles, ExchangeSwapsTwoDirectoriesWhole) {
  Write("save/Mine/save.dat", "old");
  Write("save/Mine~new/save.dat", "new");
  Write("save/Mine~new/more.dat", "more");
  ASSERT_TRUE(win::ExchangePaths("save\\mine~NEW", "save\\Mine"));
  EXPECT_EQ(Read("save/Mine/save.dat"), "new");
  EXPECT_EQ(Read("save/Mine/more.dat"), "more");
  EXPECT_EQ(Read("save/Mine~new/save.dat"), "old");
  EXPECT_FALSE(Exists("save/Mine~new/more.dat"));
  // Both must exist.
  EXPECT_FALSE(win::ExchangePaths("save\\Mine", "save\\Other"));
  EXPECT_EQ(Read("save/Mine/save.dat"), "new");
}

}  // namespace
