// The message loop, timed waits, timers, drawing and clipboard of the OS layer, on the virtual clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "framework/text/text_input.h"
#include "platform/win.h"
#include "shell/startup.h"
#include "support/engine_globals.h"

namespace {

// One message as the handler saw it, with the sleep depth and the virtual time at that moment;
// tests use these to tell which wait delivered it.
struct Seen {
  UINT message;
  WPARAM wParam;
  uint8_t depth;
  uint32_t at;
  HWND window;
};

// Records what reaches the engine's handler. A test can set onMessage to act from inside a
// message, for instance to start a nested sleep or ask to quit.
class RecordingHandler final : public CMessageHandler {
 public:
  std::vector<Seen> seen;
  int paints = 0;
  std::function<void(UINT, WPARAM)> onMessage;
  int HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT* result) override {
    if (message == win::WM_PAINT) {
      ++paints;
      // The window has to be marked as painted, or the same paint would be offered again and
      // again.
      win::ValidateRect(window);
      *result = 0;
      return 1;
    }
    // Recorded before onMessage runs, so a message that arrives in a nested sleep is listed after
    // the one that started it.
    seen.push_back({message, wParam, AGetSleepDepth(), win::headless::Now(), window});
    if (onMessage) onMessage(message, wParam);
    // Destroying the window does not end a loop by itself; the quit request made here does.
    if (message == win::WM_DESTROY) ARequestQuit();
    // Returns 1 for the messages it claims and 0 for the rest, so a WM_CLOSE is left to the
    // default handling, which destroys the window.
    return message == win::WM_KEYDOWN || message == win::WM_TIMER || message == win::WM_USER;
  }
  int Count(UINT message) const {
    int n = 0;
    for (const Seen& s : seen) n += s.message == message;
    return n;
  }
};

class OsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::ResetEngineGlobals(); }
  // The handler is a member of the fixture and dies with it, so the engine's pointer to it is
  // cleared first.
  void TearDown() override { ASetMessageHandler(nullptr); }
  // An ASSERT in a helper leaves the helper but not the test, so a test goes on even if the window
  // could not be made.
  void OpenWindow(int w = 320, int h = 200) {
    ASSERT_EQ(ACreateMainWindow(0, 0, w, h), 1);
    ASetMessageHandler(&handler);
  }
  RecordingHandler handler;
};

TEST_F(OsWindowTest, MainWindowHasTitleClassAndClientSize) {
  OpenWindow(640, 480);
  EXPECT_STREQ(win::GetWindowTitle(gMainWindow), "Drelm Framework (v2.0)");
  int w = 0, h = 0;
  EXPECT_EQ(AGetClientSize(&w, &h), 1);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(AGetClientSize(nullptr, &h), 1);
  // Full screen takes the screen's size.
  testsupport::ResetEngineGlobals("12:00:00.000", 800, 600);
  // With the full-screen flag set, the 10 x 10 passed here is ignored in favour of the 800 x 600
  // screen.
  ASSERT_EQ(ACreateMainWindow(0, 1, 10, 10), 1);
  EXPECT_EQ(AGetClientSize(&w, &h), 1);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_EQ(AGetScreenSize(&w, &h), 1);
  EXPECT_EQ(w, 800);
}

TEST_F(OsWindowTest, WindowCreationFailureSetsItsText) {
  win::headless::FailWindowCreation(true);
  EXPECT_EQ(ACreateMainWindow(0, 0, 100, 100), 0);
  EXPECT_STREQ(gLastErrorText, "ERROR (CreateWindow): Could not create window");
}

TEST_F(OsWindowTest, SleepReturnsAtItsVirtualTimeWithoutRealDelay) {
  OpenWindow();
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ASleep(250), 1);
  auto spent = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(win::headless::Now(), 250u);
  // The real time spent must stay below the 250 ms of virtual time, so an actual wait would fail
  // here.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(spent).count(), 200);
  EXPECT_EQ(AGetSleepDepth(), 0);
}

TEST_F(OsWindowTest, KeysDuringASleepReachTheHandlerAtDepthOne) {
  OpenWindow();
  // The time is a point on the virtual clock, not a delay; the clock starts at 0, so here the two
  // agree.
  win::headless::InjectKey(100, 'A');
  EXPECT_EQ(ASleep(250), 1);
  ASSERT_EQ(handler.Count(win::WM_KEYDOWN), 1);
  for (const Seen& s : handler.seen) {
    if (s.message == win::WM_KEYDOWN) {
      EXPECT_EQ(s.wParam, static_cast<WPARAM>('A'));
      EXPECT_EQ(s.depth, 1);
      EXPECT_EQ(s.at, 100u);
    }
  }
  EXPECT_EQ(win::headless::Now(), 250u);
}

// A scripted key reaches a timed wait only while the engine reads a key and
// holds none yet (a flight's step); events after "wait" come at their time.
TEST_F(OsWindowTest, ScriptedKeysReachATimedWaitOnlyWhileAKeyIsRead) {
  struct Case {
    const char* name;
    uint8_t inputState;
    bool takesTheKey;                                 // the input holds the first key once it came
    std::vector<std::pair<WPARAM, uint32_t>> during;  // keys seen in the wait, with their times
  };
  const Case cases[] = {
      {"no key is read: every key waits for the wait's end", 0, false, {}},
      {"a key is read: each at its time", 1, false, {{'A', 0}, {'B', 100}}},
      {"text is read: each at its time", 2, false, {{'A', 0}, {'B', 100}}},
      {"the key read is held: the next waits", 1, true, {{'A', 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ResetEngineGlobals();
    OpenWindow();
    // The handler is shared by all the cases, so the messages of the previous one are dropped.
    handler.seen.clear();
    CTextInput input(nullptr);
    SetCurrentInput(&input);
    input.SetInputState(c.inputState);
    // Stands in for the engine's key handling: setting keyReady marks the key as held, which makes
    // B wait in the last case.
    handler.onMessage = [&](UINT message, WPARAM) {
      if (message == win::WM_KEYDOWN && c.takesTheKey) input.keyReady = 1;
    };
    // A is due at once and B 100 ms later, both well inside the 250 ms sleep.
    ASSERT_TRUE(win::headless::LoadScript("key A\nwait 100\nkey B\n"));
    EXPECT_EQ(ASleep(250), 1);
    std::vector<std::pair<WPARAM, uint32_t>> during;
    for (const Seen& seen : handler.seen) {
      if (seen.message == win::WM_KEYDOWN) during.emplace_back(seen.wParam, seen.at);
    }
    EXPECT_EQ(during, c.during);
    EXPECT_EQ(win::headless::Now(), 250u);
    // The callback refers to this round's locals, and the engine points at the local input, so
    // both are cleared before the round ends.
    handler.onMessage = nullptr;
    SetCurrentInput(nullptr);
    ASetMessageHandler(nullptr);
  }
}

TEST_F(OsWindowTest, GameTimerTicksTwiceDuringALongSleep) {
  OpenWindow();
  ASSERT_EQ(AStartTimer(1000), 1);
  EXPECT_EQ(ASleep(2500), 1);
  std::vector<uint32_t> ticks;
  for (const Seen& s : handler.seen) {
    // The ID is checked so that a tick of another timer would not be counted.
    if (s.message == win::WM_TIMER && s.wParam == kGameTimerID) ticks.push_back(s.at);
  }
  // The third tick would be due at 3000, after the sleep has ended at 2500.
  EXPECT_EQ(ticks, (std::vector<uint32_t>{1000, 2000}));
  EXPECT_EQ(AStopTimer(), 1);
  // The timer is already stopped, so there is nothing to stop and the result is 0.
  EXPECT_EQ(AStopTimer(), 0);
}

TEST_F(OsWindowTest, NestedSleepsEachEndAtTheirOwnTime) {
  OpenWindow();
  std::vector<std::pair<uint32_t, uint8_t>> inner;
  handler.onMessage = [&](UINT message, WPARAM) {
    if (message != win::WM_KEYDOWN) return;
    // The handler runs inside the outer sleep, so the depth is 1 before the inner one starts and
    // must be 1 again after it.
    EXPECT_EQ(AGetSleepDepth(), 1);
    ASleep(250);
    inner.push_back({win::headless::Now(), AGetSleepDepth()});
  };
  win::headless::InjectKey(100, 'B');
  EXPECT_EQ(ASleep(1000), 1);
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_EQ(inner[0].first, 350u);  // inner wait: 100 + 250
  EXPECT_EQ(inner[0].second, 1);
  EXPECT_EQ(win::headless::Now(), 1000u);  // the outer wait keeps its own deadline
  EXPECT_EQ(AGetSleepDepth(), 0);

  // An inner wait that outlasts the outer one: the outer ends right after it.
  inner.clear();
  uint32_t start = win::headless::Now();
  win::headless::InjectKey(start + 50, 'C');
  handler.onMessage = [&](UINT message, WPARAM) {
    if (message == win::WM_KEYDOWN) {
      ASleep(500);
      inner.push_back({win::headless::Now(), AGetSleepDepth()});
    }
  };
  EXPECT_EQ(ASleep(100), 1);
  ASSERT_EQ(inner.size(), 1u);
  // The key comes at start + 50 and the inner wait takes 500, so it ends at start + 550, long
  // after the outer wait was due at start + 100. The outer one cannot return before the handler
  // does.
  EXPECT_EQ(inner[0].first, start + 550);
  EXPECT_GE(win::headless::Now(), start + 550);
  // Up to 2 ms are allowed for the outer wait to notice that its time has passed.
  EXPECT_LE(win::headless::Now(), start + 552);
}

TEST_F(OsWindowTest, QuitDuringNestedWaitsEndsEveryWaitAndTheLoop) {
  OpenWindow();
  int innerReturned = 0;
  handler.onMessage = [&](UINT message, WPARAM wParam) {
    if (message == win::WM_KEYDOWN && wParam == 'A') {
      // Sent from inside the handler, so that Q arrives at about 110, while the inner wait of 5000
      // ms is running.
      win::headless::InjectKey(win::headless::Now() + 10, 'Q');
      ASleep(5000);
      ++innerReturned;
    } else if (message == win::WM_KEYDOWN && wParam == 'Q') {
      ARequestQuit();
    }
  };
  win::headless::InjectKey(100, 'A');
  EXPECT_EQ(ASleep(10000), 1);
  // The inner ASleep returned to its caller instead of being abandoned, and the time check below
  // shows that neither wait ran its full length.
  EXPECT_EQ(innerReturned, 1);
  EXPECT_LT(win::headless::Now(), 200u);
  EXPECT_EQ(AIsQuitting(), 1);
  EXPECT_EQ(AGetSleepDepth(), 0);
  win::MSG msg;
  EXPECT_EQ(win::GetMessage(&msg), 0);  // the outer loop receives the quit too
}

TEST_F(OsWindowTest, PumpDropsMessagesOfOtherWindowsButSleepDispatchesThem) {
  OpenWindow();
  HWND other = nullptr;
  // This window is not the main one, yet its messages can reach the same handler.
  ASSERT_EQ(CreateWindow(gInstance, "OTHERCLASS", "other", 0, 0, 50, 50, &other), 1);
  win::ValidateRect(other);  // its paint would otherwise be offered (and dropped) forever
  win::headless::InjectMessage(10, other, win::WM_USER, 7, 0);
  win::headless::InjectKey(20, 'K');
  while (handler.Count(win::WM_KEYDOWN) == 0) APumpMessage();
  // The message was due at 10 and the key at 20, so once the key has arrived the message was
  // dropped, not merely late.
  EXPECT_EQ(handler.Count(win::WM_USER), 0);
  win::headless::InjectMessage(30, other, win::WM_USER, 8, 0);
  EXPECT_EQ(ASleep(100), 1);
  // A sleep passes on messages of every window; the one counted here is the second, sent with 8.
  ASSERT_EQ(handler.Count(win::WM_USER), 1);
  for (const Seen& s : handler.seen) {
    if (s.message == win::WM_USER) {
      EXPECT_EQ(s.window, other);
    }
  }
}

TEST_F(OsWindowTest, ClosingTheWindowWhileAPromptWaitsEndsThePump) {
  OpenWindow();
  // The handler leaves WM_CLOSE alone, the window is destroyed, and the handler's answer to
  // WM_DESTROY asks to quit, which ends the loop below.
  win::headless::InjectMessage(5, gMainWindow, win::WM_CLOSE, 0, 0);
  while (!AIsQuitting()) APumpMessage();
  EXPECT_EQ(handler.Count(win::WM_DESTROY), 1);
  win::MSG msg;
  EXPECT_EQ(win::GetMessage(&msg), 0);
}

TEST_F(OsWindowTest, RedrawWithAnEmptyQueuePaintsWithoutWaiting) {
  OpenWindow();
  win::MSG msg;
  while (win::PeekMessage(&msg)) win::DispatchMessage(&msg);  // the window's first focus and paint
  // Counted after the queue has been emptied, so the single extra paint below can come only from
  // the redraw.
  int before = handler.paints;
  uint32_t at = win::headless::Now();
  ARedrawWindow();
  // A pump that waited for a message here would find none and never return
  // (headless: the window would be closed for want of input).
  EXPECT_EQ(handler.paints, before + 1);
  EXPECT_EQ(AIsQuitting(), 0);
  EXPECT_EQ(handler.Count(win::WM_DESTROY), 0);
  EXPECT_EQ(win::headless::Now(), at);
}

TEST_F(OsWindowTest, DisplayScaledBitmapStretchesBottomUp) {
  OpenWindow(64, 64);
  // 10 x 10 buffer: row 0 red, every other row blue.
  std::vector<uint32_t> pixels(100, 0x000000FF);
  for (int x = 0; x < 10; ++x) pixels[x] = 0x00FF0000;
  // The last two arguments are the scales: 10 * 2 by 10 * 3 pixels, covering x 4 to 23 and y 2 to
  // 31.
  ASSERT_EQ(DisplayScaledBitmap(pixels.data(), 10, 10, 4, 2, 2, 3), 1);
  const win::Frame* f = win::GetFrame(gMainWindow);
  // The frame is stored from the top row down, unlike the buffer, whose first row is the lowest on
  // screen.
  auto at = [&](int x, int y) { return f->pixels[static_cast<size_t>(y) * f->width + x]; };
  // 20 x 30 pixels at (4, 2); the buffer's first row is the bottom three rows.
  EXPECT_EQ(at(4, 2), 0x000000FFu);
  EXPECT_EQ(at(23, 28), 0x000000FFu);
  EXPECT_EQ(at(4, 29), 0x00FF0000u);
  EXPECT_EQ(at(23, 31), 0x00FF0000u);
  EXPECT_EQ(at(24, 31), 0u);  // outside the target
  EXPECT_EQ(at(4, 32), 0u);
  EXPECT_EQ(at(3, 10), 0u);
}

// A place at either end of the int range lies off the window: nothing is
// drawn, and the clipping does not wrap round onto it.
TEST_F(OsWindowTest, DisplayScaledBitmapFarOffTheWindowDrawsNothing) {
  OpenWindow(64, 64);
  std::vector<uint32_t> pixels(100, 0x00FF0000);
  const win::Frame* f = win::GetFrame(gMainWindow);
  // The picture is 30 pixels wide and high, so adding that to INT32_MAX - 5 also passes the int
  // range, although the place itself is not at the very end.
  for (auto [x, y] : std::vector<std::pair<int, int>>{
           {INT32_MAX, 0}, {0, INT32_MAX}, {INT32_MIN, 0}, {0, INT32_MIN}, {INT32_MAX - 5, INT32_MAX - 5}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    // Drawing nothing because the place is off the window still counts as success.
    EXPECT_EQ(DisplayScaledBitmap(pixels.data(), 10, 10, x, y, 3, 3), 1);
    for (uint32_t p : f->pixels) ASSERT_EQ(p, 0u);
  }
}

TEST_F(OsWindowTest, DisplayScaledBitmapFailures) {
  uint32_t pixel = 0;
  // No window has been opened yet, so there is no device context to draw on.
  EXPECT_EQ(DisplayScaledBitmap(&pixel, 1, 1, 0, 0, 1, 1), 0);
  EXPECT_STREQ(gLastErrorText, "ERROR (DisplayScaledBitmap): Failed to get DC from given Window handle");
  OpenWindow();
  gLastErrorText[0] = 0;
  // Missing pixels fail without a message, which is why the error text is emptied first.
  EXPECT_EQ(DisplayScaledBitmap(nullptr, 1, 1, 0, 0, 1, 1), 0);
  EXPECT_STREQ(gLastErrorText, "");
  EXPECT_EQ(DisplayScaledBitmap(&pixel, 1, 1, 0, 0, 0, 1), 0);
  EXPECT_STREQ(gLastErrorText, "ERROR (DisplayScaledBitmap): Failed to draw bitmap");
}

TEST_F(OsWindowTest, ClipboardCopiesAtMost1023Characters) {
  char* text = reinterpret_cast<char*>(1);
  int length = -1;
  win::headless::SetClipboard(std::string(2000, 'x').c_str());
  ASSERT_EQ(AGetClipboardText(&text, &length), 1);
  // The limit leaves out the terminating zero: strlen finds the full 1023 characters.
  EXPECT_EQ(length, 1023);
  EXPECT_EQ(strlen(text), 1023u);
  // The text is a copy that the caller has to release with free.
  free(text);
  win::headless::SetClipboard("");
  // An empty clipboard counts as a failure, and the call resets both outputs, so the pointer just
  // freed does not linger in text.
  EXPECT_EQ(AGetClipboardText(&text, &length), 0);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(length, 0);
  win::headless::SetClipboard("abc", false);
  EXPECT_EQ(AGetClipboardText(&text, nullptr), 0);
  EXPECT_EQ(AGetClipboardText(nullptr, &length), 0);
  win::headless::SetClipboard("abc");
  ASSERT_EQ(AGetClipboardText(&text, &length), 1);
  EXPECT_STREQ(text, "abc");
  free(text);
}

TEST_F(OsWindowTest, LocalTimeAndSeedFollowTheVirtualClock) {
  win::headless::ResetForTest("09:08:07.006");
  char buffer[64];
  AFormatLocalTime(buffer);
  EXPECT_STREQ(buffer, "H:9 M:8 S:7 MS:6");
  // 42 is 7 * 6, the second times the millisecond.
  EXPECT_EQ(AGetTimeSeed(), 42u);
  // 994 ms on top of 07.006 reaches exactly 08.000.
  win::Sleep(994);  // 09:08:08.000: millisecond 0 gives seed 0
  EXPECT_EQ(AGetTimeSeed(), 0u);
  AFormatLocalTime(buffer);
  EXPECT_STREQ(buffer, "H:9 M:8 S:8 MS:0");
}

TEST_F(OsWindowTest, ExeMainRunsUntilTheWindowClosesAndReturnsOne) {
  // ExeMain returns once the window is closed, so the script that closes it has to be loaded
  // beforehand.
  ASSERT_TRUE(win::headless::LoadScript("close\n"));
  EXPECT_EQ(ExeMain(nullptr, 0, ""), 1);
  EXPECT_EQ(gMainUI, nullptr);
  EXPECT_EQ(gMessageHandler, nullptr);
  EXPECT_EQ(AIsQuitting(), 1);
}

TEST_F(OsWindowTest, ExeMainReturnsZeroWithoutPumpingWhenTheStartFails) {
  win::headless::FailWindowCreation(true);
  // The key is a probe: if the loop ran in spite of the failed start, it would be used up.
  ASSERT_TRUE(win::headless::LoadScript("key A\n"));
  EXPECT_EQ(ExeMain(nullptr, 0, ""), 0);
  EXPECT_EQ(gMainUI, nullptr);
  EXPECT_EQ(win::headless::Now(), 0u);
  // The scripted key was never taken: the loop did not run.
  win::headless::FailWindowCreation(false);
  ASSERT_EQ(ACreateMainWindow(0, 0, 10, 10), 1);
  win::MSG msg;
  ASSERT_EQ(win::GetMessage(&msg), 1);
  // A new window first brings its focus and paint messages, and these have to be taken before the
  // key can show up.
  EXPECT_EQ(msg.message, static_cast<UINT>(win::WM_SETFOCUS));
  ASSERT_EQ(win::GetMessage(&msg), 1);
  EXPECT_EQ(msg.message, static_cast<UINT>(win::WM_PAINT));
  // Without this the paint would be offered again instead of the key.
  AValidatePaint();
  ASSERT_EQ(win::GetMessage(&msg), 1);
  EXPECT_EQ(msg.message, static_cast<UINT>(win::WM_KEYDOWN));
}

}  // namespace
