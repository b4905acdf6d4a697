// "save\game.dat": written byte for byte, read back, and a load name that is not one plain name ignored.
#include <gtest/gtest.h>

#include <cstring>

#include "shell/game_ui.h"
#include "shell_fixture.h"
#include "support/host_runner.h"

namespace {

class GameStateFileTest : public ShellTest {
 protected:
  std::string GameDat() const { return testsupport::ReadFile(dir.Root() + "/save/game.dat"); }
  void WriteGameDat(const std::string& text) const { dir.WriteRaw("save/game.dat", text); }
};

TEST_F(GameStateFileTest, WritesTheHeaderAndTheLoadName) {
  Start();
  dir.WriteRaw("save/.keep", "");
  ASSERT_EQ(ui->SaveGameState(), 1);
  EXPECT_EQ(GameDat(), "QUORVELDAN1987 DATA V1\n\n");
  ui->LoadName = new char[8];
  std::strcpy(ui->LoadName, "Castle");
  ASSERT_EQ(ui->SaveGameState(), 1);
  EXPECT_EQ(GameDat(), "QUORVELDAN1987 DATA V1\n\nLOADNAME: Castle\n");
  // Read back by a fresh shell.
  CGameUI other;
  EXPECT_EQ(other.LoadGameState(), 1);
  ASSERT_NE(other.LoadName, nullptr);
  EXPECT_STREQ(other.LoadName, "Castle");
}

// The reader drops the blanks after the colon, so a name that begins with a
// blank would come back as another name: it is refused when written.
TEST_F(GameStateFileTest, WhatIsWrittenReadsBackTheSameOrIsNotWritten) {
  Start();
  dir.WriteRaw("save/.keep", "");
  struct Case {
    const char* name;
    bool stored;
  };
  const Case cases[] = {{"Castle", true},
                        {"Two Words", true},
                        {"trailing ", true},
                        {" Castle", false},
                        {"         nine", false},
                        {"a\nb", false},
                        {"..", false},
                        {"a\\b", false},
                        // The path the game gives its named saves reads back too.
                        {"save\\dungeon.cf", true},
                        {"SAVE/dungeon", true},
                        {"save\\a\\b", false},
                        {"save\\..", false},
                        {"saves\\x", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    delete[] ui->LoadName;
    ui->LoadName = new char[std::strlen(c.name) + 1];
    std::strcpy(ui->LoadName, c.name);
    ClearPrintedLines();
    ASSERT_EQ(ui->SaveGameState(), 1);
    CGameUI other;
    EXPECT_EQ(other.LoadGameState(), 1);
    if (c.stored) {
      ASSERT_NE(other.LoadName, nullptr);
      EXPECT_STREQ(other.LoadName, c.name);
    } else {
      EXPECT_EQ(other.LoadName, nullptr);
      EXPECT_EQ(GameDat(), "QUORVELDAN1987 DATA V1\n\n");
      // The message may wrap on the shell's narrow display.
      EXPECT_TRUE(Has(PrintedLines(), "ERROR (SaveGameState): Load name not stored:"));
    }
  }
}

TEST_F(GameStateFileTest, WithoutASaveDirectoryTheWriteFails) {
  Start();
  EXPECT_EQ(ui->SaveGameState(), 0);
  EXPECT_TRUE(Shows(ui->FSTD, "ERROR (SaveGameState): Could not open save\\game.dat"));
}

struct NameCase {
  const char* line;
  const char* expected;  // null: ignored
};

TEST_F(GameStateFileTest, OnlyOnePlainNameIsTaken) {
  const NameCase cases[] = {
      {"LOADNAME: Castle\n", "Castle"},
      {"LOADNAME:    Two Words\n", "Two Words"},
      {"LOADNAME:         nine blanks\n", nullptr},  // a name would keep the ninth
      {"LOADNAME: ..\n", nullptr},
      {"LOADNAME: ..\\..\\etc\n", nullptr},
      {"LOADNAME: a/b\n", nullptr},
      {"LOADNAME: /tmp\n", nullptr},
      {"LOADNAME: C:save\n", nullptr},
      {"LOADNAME: bad\x01name\n", nullptr},
      {"LOADNAME:\n", nullptr},
      {"OTHER: x\n# LOADNAME: no\nLOADNAME: Last\n", "Last"},
      {"LOADNAME: save\\dungeon\n", "save\\dungeon"},
      {"LOADNAME: Save/dungeon.cf\n", "Save/dungeon.cf"},
      {"LOADNAME: save\\..\\x\n", nullptr},
      {"LOADNAME: save\\\n", nullptr},
      {"LOADNAME: data\\x\n", nullptr},
  };
  for (const NameCase& c : cases) {
    WriteGameDat(std::string("QUORVELDAN1987 DATA V1\n\n") + c.line);
    CGameUI shell;
    EXPECT_EQ(shell.LoadGameState(), 1) << c.line;
    if (c.expected) {
      ASSERT_NE(shell.LoadName, nullptr) << c.line;
      EXPECT_STREQ(shell.LoadName, c.expected) << c.line;
    } else {
      EXPECT_EQ(shell.LoadName, nullptr) << c.line;
    }
  }
}

TEST_F(GameStateFileTest, AMissingFileIsFine) {
  CGameUI shell;
  EXPECT_EQ(shell.LoadGameState(), 1);
  EXPECT_EQ(shell.LoadName, nullptr);
}

}  // namespace
