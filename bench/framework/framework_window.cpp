// DisplayScaledBitmap of a 640x480 picture at scale 1 and 2, against a memcpy
// of the same number of destination bytes.
#include <benchmark/benchmark.h>

#include "ratio_report.h"

#include <cstring>
#include <vector>

#include "framework/media/os_window.h"
#include "platform/win.h"

namespace {

void OpenWindow(int w, int h) {
  win::headless::ResetForTest();
  gMainWindow = nullptr;
  ACreateMainWindow(0, 0, w, h);
}

void BM_DisplayScaledBitmap(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  OpenWindow(640 * scale, 480 * scale);
  std::vector<uint32_t> pixels(640 * 480);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>(i * 2654435761u);
  for (auto _ : state) {
    benchmark::DoNotOptimize(DisplayScaledBitmap(pixels.data(), 640, 480, 0, 0, scale, scale));
  }
  state.SetBytesProcessed(state.iterations() * 640LL * 480 * 4 * scale * scale);
}
BENCHMARK(BM_DisplayScaledBitmap)->Arg(1)->Arg(2);

void BM_MemcpyOfDestination(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  bench::MemcpyBaseline(state, 640ull * 480 * 4 * scale * scale);
}
BENCHMARK(BM_MemcpyOfDestination)->Arg(1)->Arg(2);

}  // namespace

// Prints the ratio of each scaled draw to the copy of the same bytes.
int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {{"BM_DisplayScaledBitmap/1", "BM_MemcpyOfDestination/1", "at most 3x"},
                               {"BM_DisplayScaledBitmap/2", "BM_MemcpyOfDestination/2", "at most 3x"}});
}
