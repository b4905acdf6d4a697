// Flushing files and directories to the disk, and the one-step swap of two directories.
#include <gtest/gtest.h>

#include <cerrno>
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

// The descriptors this process has open.
size_t OpenDescriptors() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

void WriteThrough(const char* path, const char* mode, const char* text) {
  FILE* file = win::OpenFile(path, mode);
  ASSERT_NE(file, nullptr) << path;
  fputs(text, file);
  ASSERT_EQ(fclose(file), 0) << path;
}

// A file marked to be flushed is flushed through the descriptor its write
// ended with, not opened again; whatever ends the mark closes that
// descriptor, and a file without one is flushed through its name as before.
TEST_F(DurableFiles, AMarkedFileIsFlushedThroughTheDescriptorItsWriteKept) {
  MakeDir("Save");
  const size_t open = OpenDescriptors();
  const uint64_t opens = win::FileSyncOpens();
  // Written, appended to twice, flushed: one descriptor kept at a time.
  win::KeepForSync("save\\map1.dat~new");
  WriteThrough("save\\map1.dat~new", "wb", "head ");
  WriteThrough("SAVE\\map1.dat~new", "ab", "more ");
  EXPECT_EQ(OpenDescriptors(), open + 1);
  WriteThrough("save\\map1.dat~new", "ab", "end");
  EXPECT_EQ(OpenDescriptors(), open + 1);
  EXPECT_TRUE(win::SyncFile("save\\map1.dat~new"));
  EXPECT_EQ(win::FileSyncOpens(), opens);
  EXPECT_EQ(OpenDescriptors(), open);
  EXPECT_EQ(Read("Save/map1.dat~new"), "head more end");
  // The mark went with the flush: the next flush opens the file.
  EXPECT_TRUE(win::SyncFile("save\\map1.dat~new"));
  EXPECT_EQ(win::FileSyncOpens(), opens + 1);

  struct Case {
    const char* what;
    void (*end)();  // what ends the mark once the file is written
    bool flushes;   // SyncFile of the name succeeds afterwards
  };
  const Case cases[] = {
      {"released", [] { win::ReleaseKept("save\\a~new"); }, true},
      {"deleted", [] { win::DeleteFile("save\\a~new"); }, false},
      {"renamed", [] { win::ReplaceFile("save\\a~new", "save\\a"); }, false},
      {"its directory renamed",
       [] {
         win::MoveFile("save", "moved");
         win::MoveFile("moved", "Save");
       },
       true},
  };
  for (const Case& c : cases) {
    win::KeepForSync("save\\a~new");
    WriteThrough("save\\a~new", "wb", "a");
    EXPECT_EQ(OpenDescriptors(), open + 1) << c.what;
    c.end();
    EXPECT_EQ(OpenDescriptors(), open) << c.what;
    const uint64_t before = win::FileSyncOpens();
    EXPECT_EQ(win::SyncFile("save\\a~new"), c.flushes) << c.what;
    EXPECT_EQ(win::FileSyncOpens(), before + (c.flushes ? 1 : 0)) << c.what;
  }
  // A mark whose file was written by something else: flushed through its name.
  win::KeepForSync("save\\b~new");
  Write("Save/b~new", "b");
  const uint64_t before = win::FileSyncOpens();
  EXPECT_TRUE(win::SyncFile("save\\b~new"));
  EXPECT_EQ(win::FileSyncOpens(), before + 1);
  // An unmarked file keeps no descriptor.
  WriteThrough("save\\c", "wb", "c");
  EXPECT_EQ(OpenDescriptors(), open);
  // A name that holds another file than the one written, or a link, by the
  // flush: what stands there is flushed, or refused, as an unmarked file.
  for (bool link : {false, true}) {
    win::KeepForSync("save\\d~new");
    WriteThrough("save\\d~new", "wb", "d");
    fs::remove("Save/d~new");
    if (link)
      fs::create_symlink("c", "Save/d~new");
    else
      Write("Save/d~new", "other");
    const uint64_t opened = win::FileSyncOpens();
    win::SetLastError(0);
    EXPECT_EQ(win::SyncFile("save\\d~new"), !link) << link;
    EXPECT_EQ(win::FileSyncOpens(), opened + (link ? 0 : 1)) << link;
    if (link) {
      EXPECT_EQ(win::GetLastError(), ELOOP);
    }
    EXPECT_EQ(OpenDescriptors(), open) << link;
  }
}

}  // namespace
