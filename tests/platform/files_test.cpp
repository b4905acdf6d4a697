// The platform's files and directories: path mapping, text reading, copies, moves, listings and errors.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/file_test_fixture.h"
#include "support/temp_dir.h"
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
    int error;         // 0: opens
    int writeError;    // the same, opened to be written: a link is never written through
  };
  const Case cases[] = {
      {"plain.txt", 0, 0},         {"to-plain", 0, ELOOP},      {"fifo", ENXIO, ENXIO}, {"to-fifo", ENXIO, ELOOP},
      {"to-zero", ENXIO, ELOOP},   {"to-null", ENXIO, ELOOP},   {"dir", EISDIR, EISDIR},
  };
  const char* modes[] = {"r", "rb", "r+b", "ab"};
  for (const Case& c : cases) {
    for (const char* mode : modes) {
      win::SetLastError(0);
      FILE* file = win::OpenFile(c.path, mode);
      const int error = mode[0] == 'r' && !strchr(mode, '+') ? c.error : c.writeError;
      if (error == 0) {
        EXPECT_NE(file, nullptr) << c.path << " " << mode;
        if (file) fclose(file);
      } else {
        EXPECT_EQ(file, nullptr) << c.path << " " << mode;
        if (file) fclose(file);
        EXPECT_EQ(win::GetLastError(), error) << c.path << " " << mode;
      }
    }
  }
  // The direct reader opens what a binary read opens, and nothing else.
  for (const Case& c : cases) {
    win::SetLastError(0);
    win::FileReader reader;
    EXPECT_EQ(reader.Open(c.path), c.error == 0) << c.path;
    if (c.error) {
      EXPECT_EQ(win::GetLastError(), c.error) << c.path;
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
  EXPECT_FALSE(win::CopyFile("copy.txt", "to-plain"));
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

// A file read straight through its descriptor: its size at the open, its
// bytes in reads of any size, 0 at the end.
TEST_F(PlatformFiles, TheDirectReaderGivesTheFileWholeInReadsOfAnySize) {
  std::string bytes(100000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  Write("Save/Big.dat", bytes);
  Write("empty.dat", "");
  for (size_t block : {size_t{1} << 16, size_t{4096}, size_t{7}}) {
    win::FileReader reader;
    ASSERT_TRUE(reader.Open("save\\big.dat")) << block;
    EXPECT_EQ(reader.Size(), bytes.size());
    std::string got, chunk(block, '\0');
    long n;
    while ((n = reader.Read(chunk.data(), block)) > 0) got.append(chunk.data(), static_cast<size_t>(n));
    EXPECT_EQ(n, 0) << block;
    EXPECT_TRUE(got == bytes) << block;
  }
  win::FileReader reader;
  ASSERT_TRUE(reader.Open("empty.dat"));
  EXPECT_EQ(reader.Size(), 0u);
  char c;
  EXPECT_EQ(reader.Read(&c, 1), 0);
  reader.Close();
  EXPECT_EQ(reader.Read(&c, 1), -1);
  EXPECT_FALSE(reader.Open("missing.dat"));
  EXPECT_EQ(win::GetLastError(), ENOENT);
}

// Write-only streams pass their bytes to the file through a buffer of their
// own; what lands in the file is what was written, in every mode, across
// the buffer's edge, and where a seek moved the stream.
TEST_F(PlatformFiles, WriteStreamsPutExactlyTheBytesWrittenInEveryMode) {
  std::string big(200000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i % 253);
  struct Case {
    const char* mode;
    const char* before;  // the file's text before the open; null for no file
    std::string expected;
  };
  const Case cases[] = {
      {"w", "old text", "head" + big + "tail"},
      {"wb", nullptr, "head" + big + "tail"},
      {"a", "old text", "old texthead" + big + "tail"},
      {"ab", nullptr, "head" + big + "tail"},
  };
  for (const Case& c : cases) {
    fs::remove("out.dat");
    if (c.before) Write("out.dat", c.before);
    FILE* file = win::OpenFile(c.before ? "OUT.dat" : "out.dat", c.mode);
    ASSERT_NE(file, nullptr) << c.mode;
    const long start = c.before && c.mode[0] == 'a' ? 8 : 0;
    EXPECT_EQ(fputs("head", file), 1) << c.mode;
    EXPECT_EQ(ftell(file), start + 4) << c.mode;
    EXPECT_EQ(fwrite(big.data(), 1, big.size(), file), big.size()) << c.mode;
    fputs("tail", file);
    EXPECT_EQ(ftell(file), start + static_cast<long>(big.size()) + 8) << c.mode;
    EXPECT_EQ(fgetc(file), EOF) << c.mode;  // a write-only stream reads nothing
    clearerr(file);
    EXPECT_EQ(fclose(file), 0) << c.mode;
    EXPECT_TRUE(Read("out.dat") == c.expected) << c.mode;
  }
  // A count written first and filled in at the end, as a list's file does.
  FILE* file = win::OpenFile("count.dat", "wb");
  ASSERT_NE(file, nullptr);
  fputs("N=??\n", file);
  fwrite(big.data(), 1, 70000, file);
  ASSERT_EQ(fseek(file, 2, SEEK_SET), 0);
  fputs("42", file);
  ASSERT_EQ(fseek(file, 0, SEEK_END), 0);
  EXPECT_EQ(ftell(file), 70005);
  fputs("!", file);
  ASSERT_EQ(fclose(file), 0);
  EXPECT_TRUE(Read("count.dat") == "N=42\n" + big.substr(0, 70000) + "!");
}

// The kinds of a listing's entries come with their names where the file
// system gives them; where it does not, each entry is looked at, and the
// listing says the same either way.
TEST_F(PlatformFiles, AListingTellsTheSameKindsWhetherOrNotTheSystemListsThem) {
  Write("list/file.dat", "12345");
  MakeDir("list/Sub");
  fs::create_symlink("Sub", "list/to-dir");
  fs::create_symlink("file.dat", "list/to-file");
  fs::create_symlink("missing", "list/dangling");
  ASSERT_EQ(mkfifo("list/fifo", 0600), 0);
  struct Kind {
    std::string name;
    bool directory, link;
    uint64_t size;
    bool operator==(const Kind&) const = default;
  };
  auto list = [](bool unknown, bool sizes) {
    win::SetListedTypesUnknown(unknown);
    std::vector<win::DirEntry> entries;
    EXPECT_TRUE(win::ListDirectory("LIST", "*.*", &entries, sizes));
    win::SetListedTypesUnknown(false);
    std::vector<Kind> kinds;
    for (const auto& e : entries) kinds.push_back(Kind{e.name, e.isDirectory, e.isSymbolicLink, e.size});
    return kinds;
  };
  const std::vector<Kind> withSizes{{".", true, false, 0},         {"..", true, false, 0},
                                    {"dangling", false, true, 0},  {"fifo", false, false, 0},
                                    {"file.dat", false, false, 5}, {"Sub", true, false, 0},
                                    {"to-dir", true, true, 0},     {"to-file", false, true, 5}};
  std::vector<Kind> withoutSizes = withSizes;
  for (Kind& k : withoutSizes) k.size = 0;
  for (bool unknown : {false, true}) {
    EXPECT_EQ(list(unknown, true), withSizes) << unknown;
    EXPECT_EQ(list(unknown, false), withoutSizes) << unknown;
  }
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
  // Within a scope, where the places of the directories written into are
  // known already, the answers are the same.
  win::LookupScope scope;
  for (const char* directory : {"tree", "tree\\sub", "other", "other\\back", "."}) win::WriteStaysInTree(directory);
  for (const Case& c : cases)
    EXPECT_EQ(win::IsPathInside(c.path, c.directory), c.inside) << c.path << " in " << c.directory << " (scope)";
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

// A link planted at the name of a file the engine writes, pointing at a file
// outside the tree: no way of writing reaches that file, and a dangling link
// makes none.
TEST_F(PlatformFiles, AWriteNeverFollowsALinkAtTheFilesName) {
  testsupport::TempDir outside("outside");
  const std::string victim = outside.Path() + "/victim.txt";
  Write(victim, "keep me");
  fs::create_symlink(victim, "game.dat");
  fs::create_symlink(outside.Path() + "/made.txt", "dangling.dat");
  Write("source.txt", "new");
  const char* modes[] = {"w", "wb", "w+b", "a", "ab", "r+b"};
  for (const char* mode : modes) {
    for (const char* name : {"game.dat", "GAME.DAT", "dangling.dat"}) {
      win::SetLastError(0);
      FILE* file = win::OpenFile(name, mode);
      EXPECT_EQ(file, nullptr) << name << " " << mode;
      if (file) fclose(file);
      EXPECT_EQ(win::GetLastError(), ELOOP) << name << " " << mode;
    }
  }
  EXPECT_FALSE(win::CopyFile("source.txt", "game.dat"));
  EXPECT_FALSE(win::CopyFile("source.txt", "dangling.dat"));
  EXPECT_EQ(Read(victim), "keep me");
  EXPECT_FALSE(Exists(outside.Path() + "/made.txt"));
  // Reading still follows the link, and a plain file is written and emptied as before.
  FILE* read = win::OpenFile("game.dat", "rb");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(ReadAll(read), "keep me");
  fclose(read);
  Write("plain.dat", "old text");
  FILE* file = win::OpenFile("plain.dat", "wb");
  ASSERT_NE(file, nullptr);
  fputs("new", file);
  ASSERT_EQ(fclose(file), 0);
  EXPECT_EQ(Read("plain.dat"), "new");
}

// A directory of the tree that is a link out of it: nothing is written,
// made, removed or renamed through it, while a link that stays inside the
// tree, and a place outside it named as such, are used as before.
TEST_F(PlatformFiles, ChangesStayInTheTreeThatHoldsTheWorkingDirectory) {
  testsupport::TempDir outside("outside");
  const std::string out = outside.Path();
  Write(out + "/Default1/pc.dat", "theirs");
  Write(out + "/other.dat", "other");
  fs::create_symlink(out, "save");
  MakeDir("saves/Default2");
  fs::create_symlink("saves", "inner");
  Write("mine.dat", "mine");
  fs::create_symlink(fs::path(root_) / "save", "DATA1");  // a link to the link
  struct Change {
    const char* what;
    bool (*run)();
  };
  const Change refused[] = {
      {"write", [] {
         FILE* f = win::OpenFile("save\\Default1\\pc.dat", "wb");
         if (f) fclose(f);
         return f != nullptr;
       }},
      {"create", [] {
         FILE* f = win::OpenFile("save\\new.dat", "wb");
         if (f) fclose(f);
         return f != nullptr;
       }},
      {"append", [] {
         FILE* f = win::OpenFile("SAVE\\other.dat", "ab");
         if (f) fclose(f);
         return f != nullptr;
       }},
      {"through two links", [] {
         FILE* f = win::OpenFile("DATA1\\other.dat", "wb");
         if (f) fclose(f);
         return f != nullptr;
       }},
      {"back out through ..", [] {
         FILE* f = win::OpenFile("save\\Default1\\..\\other.dat", "wb");
         if (f) fclose(f);
         return f != nullptr;
       }},
      {"copy", [] { return win::CopyFile("mine.dat", "save\\copy.dat"); }},
      {"delete", [] { return win::DeleteFile("save\\other.dat"); }},
      {"move in", [] { return win::MoveFile("mine.dat", "save\\moved.dat"); }},
      {"move out", [] { return win::MoveFile("save\\other.dat", "taken.dat"); }},
      {"replace", [] { return win::ReplaceFile("mine.dat", "save\\other.dat"); }},
      {"make a directory", [] { return win::CreateDirectory("save\\Default3"); }},
      {"remove a directory", [] { return win::CreateDirectory("x") && win::RemoveDirectory("save\\Default1"); }},
  };
  for (const Change& c : refused) {
    win::SetLastError(0);
    EXPECT_FALSE(c.run()) << c.what;
    EXPECT_EQ(win::GetLastError(), EPERM) << c.what;
  }
  EXPECT_EQ(Read(out + "/Default1/pc.dat"), "theirs");
  EXPECT_EQ(Read(out + "/other.dat"), "other");
  EXPECT_EQ(Read("mine.dat"), "mine");
  EXPECT_FALSE(Exists(out + "/new.dat"));
  EXPECT_FALSE(Exists(out + "/copy.dat"));
  EXPECT_FALSE(Exists(out + "/Default3"));
  EXPECT_FALSE(win::WriteStaysInTree("save"));
  EXPECT_FALSE(win::WriteStaysInTree("save\\Default1"));
  // Inside the tree a link is followed.
  EXPECT_TRUE(win::WriteStaysInTree("inner"));
  EXPECT_TRUE(win::WriteStaysInTree("saves\\Default2"));
  EXPECT_TRUE(win::WriteStaysInTree("not yet made"));
  FILE* f = win::OpenFile("inner\\Default2\\pc.dat", "wb");
  ASSERT_NE(f, nullptr);
  fputs("ours", f);
  ASSERT_EQ(fclose(f), 0);
  EXPECT_EQ(Read("saves/Default2/pc.dat"), "ours");
  EXPECT_TRUE(win::CopyFile("mine.dat", "inner\\copy.dat"));
  EXPECT_TRUE(win::MoveFile("inner\\copy.dat", "inner\\Default2\\moved.dat"));
  EXPECT_TRUE(win::DeleteFile("inner\\Default2\\moved.dat"));
  EXPECT_TRUE(win::CreateDirectory("inner\\Default3"));
  EXPECT_TRUE(win::RemoveDirectory("inner\\Default3"));
  // A place outside the tree, named by its own path, is the caller's choice.
  const std::string direct = out + "/direct.dat";
  f = win::OpenFile(direct.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_TRUE(Exists(direct));
  EXPECT_TRUE(win::WriteStaysInTree(out.c_str()));
}

// Inside a look-up scope a directory is read once for any number of names,
// and every name maps exactly as it does without one, also after the
// scope's own calls made, renamed and removed entries in the directory.
TEST_F(PlatformFiles, ALookupScopeReadsEachDirectoryOnceAndMapsAsWithoutOne) {
  Write("save/Game/Map1.dat", "1");
  Write("save/Game/map1.DAT", "2");
  Write("save/Game/PC.dat", "pc");
  Write("save/Game/gone.dat", "x");
  const char* names[] = {"save\\game\\map1.dat", "SAVE\\GAME\\MAP1.DAT", "save\\Game\\map1.DAT", "save\\game\\pc.DAT",
                         "save\\game\\new.dat",  "save\\game\\NEW.DAT",  "save\\game\\Moved.dat", "save\\game\\moved.dat",
                         "save\\game\\gone.dat", "save\\game\\GONE.dat", "save\\..\\save\\game\\pc.dat",
                         "save\\game\\Sub\\a",   "save\\game\\sub\\A",   "save/game//pc.dat", "save//Game//none.dat", "save\\game\\",
                         "./save/game/pc.dat"};
  auto changes = [] {
    FILE* f = win::OpenFile("save\\game\\New.dat", "wb");
    if (f) fclose(f);
    win::MoveFile("save\\game\\pc.dat", "save\\Game\\MOVED.dat");
    win::DeleteFile("save\\game\\GONE.DAT");
    win::CreateDirectory("save\\game\\SUB");
    f = win::OpenFile("save\\game\\sub\\A", "wb");
    if (f) fclose(f);
    win::MoveFile("save\\game\\Moved.dat", "save\\game\\PC.dat");
  };
  // The answers without a scope, on a copy of the directory that had the same changes.
  std::vector<std::string> before, after, expectedAfter;
  for (const char* n : names) before.push_back(win::MapPath(n));
  fs::copy("save", "plain", fs::copy_options::recursive);
  {
    win::LookupScope scope;
    const uint64_t reads = win::DirectoryListingReads();
    for (int round = 0; round < 100; ++round)
      for (size_t i = 0; i < std::size(names); ++i) ASSERT_EQ(win::MapPath(names[i]), before[i]) << names[i];
    // ".", "save", "save/Game", and "save/..", "save/../save" and "save/../save/Game": the
    // same directories under other names, each read once all the same.
    EXPECT_LE(win::DirectoryListingReads() - reads, 6u);
    changes();
    for (const char* n : names) after.push_back(win::MapPath(n));
  }
  fs::remove_all("save");
  fs::rename("plain", "save");
  changes();
  for (const char* n : names) expectedAfter.push_back(win::MapPath(n));
  EXPECT_EQ(after, expectedAfter);
  // After the scope every look-up reads the directory again.
  const uint64_t reads = win::DirectoryListingReads();
  win::MapPath("save\\Game\\none.dat");
  win::MapPath("save\\Game\\none.dat");
  EXPECT_EQ(win::DirectoryListingReads() - reads, 2u);
}

}  // namespace
