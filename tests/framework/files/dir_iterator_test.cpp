// CDirIterator: files, subdirectories, the dot entries, closing and reopening.
#include "framework/files/dir_iterator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/file_test_fixture.h"

namespace {

using DirIterator = FileTest;

// Reads on from the iterator's current position until NextFile returns null, so the caller must
// have opened it. Each name is copied into a string before the next step.
std::vector<std::string> Files(CDirIterator& it) {
  std::vector<std::string> names;
  while (const char* name = it.NextFile()) names.push_back(name);
  return names;
}

// The counterpart of Files for directories. It also uses up the walk, so listing both kinds takes
// a second Open.
std::vector<std::string> SubDirs(CDirIterator& it) {
  std::vector<std::string> names;
  while (const char* name = it.NextSubDir()) names.push_back(name);
  return names;
}

TEST_F(DirIterator, FilesAndSubdirectoriesApart) {
  Write("d/b.txt", "x");
  Write("d/a.txt", "");
  MakeDir("d/Sub1");
  MakeDir("d/sub0");
  CDirIterator it;
  ASSERT_EQ(it.Open("D"), 1);
  // The listing is sorted without regard to case, not in order of creation: b.txt was written
  // first, and "sub0" comes before "Sub1" below, although a plain byte comparison would put the
  // capital S first.
  EXPECT_EQ(Files(it), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(it.Next(), 0);
  it.Close();
  // Close puts back the state in which the same object can be opened again, as the next lines do.
  EXPECT_EQ(it.handle, -1);
  EXPECT_EQ(it.firstCall, 1);
  ASSERT_EQ(it.Open("d"), 1);
  EXPECT_EQ(SubDirs(it), (std::vector<std::string>{"sub0", "Sub1"}));
}

TEST_F(DirIterator, TheFirstEntryIsTheDotsAndEveryEntryCarriesItsAttributes) {
  Write("d/f", "123");
  CDirIterator it;
  ASSERT_EQ(it.Open("d"), 1);
  std::vector<std::string> names;
  std::vector<uint32_t> attributes;
  while (it.Next()) {
    names.push_back(it.entry.name);
    attributes.push_back(it.entry.attributes);
  }
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "f"}));
  // 0x10 is the directory attribute, carried by both dot entries; the plain file has no bits set.
  EXPECT_EQ(attributes, (std::vector<uint32_t>{0x10, 0x10, 0}));
  // The Next that returned 0 left the last entry in place, so this is still "f" with its three
  // bytes.
  EXPECT_EQ(it.entry.size, 3u);
}

TEST_F(DirIterator, MissingOrEmptyDirectories) {
  CDirIterator it;
  EXPECT_EQ(it.Next(), 0);
  EXPECT_EQ(it.Open("missing"), 0);
  EXPECT_EQ(it.NextFile(), nullptr);
  MakeDir("empty");
  ASSERT_EQ(it.Open("empty"), 1);
  EXPECT_EQ(it.NextFile(), nullptr);
  // A walk that ran to its end can be followed by another Open without a Close between them. The
  // dot entries count neither as files nor as subdirectories, so both listings are empty.
  ASSERT_EQ(it.Open("empty"), 1);
  EXPECT_EQ(it.NextSubDir(), nullptr);
  // A file exists, so Open succeeds, but there is nothing to list.
  Write("plain", "x");
  ASSERT_EQ(it.Open("plain"), 1);
  EXPECT_EQ(it.Next(), 0);
}

TEST_F(DirIterator, FilesMadeDuringTheWalkAreNotListed) {
  Write("d/a", "");
  CDirIterator it;
  ASSERT_EQ(it.Open("d"), 1);
  ASSERT_STREQ(it.NextFile(), "a");
  // "b" sorts after "a", so a listing read live from the disk would still have reached it.
  Write("d/b", "");
  EXPECT_EQ(it.NextFile(), nullptr);
}

}  // namespace
