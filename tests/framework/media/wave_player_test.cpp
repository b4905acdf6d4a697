// CWavePlayer on the headless wave device: every play mode on the virtual clock.
#include "framework/media/wave_player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/media/sound_set.h"
#include "platform/win.h"
#include "support/temp_dir.h"

namespace {

// A canonical 44-byte-header PCM file with `dataBytes` of samples.
std::string WavBytes(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t dataBytes) {
  std::string w;
  // Writes the low byte first, as RIFF needs, whatever the host's byte order. With u32 sending the
  // low half first, 8000 (0x1F40) becomes 40 1F 00 00.
  auto u16 = [&w](uint32_t v) { w += static_cast<char>(v & 0xFF), w += static_cast<char>((v >> 8) & 0xFF); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  w += "RIFF";
  // The RIFF size leaves out its own 8 leading bytes: 44 + dataBytes - 8.
  u32(36 + dataBytes);
  w += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(channels);
  u32(rate);
  // Bytes per second follow from the frame size: 16-bit stereo has 4 bytes a frame, so 22050
  // frames make 88200.
  u32(rate * align);
  u16(align);
  u16(bits);
  w += "data";
  u32(dataBytes);
  // 0x80 is the midpoint of unsigned 8-bit samples, hence silence; at other widths it is just
  // filler.
  w.append(dataBytes, '\x80');
  return w;
}

// Gives each test a directory for its sound files and one headless device whose clock starts at 0,
// so times can be compared as absolute numbers. The log gets a line for a stretch of playback,
// with its byte count, start and end, and a mark if it was stopped early.
class WavePlayerTest : public ::testing::Test {
 protected:
  // Must stay above dir, which is initialised from it; members are built in the order of
  // declaration.
  testsupport::TempDir temp{"wave_player"};
  std::filesystem::path dir = temp.Path();
  void SetUp() override {
    win::headless::ResetForTest();
    win::WaveOutForceSdl(false);
    win::WaveOutSetHeadlessDevices(1);
    win::WaveOutClearLog();
    ASSERT_FALSE(dir.empty());
  }
  // Restores the device even when a test that set the count to 0 leaves early through an ASSERT.
  void TearDown() override { win::WaveOutSetHeadlessDevices(1); }
  std::string Write(const std::string& name, const std::string& bytes) {
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
    // path is returned.
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  }
  // One second of 8-bit mono at 8000 samples a second.
  std::string OneSecond() { return Write("one.wav", WavBytes(8000, 1, 8, 8000)); }
  static uint32_t Now() { return win::headless::Now(); }
  static void Advance(uint32_t ms) { win::Sleep(ms); }
  using Log = std::vector<std::string>;
};

TEST_F(WavePlayerTest, LoadKeepsTheFileAndItsFormatBlock) {
  CWavePlayer p;
  const std::string path = Write("s.wav", WavBytes(22050, 2, 16, 10));
  ASSERT_EQ(p.Load(path.c_str()), 1);
  // 44 header bytes plus 10 of samples: size counts the whole file.
  EXPECT_EQ(p.size, 54u);
  EXPECT_EQ(p.format.formatTag, 1);
  EXPECT_EQ(p.format.channels, 2);
  EXPECT_EQ(p.format.samplesPerSec, 22050u);
  EXPECT_EQ(p.format.avgBytesPerSec, 88200u);
  EXPECT_EQ(p.format.blockAlign, 4);
  EXPECT_EQ(p.format.bitsPerSample, 16);
  EXPECT_EQ(p.deviceOpen, 0);

  CWavePlayer q;
  // 43 bytes, one short of the header, is the longest file that must be refused for its length.
  EXPECT_EQ(q.Load(Write("short.wav", WavBytes(8000, 1, 8, 0).substr(0, 43)).c_str()), 0);
  EXPECT_EQ(q.Load((dir / "missing.wav").string().c_str()), 0);
  EXPECT_EQ(q.Load(""), 0);
  EXPECT_EQ(q.data, nullptr);
  // Exactly the header: a sound with nothing to play still loads and plays.
  ASSERT_EQ(q.Load(Write("empty.wav", WavBytes(8000, 1, 8, 0)).c_str()), 1);
  EXPECT_EQ(q.Play(1, 0), 1);
  EXPECT_EQ(q.Wait(100, 10), 1);
}

TEST_F(WavePlayerTest, SynchronousPlayEndsAfterTheSoundsLength) {
  CWavePlayer p;
  const std::string path = OneSecond();
  ASSERT_EQ(p.Load(path.c_str()), 1);
  EXPECT_EQ(PlaySoundMode(&p, kSoundSync), 1);
  // 8000 bytes at 8000 a second. The test never advances the clock itself, so the play call must
  // have waited the full second.
  EXPECT_EQ(Now(), 1000u);
  EXPECT_EQ(p.buffer, nullptr);
  EXPECT_EQ(win::WaveOutLog(), (Log{path + ": 8000 bytes, 0-1000 ms"}));
}

TEST_F(WavePlayerTest, KeptSoundIsCollectedByPollOrWait) {
  CWavePlayer p;
  ASSERT_EQ(p.Load(OneSecond().c_str()), 1);
  EXPECT_EQ(PlaySoundMode(&p, kSoundUSync), 1);
  EXPECT_EQ(Now(), 0u);
  // Checks both sides of the end: not done at 999 ms, done at 1000 ms, when the poll also gives up
  // the buffer.
  Advance(999);
  EXPECT_EQ(PlaySoundMode(&p, kSoundPollDone), 0);
  Advance(1);
  EXPECT_EQ(PlaySoundMode(&p, kSoundPollDone), 1);
  EXPECT_EQ(p.buffer, nullptr);
  EXPECT_EQ(PlaySoundMode(&p, kSoundPollDone), 0);  // nothing left to collect

  EXPECT_EQ(PlaySoundMode(&p, kSoundUSync), 1);
  EXPECT_EQ(p.Wait(0, 100), 0);
  EXPECT_EQ(p.Wait(300, 100), 0);  // times out; the buffer stays current
  // The second sound began at 1000 and the timed-out wait used 300 ms. The wait mode below then
  // takes the remaining 700 ms and ends at 2000.
  EXPECT_EQ(Now(), 1300u);
  EXPECT_NE(p.buffer, nullptr);
  EXPECT_EQ(PlaySoundMode(&p, kSoundWait), 1);
  EXPECT_EQ(Now(), 2000u);
  EXPECT_EQ(p.buffer, nullptr);
}

TEST_F(WavePlayerTest, LoopingSoundPlaysUntilStopped) {
  CWavePlayer p;
  const std::string path = OneSecond();
  ASSERT_EQ(p.Load(path.c_str()), 1);
  EXPECT_EQ(PlaySoundMode(&p, kSoundContinual), 1);
  Advance(2500);
  // A loop never counts as done, even after two full rounds.
  EXPECT_EQ(PlaySoundMode(&p, kSoundPollDone), 0);
  EXPECT_EQ(PlaySoundMode(&p, kSoundStop), 1);
  EXPECT_EQ(p.buffer, nullptr);
  // Time runs on after the stop so that a buffer queued again by mistake would show up in the log.
  Advance(5000);
  EXPECT_EQ(win::WaveOutLog(), (Log{path + ": 8000 bytes, 0-1000 ms", path + ": 8000 bytes, 1000-2000 ms",
                                    path + ": 8000 bytes, 2000-2500 ms, stopped"}));
  // A wait on a looping sound gives up after its timeout.
  EXPECT_EQ(p.Play(0, 1), 1);
  EXPECT_EQ(p.Wait(1500, 100), 0);
  EXPECT_EQ(p.Stop(), 1);
}

TEST_F(WavePlayerTest, PlayingAgainStopsTheLoopingBuffer) {
  CWavePlayer p;
  const std::string path = OneSecond();
  ASSERT_EQ(p.Load(path.c_str()), 1);
  ASSERT_EQ(p.Play(0, 1), 1);
  Advance(400);
  // The loop is cut at once instead of finishing its round, so the new sound runs from 400 to 1400
  // ms.
  ASSERT_EQ(p.Play(1, 0), 1);
  Advance(3000);
  EXPECT_EQ(p.PollDone(), 1);
  EXPECT_EQ(win::WaveOutLog(), (Log{path + ": 8000 bytes, 0-400 ms, stopped", path + ": 8000 bytes, 400-1400 ms"}));
}

TEST_F(WavePlayerTest, AKeptSoundReplacedWhilePlayingStillPlaysToItsEnd) {
  CWavePlayer p;
  const std::string path = OneSecond();
  ASSERT_EQ(p.Load(path.c_str()), 1);
  ASSERT_EQ(PlaySoundMode(&p, kSoundUSync), 1);
  Advance(400);
  ASSERT_EQ(PlaySoundMode(&p, kSoundUSync), 1);  // the new buffer is current; the old one is not cut
  Advance(1000);
  // The clock stands at 1400. The first sound ended at 1000, but the poll looks at the current
  // buffer, which runs from 1000 to 2000.
  EXPECT_EQ(PlaySoundMode(&p, kSoundPollDone), 0);  // the second is still playing
  Advance(1000);
  EXPECT_EQ(PlaySoundMode(&p, kSoundPollDone), 1);
  EXPECT_EQ(win::WaveOutLog(), (Log{path + ": 8000 bytes, 0-1000 ms", path + ": 8000 bytes, 1000-2000 ms"}));
}

TEST_F(WavePlayerTest, FireAndForgetLeavesTheCurrentLoopPlayingAndStoppable) {
  CWavePlayer p;
  const std::string path = OneSecond();
  ASSERT_EQ(p.Load(path.c_str()), 1);
  ASSERT_EQ(PlaySoundMode(&p, kSoundContinual), 1);
  win::WaveHeader* loop = p.buffer;
  Advance(400);
  ASSERT_EQ(PlaySoundMode(&p, kSoundAsync), 1);
  // The loop must remain the current buffer, since that is how the stop further down finds it. The
  // log then shows the loop's rounds and its cut at 2500 ms, with no line for the fire-and-forget
  // sound.
  EXPECT_EQ(p.buffer, loop);
  Advance(2100);
  EXPECT_EQ(PlaySoundMode(&p, kSoundStop), 1);
  EXPECT_EQ(p.buffer, nullptr);
  Advance(3000);
  EXPECT_EQ(win::WaveOutLog(), (Log{path + ": 8000 bytes, 0-1000 ms", path + ": 8000 bytes, 1000-2000 ms",
                                    path + ": 8000 bytes, 2000-2500 ms, stopped"}));
}

TEST_F(WavePlayerTest, FireAndForgetLeavesNoCurrentBuffer) {
  CWavePlayer p;
  ASSERT_EQ(p.Load(OneSecond().c_str()), 1);
  EXPECT_EQ(PlaySoundMode(&p, kSoundAsync), 1);
  EXPECT_EQ(p.buffer, nullptr);
  // With no current buffer, stop and wait succeed at once and leave the sound playing: the clock
  // stays at 0, and the log later shows the full 0-1000 ms.
  EXPECT_EQ(PlaySoundMode(&p, kSoundStop), 1);
  EXPECT_EQ(PlaySoundMode(&p, kSoundWait), 1);
  EXPECT_EQ(Now(), 0u);
  // Queued buffers of one device play one after the other.
  const std::string path = (dir / "one.wav").string();
  EXPECT_EQ(PlaySoundMode(&p, kSoundAsync), 1);
  Advance(2000);
  EXPECT_EQ(win::WaveOutLog(), (Log{path + ": 8000 bytes, 0-1000 ms", path + ": 8000 bytes, 1000-2000 ms"}));
}

TEST_F(WavePlayerTest, DestroyingAPlayingPlayerStopsEveryBuffer) {
  const std::string path = OneSecond();
  {
    CWavePlayer p;
    ASSERT_EQ(p.Load(path.c_str()), 1);
    // This sound is playing and the loop after it is queued behind it when the player goes at 300
    // ms. The first is cut at 300; the second never began, so its line is an empty stretch at
    // 1000, where it was due to start.
    ASSERT_EQ(p.Play(0, 0), 1);
    ASSERT_EQ(p.Play(0, 1), 1);
    Advance(300);
  }
  Advance(5000);  // nothing is left to end, and nothing reads freed samples
  EXPECT_EQ(win::WaveOutLog(),
            (Log{path + ": 8000 bytes, 0-300 ms, stopped", path + ": 8000 bytes, 1000-1000 ms, stopped"}));
}

TEST_F(WavePlayerTest, ReloadingReplacesTheSoundSafely) {
  CWavePlayer p;
  ASSERT_EQ(p.Load(OneSecond().c_str()), 1);
  ASSERT_EQ(p.Play(0, 1), 1);
  const std::string other = Write("two.wav", WavBytes(8000, 1, 8, 16000));
  // Loading over a looping sound must first end the playback that uses the old samples; the closed
  // device and null buffer show that it did.
  ASSERT_EQ(p.Load(other.c_str()), 1);
  EXPECT_EQ(p.deviceOpen, 0);
  EXPECT_EQ(p.buffer, nullptr);
  EXPECT_EQ(PlaySoundMode(&p, kSoundSync), 1);
  // 16000 bytes last two seconds, so the new file was played, not the old one.
  EXPECT_EQ(Now(), 2000u);
}

TEST_F(WavePlayerTest, NoDeviceOrAnUnplayableFormatFailsWithoutCrashing) {
  win::WaveOutSetHeadlessDevices(0);
  CWavePlayer p;
  // Loading just reads the file and works without a device; opening and playing are what fail.
  // Wait and stop still report success because there is no current buffer.
  ASSERT_EQ(p.Load(OneSecond().c_str()), 1);
  EXPECT_EQ(p.Open(), 0);
  EXPECT_EQ(p.Play(0, 0), 0);
  EXPECT_EQ(PlaySoundMode(&p, kSoundSync), 0);
  EXPECT_EQ(PlaySoundMode(&p, kSoundWait), 1);
  EXPECT_EQ(PlaySoundMode(&p, kSoundStop), 1);
  // Unlike Load, this also opens the device, so without one it returns null instead of a player
  // that cannot sound.
  EXPECT_EQ(LoadCreateSound((dir / "one.wav").string().c_str()), nullptr);
  win::WaveOutSetHeadlessDevices(1);

  CWavePlayer odd;
  // The header is well formed, so 24-bit data loads; the format is refused when the device is
  // opened.
  ASSERT_EQ(odd.Load(Write("24.wav", WavBytes(8000, 1, 24, 30)).c_str()), 1);
  EXPECT_EQ(odd.Open(), 0);
  CWavePlayer none;
  EXPECT_EQ(none.Play(1, 0), 0);  // nothing loaded

  CWavePlayer* made = LoadCreateSound((dir / "one.wav").string().c_str());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->deviceOpen, 1);
  EXPECT_EQ(FreeSound(made), 1);
  EXPECT_EQ(FreeSound(nullptr), 0);
  // The two calls differ on null: PlaySoundObj reports success, PlaySoundMode failure.
  EXPECT_EQ(PlaySoundObj(nullptr, kSoundSync), 1);
  EXPECT_EQ(PlaySoundMode(nullptr, kSoundSync), 0);
}

}  // namespace
