// CreateSound and DeleteSound on the sound set (a WAV under ID 1 and its
// alias 2), and the reverse list's undoing of the creations.
#include "framework/media/wave_player.h"
#include "world/runtime_edit_fixture.h"

namespace {

class SoundCommands : public RuntimeEditTest {
 protected:
  CWavePlayer* Sound(uint16_t id) const { return GetSoundByID(game->SoundSet, id); }
  int32_t PosOf(uint16_t id) const {
    int32_t pos = -1;
    return game->SoundSet->GetPosByID(id, &pos) ? pos : -1;
  }
};

TEST_F(SoundCommands, CreateSoundAddsOrReplacesAndTheRevertPutsItBack) {
  CWavePlayer* bell = Sound(1);
  ASSERT_NE(bell, nullptr);
  ASSERT_EQ(Sound(2), bell);

  ASSERT_EQ(Line("CreateSound 5 -LOAD 2.wav"), 1);
  EXPECT_NE(Sound(5), nullptr);
  // Replaced by silence: the alias follows its target.
  ASSERT_EQ(Line("CreateSound 1 -REPLACE"), 1);
  EXPECT_EQ(Sound(1), nullptr);
  EXPECT_GE(PosOf(1), 0);
  EXPECT_EQ(Sound(2), nullptr);
  ASSERT_EQ(Line("CreateSound 1 -REPLACE -LOAD 2.wav"), 0);  // a silent slot has no sound to replace
  EXPECT_EQ(printed, Failed("SCRIPT ERROR (CreateSound): Could not get replace sound 1"));
  // A new silent ID keeps a slot of its own.
  ASSERT_EQ(Line("CreateSound 6"), 1);
  EXPECT_GE(PosOf(6), 0);
  ASSERT_EQ(Entries(), 3);
  EXPECT_EQ(Entry(1)->RevType, kTCPutBack);
  EXPECT_EQ(Revert(), 1);
  EXPECT_TRUE(PrintedLines().empty());
  EXPECT_EQ(Sound(1), bell);
  EXPECT_EQ(Sound(2), bell);
  EXPECT_EQ(Sound(5), nullptr);
  EXPECT_EQ(PosOf(5), -1);
  EXPECT_EQ(PosOf(6), -1);

  // Replaced twice: the revert ends with the first sound.
  ASSERT_EQ(Run({"10 CreateSound 1 -REPLACE -LOAD 2.wav", "20 CreateSound 1 -REPLACE -LOAD 1.wav"}), 1);
  EXPECT_NE(Sound(1), bell);
  EXPECT_EQ(Revert(), 1);
  EXPECT_EQ(Sound(1), bell);
  EXPECT_EQ(Sound(2), bell);

  // For good: the former player goes, and no alias keeps pointing at it.
  ASSERT_EQ(Line("CreateSound 1 -REPLACE -LOAD 2.wav -NOREV"), 1);
  EXPECT_EQ(Entries(), 0);
  EXPECT_NE(Sound(1), nullptr);
  EXPECT_EQ(Sound(2), Sound(1));
  ASSERT_EQ(Line("DeleteSound 1"), 1);
  EXPECT_EQ(Sound(1), nullptr);
  EXPECT_EQ(Sound(2), nullptr);
}

TEST_F(SoundCommands, Failures) {
  dir.Write("noise.wav", "not a wave file");
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      {"CreateSound", "SCRIPT ERROR (CreateSound): Argument underrun"},
      {"CreateSound 5 -LOAD", "SCRIPT ERROR (CreateSound -LOAD): Argument underrun"},
      {"CreateSound 5 -load 1.wav", "SCRIPT ERROR (CreateSound): Invalid option: -load"},
      {"CreateSound 5 -LOAD missing.wav", "SCRIPT ERROR (CreateSound): Could not load missing.wav"},
      {"CreateSound 5 -LOAD noise.wav", "SCRIPT ERROR (CreateSound): Could not load noise.wav"},
      {"CreateSound 5 -LOAD /etc/passwd", "SCRIPT ERROR (CreateSound): Could not load /etc/passwd"},
      {"CreateSound 7 -REPLACE", "SCRIPT ERROR (CreateSound): Could not find replace sound 7"},
      {"DeleteSound 9", "SCRIPT ERROR (DeleteSound): Could not delete ID 9"},
      {"DeleteSound", "SCRIPT ERROR (DeleteSound): Argument underrun"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Line(c.line), 0) << c.line;
    EXPECT_EQ(printed, Failed(c.error)) << c.line;
    EXPECT_EQ(Sound(5), nullptr) << c.line;
    EXPECT_EQ(Entries(), 0) << c.line;
  }
  // Without a sound set the add line answers.
  CVPIList* set = game->SoundSet;
  game->SoundSet = nullptr;
  EXPECT_EQ(Line("CreateSound 5 -LOAD 1.wav"), 0);
  EXPECT_EQ(printed, Failed("SCRIPT ERROR (CreateSound): Could not add sound 5 to soundset"));
  game->SoundSet = set;
}

}  // namespace
