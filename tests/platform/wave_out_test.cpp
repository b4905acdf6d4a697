// Wave output: the headless device on the virtual clock, and the SDL device on
// the real audio thread with the dummy driver.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/media/os_window.h"
#include "framework/media/wave_player.h"
#include "platform/win.h"
#include "support/engine_globals.h"
#include "support/temp_dir.h"

namespace {

using win::WaveHeader;

// 8-bit mono at 8000 samples a second: 8 bytes a millisecond.
const win::WaveFormat kFormat{1, 1, 8000, 8000, 1, 8};

struct Calls {
  std::vector<std::pair<WaveHeader*, uint32_t>> seen;  // header, virtual time of the call
  bool requeue = false;
};

void Record(win::HWAVEOUT device, WaveHeader* h, void* user) {
  Calls* calls = static_cast<Calls*>(user);
  calls->seen.emplace_back(h, win::headless::Now());
  if (calls->requeue) win::WaveOutWrite(device, h);
}

class HeadlessWaveOut : public ::testing::Test {
 protected:
  std::vector<uint8_t> samples = std::vector<uint8_t>(16000, 0x80);
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    win::WaveOutForceSdl(false);
    win::WaveOutSetHeadlessDevices(1);
    win::WaveOutClearLog();
  }
  void Prepare(win::HWAVEOUT d, WaveHeader* h, uint32_t ms) {
    h->data = samples.data();
    h->length = ms * 8;
    ASSERT_TRUE(win::WaveOutPrepareHeader(d, h));
  }
};

TEST_F(HeadlessWaveOut, BuffersPlayInTurnAndEndOnTheClock) {
  Calls calls;
  win::HWAVEOUT d = win::WaveOutOpen(kFormat, Record, &calls, "step");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(win::WaveOutGetNumDevs(), 1u);
  WaveHeader a, b;
  Prepare(d, &a, 1000);
  Prepare(d, &b, 500);
  WaveHeader unprepared;
  unprepared.data = samples.data();
  unprepared.length = 8;
  EXPECT_FALSE(win::WaveOutWrite(d, &unprepared));
  ASSERT_TRUE(win::WaveOutWrite(d, &a));
  EXPECT_FALSE(win::WaveOutWrite(d, &a));            // already queued
  EXPECT_FALSE(win::WaveOutUnprepareHeader(d, &a));  // the device may still read it
  ASSERT_TRUE(win::WaveOutWrite(d, &b));
  EXPECT_EQ(a.flags.load() & WaveHeader::kInQueue, WaveHeader::kInQueue);
  win::Sleep(999);
  EXPECT_TRUE(calls.seen.empty());
  win::Sleep(5000);
  ASSERT_EQ(calls.seen.size(), 2u);
  EXPECT_EQ(calls.seen[0].first, &a);
  EXPECT_EQ(a.flags.load(), WaveHeader::kDone | WaveHeader::kPrepared);
  EXPECT_TRUE(win::WaveOutUnprepareHeader(d, &a));
  EXPECT_FALSE(win::WaveOutWrite(d, &a));  // no longer prepared
  EXPECT_EQ(win::WaveOutLog(),
            (std::vector<std::string>{"step: 8000 bytes, 0-1000 ms", "step: 4000 bytes, 1000-1500 ms"}));
  EXPECT_TRUE(win::WaveOutClose(d));
}

TEST_F(HeadlessWaveOut, ATimedWaitStopsAtTheEndOfABuffer) {
  gMainWindow = nullptr;
  ASSERT_EQ(ACreateMainWindow(0, 0, 64, 64), 1);
  Calls calls;
  win::HWAVEOUT d = win::WaveOutOpen(kFormat, Record, &calls, "blip");
  ASSERT_NE(d, nullptr);
  WaveHeader h;
  Prepare(d, &h, 300);
  ASSERT_TRUE(win::WaveOutWrite(d, &h));
  EXPECT_EQ(ASleep(1000), 1);
  ASSERT_EQ(calls.seen.size(), 1u);
  EXPECT_EQ(calls.seen[0].second, 300u);  // the clock stopped at the buffer's end
  EXPECT_EQ(win::headless::Now(), 1000u);
  // A buffer that its own completion writes again loops on the device's time
  // line, whenever the clock notices it.
  calls.seen.clear();
  calls.requeue = true;
  ASSERT_TRUE(win::WaveOutWrite(d, &h));
  EXPECT_EQ(ASleep(1000), 1);
  // Its first end is a deadline (1300); the loops after it are not, so the
  // clock runs on to the wait's own end and the device catches up there.
  std::vector<uint32_t> times;
  for (const auto& call : calls.seen) times.push_back(call.second);
  EXPECT_EQ(times, (std::vector<uint32_t>{1300, 2000, 2000}));
  EXPECT_EQ(win::WaveOutLog().back(), "blip: 2400 bytes, 1600-1900 ms");
  calls.requeue = false;
  ASSERT_TRUE(win::WaveOutReset(d));
  EXPECT_EQ(h.flags.load() & WaveHeader::kInQueue, 0u);
  EXPECT_EQ(win::WaveOutLog().back(), "blip: 2400 bytes, 1900-2000 ms, stopped");
  EXPECT_TRUE(win::WaveOutClose(d));
  win::DestroyWindow(gMainWindow);
  gMainWindow = nullptr;
}

TEST_F(HeadlessWaveOut, RefusesWhatNoDeviceCanPlay) {
  Calls calls;
  win::WaveFormat f = kFormat;
  f.formatTag = 3;
  EXPECT_EQ(win::WaveOutOpen(f, Record, &calls), nullptr);
  f = kFormat;
  f.bitsPerSample = 24;
  f.blockAlign = 3;
  EXPECT_EQ(win::WaveOutOpen(f, Record, &calls), nullptr);
  f = kFormat;
  f.blockAlign = 2;  // does not match one 8-bit channel
  EXPECT_EQ(win::WaveOutOpen(f, Record, &calls), nullptr);
  f = kFormat;
  f.samplesPerSec = 0;
  EXPECT_EQ(win::WaveOutOpen(f, Record, &calls), nullptr);
  EXPECT_EQ(win::WaveOutOpen(kFormat, nullptr, &calls), nullptr);
  win::WaveOutSetHeadlessDevices(0);
  EXPECT_EQ(win::WaveOutGetNumDevs(), 0u);
  EXPECT_EQ(win::WaveOutOpen(kFormat, Record, &calls), nullptr);
  win::WaveOutSetHeadlessDevices(1);
  EXPECT_FALSE(win::WaveOutWrite(nullptr, nullptr));
  EXPECT_FALSE(win::WaveOutReset(nullptr));
  EXPECT_FALSE(win::WaveOutClose(nullptr));
}

// ---- the SDL device, on the real audio thread --------------------------------

struct Counted {
  std::atomic<int> done{0};
  std::atomic<bool> loop{false};
};

void Count(win::HWAVEOUT device, WaveHeader* h, void* user) {
  Counted* c = static_cast<Counted*>(user);
  if (c->loop.load()) win::WaveOutWrite(device, h);
  c->done.fetch_add(1);
}

// The audio thread runs in real time; wait for it, briefly and with a bound.
template <typename F>
bool WaitFor(F condition) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

class SdlWaveOut : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testsupport::ResetEngineGlobals();
    win::WaveOutForceSdl(true);
    if (win::WaveOutGetNumDevs() == 0) GTEST_SKIP() << "no SDL audio driver";
  }
  void TearDown() override { win::WaveOutForceSdl(false); }
};

TEST_F(SdlWaveOut, PlaysLoopsAndStopsOnTheAudioThread) {
  std::vector<uint8_t> samples(160, 0x80);  // 20 ms
  Counted counted;
  win::HWAVEOUT d = win::WaveOutOpen(kFormat, Count, &counted, "sdl");
  ASSERT_NE(d, nullptr);
  WaveHeader h;
  h.data = samples.data();
  h.length = static_cast<uint32_t>(samples.size());
  ASSERT_TRUE(win::WaveOutPrepareHeader(d, &h));
  ASSERT_TRUE(win::WaveOutWrite(d, &h));
  ASSERT_TRUE(WaitFor([&] { return counted.done.load() == 1; }));
  EXPECT_EQ(h.flags.load() & WaveHeader::kDone, WaveHeader::kDone);

  counted.loop = true;
  ASSERT_TRUE(win::WaveOutWrite(d, &h));
  ASSERT_TRUE(WaitFor([&] { return counted.done.load() >= 4; }));
  counted.loop = false;
  ASSERT_TRUE(win::WaveOutReset(d));
  const int after = counted.done.load();
  EXPECT_EQ(h.flags.load() & WaveHeader::kInQueue, 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(counted.done.load(), after);
  EXPECT_TRUE(win::WaveOutUnprepareHeader(d, &h));
  EXPECT_TRUE(win::WaveOutClose(d));
}

TEST_F(SdlWaveOut, PlayerModesOnTheAudioThread) {
  testsupport::TempDir dir("wave_out");
  const std::string path = dir.Path() + "/s.wav";
  {
    std::string w = "RIFF....WAVEfmt ";
    const uint8_t fmt[20] = {16, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0};
    w.append(reinterpret_cast<const char*>(fmt), 20);
    w += "data....";
    w.append(160, '\x80');
    std::ofstream(path, std::ios::binary) << w;
  }
  CWavePlayer p;
  ASSERT_EQ(p.Load(path.c_str()), 1);
  ASSERT_EQ(p.Play(1, 0), 1);
  EXPECT_TRUE(WaitFor([&] { return p.PollDone() == 1; }));
  ASSERT_EQ(p.Play(0, 1), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
  EXPECT_EQ(p.PollDone(), 0);  // still looping
  EXPECT_EQ(p.Stop(), 1);
  EXPECT_EQ(p.buffer, nullptr);
  // Fire and forget, then gone at once: the device stops before the samples go.
  ASSERT_EQ(p.Play(0, 0), 1);
  ASSERT_EQ(p.Play(0, 1), 1);
  p.Close();
}

}  // namespace
