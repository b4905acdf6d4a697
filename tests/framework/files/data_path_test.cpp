// The resolvers of data-directory names and save names: what they build and what they refuse.
#include "framework/files/data_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The result is the name put unchanged behind "DATA2\"; dots and slashes are kept as given and no
// ".." is folded away. What decides is the lowest level reached on the way, with "." not counting:
// "maps\..\..\x" goes 1, 0, -1 and passes, while "a\..\..\..\b\c" touches -2 and is refused,
// although it climbs back to 0 at the end.
TEST(DataPath, DataNamesStayInsideTheRootOfTheDataDirectories) {
  struct Case {
    const char* name;
    const char* path;  // empty: refused
  };
  const Case cases[] = {
      {"map1.dat", "DATA2\\map1.dat"},
      {"maps\\town.dat", "DATA2\\maps\\town.dat"},
      {"a..b.dat", "DATA2\\a..b.dat"},
      {"..dat", "DATA2\\..dat"},
      {"./x.dat", "DATA2\\./x.dat"},
      // A ".." may climb to the root beside the data sets, never above it.
      {"..", "DATA2\\.."},
      {"../common.dat", "DATA2\\../common.dat"},
      {"..\\shared\\g", "DATA2\\..\\shared\\g"},
      {"..\\DATA1\\map1.dat", "DATA2\\..\\DATA1\\map1.dat"},
      {"maps\\..\\..\\x", "DATA2\\maps\\..\\..\\x"},
      {"maps/../x", "DATA2\\maps/../x"},
      {"..\\..", ""},
      {"../../etc/passwd", ""},
      {"maps\\..\\..\\..\\x", ""},
      {"..\\.\\..\\x", ""},
      {"a\\..\\..\\..\\b\\c", ""},
      {"\\etc\\passwd", ""},
      {"/etc/passwd", ""},
      {"C:\\boot.ini", ""},
      {"c:x.dat", ""},
      {"file.dat:stream", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    // Filled beforehand so that a refusal must be seen to empty the buffer, not just to leave it
    // alone.
    char out[64] = "untouched";
    EXPECT_EQ(BuildDataPath(out, sizeof(out), 2, c.name), *c.path ? 1 : 0) << c.name;
    EXPECT_STREQ(out, c.path) << c.name;
  }
  char out[64] = "untouched";
  EXPECT_EQ(BuildDataPath(out, sizeof(out), 1, nullptr), 0);
  EXPECT_STREQ(out, "");
  // Exactly the 12 characters of "DATA1\ok.dat" and the terminator; "DATA1\long.dat" needs 15
  // bytes. The array starts uninitialized, so the check for "" holds only if the refusal writes a
  // terminator.
  char small[13];
  EXPECT_EQ(BuildDataPath(small, sizeof(small), 1, "long.dat"), 0);
  EXPECT_STREQ(small, "");
  EXPECT_EQ(BuildDataPath(small, sizeof(small), 1, "ok.dat"), 1);
  EXPECT_STREQ(small, "DATA1\\ok.dat");
}

// All three functions must agree on each name. Only "." and ".." are refused as dot names, so
// "..." passes; separators, colons and control characters are refused anywhere in the name, and
// 255 characters is the longest that passes.
TEST(DataPath, SaveNamesArePlainFileNames) {
  struct Case {
    std::string name;
    bool plain;
  };
  const Case cases[] = {
      {"Hero's game", true},
      {"a.b", true},
      {"...", true},
      {std::string(255, 'x'), true},
      {std::string(256, 'x'), false},
      {"", false},
      {".", false},
      {"..", false},
      {"a/b", false},
      {"a\\b", false},
      {"c:", false},
      {"tab\there", false},
      {"del\x7f", false},
      {"line\n", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPlainFileName(c.name.c_str()), c.plain ? 1 : 0) << c.name;
    // Large enough that a refusal can only come from the name: the longer prefix below,
    // "save\Default7\", takes 14 characters, so even the 256-character name would need just 271
    // bytes.
    char out[300] = "untouched";
    EXPECT_EQ(BuildSavePath(out, sizeof(out), c.name.c_str()), c.plain ? 1 : 0) << c.name;
    EXPECT_EQ(std::string(out), c.plain ? "save\\" + c.name : "") << c.name;
    char current[300] = "untouched";
    EXPECT_EQ(BuildCurrentSavePath(current, sizeof(current), 7, c.name.c_str()), c.plain ? 1 : 0) << c.name;
    EXPECT_EQ(std::string(current), c.plain ? "save\\Default7\\" + c.name : "") << c.name;
  }
  EXPECT_EQ(IsPlainFileName(nullptr), 0);
}

// The current game's directory and its files, and paths that do not fit.
TEST(DataPath, TheCurrentSaveDirectoryOfADataSet) {
  char out[32] = "untouched";
  ASSERT_EQ(BuildCurrentSaveDir(out, sizeof(out), 1), 1);
  EXPECT_STREQ(out, "save\\Default1");
  // The number is written in decimal without padding or cutting, here with five digits.
  ASSERT_EQ(BuildCurrentSaveDir(out, sizeof(out), 65535), 1);
  EXPECT_STREQ(out, "save\\Default65535");
  ASSERT_EQ(BuildCurrentSavePath(out, sizeof(out), 3, "pc.dat"), 1);
  EXPECT_STREQ(out, "save\\Default3\\pc.dat");
  char small[14] = "untouched";
  EXPECT_EQ(BuildCurrentSaveDir(small, sizeof(small), 1), 1);  // 13 characters and the end
  // One more digit gives 14 characters, which leaves no room for the terminator. The buffer still
  // holds the path built by the previous call, so the empty string below shows that a failure
  // wipes an earlier result.
  EXPECT_EQ(BuildCurrentSaveDir(small, sizeof(small), 12), 0);
  EXPECT_STREQ(small, "");
  EXPECT_EQ(BuildCurrentSavePath(out, sizeof(out), 3, nullptr), 0);
  EXPECT_STREQ(out, "");
}

}  // namespace
