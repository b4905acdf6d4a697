// The reverse list of temporary changes: recording, playback last change
// first, the kept and the failed entries, and the creatures of replaced
// definitions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/definitions/object_defs.h"
#include "display/tile.h"
#include "framework/lists/vpi_list.h"
#include "framework/media/sound_set.h"
#include "framework/media/wave_player.h"
#include "platform/win_sound.h"
#include "support/text_match.h"
#include "world/map_fixture.h"
#include "world/scripts/tc_rev_list.h"

using testsupport::Has;

namespace {

class TCRevListTest : public MapTest {
 protected:
  // A new frame buffer of the set's size filled with one byte.
  uint8_t* Frame(uint8_t fill) const {
    const size_t bytes = static_cast<size_t>(frames->width) * frames->height * frames->depth;
    auto* b = new uint8_t[bytes];
    memset(b, fill, bytes);
    return b;
  }
  // What a script's "-REPLACE" does to a frame: the old buffer is saved.
  void ReplaceFrame(uint16_t id, uint8_t fill) {
    int index = 0;
    ASSERT_EQ(frames->FindIndex(id, &index), 1);
    uint8_t* old = frames->items[index];
    frames->items[index] = Frame(fill);
    ASSERT_EQ(game->AddTCRevEntry(kTCFrame, id, kTCPutBack, old), 1);
  }
};

TEST_F(TCRevListTest, PlaybackUndoesTheLastChangeFirst) {
  const uint8_t original = frames->GetByID(2)[0];
  ReplaceFrame(2, 0xAA);
  ReplaceFrame(2, 0xBB);
  EXPECT_EQ(frames->GetByID(2)[0], 0xBB);

  // A tile added, then replaced: the playback puts the first back, then removes it.
  auto* added = new CTile;
  ASSERT_EQ(tiles->AddFree(300, added), 1);
  ASSERT_EQ(game->AddTCRevEntry(kTCTile, 300, kTCRemove, nullptr), 1);
  int slot = -1;
  for (int i = 0; i < tiles->capacity; ++i)
    if (tiles->items[i] == added) slot = i;
  ASSERT_GE(slot, 0);
  tiles->items[slot] = new CTile;
  ASSERT_EQ(game->AddTCRevEntry(kTCTile, 300, kTCPutBack, added), 1);

  EXPECT_EQ(game->CGProcessTCRevList(), 1);
  EXPECT_EQ(game->TCRevList, nullptr);
  EXPECT_EQ(frames->GetByID(2)[0], original);
  EXPECT_EQ(tiles->GetExact(300), nullptr);
}

TEST_F(TCRevListTest, KeptFailedAndUnsupportedEntries) {
  // Overhead only: a vector tile entry waits for a later playback.
  ASSERT_EQ(game->AddTCRevEntry(kTCVTile, 5, kTCRemove, nullptr), 1);
  ASSERT_EQ(game->AddTCRevEntry(kTCFrame, 900, kTCPutBack, Frame(1)), 1);  // no such frame: freed
  ASSERT_EQ(game->AddTCRevEntry(9, 4, kTCRemove, nullptr), 1);
  ASSERT_EQ(game->AddTCRevEntry(kTCTile, 4, 7, nullptr), 1);
  ClearPrintedLines();
  EXPECT_EQ(game->CGProcessTCRevList(), 0);
  const auto lines = PrintedLines();
  EXPECT_TRUE(Has(lines, "ERROR (ProcessTCRevList): Unsupported reverse type 7 for tile 4"));
  EXPECT_TRUE(Has(lines, "ERROR (ProcessTCRevList): Unsupported type 9 for ID 4"));
  EXPECT_TRUE(Has(lines, "ERROR (ProcessTCRevList): Could not find frame ID 900"));
  EXPECT_TRUE(Has(lines, "ERROR (ProcessTCRevList): Missing vector tileset param"));
  ASSERT_NE(game->TCRevList, nullptr);
  EXPECT_EQ(game->TCRevList->GetCount(), 1);
  EXPECT_EQ(ProcessTCRevList(nullptr, nullptr), 0);

  // An empty list plays back to 1 and goes; the skip bit passes one build over.
  FreeTCRevList(game->TCRevList);
  game->TCRevList = nullptr;
  ASSERT_EQ(game->CreateTCRevList(), 1);
  game->MapFlags |= 1;
  EXPECT_EQ(game->CheckProcessTCRevList(), 1);
  EXPECT_NE(game->TCRevList, nullptr);
  EXPECT_EQ(game->MapFlags & 1, 0);
  EXPECT_EQ(game->CheckProcessTCRevList(), 1);
  EXPECT_EQ(game->TCRevList, nullptr);

  // The list grows by ten past its first ten slots.
  for (int i = 0; i < 11; ++i)
    ASSERT_EQ(game->AddTCRevEntry(kTCVTile, static_cast<uint16_t>(i), kTCRemove, nullptr), 1);
  EXPECT_EQ(game->TCRevList->GetSize(), 20);
}

TEST_F(TCRevListTest, AReplacedCreatureDefinitionComesBackUnderItsCreatures) {
  Grid(1);
  MapData(1, "CLIST: 4\nC: 1 1 2 2\nEND\n");
  ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
  CGCreature* rat = Creature(1);
  ASSERT_NE(rat, nullptr);
  auto* original = static_cast<CGCreatureDef*>(game->CreatureDefs->Get(1));
  auto* replacement = new CGCreatureDef;
  ASSERT_EQ(CopyCreatureDef(original, replacement), 1);
  game->CreatureDefs->Set(1, replacement);
  rat->Def = replacement;
  ASSERT_EQ(game->AddTCRevEntry(kTCCreatureDef, 1, kTCPutBack, original), 1);
  EXPECT_EQ(game->CGProcessTCRevList(), 1);
  EXPECT_EQ(game->CreatureDefs->Get(1), original);
  EXPECT_EQ(rat->Def, original);

  // A definition that was added and is now removed takes its creatures off the map.
  ASSERT_EQ(game->AddTCRevEntry(kTCCreatureDef, 1, kTCRemove, nullptr), 1);
  EXPECT_EQ(game->CGProcessTCRevList(), 1);
  EXPECT_EQ(Creature(1), nullptr);
  EXPECT_EQ(game->GetQMapEntry(2, 2, kQMCreature, 0), nullptr);
}

// A canonical PCM file: 8-bit mono at 8000 samples a second, a second long.
std::string Wav() {
  std::string w = "RIFF";
  auto u32 = [&w](uint32_t v) {
    for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  u32(36 + 8000);
  w += "WAVEfmt ";
  u32(16);
  w += std::string("\x01\x00\x01\x00", 4);
  u32(8000);
  u32(8000);
  w += std::string("\x01\x00\x08\x00", 4);
  w += "data";
  u32(8000);
  w.append(8000, '\x80');
  return w;
}

// A looping sound that a playback removes or replaces is stopped first.
TEST_F(TCRevListTest, ALoopingSoundStopsBeforeItIsRemovedOrReplaced) {
  win::WaveOutForceSdl(false);
  win::WaveOutSetHeadlessDevices(1);
  win::WaveOutClearLog();
  dir.Write("1.wav", Wav());
  dir.Write("2.wav", Wav());
  game->SoundSet = new CVPIList;
  ASSERT_EQ(game->SoundSet->Init(4, 0), 1);
  ASSERT_EQ(LoadSoundToSet(game->SoundSet, 1, "DATA1"), 1);
  ASSERT_EQ(LoadSoundToSet(game->SoundSet, 2, "DATA1"), 1);
  auto stopped = [](const std::string& name) {
    for (const std::string& line : win::WaveOutLog())
      if (line.find(name) != std::string::npos && line.find("stopped") != std::string::npos) return true;
    return false;
  };

  // Sound 1 was added by a script: the playback removes it.
  ASSERT_EQ(GetSoundByID(game->SoundSet, 1)->Play(0, 1), 1);
  ASSERT_EQ(game->AddTCRevEntry(kTCSound, 1, kTCRemove, nullptr), 1);
  EXPECT_EQ(game->CGProcessTCRevList(), 1);
  EXPECT_TRUE(stopped("1.wav")) << testing::PrintToString(win::WaveOutLog());
  EXPECT_EQ(GetSoundByID(game->SoundSet, 1), nullptr);

  // Sound 2 was replaced: the playback stops the replacement and puts the
  // original back.
  CWavePlayer* original = LoadCreateSound("DATA1\\1.wav");
  ASSERT_NE(original, nullptr);
  ASSERT_EQ(GetSoundByID(game->SoundSet, 2)->Play(0, 1), 1);
  ASSERT_EQ(game->AddTCRevEntry(kTCSound, 2, kTCPutBack, original), 1);
  EXPECT_EQ(game->CGProcessTCRevList(), 1);
  EXPECT_TRUE(stopped("2.wav")) << testing::PrintToString(win::WaveOutLog());
  EXPECT_EQ(GetSoundByID(game->SoundSet, 2), original);
  DeleteSoundSet(game->SoundSet);
  game->SoundSet = nullptr;
}

}  // namespace
