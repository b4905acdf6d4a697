// The save directories: their names, the group buffer directories and the
// current game's directory made anew.
#include "data/save_dirs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "framework/file_test_fixture.h"
#include "world/game.h"

namespace {

// Checks the helpers that build save paths and that make or remove save directories, and the clean
// start a new game gives its own directory. The path builders write into a buffer of the caller
// and return 1 or 0. The directory tests work on files supplied through the FileTest base and look
// at what is there afterwards, not just at return codes.
class SaveDirs : public FileTest {};

TEST_F(SaveDirs, NamesAreBuiltFromNumbers) {
  char out[64];
  struct Case {
    int (*build)(char*, size_t, uint16_t, uint16_t);
    uint16_t a, b;
    const char* path;
  };
  const Case cases[] = {{GetSaveMapPath, 2, 17, "save\\Default2\\map17.dat"},
                        {GetSaveQMStackPath, 1, 3, "save\\Default1\\qmstack3.dat"},
                        {GetBufferMapPath, 65535, 65535, "save\\Buffer65535\\map65535.dat"}};
  for (const Case& c : cases) {
    ASSERT_EQ(c.build(out, sizeof(out), c.a, c.b), 1);
    EXPECT_STREQ(out, c.path);
  }
  // The path save\Default1 has 13 characters and needs 14 bytes with its ending zero, so 8 bytes
  // make the call fail. The buffer then holds an empty string, not a cut-off path.
  char small[8];
  EXPECT_EQ(GetSaveDir(small, sizeof(small), 1), 0);
  EXPECT_STREQ(small, "");
  EXPECT_STREQ(GetSaveDirPrefix(), "save\\Default");
  CopyPCFileName(out, sizeof(out));
  EXPECT_STREQ(out, "pc.dat");
}

TEST_F(SaveDirs, BufferDirectoriesComeAndGo) {
  EXPECT_EQ(DeleteBufferDir(4), 1);  // none: nothing to do, nothing said
  EXPECT_TRUE(PrintedLines().empty());
  ASSERT_EQ(CreateBufferDir(4), 1);  // "save" is made with it
  // This file shows that a second create keeps what the directory holds.
  Write("save/Buffer4/map1.dat", "x");
  EXPECT_EQ(CreateBufferDir(4), 1);
  EXPECT_TRUE(Exists("save/Buffer4/map1.dat"));
  ASSERT_EQ(DeleteBufferDir(4), 1);
  EXPECT_FALSE(Exists("save/Buffer4"));
  EXPECT_TRUE(Exists("save"));
}

TEST_F(SaveDirs, ANewGameStartsWithAnEmptySaveDirectory) {
  MakeDir("save/Default3");
  Write("save/Default3/map1.dat", "old");
  CGame game;
  game.ScenarioNum = 3;
  ASSERT_EQ(game.PrepNewGame(), 1);
  EXPECT_TRUE(Exists("save/Default3"));
  EXPECT_FALSE(Exists("save/Default3/map1.dat"));
  EXPECT_FALSE(Exists("save/Default3/version.dat"));  // no save version, no file
  game.SaveVersion = new char[4]{'v', '2', 'b', 0};
  ASSERT_EQ(game.PrepNewGame(), 1);
  EXPECT_EQ(Read("save/Default3/version.dat"), "QUORVELDAN1987 DATA V1\n\nMAIN: v2b\n");
}

}  // namespace
