// The sound test: each key's play mode on the recorded plays, the selection
// of a sound and the load of another data set's sounds.
#include "commands/sound_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_tool_fixture.h"
#include "platform/win.h"
#include "support/text_match.h"
#include "support/wave_file.h"

namespace {

using testsupport::Has;

using testsupport::Wav;

// Fixture with a small data set of two sounds and one headless output device, whose plays go to a
// log the tests can read.
class SoundTestTool : public FileToolTest {
 protected:
  void SetUp() override {
    FileToolTest::SetUp();
    win::WaveOutForceSdl(false);
    win::WaveOutSetHeadlessDevices(1);
    // The log outlives a single test, so it is emptied before and after each one; tests that
    // expect no plays rely on this.
    win::WaveOutClearLog();
    Write("DATA1/SSET.dat", "SS: 4\nS: 1 2\n");
    Write("DATA1/1.wav", Wav(100));
    Write("DATA1/2.wav", Wav(200));
  }
  void TearDown() override {
    win::WaveOutClearLog();
    FileToolTest::TearDown();
  }
};

TEST_F(SoundTestTool, EachKeyPlaysInItsMode) {
  std::vector<std::string> lines = Run(UISoundTest, "{ENTER}SAI2{ENTER}CX{ESC}");
  for (const char* line :
       {"*** Sound Test ***", "RETURN: Play", "L: Load data ID", "Playing...", "Playing synchronous...",
        "Playing asynchronous...", "ID? 2", "Playing continual...", "Stopping continual...", "Done"})
    EXPECT_TRUE(Has(lines, line)) << line;
  EXPECT_FALSE(Has(lines, "Could not"));
  EXPECT_FALSE(win::WaveOutLog().empty());
}

TEST_F(SoundTestTool, SoundZeroPlaysNothing) {
  std::vector<std::string> lines = Run(UISoundTest, "I0{ENTER}{ENTER}{ESC}");
  EXPECT_TRUE(Has(lines, "Playing..."));
  EXPECT_TRUE(Has(lines, "Done"));
  // The play is announced even for sound 0, so the empty log is the proof that nothing reached the
  // device.
  EXPECT_TRUE(win::WaveOutLog().empty());
}

TEST_F(SoundTestTool, AMissingSoundCannotPlay) {
  // The fixture writes sounds 1 and 2, so 7 can be selected but not played.
  std::vector<std::string> lines = Run(UISoundTest, "I7{ENTER}{ENTER}{ESC}");
  EXPECT_TRUE(Has(lines, "Could not play sound object"));
}

TEST_F(SoundTestTool, LoadingADataSetWithoutSoundsEndsTheTool) {
  // C starts a looping sound, then L with 5 asks for a data set the fixture never wrote. The
  // failed load ends the tool.
  std::vector<std::string> lines = Run(UISoundTest, "CL5{ENTER}{ENTER}");
  EXPECT_TRUE(Has(lines, "Loading ..."));
  EXPECT_EQ(lines.back(), "Could not create sound set");
  // The looping sound was stopped before its set went.
  bool stopped = false;
  // The or keeps the result once a stop has been found, whatever the later log lines say.
  for (const std::string& line : win::WaveOutLog()) stopped = stopped || line.find(", stopped") != std::string::npos;
  EXPECT_TRUE(stopped);
}

TEST_F(SoundTestTool, WithoutASoundSetItEndsAtOnce) {
  // SetUp has just written this file, so it is removed here before the tool starts.
  std::filesystem::remove("DATA1/SSET.dat");
  std::vector<std::string> lines = Run(UISoundTest, "{ENTER}");
  // The whole transcript is compared, which also shows that no key list is printed when there is
  // no sound set.
  EXPECT_EQ(lines, (std::vector<std::string>{"*** Sound Test ***", "Could not create sound set"}));
}

}  // namespace
