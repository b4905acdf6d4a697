// The platform's files and directories: path mapping, text reading, copies, moves, listings and errors.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/file_test_fixture.h"
#include "platform/win.h"

namespace {

namespace fs = std::filesystem;

using PlatformFiles = FileTest;

std::string ReadAll(FILE* file) {
  std::string text;
  char block[7];  // small blocks cross the stream's own buffering often
  size_t n;
  while ((n = fread(block, 1, sizeof(block), file)) > 0) text.append(block, n);
  return text;
}

TEST_F(PlatformFiles, MapPathTurnsBackslashesAndFindsEachComponentRegardlessOfCase) {
  Write("DATA1/Maps/Town.DAT", "x");
  struct Case {
    const char* engine;
    const char* host;
  };
  const Case cases[] = {
      {"DATA1\\Maps\\Town.DAT", "DATA1/Maps/Town.DAT"},
      {"data1\\maps\\town.dat", "DATA1/Maps/Town.DAT"},
      {"DATA1/MAPS\\town.dat", "DATA1/Maps/Town.DAT"},
      // A name that does not exist keeps its spelling, below the last match.
      {"data1\\maps\\new.dat", "DATA1/Maps/new.dat"},
      {"data1\\Nowhere\\Town.dat", "DATA1/Nowhere/Town.dat"},
      {"data1\\\\maps\\", "DATA1/Maps/"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(win::MapPath(c.engine), c.host) << c.engine;
  std::string absolute = (root_ / "DATA1/Maps/Town.DAT").string();
  std::string asked = (root_ / "data1/MAPS/town.dat").string();
  EXPECT_EQ(win::MapPath(asked.c_str()), absolute);
  EXPECT_EQ(win::MapPath(nullptr), "");
}

TEST_F(PlatformFiles, MapPathPrefersTheExactNameThenTheFirstInByteOrder) {
  Write("Map.dat", "upper");
  Write("map.dat", "lower");
  EXPECT_EQ(win::MapPath("map.dat"), "map.dat");
  EXPECT_EQ(win::MapPath("Map.dat"), "Map.dat");
  EXPECT_EQ(win::MapPath("MAP.DAT"), "Map.dat");
}

TEST_F(PlatformFiles, TextModeDropsTheCarriageReturnBeforeEachLineFeed) {
  Write("crlf.txt", "one\r\ntwo\r\n\r\nlone\rcr\r\r\nend\r");
  FILE* text = win::OpenFile("CRLF.TXT", "r");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(ReadAll(text), "one\ntwo\n\nlone\rcr\r\nend\r");
  // Reading goes on correctly after a rewind, line by line and char by char.
  rewind(text);
  char line[16];
  ASSERT_NE(fgets(line, sizeof(line), text), nullptr);
  EXPECT_STREQ(line, "one\n");
  EXPECT_EQ(ftell(text), 4);
  EXPECT_EQ(fgetc(text), 't');
  ASSERT_EQ(fseek(text, -1, SEEK_END), 0);
  EXPECT_EQ(fgetc(text), '\r');
  EXPECT_EQ(fgetc(text), EOF);
  EXPECT_TRUE(feof(text));
  fclose(text);

  FILE* binary = win::OpenFile("crlf.txt", "rb");
  ASSERT_NE(binary, nullptr);
  EXPECT_EQ(ReadAll(binary), "one\r\ntwo\r\n\r\nlone\rcr\r\r\nend\r");
  fclose(binary);

  Write("empty.txt", "");
  FILE* empty = win::OpenFile("empty.txt", "rt");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(fgetc(empty), EOF);
  fclose(empty);
}

TEST_F(PlatformFiles, WrittenTextKeepsSingleLineFeeds) {
  FILE* out = win::OpenFile("out.txt", "w");
  ASSERT_NE(out, nullptr);
  fputs("a\nb\n", out);
  fclose(out);
  EXPECT_EQ(Read("out.txt"), "a\nb\n");
}

TEST_F(PlatformFiles, OpeningFailsForMissingFilesAndDirectoriesWithTheSystemsReason) {
  MakeDir("dir");
  const char* modes[] = {"r", "rb"};
  for (const char* mode : modes) {
    win::SetLastError(0);
    EXPECT_EQ(win::OpenFile("missing.txt", mode), nullptr);
    EXPECT_EQ(win::GetLastError(), ENOENT);
    EXPECT_EQ(win::OpenFile("dir", mode), nullptr) << mode;
    EXPECT_EQ(win::GetLastError(), EISDIR);
  }
  char text[64] = "";
  ASSERT_TRUE(win::FormatSystemError(ENOENT, text, sizeof(text)));
  EXPECT_STREQ(text, "No such file or directory");
  char tiny[3];
  ASSERT_TRUE(win::FormatSystemError(ENOENT, tiny, sizeof(tiny)));
  EXPECT_STREQ(tiny, "No");
  EXPECT_FALSE(win::FormatSystemError(ENOENT, nullptr, 10));
}

// Nothing but a regular file opens as data: the others would block the open
// (a FIFO without a writer) or never end (a device). A link counts as what it
// points at.
TEST_F(PlatformFiles, OnlyRegularFilesOpenAndTheOpenNeverWaits) {
  Write("plain.txt", "text");
  MakeDir("dir");
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  fs::create_symlink("plain.txt", "to-plain");
  fs::create_symlink("fifo", "to-fifo");
  fs::create_symlink("/dev/zero", "to-zero");
  fs::create_symlink("/dev/null", "to-null");
  struct Case {
    const char* path;
    int error;  // 0: opens
  };
  const Case cases[] = {
      {"plain.txt", 0},   {"to-plain", 0},    {"fifo", ENXIO}, {"to-fifo", ENXIO},
      {"to-zero", ENXIO}, {"to-null", ENXIO}, {"dir", EISDIR},
  };
  const char* modes[] = {"r", "rb", "r+b", "ab"};
  for (const Case& c : cases) {
    for (const char* mode : modes) {
      win::SetLastError(0);
      FILE* file = win::OpenFile(c.path, mode);
      if (c.error == 0) {
        EXPECT_NE(file, nullptr) << c.path << " " << mode;
        if (file) fclose(file);
      } else {
        EXPECT_EQ(file, nullptr) << c.path << " " << mode;
        if (file) fclose(file);
        EXPECT_EQ(win::GetLastError(), c.error) << c.path << " " << mode;
      }
    }
  }
  // Writing: a FIFO or a device is refused, and a FIFO stays a FIFO.
  EXPECT_EQ(win::OpenFile("fifo", "wb"), nullptr);
  EXPECT_EQ(win::OpenFile("to-null", "wb"), nullptr);
  EXPECT_EQ(fs::status("fifo").type(), fs::file_type::fifo);
  // Copies: neither end may be anything but a regular file.
  EXPECT_FALSE(win::CopyFile("fifo", "copy.txt"));
  EXPECT_FALSE(win::CopyFile("to-zero", "copy.txt"));
  EXPECT_FALSE(Exists("copy.txt"));
  EXPECT_FALSE(win::CopyFile("plain.txt", "fifo"));
  EXPECT_FALSE(win::CopyFile("plain.txt", "to-null"));
  ASSERT_TRUE(win::CopyFile("to-plain", "copy.txt"));
  EXPECT_EQ(Read("copy.txt"), "text");
}

// The text is read to the size the file had when opened, in one buffer.
TEST_F(PlatformFiles, TextIsReadToTheSizeTheFileHas) {
  std::string big(300000, 'a');
  big += "\r\nend";
  Write("big.txt", big);
  FILE* file = win::OpenFile("big.txt", "r");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(ReadAll(file), std::string(300000, 'a') + "\nend");
  fclose(file);
  Write("empty.txt", "");
  file = win::OpenFile("empty.txt", "r");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(getc(file), EOF);
  fclose(file);
}

TEST_F(PlatformFiles, ExistenceDirectoriesAndLinks) {
  Write("dir/file", "x");
  fs::create_symlink("dir", "link");
  fs::create_symlink("gone", "dangling");
  EXPECT_TRUE(win::FileExists("DIR\\FILE"));
  EXPECT_TRUE(win::FileExists("dir"));
  EXPECT_TRUE(win::FileExists("dangling"));
  EXPECT_FALSE(win::FileExists("nothing"));
  EXPECT_FALSE(win::FileExists(""));
  EXPECT_TRUE(win::IsDirectory("Dir"));
  EXPECT_TRUE(win::IsDirectory("link"));
  EXPECT_FALSE(win::IsDirectory("dir\\file"));
  EXPECT_TRUE(win::IsSymbolicLink("link"));
  EXPECT_TRUE(win::IsSymbolicLink("dangling"));
  EXPECT_FALSE(win::IsSymbolicLink("dir"));
}

TEST_F(PlatformFiles, CopyFileReplacesTheDestinationButNeverCopiesAFileOntoItself) {
  Write("a.txt", "new contents");
  Write("b.txt", "old");
  ASSERT_TRUE(win::CopyFile("A.TXT", "b.txt"));
  EXPECT_EQ(Read("b.txt"), "new contents");
  ASSERT_TRUE(win::CopyFile("a.txt", "c.txt"));
  EXPECT_EQ(Read("c.txt"), "new contents");
  // The same file under two spellings: refused, and the file is intact.
  EXPECT_FALSE(win::CopyFile("a.txt", "A.txt"));
  EXPECT_EQ(Read("a.txt"), "new contents");
  EXPECT_FALSE(win::CopyFile("missing", "d.txt"));
  EXPECT_EQ(win::GetLastError(), ENOENT);
  EXPECT_FALSE(Exists("d.txt"));
}

TEST_F(PlatformFiles, MoveFileNeverReplacesAnotherFileButMayChangeLetterCase) {
  Write("a.txt", "a");
  Write("b.txt", "b");
  EXPECT_FALSE(win::MoveFile("a.txt", "b.txt"));
  EXPECT_EQ(win::GetLastError(), EEXIST);
  EXPECT_EQ(Read("b.txt"), "b");
  ASSERT_TRUE(win::MoveFile("a.txt", "c.txt"));
  EXPECT_FALSE(Exists("a.txt"));
  EXPECT_EQ(Read("c.txt"), "a");
  ASSERT_TRUE(win::MoveFile("c.txt", "C.TXT"));
  EXPECT_EQ(Read("C.TXT"), "a");
  EXPECT_FALSE(Exists("c.txt"));
  MakeDir("save/Game1");
  ASSERT_TRUE(win::MoveFile("SAVE\\game1", "save\\Game2"));
  EXPECT_TRUE(fs::is_directory("save/Game2"));
}

TEST_F(PlatformFiles, DirectoriesAreMadeOneLevelAtATimeAndRemovedOnlyWhenEmpty) {
  EXPECT_TRUE(win::CreateDirectory("one"));
  EXPECT_FALSE(win::CreateDirectory("one"));
  EXPECT_EQ(win::GetLastError(), EEXIST);
  EXPECT_FALSE(win::CreateDirectory("two\\three"));
  EXPECT_TRUE(win::CreateDirectory("ONE\\sub"));
  EXPECT_TRUE(fs::is_directory("one/sub"));
  Write("one/sub/f", "x");
  EXPECT_FALSE(win::RemoveDirectory("one\\sub"));
  EXPECT_TRUE(win::DeleteFile("one\\SUB\\F"));
  EXPECT_TRUE(win::RemoveDirectory("one\\sub"));
  EXPECT_FALSE(win::DeleteFile("one"));
}

TEST_F(PlatformFiles, ListingIsInAFixedOrderWithPatternsLinksAndNoBackslashNames) {
  Write("list/b.dat", "12");
  Write("list/A.cf", "1");
  Write("list/c", "");
  Write("list/back\\slash", "");
  MakeDir("list/Sub");
  fs::create_symlink("Sub", "list/zlink");
  std::vector<win::DirEntry> entries;
  ASSERT_TRUE(win::ListDirectory("LIST", "*.*", &entries));
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "A.cf", "b.dat", "c", "Sub", "zlink"}));
  EXPECT_EQ(entries[3].size, 2u);
  EXPECT_TRUE(entries[5].isDirectory);
  EXPECT_FALSE(entries[5].isSymbolicLink);
  EXPECT_TRUE(entries[6].isDirectory);
  EXPECT_TRUE(entries[6].isSymbolicLink);

  ASSERT_TRUE(win::ListDirectory("list", "*.CF", &entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "A.cf");
  ASSERT_TRUE(win::ListDirectory("list", "?.dat", &entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_FALSE(win::ListDirectory("missing", "*.*", &entries));
}

TEST_F(PlatformFiles, IsPathInsideResolvesLinksAndPathsNotYetMade) {
  MakeDir("tree/sub");
  MakeDir("other");
  fs::create_symlink("../tree", "other/back");
  struct Case {
    const char* path;
    const char* directory;
    bool inside;
  };
  const Case cases[] = {
      {"tree", "tree", true},           {"tree\\sub", "tree", true},        {"TREE\\sub\\new\\deeper", "tree", true},
      {"other\\back\\x", "tree", true}, {"tree\\..\\other", "tree", false}, {"treehouse", "tree", false},
      {"other", "tree", false},         {"tree", "tree\\sub", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(win::IsPathInside(c.path, c.directory), c.inside) << c.path << " in " << c.directory;
}

TEST_F(PlatformFiles, TheStreamBufferIsWhatGetcWouldReturnNext) {
  const char* modes[] = {"r", "rb"};
  for (const char* mode : modes) {
    SCOPED_TRACE(mode);
    Write("s.txt", "abcdef\r\nxyz");
    FILE* f = win::OpenFile("s.txt", mode);
    ASSERT_NE(f, nullptr);
    const char *begin = nullptr, *end = nullptr;
    ASSERT_TRUE(win::PeekStreamBuffer(f, &begin, &end));
    ASSERT_GE(end - begin, 3);
    EXPECT_EQ(std::string(begin, 3), "abc");
    win::SkipStreamBuffer(f, 2);
    EXPECT_EQ(fgetc(f), 'c');
    ASSERT_EQ(ungetc('Q', f), 'Q');
    ASSERT_TRUE(win::PeekStreamBuffer(f, &begin, &end));
    EXPECT_EQ(*begin, 'Q');
    win::SkipStreamBuffer(f, 1);
    EXPECT_EQ(fgetc(f), 'd');
    rewind(f);
    ASSERT_TRUE(win::PeekStreamBuffer(f, &begin, &end));
    EXPECT_EQ(*begin, 'a');
    std::string all;
    while (win::PeekStreamBuffer(f, &begin, &end)) {
      all.append(begin, end);
      EXPECT_FALSE(win::IsStreamAtEnd(f));
      win::SkipStreamBuffer(f, static_cast<size_t>(end - begin));
    }
    EXPECT_EQ(all, mode[1] ? "abcdef\r\nxyz" : "abcdef\nxyz");
    EXPECT_TRUE(win::IsStreamAtEnd(f));
    EXPECT_EQ(fgetc(f), EOF);
    fclose(f);
  }
}

}  // namespace
