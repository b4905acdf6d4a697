// The text display: a full redraw of 80x25 cells of printable text, and 10,000
// wrapped messages printed into a 500-line ring, each against a memcpy of the
// display's frame area made as often. (A ring of 500 lines holds rows of at
// most 65 columns, so the second display is 64 x 25.)
#include <benchmark/benchmark.h>

#include "ratio_report.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "framework/media/os_window.h"
#include "framework/text/text_display.h"
#include "platform/win.h"

namespace {

constexpr int kRows = 25;
constexpr int kMessages = 10000;

// A display of columns x 25 cells in the default font at the top left of a window.
struct Console {
  CTextDisplay display;
  int columns;
  Console(int cols, int lines) : columns(cols) {
    win::headless::ResetForTest();
    gMainWindow = nullptr;
    ACreateMainWindow(0, 0, 640, 480);
    display.SetWindow(gMainWindow, 0, 0);
    display.SetSize(static_cast<int16_t>(columns), kRows);
    if (!display.InitBuffer(static_cast<int16_t>(lines))) fprintf(stderr, "no ring of %d lines\n", lines);
    display.SetDefaultFont(1, nullptr);
    display.Clear();
  }
  size_t FrameBytes() const {
    return static_cast<size_t>(columns) * display.charWidth * kRows * display.lineHeight * 4;
  }
};

void BM_FullRedraw(benchmark::State& state) {
  Console console(80, 100);
  std::string row(80, ' ');
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < 80; ++c) row[c] = static_cast<char>(33 + (r * 80 + c) % 94);
    console.display.Print(row.c_str(), 0, 80);
  }
  for (auto _ : state) benchmark::DoNotOptimize(console.display.Redraw());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(console.FrameBytes()));
}
BENCHMARK(BM_FullRedraw);

void BM_MemcpyOfFrameArea(benchmark::State& state) {
  Console console(80, 100);
  bench::MemcpyBaseline(state, console.FrameBytes());
}
BENCHMARK(BM_MemcpyOfFrameArea);

// Every message takes two rows and the display is full, so each row ended
// scrolls (a full redraw): 20,000 redraws.
void BM_PrintWrappedMessages(benchmark::State& state) {
  Console console(64, 500);
  std::string message;
  while (message.size() < 100) message += "wrapped words ";
  message.resize(100);
  for (auto _ : state) {
    for (int i = 0; i < kMessages; ++i) benchmark::DoNotOptimize(console.display.Print(message.c_str(), 1, 0));
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_PrintWrappedMessages)->Unit(benchmark::kMillisecond);

// One copy of the frame area for each row scrolled.
void BM_MemcpyOfFrameAreaPerRow(benchmark::State& state) {
  Console console(64, 500);
  bench::MemcpyBaseline(state, console.FrameBytes(), 2 * kMessages);
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_MemcpyOfFrameAreaPerRow)->Unit(benchmark::kMillisecond);

}  // namespace

// Prints each measured operation's time as a multiple of its memcpy reference.
int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {{"BM_FullRedraw", "BM_MemcpyOfFrameArea", "at most 10x"},
                               {"BM_PrintWrappedMessages", "BM_MemcpyOfFrameAreaPerRow"}});
}
