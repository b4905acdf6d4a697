// The file utilities: checked open, length, path building, extensions, raw 32-bit values, missing-file copy.
#include "framework/files/file_utils.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/file_test_fixture.h"
#include "framework/text/messages.h"
#include "platform/win.h"

namespace {

using FileUtils = FileTest;

TEST_F(FileUtils, CheckedFOpenRefusesAnEmptyNameAndReadsTextWithoutCarriageReturns) {
  Write("a.txt", "x\r\ny\r\n");
  EXPECT_EQ(CheckedFOpen(nullptr, "r"), nullptr);
  EXPECT_EQ(CheckedFOpen("", "r"), nullptr);
  EXPECT_EQ(CheckedFOpen("missing", "r"), nullptr);
  // The name is found regardless of case. Mode "r" drops the carriage return of each line ending,
  // while "rb" below hands the same bytes over as stored.
  FILE* text = CheckedFOpen("A.TXT", "r");
  ASSERT_NE(text, nullptr);
  char line[8];
  ASSERT_NE(fgets(line, sizeof(line), text), nullptr);
  EXPECT_STREQ(line, "x\n");
  fclose(text);
  FILE* raw = CheckedFOpen("a.txt", "rb");
  ASSERT_NE(raw, nullptr);
  ASSERT_NE(fgets(line, sizeof(line), raw), nullptr);
  EXPECT_STREQ(line, "x\r\n");
  fclose(raw);
}

// A text file of the limit's size opens, one byte more is refused with the
// reason; the file is sparse, so neither costs the disk anything. A binary
// read of the same file is not a text read and is left alone.
TEST_F(FileUtils, TextFilesAboveTheSizeLimitAreRefusedWithTheReason) {
  Write("big.dat", "KEY: 1\n");
  const std::string why = "ERROR: File too large (over 64 MB): big.dat";
  // Ties the constant to the "64 MB" written in the expected message; a change of the limit has to
  // change both.
  ASSERT_EQ(win::kMaxTextFileBytes, uint64_t{64} << 20);
  // Growing the file leaves the first line readable, which the second half of the test relies on.
  std::filesystem::resize_file("big.dat", win::kMaxTextFileBytes + 1);
  ClearPrintedLines();
  EXPECT_EQ(CheckedFOpen("big.dat", "r"), nullptr);
  EXPECT_EQ(CheckedFOpenTextBytes("big.dat"), nullptr);
  // Both ways of opening text apply the same limit, and each prints the reason once.
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{why, why}));
  FILE* raw = CheckedFOpen("big.dat", "rb");
  EXPECT_NE(raw, nullptr);
  if (raw) fclose(raw);

  std::filesystem::resize_file("big.dat", win::kMaxTextFileBytes);
  ClearPrintedLines();
  char line[16];
  for (FILE* file : {CheckedFOpen("big.dat", "r"), CheckedFOpenTextBytes("big.dat")}) {
    ASSERT_NE(file, nullptr);
    ASSERT_NE(fgets(line, sizeof(line), file), nullptr);
    EXPECT_STREQ(line, "KEY: 1\n");
    fclose(file);
  }
  EXPECT_TRUE(PrintedLines().empty());
  // A file that does not exist also gives null, but without a message; of the two failures only
  // the size is explained.
  EXPECT_EQ(CheckedFOpenTextBytes("missing"), nullptr);
  EXPECT_TRUE(PrintedLines().empty());
}

TEST_F(FileUtils, ExistenceAndLength) {
  Write("five", "12345");
  Write("empty", "");
  MakeDir("dir");
  EXPECT_EQ(FileExists("FIVE"), 1);
  // A directory counts as existing here, yet GetFileLength below refuses it. A positive answer
  // therefore does not mean that there is a file to read.
  EXPECT_EQ(FileExists("dir"), 1);
  EXPECT_EQ(FileExists("nothing"), 0);
  uint32_t length = 99;
  EXPECT_EQ(GetFileLength(&length, "five"), 1);
  EXPECT_EQ(length, 5u);
  EXPECT_EQ(GetFileLength(&length, "empty"), 1);
  EXPECT_EQ(length, 0u);
  // A known value that both failing calls must leave as it is, so a caller cannot take the output
  // for a length without checking the result.
  length = 7;
  EXPECT_EQ(GetFileLength(&length, "nothing"), 0);
  EXPECT_EQ(GetFileLength(&length, "dir"), 0);
  EXPECT_EQ(length, 7u);
}

// The directory is put in front of a bare name, but a name that already has directories is used as
// it stands. The size counts the terminator: "DATA1\map1.dat" has 14 characters, so 15 is enough
// and 14 fails with an empty result. An empty name is accepted and gives the directory with its
// separator.
TEST_F(FileUtils, BuildFilePath) {
  struct Case {
    const char* name;
    const char* directory;
    size_t size;
    int result;
    const char* path;
  };
  const Case cases[] = {
      {"map1.dat", "DATA1", 64, 1, "DATA1\\map1.dat"},
      {"save\\Default1\\pc.dat", "DATA1", 64, 1, "save\\Default1\\pc.dat"},
      {"map1.dat", "DATA1", 15, 1, "DATA1\\map1.dat"},
      {"map1.dat", "DATA1", 14, 0, ""},
      {"", "DATA1", 64, 1, "DATA1\\"},
  };
  for (const Case& c : cases) {
    char out[64] = "untouched";
    EXPECT_EQ(BuildFilePath(out, c.name, c.directory, c.size), c.result) << c.name;
    EXPECT_STREQ(out, c.path) << c.name;
  }
  char out[16] = "untouched";
  EXPECT_EQ(BuildFilePath(out, nullptr, "d", sizeof(out)), 0);
  EXPECT_EQ(BuildFilePath(out, "n", nullptr, sizeof(out)), 0);
  EXPECT_EQ(BuildFilePath(nullptr, "n", "d", sizeof(out)), 0);
  // A null argument returns before the buffer is written, unlike a path that does not fit, which
  // empties it.
  EXPECT_STREQ(out, "untouched");
}

// No dot gives a null extension, while a trailing dot gives an empty one, and a name that starts
// with its only dot strips to nothing. The maximum includes the terminator and cuts only the
// stripped copy: "longname.dat" with 5 keeps "long", and "abc" with 1 leaves just the terminator.
TEST_F(FileUtils, ExtensionsAreTheTextAfterTheLastDot) {
  struct Case {
    const char* name;
    const char* extension;  // null: none
    int max;
    const char* stripped;
  };
  const Case cases[] = {
      {"save1.cf", "cf", 64, "save1"}, {"a.b.CF", "CF", 64, "a.b"}, {"noext", nullptr, 64, "noext"},
      {"trail.", "", 64, "trail"},     {".cf", "cf", 64, ""},       {"longname.dat", "dat", 5, "long"},
      {"abc", nullptr, 1, ""},
  };
  for (const Case& c : cases) {
    const char* ext = GetFileExtension(c.name);
    if (c.extension) {
      ASSERT_NE(ext, nullptr) << c.name;
      EXPECT_STREQ(ext, c.extension) << c.name;
    } else {
      EXPECT_EQ(ext, nullptr) << c.name;
    }
    char out[64] = "untouched";
    StripExtension(out, c.name, c.max);
    EXPECT_STREQ(out, c.stripped) << c.name;
  }
  EXPECT_EQ(GetFileExtension(nullptr), nullptr);
  char out[8] = "x";
  StripExtension(out, nullptr, sizeof(out));
  EXPECT_STREQ(out, "");
  strcpy(out, "kept");
  // With a maximum of 0 there is no room even for a terminator, so the buffer must not be touched.
  StripExtension(out, "name.txt", 0);
  EXPECT_STREQ(out, "kept");
}

TEST_F(FileUtils, DWordsAreFourLittleEndianBytes) {
  FILE* out = CheckedFOpen("d.bin", "wb");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(WriteDWord(out, 0x11223344u), 1);
  EXPECT_EQ(WriteDWord(out, 0xFFFFFFFEu), 1);
  fclose(out);
  // The lowest byte comes first, so 0x11223344 is stored as 44 33 22 11.
  EXPECT_EQ(Read("d.bin"), std::string("\x44\x33\x22\x11\xFE\xFF\xFF\xFF", 8));
  FILE* in = CheckedFOpen("d.bin", "rb");
  ASSERT_NE(in, nullptr);
  uint32_t value = 0;
  EXPECT_EQ(ReadDWord(in, &value), 1);
  EXPECT_EQ(value, 0x11223344u);
  EXPECT_EQ(ReadDWord(in, &value), 1);
  EXPECT_EQ(value, 0xFFFFFFFEu);
  // At the end of the file the read fails and must leave the caller's value alone.
  value = 5;
  EXPECT_EQ(ReadDWord(in, &value), 0);
  EXPECT_EQ(value, 5u);
  fclose(in);
  Write("short.bin", "abc");
  in = CheckedFOpen("short.bin", "rb");
  // Three bytes are not a value; a partial read counts as a failure.
  EXPECT_EQ(ReadDWord(in, &value), 0);
  fclose(in);
  EXPECT_EQ(WriteDWord(nullptr, 1), 0);
  EXPECT_EQ(ReadDWord(nullptr, &value), 0);
}

// An existing file is recognised regardless of case, so "A" in the destination keeps the source's
// "a" from being copied. Subdirectories are passed over, and both directories must already exist:
// a missing destination is an error and is not created.
TEST_F(FileUtils, CopyMissingDirFilesLeavesExistingFilesAlone) {
  Write("src/a", "new a");
  Write("src/b", "new b");
  Write("src/sub/c", "not copied");
  Write("dst/A", "old a");
  EXPECT_EQ(CopyMissingDirFiles("src", "dst"), 1);
  EXPECT_EQ(Read("dst/A"), "old a");
  EXPECT_FALSE(Exists("dst/a"));
  EXPECT_EQ(Read("dst/b"), "new b");
  EXPECT_FALSE(Exists("dst/sub"));
  EXPECT_EQ(CopyMissingDirFiles("missing", "dst"), 0);
  EXPECT_EQ(CopyMissingDirFiles("src", "missing"), 0);
}

// A write that fails only when the buffer reaches the disk at the close (the
// stream buffers 200 bytes under a 100-byte file-size limit) fails the close.
TEST_F(FileUtils, CheckedFCloseFailsWhenAnyWriteFailed) {
  EXPECT_EQ(CheckedFClose(nullptr), 0);
  FILE* file = CheckedFOpen("whole.dat", "wb");
  ASSERT_NE(file, nullptr);
  std::fputs(std::string(200, 'x').c_str(), file);
  EXPECT_EQ(CheckedFClose(file), 1);
  EXPECT_EQ(Read("whole.dat").size(), 200u);
  // Empties the stdio buffers before the fork, so that the child does not start with a copy of
  // pending output.
  std::fflush(nullptr);
  // The limit is set in a child because it applies to the whole process, and an unprivileged
  // process cannot raise its hard limit again. Setting it here would cripple the tests that
  // follow.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    struct rlimit cap = {100, 100};
    // The default action of SIGXFSZ ends the process; when it is ignored, the write beyond the
    // limit returns an error instead, which is what the close has to notice.
    std::signal(SIGXFSZ, SIG_IGN);
    if (setrlimit(RLIMIT_FSIZE, &cap) != 0) _exit(4);
    FILE* cut = CheckedFOpen("cut.dat", "wb");
    if (!cut) _exit(5);
    std::fputs(std::string(200, 'x').c_str(), cut);
    // Leaves without running the test framework's exit code in the child. Status 0 means that the
    // close reported the failure, 1 that it claimed success, and 4 and 5 that the setup did not
    // work.
    _exit(CheckedFClose(cut) == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit status, so this must hold before the status is read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
