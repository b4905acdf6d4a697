// Sound sets: SSET.dat with its lines and errors, aliases, the ring of slots, and playing by ID.
#include "framework/media/sound_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/debug.h"
#include "framework/lists/vpi_list.h"
#include "framework/media/wave_player.h"
#include "framework/text/messages.h"
#include "platform/win.h"
#include "support/engine_globals.h"
#include "support/scenario_dir.h"
#include "support/wave_file.h"

namespace {

using testsupport::Wav;

// Loads sound sets from text written on the spot and checks the slots, players and return codes
// that come out. The fixture resets the engine globals and the headless wave device, then writes
// the sound files the sets name. A test hands its text to Load, reads the slots back with Ids, and
// plays, looks up or deletes by ID. A set that was loaded belongs to the test, which ends with
// DeleteSoundSet.
class SoundSetTest : public ::testing::Test {
 protected:
  testsupport::ScenarioDir scenario;
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    win::WaveOutForceSdl(false);
    win::WaveOutSetHeadlessDevices(1);
    win::WaveOutClearLog();
    // Wav takes a length in milliseconds, so sound 2 lasts 200 ms. IDs 4 and 6 are left out on
    // purpose: tests below use them as absent sounds.
    for (int id : {1, 2, 3, 5}) scenario.Write(std::to_string(id) + ".wav", Wav(100 * id));
  }
  CVPIList* Load(const std::string& sset) {
    scenario.Write("SSET.dat", sset);
    return LoadCreateSoundSet("DATA1", "SSET.dat");
  }
  // Lists IDs in slot order, with 0 for an empty slot, so expected vectors show the position of
  // each sound as well as its presence. It reads through the pointer, so callers check for null
  // first.
  static std::vector<uint16_t> Ids(CVPIList* set) {
    std::vector<uint16_t> ids;
    for (int32_t i = 0; i < set->GetSize(); ++i) ids.push_back(set->GetID(i));
    return ids;
  }
};

TEST_F(SoundSetTest, LoadsRangesAndAliases) {
  // The same file with LF and with CRLF line ends must give the same set.
  for (const char* text : {"SS: 4\nS: 1 3\nALIAS: 9 2\n", "SS: 4\r\nS: 1 3\r\nALIAS: 9 2\r\n"}) {
    CVPIList* set = Load(text);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(Ids(set), (std::vector<uint16_t>{1, 2, 3, 9}));
    EXPECT_EQ(GetSoundByID(set, 9), GetSoundByID(set, 2));
    EXPECT_NE(GetSoundByID(set, 1), GetSoundByID(set, 2));
    EXPECT_EQ(GetSoundByID(set, 2)->deviceOpen, 1);
    // Deleting the set destroys each of the three players once: each one's
    // looping sound is stopped as it goes.
    for (uint16_t id : {1, 2, 3}) ASSERT_EQ(PlaySoundByID(set, id, kSoundContinual), 1);
    DeleteSoundSet(set);
    auto log = win::WaveOutLog();
    // Four slots but three stops: the alias shares the player of sound 2, so a second line for it
    // would mean that the player was destroyed twice.
    EXPECT_EQ(log.size(), 3u);
    for (const auto& line : log) EXPECT_NE(line.find(", stopped"), std::string::npos) << line;
    win::WaveOutClearLog();
  }
  DeleteSoundSet(nullptr);
}

TEST_F(SoundSetTest, LinesOfTheFile) {
  struct Case {
    const char* what;
    const char* text;
    std::vector<uint16_t> ids;
  };
  // The IDs are compared slot by slot after the whole text is read. In the ring case, 1 to 3 fill
  // slots 0 to 2 and 5 fills slot 3; the next sound, 2, wraps to slot 0 and replaces 1, giving 2,
  // 2, 3, 5. A repeated ID is therefore accepted.
  const Case cases[] = {
      {"a last ID below the first loads nothing", "SS: 2\nS: 5 3\n", {0, 0}},
      {"a single ID", "SS: 2\nS: 5\n", {5, 0}},
      {"comments and unknown lines", "# S: 1\nQUORVELDAN1987 DATA V1\nSS: 3\n#\nS: 2 # trailing\nFOO: 1\n", {2, 0, 0}},
      {"the last ID sits on the same line", "SS: 3\nS: 2\n3\n", {2, 0, 0}},
      {"a missing first ID reads on from the next word", "SS: 3\nS: 1\nS: ALIAS: 9 1\n", {1, 9, 0}},
      {"a fifth sound in four slots takes the oldest", "SS: 4\nS: 1 3\nS: 5\nS: 2\n", {2, 2, 3, 5}},
      {"a set without slots", "SS: 0\n", {}},
  };
  for (const auto& c : cases) {
    CVPIList* set = Load(c.text);
    ASSERT_NE(set, nullptr) << c.what;
    EXPECT_EQ(Ids(set), c.ids) << c.what;
    DeleteSoundSet(set);
  }
  // The alias read after the missing first ID holds its target's player.
  CVPIList* set = Load("SS: 3\nS: 1\nS: ALIAS: 9 1\n");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(GetSoundByID(set, 9), GetSoundByID(set, 1));
  DeleteSoundSet(set);
}

TEST_F(SoundSetTest, AnOverwrittenSlotKeepsAPlayerItsAliasStillHolds) {
  // Sounds 1 and 2 and alias 7 fill the three slots, so sound 3 wraps to slot 0 and pushes out ID
  // 1. The player of sound 1 must survive that, because slot 2 still refers to it.
  CVPIList* set = Load("SS: 3\nS: 1 2\nALIAS: 7 1\nS: 3\n");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(Ids(set), (std::vector<uint16_t>{3, 2, 7}));
  CWavePlayer* kept = GetSoundByID(set, 7);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(PlaySoundByID(set, 7, kSoundSync), 1);
  // The clock moved by 100 ms, the length of sound 1, which proves that alias 7 still plays its
  // old target.
  EXPECT_EQ(win::headless::Now(), 100u);
  DeleteSoundSet(set);
}

TEST_F(SoundSetTest, FailuresEndTheLoad) {
  // Forty bytes is less than the 44-byte header, so 4.wav exists here but cannot load.
  scenario.Write("4.wav", Wav(0).substr(0, 40));
  struct Case {
    const char* what;
    const char* text;
    std::vector<std::string> printed;
  };
  const Case cases[] = {
      {"empty file", "", {}},
      {"missing count", "SS:\n", {}},
      {"negative count", "SS: -2\nS: 1\n", {}},
      {"sound before the set", "S: 1\nSS: 2\n", {}},
      {"missing sound file", "SS: 4\nS: 1\nS: 5 6\n", {}},
      {"too short a sound file", "SS: 4\nS: 4\n", {}},
      {"no slot for a sound", "SS: 0\nS: 1\n", {}},
      {"alias before the set",
       "ALIAS: 9 1\n",
       {"ERROR (LoadCreateSoundSet, Alias): The soundset has not been created"}},
      {"alias without a target", "SS: 2\nALIAS: 9\n", {"ERROR (LoadCreateSoundSet, Alias): Argument underrun"}},
      {"alias of an absent sound",
       "SS: 2\nS: 1\nALIAS: 9 4\n",
       {"ERROR (LoadCreateSoundSet, Alias): Could not get target 4 for alias 9"}},
      {"alias of ID 0",
       "SS: 2\nS: 1\nALIAS: 9 0\n",
       {"ERROR (LoadCreateSoundSet, Alias): Could not get target 0 for alias 9"}},
  };
  for (const auto& c : cases) {
    // Lines printed by one case would otherwise be counted against the next. The alias failures
    // print a reason, while the other failing cases must stay silent.
    ClearPrintedLines();
    EXPECT_EQ(Load(c.text), nullptr) << c.what;
    EXPECT_EQ(PrintedLines(), c.printed) << c.what;
  }
  EXPECT_EQ(LoadCreateSoundSet("DATA1", "nothing.dat"), nullptr);
  EXPECT_EQ(LoadCreateSoundSet(nullptr, "SSET.dat"), nullptr);
}

TEST_F(SoundSetTest, ScenarioSetAndTheDebugLine) {
  scenario.Write("SSET.dat", "SS: 2\nS: 3\n");
  gDebugOn = 1;
  CVPIList* set = LoadScenarioSoundSet(1);
  // Switched off before the ASSERT below, which leaves the test at once when it fails.
  gDebugOn = 0;
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"DBG: Loading sound definitions"}));
  // Sound 3 lasts 300 ms at 8 bytes per millisecond, which is 2400 bytes after the 44-byte header.
  EXPECT_EQ(GetSoundByID(set, 3)->size, 44u + 2400u);
  DeleteSoundSet(set);
  EXPECT_EQ(LoadScenarioSoundSet(2), nullptr);
}

TEST_F(SoundSetTest, PlayByIDAndDelete) {
  CVPIList* set = Load("SS: 4\nS: 1 3\nALIAS: 9 2\n");
  ASSERT_NE(set, nullptr);
  // ID 0 counts as a successful play of nothing, whereas an ID that the set lacks, or a null set,
  // fails. The empty log further down confirms that none of these calls reached the device.
  EXPECT_EQ(PlaySoundByID(set, 0, kSoundSync), 1);
  EXPECT_EQ(PlaySoundByID(set, 4, kSoundSync), 0);
  EXPECT_EQ(PlaySoundByID(nullptr, 1, kSoundSync), 0);
  EXPECT_EQ(GetSoundByID(set, 0), nullptr);
  EXPECT_EQ(GetSoundByID(nullptr, 1), nullptr);
  EXPECT_TRUE(win::WaveOutLog().empty());

  // Mode 5 and then 6: not yet, then done; the high byte of a mode is ignored.
  EXPECT_EQ(PlaySoundByID(set, 9, 0x105), 1);
  EXPECT_EQ(PlaySoundByID(set, 9, kSoundPollDone), 0);
  win::Sleep(200);
  // Started through alias 9 and collected through ID 2: both reach one player, whose 200 ms are
  // now over.
  EXPECT_EQ(PlaySoundByID(set, 2, kSoundPollDone), 1);

  EXPECT_EQ(DeleteSoundByID(set, 0), 0);
  EXPECT_EQ(DeleteSoundByID(set, 4), 0);
  EXPECT_EQ(DeleteSoundByID(nullptr, 2), 0);
  EXPECT_EQ(DeleteSoundByID(set, 9), 1);  // the alias takes its target with it
  // Deleting clears the slots of both the target and its alias in place; the remaining sounds keep
  // their positions.
  EXPECT_EQ(Ids(set), (std::vector<uint16_t>{1, 0, 3, 0}));
  EXPECT_EQ(GetSoundByID(set, 2), nullptr);
  EXPECT_EQ(DeleteSoundByID(set, 2), 0);
  DeleteSoundSet(set);
}

}  // namespace
