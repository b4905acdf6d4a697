// The combined file: its byte layout, unpacking with its errors and its name checks, and the whole-tree forms.
#include "framework/files/combined_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/file_test_fixture.h"
#include "framework/files/file_compare.h"
#include "platform/win.h"

namespace {

namespace fs = std::filesystem;

using CombinedFile = FileTest;

// Packs directories into combined files and unpacks them again, checking bytes, results and
// printed messages. Expected archives are built by hand from kHeader and Entry, so packing and
// unpacking are each held to a fixed layout and not merely to one another. Write, Read and Names
// take host paths, while the functions under test also accept backslashes. Messages and files stay
// until cleared, so loops over cases clear both before each one. The explicit length of 19 keeps
// the NUL that ends the header, which a plain string literal would lose.
const std::string kHeader("QUORVELDAN1987 CF1\0", 19);

// Gives the size as four bytes with the lowest first, whatever the byte order of the host: 258
// becomes 02 01 00 00.
std::string Size(uint32_t n) {
  return std::string{static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF),
                     static_cast<char>((n >> 16) & 0xFF), static_cast<char>(n >> 24)};
}

// Builds one stored file: the name, a NUL, four size bytes, then the contents without a
// terminator. Entry("a", "12345") is 1 + 1 + 4 + 5 = 11 bytes, a sum the truncated archives below
// depend on.
std::string Entry(const std::string& name, const std::string& bytes) {
  return name + std::string(1, '\0') + Size(static_cast<uint32_t>(bytes.size())) + bytes;
}

// Sorted because a directory iterator gives names in no fixed order. The iterator throws when the
// directory is missing, so callers need one that exists.
std::vector<std::string> Names(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(directory)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(CombinedFile, ADirectoryCombinesIntoTheExactLayout) {
  Write("save/a.txt", "abc");
  Write("save/b", "");
  MakeDir("save/sub");  // subdirectories are not stored
  ASSERT_EQ(CFCombineDirFiles("save", "out.cf"), 1);
  std::string bytes = Read("out.cf");
  // 19 bytes of header, 6 + 4 + 3 for a.txt and 2 + 4 + 0 for b. The empty file still gets an
  // entry, with a size of zero.
  EXPECT_EQ(bytes.size(), 38u);
  EXPECT_EQ(bytes, kHeader + std::string("a.txt\0\x03\0\0\0abc", 13) + std::string("b\0\0\0\0\0", 6));
  EXPECT_TRUE(PrintedLines().empty());
}

// The files are found by the kinds the listing gives with their names, or,
// on a file system that gives none, by looking at each: the archive is the
// same, files of many read blocks included, and a link to a directory is
// no file.
TEST_F(CombinedFile, TheArchiveIsTheSameWhetherOrNotTheListingTellsKinds) {
  std::string big(150000, '\0');
  // The pattern repeats every 251 bytes, which does not divide a power-of-two block size, so a
  // lost, doubled or swapped block changes the result.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i % 251);
  Write("save/a.txt", "abc");
  Write("save/Big.dat", big);
  MakeDir("save/sub");
  fs::create_symlink("sub", "save/to-sub");
  fs::create_symlink("a.txt", "save/to-a");
  // The order disregards case: by byte value Big.dat would come before a.txt. The link to a file
  // is stored under its own name with the contents it leads to.
  const std::string expected = kHeader + Entry("a.txt", "abc") + Entry("Big.dat", big) + Entry("to-a", "abc");
  for (bool unknown : {false, true}) {
    win::SetListedTypesUnknown(unknown);
    const int combined = CFCombineDirFiles("save", "out.cf");
    // Switched back before the assertion, since a failing ASSERT leaves the test at once and the
    // setting would carry over into later tests.
    win::SetListedTypesUnknown(false);
    ASSERT_EQ(combined, 1) << unknown;
    EXPECT_TRUE(Read("out.cf") == expected) << unknown;
    // Without this, a second pass that wrote nothing could still find the first pass's archive and
    // succeed.
    fs::remove("out.cf");
  }
  EXPECT_TRUE(PrintedLines().empty());
}

TEST_F(CombinedFile, UncombiningRecreatesTheDirectoryByteForByte) {
  // A leading NUL, a CR LF pair, 0x1A and 0xFF are bytes that string functions or text-mode files
  // may cut at or change.
  std::string binary("\0\r\n\x1a\xff text\r\n", 11);
  Write("save/a.txt", "abc");
  Write("save/b", "");
  Write("save/bin.dat", binary);
  ASSERT_EQ(CFCombineDirFiles("save", "out.cf"), 1);
  ASSERT_EQ(CFUncombineDirFiles("out.cf", "restored"), 1);
  EXPECT_EQ(Names("restored"), (std::vector<std::string>{"a.txt", "b", "bin.dat"}));
  EXPECT_EQ(Read("restored/bin.dat"), binary);
  EXPECT_EQ(CompareDirs("save", "restored"), 1);
  EXPECT_TRUE(PrintedLines().empty());
}

TEST_F(CombinedFile, UncombiningIntoAnExistingDirectoryReplacesOnlyItsOwnFiles) {
  Write("pack.cf", kHeader + Entry("a", "new"));
  // The old contents are longer than the new, so a file that was overwritten but not cut would
  // read "new and longer".
  Write("dst/a", "old and longer");
  Write("dst/other", "kept");
  ASSERT_EQ(CFUncombineDirFiles("pack.cf", "dst"), 1);
  EXPECT_EQ(Read("dst/a"), "new");
  EXPECT_EQ(Read("dst/other"), "kept");
}

// Having nothing to pack counts as success and prints nothing, whereas a missing directory is an
// error. The single expected line covers both calls.
TEST_F(CombinedFile, ADirectoryWithoutFilesMakesNoArchive) {
  MakeDir("empty/sub");
  EXPECT_EQ(CFCombineDirFiles("empty", "out.cf"), 1);
  EXPECT_FALSE(Exists("out.cf"));
  EXPECT_EQ(CFCombineDirFiles("missing", "out.cf"), 0);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"ERROR (CFCombineDirFiles): Directory does not exist: missing"}));
}

TEST_F(CombinedFile, TheArchiveWrittenIntoItsOwnDirectoryIsNotPackedIntoItself) {
  Write("save/a", "1");
  Write("save/z", "2");
  ASSERT_EQ(CFCombineDirFiles("save", "save\\save.cf"), 1);
  EXPECT_EQ(Read("save/save.cf"), kHeader + Entry("a", "1") + Entry("z", "2"));
  // Again, with the archive now listed among the directory's files.
  ASSERT_EQ(CFCombineDirFiles("save", "SAVE\\save.cf"), 1);
  // SAVE names the same directory in another case, so the archive has to be recognised as a file
  // and not by how its path is spelled. Otherwise an entry for save.cf would appear between a and
  // z.
  EXPECT_EQ(Read("save/save.cf"), kHeader + Entry("a", "1") + Entry("z", "2"));
}

TEST_F(CombinedFile, UnpackingResultsAndMessages) {
  // One archive with the outcome of unpacking it: the return value, the exact messages, and the
  // names left in the target.
  struct Case {
    const char* what;
    std::string archive;
    int result;
    std::vector<std::string> lines;
    std::vector<std::string> files;  // what the target directory holds afterwards
  };
  // The header may be any text that is not empty and ends in a NUL. Entries are written as they
  // are read, so a later failure keeps the earlier files, and contents that break off leave a
  // partial file. In the truncated case, 8 bytes of the entry are 6 for name, NUL and size plus 2
  // of the 5 content bytes.
  const Case cases[] = {
      {"header only", kHeader, 1, {}, {}},
      {"any header text", std::string("OTHER\0", 6) + Entry("a", "x"), 1, {}, {"a"}},
      {"no header",
       std::string("\0", 1) + Entry("a", "x"),
       0,
       {"ERROR (CFUncombineDirFiles): Missing header in p.cf"},
       {}},
      {"empty file", "", 0, {"ERROR (CFUncombineDirFiles): Missing header in p.cf"}, {}},
      {"header without its NUL", "not a combined file", 0, {"ERROR (CFUncombineDirFiles): Missing header in p.cf"}, {}},
      {"truncated contents",
       kHeader + Entry("a", "12345").substr(0, 8),
       0,
       {"ERROR (CFUncombineDirFiles): Archive p.cf ends inside file dst\\a (2 of 5 bytes)"},
       {"a"}},
      {"missing size",
       kHeader + Entry("a", "1") + std::string("b\0\x02\0", 4),
       0,
       {"ERROR (CFUncombineDirFiles): Could not read size of file: dst\\b (from p.cf)"},
       {"a"}},
      {"name without its NUL at the end",
       kHeader + Entry("a", "1") + "b",
       0,
       {"ERROR (CFUncombineDirFiles): Could not read size of file: dst\\b (from p.cf)"},
       {"a"}},
      {"missing name",
       kHeader + Entry("a", "1") + std::string("\0", 1) + Size(0),
       0,
       {"ERROR (CFUncombineDirFiles): Missing internal file name in p.cf"},
       {"a"}},
  };
  for (const Case& c : cases) {
    fs::remove_all("dst");
    ClearPrintedLines();
    Write("p.cf", c.archive);
    EXPECT_EQ(CFUncombineDirFiles("p.cf", "dst"), c.result) << c.what;
    EXPECT_EQ(PrintedLines(), c.lines) << c.what;
    // Names cannot list a missing directory, so a target that was not made counts as one without
    // files; the table does not tell the two apart.
    std::vector<std::string> files = Exists("dst") ? Names("dst") : std::vector<std::string>{};
    EXPECT_EQ(files, c.files) << c.what;
  }
  // The target still holds what the last case left: the entry before the nameless one was written
  // in full.
  EXPECT_EQ(Read("dst/a"), "1");
  ClearPrintedLines();
  EXPECT_EQ(CFUncombineDirFiles("missing.cf", "dst"), 0);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"ERROR (CFUncombineDirFiles): Could not open file: missing.cf"}));
}

// An archive cut short inside its last entry fails: the whole entries before
// it are unpacked, and the last one ends exactly at the archive's end.
TEST_F(CombinedFile, AnArchiveCutShortInsideAnEntryFails) {
  // Cutting two bytes off the end leaves the second entry 3 of its 5 content bytes, the numbers in
  // the expected message.
  const std::string whole = kHeader + Entry("a", "whole") + Entry("b", "12345");
  Write("p.cf", whole.substr(0, whole.size() - 2));
  ClearPrintedLines();
  ASSERT_EQ(CFUncombineDirFiles("p.cf", "dst"), 0);
  EXPECT_EQ(PrintedLines(),
            (std::vector<std::string>{"ERROR (CFUncombineDirFiles): Archive p.cf ends inside file dst\\b (3 of 5 bytes)"}));
  EXPECT_EQ(Read("dst/a"), "whole");
  fs::remove_all("dst");
  Write("p.cf", whole);
  ClearPrintedLines();
  ASSERT_EQ(CFUncombineDirFiles("p.cf", "dst"), 1);
  EXPECT_EQ(PrintedLines(), std::vector<std::string>{});
  EXPECT_EQ(Read("dst/b"), "12345");
}

TEST_F(CombinedFile, OnlyPlainEntryNamesAreUnpacked) {
  // Names that stand for a directory, hold either separator or a drive colon, contain a control
  // character, or are one byte over the 255 allowed.
  const std::string names[] = {"..",     ".",   "../escape", "..\\escape",         "sub/x",
                               "sub\\x", "c:x", "bell\x07",  std::string(256, 'n')};
  MakeDir("sub");
  for (const std::string& name : names) {
    fs::remove_all("dst");
    ClearPrintedLines();
    // The good entry in front shows that names are checked as each entry is reached: it is
    // unpacked, and the bad one then stops the run.
    Write("p.cf", kHeader + Entry("first", "1") + Entry(name, "evil"));
    EXPECT_EQ(CFUncombineDirFiles("p.cf", "dst"), 0) << name;
    EXPECT_EQ(PrintedLines(),
              (std::vector<std::string>{"ERROR (CFUncombineDirFiles): Invalid internal file name in p.cf"}))
        << name;
    // This also rules out a subdirectory made inside the target for the names with a separator.
    EXPECT_EQ(Names("dst"), (std::vector<std::string>{"first"})) << name;
  }
  // "../escape" taken from dst would end up here, in the working directory.
  EXPECT_FALSE(Exists("escape"));
  EXPECT_TRUE(fs::is_empty("sub"));
  // 255 bytes is still a plain name.
  std::string longest(255, 'n');
  fs::remove_all("dst");
  Write("p.cf", kHeader + Entry(longest, "ok"));
  EXPECT_EQ(CFUncombineDirFiles("p.cf", "dst"), 1);
  EXPECT_EQ(Read("dst/" + longest), "ok");
}

TEST_F(CombinedFile, AnExistingLinkInTheTargetIsNotWrittenThrough) {
  Write("victim", "untouched");
  MakeDir("dst");
  // The link's path counts from dst, where the link lies, so it leads to the victim file in the
  // working directory.
  fs::create_symlink("../victim", "dst/a");
  Write("p.cf", kHeader + Entry("a", "evil"));
  EXPECT_EQ(CFUncombineDirFiles("p.cf", "dst"), 0);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"ERROR (CFUncombineDirFiles): Could not open file: dst\\a"}));
  EXPECT_EQ(Read("victim"), "untouched");
}

// Archives travel between players: one of 20,000 entries unpacks with the
// directory being filled read once, not once (or twice) for each name, and
// each name is still matched regardless of case against what came before it.
TEST_F(CombinedFile, ManyEntriesUnpackWithOneReadingOfTheDirectory) {
  constexpr int kEntries = 20000;
  std::string archive = kHeader;
  for (int i = 0; i < kEntries; ++i) {
    char name[16];
    snprintf(name, sizeof(name), "e%05d.dat", i);
    archive += Entry(name, std::to_string(i));
  }
  archive += Entry("E00007.DAT", "again");  // the same file as e00007.dat
  Write("big.cf", archive);
  // This file is there before unpacking starts, so the one reading of the directory has to find
  // it, and its longer text has to be cut to "3".
  Write("dst/e00003.dat", "old and longer");
  // Other work adds to this counter too, so only the difference across the call is compared.
  const uint64_t reads = win::DirectoryListingReads();
  ASSERT_EQ(CFUncombineDirFiles("big.cf", "dst"), 1);
  // The working directory (where "dst" is found) and "dst" itself.
  EXPECT_LE(win::DirectoryListingReads() - reads, 2u);
  // 20,001 entries make 20,000 files: E00007.DAT goes into e00007.dat, and the e00003.dat already
  // there is reused.
  EXPECT_EQ(Names("dst").size(), static_cast<size_t>(kEntries));
  EXPECT_EQ(Read("dst/e00000.dat"), "0");
  EXPECT_EQ(Read("dst/e00003.dat"), "3");
  EXPECT_EQ(Read("dst/e19999.dat"), "19999");
  EXPECT_EQ(Read("dst/e00007.dat"), "again");
  EXPECT_FALSE(Exists("dst/E00007.DAT"));
  EXPECT_TRUE(PrintedLines().empty());
  // Packed again, the directory is read once more to list it, and the files are found in it.
  const uint64_t before = win::DirectoryListingReads();
  ASSERT_EQ(CFCombineDirFiles("dst", "again.cf"), 1);
  EXPECT_LE(win::DirectoryListingReads() - before, 2u);
  // The repacked archive lacks the extra E00007.DAT entry, and e00007.dat now holds the 5 bytes of
  // "again" in place of the 1 byte "7", hence the 4.
  EXPECT_EQ(Read("again.cf").size(), archive.size() - Entry("E00007.DAT", "again").size() + 4);
}

TEST_F(CombinedFile, AllSubdirectoriesCombineAndVerify) {
  Write("saves/one/a", "1");
  Write("saves/two/b", "2");
  Write("saves/loose.txt", "not a directory");
  // The target has to exist beforehand; the combine call does not make it, as the "nowhere" case
  // in AllSubdirectoryErrors shows.
  MakeDir("packed");
  ASSERT_EQ(CFCombineAllSubDirs("saves", "packed"), 1);
  EXPECT_EQ(Names("packed"), (std::vector<std::string>{"one.cf", "two.cf"}));
  EXPECT_EQ(Read("packed/one.cf"), kHeader + Entry("a", "1"));
  EXPECT_EQ(CFVerifyAllSubDirs("saves", "packed"), 1);
  // Verifying unpacks each archive into a _TMP_ directory beside it and compares that with the
  // source; after a match the scratch directory is gone again.
  EXPECT_EQ(Names("packed"), (std::vector<std::string>{"one.cf", "two.cf"}));
  EXPECT_TRUE(PrintedLines().empty());

  // A difference is found and its scratch directory left for a look.
  Write("saves/two/b", "changed");
  // The result 2 means that the contents differ, as opposed to 0 for a run that could not be done.
  EXPECT_EQ(CFVerifyAllSubDirs("saves", "packed"), 2);
  EXPECT_EQ(Read("packed/_TMP_two/b"), "2");
}

TEST_F(CombinedFile, VerifyingBesideTheSourcesSkipsItsScratchDirectories) {
  Write("saves/one/a", "1");
  ASSERT_EQ(CFCombineAllSubDirs("saves", "saves"), 1);
  // It has no archive of its own, so taking it for a source directory would make the verify fail
  // on a missing _TMP_old.cf.
  MakeDir("saves/_TMP_old");  // left by an earlier verify
  EXPECT_EQ(CFVerifyAllSubDirs("saves", "saves"), 1);
  EXPECT_TRUE(PrintedLines().empty());
  EXPECT_FALSE(Exists("saves/_TMP_one"));
}

TEST_F(CombinedFile, AllSubdirectoryErrors) {
  EXPECT_EQ(CFCombineAllSubDirs("missing", "packed"), 0);
  EXPECT_EQ(CFVerifyAllSubDirs("missing", "packed"), 0);
  EXPECT_EQ(CFUncombineAllSubDirs("missing", "out"), 0);
  EXPECT_EQ(PrintedLines(),
            (std::vector<std::string>{"ERROR (CFCombineAllSubDirs): Directory does not exist: missing",
                                      "ERROR (CFVerifyAllSubDirs): Directory does not exist: missing",
                                      "ERROR (CFUncombineAllSubDirs): Directory does not exist: missing"}));
  ClearPrintedLines();
  Write("saves/one/a", "1");
  EXPECT_EQ(CFCombineAllSubDirs("saves", "nowhere"), 0);
  // The inner function reports the cause first, then the outer one names the pair it was working
  // on.
  EXPECT_EQ(PrintedLines(),
            (std::vector<std::string>{"ERROR (CFCombineDirFiles): Could not open file: nowhere\\one.cf",
                                      "ERROR (CFCombineAllSubDirs): Failed to combine saves\\one to nowhere\\one.cf"}));
  ClearPrintedLines();
  MakeDir("packed");
  // An archive that is missing is a failure and gives 0, not the 2 of a difference.
  EXPECT_EQ(CFVerifyAllSubDirs("saves", "packed"), 0);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{
                                "ERROR (CFUncombineDirFiles): Could not open file: packed\\one.cf",
                                "ERROR (CFVerifyAllSubDirs): Failed to uncombine packed\\one.cf to packed\\_TMP_one"}));
}

TEST_F(CombinedFile, UncombineAllTakesOnlyFilesEndingInCf) {
  Write("in/one.cf", kHeader + Entry("a", "1"));
  Write("in/two.CF", kHeader + Entry("b", "2"));
  Write("in/three", kHeader + Entry("c", "3"));
  Write("in/four.cf.bak", kHeader + Entry("d", "4"));
  MakeDir("out");
  ASSERT_EQ(CFUncombineAllSubDirs("in", "out"), 1);
  // The ending is matched with its case, so two.CF is passed over, and it must come last, which
  // leaves out four.cf.bak. The directory takes the archive's name without the ending.
  EXPECT_EQ(Names("out"), (std::vector<std::string>{"one"}));
  EXPECT_EQ(Read("out/one/a"), "1");
}

TEST_F(CombinedFile, UncombineAllRefusesArchivesNamedAfterNoDirectory) {
  // Without the ending these leave an empty name, "." and "..", which would unpack into the target
  // itself or its parent.
  const char* names[] = {".cf", "..cf", "...cf"};
  for (const char* name : names) {
    fs::remove_all("in");
    fs::remove_all("out");
    ClearPrintedLines();
    Write(std::string("in/") + name, kHeader + Entry("evil", "x"));
    // The target lies one level down so that a file unpacked into its parent would still land
    // inside out, where the checks below look for it.
    MakeDir("out/inner");
    EXPECT_EQ(CFUncombineAllSubDirs("in", "out\\inner"), 0) << name;
    EXPECT_EQ(PrintedLines(),
              (std::vector<std::string>{
                  std::string("ERROR (CFUncombineAllSubDirs): Failed to get uncombine dir name from ") + name}));
    EXPECT_FALSE(Exists("out/evil"));
    EXPECT_FALSE(Exists("out/inner/evil"));
  }
  ClearPrintedLines();
  fs::remove_all("in");
  Write("in/bad.cf", std::string("\0", 1));
  EXPECT_EQ(CFUncombineAllSubDirs("in", "out"), 0);
  EXPECT_EQ(PrintedLines(),
            (std::vector<std::string>{"ERROR (CFUncombineDirFiles): Missing header in in\\bad.cf",
                                      "ERROR (CFUncombineAllSubDirs): Failed to uncombine in\\bad.cf to out\\bad"}));
}

}  // namespace
