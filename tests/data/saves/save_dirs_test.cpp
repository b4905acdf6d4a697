// The save directories: their names, the group buffer directories and the
// current game's directory made anew.
#include "data/saves/save_dirs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "framework/file_test_fixture.h"
#include "world/game.h"

namespace {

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
  Write("save/Buffer4/map1.dat", "x");
  EXPECT_EQ(CreateBufferDir(4), 1);
  EXPECT_TRUE(Exists("save/Buffer4/map1.dat"));
  ASSERT_EQ(DeleteBufferDir(4), 1);
  EXPECT_FALSE(Exists("save/Buffer4"));
  EXPECT_TRUE(Exists("save"));
}

// A directory or a file that cannot be made is a failure, said as one.
TEST_F(SaveDirs, WhatCannotBeMadeFails) {
  Write("save", "a file where the save directory belongs");
  EXPECT_EQ(CreateBufferDir(4), 0);
  EXPECT_FALSE(Exists("save/Buffer4"));
  ClearPrintedLines();
  EXPECT_EQ(SaveVersionFile("missing/version.dat", "v2"), 0);
  EXPECT_EQ(PrintedLines(),
            (std::vector<std::string>{"ERROR (SaveVersionFile): Could not open missing/version.dat"}));
  EXPECT_FALSE(Exists("missing/version.dat"));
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

TEST_F(SaveDirs, StartUpFinishesOrUndoesWhatACrashLeft) {
  const std::map<std::string, std::string> before = {
      // A committed whole-game save, half put in place.
      {"save/Default1/~commit", "STAGED FILES 1\nPUT map1.dat\nPUT save.dat\nDEL qmstack1.dat\nEND\n"},
      {"save/Default1/map1.dat~new", "new map"},
      {"save/Default1/map1.dat", "old map"},
      {"save/Default1/save.dat", "new save"},
      {"save/Default1/qmstack1.dat", "old stack"},
      {"save/Default1/pc.dat", "pc"},
      // One that never reached its journal.
      {"save/Default3/pc.dat~new", "new pc"},
      {"save/Default3/pc.dat", "old pc"},
      // A save moved aside whose copy had not yet taken its place.
      {"save/Default2~old/pc.dat", "old 2"},
      {"save/Default2~load/pc.dat", "loaded 2"},
      // A named save whose copy stands: the old one goes.
      {"save/Mine/save.dat", "new mine"},
      {"save/Mine~old/save.dat", "old mine"},
      {"save/Other~new/save.dat", "half"},
      {"save/game.dat~new", "LOADNAME"},
      {"save/mine.cf~new", "half"},
      {"save/mine.cf", "whole"},
      // An earlier engine's load, cut off during the copy.
      {"save/Default4.tmp/pc.dat", "current 4"},
  };
  for (const auto& [path, text] : before) Write(path, text);
  ASSERT_EQ(RecoverSaves(), 1);
  std::map<std::string, std::string> after;
  for (const auto& e : std::filesystem::recursive_directory_iterator("save"))
    if (e.is_regular_file()) after[e.path().string()] = Read(e.path().string());
  const std::map<std::string, std::string> expected = {
      {"save/Default1/map1.dat", "new map"}, {"save/Default1/save.dat", "new save"},
      {"save/Default1/pc.dat", "pc"},        {"save/Default3/pc.dat", "old pc"},
      {"save/Default2/pc.dat", "old 2"},     {"save/Mine/save.dat", "new mine"},
      {"save/mine.cf", "whole"},             {"save/Default4/pc.dat", "current 4"},
  };
  EXPECT_EQ(after, expected);
  // Nothing to do the second time, and no save directory at all is fine.
  EXPECT_EQ(RecoverSaves(), 1);
  std::filesystem::remove_all("save");
  EXPECT_EQ(RecoverSaves(), 1);
}

}  // namespace
