// DisplayScaledBitmap of a 640x480 picture at scale 1 and 2, against a memcpy
// of the same number of destination bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "framework/os_window.h"
#include "platform/win.h"

namespace {

// Times scaled draws into a window opened to fit them and, separately, plain copies of equal size,
// then prints one ratio per scale. Each benchmark sets up its buffers before its timed loop, so
// only the draw or the copy is measured. The reporter in main gathers the times by benchmark name
// while the runs go on, and the ratios are worked out from them afterwards.
void OpenWindow(int w, int h) {
  win::headless::ResetForTest();
  gMainWindow = nullptr;
  ACreateMainWindow(0, 0, w, h);
}

void BM_DisplayScaledBitmap(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  OpenWindow(640 * scale, 480 * scale);
  std::vector<uint32_t> pixels(640 * 480);
  // The cast keeps the low 32 bits of the product; as the multiplier is odd, no two pixels get the
  // same value.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>(i * 2654435761u);
  for (auto _ : state) {
    benchmark::DoNotOptimize(DisplayScaledBitmap(pixels.data(), 640, 480, 0, 0, scale, scale));
  }
  // Scale multiplies both sides, so scale 2 counts 4,915,200 bytes a draw against 1,228,800 at
  // scale 1.
  state.SetBytesProcessed(state.iterations() * 640LL * 480 * 4 * scale * scale);
}
BENCHMARK(BM_DisplayScaledBitmap)->Arg(1)->Arg(2);

void BM_MemcpyOfDestination(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  size_t bytes = 640ull * 480 * 4 * scale * scale;
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    memcpy(to.data(), from.data(), bytes);
    // Nothing reads the copy, so without these two calls the compiler could drop the memcpy.
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_MemcpyOfDestination)->Arg(1)->Arg(2);

}  // namespace

// Prints the ratio of each scaled draw to the copy of the same bytes.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  struct Collect : benchmark::ConsoleReporter {
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
      // The name includes the argument, as in "BM_MemcpyOfDestination/2", which the lookups below
      // rebuild; a later run of the same name replaces the earlier time.
      for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
      ConsoleReporter::ReportRuns(runs);
    }
  } reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (int scale : {1, 2}) {
    std::string s = "/" + std::to_string(scale);
    double draw = reporter.times["BM_DisplayScaledBitmap" + s], copy = reporter.times["BM_MemcpyOfDestination" + s];
    // A copy left out by a filter is looked up as 0, and its scale prints no line.
    if (copy > 0) printf("scale %d: DisplayScaledBitmap / memcpy = %.2fx (target at most 3x)\n", scale, draw / copy);
  }
  benchmark::Shutdown();
  return 0;
}
