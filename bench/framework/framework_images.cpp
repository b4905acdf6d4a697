// CBArray::DrawImageScaled of 32x32 frames at scale 2 over a whole 640x480
// picture, against a memcpy of the same number of picture bytes.
#include <benchmark/benchmark.h>

#include "ratio_report.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "framework/lists/b_array.h"

namespace {

constexpr int kW = 640, kH = 480, kFrame = 32, kScale = 2;

void BM_DrawImageScaled(benchmark::State& state) {
  const bool transparent = state.range(0) != 0;
  CBArray target, frame;
  target.Init(kW, kH, 4);
  frame.Init(kFrame, kFrame, 4);
  for (int i = 0; i < kFrame * kFrame * 4; ++i) frame.data[i] = static_cast<uint8_t>(i * 37 + 11);
  const uint8_t key[4] = {0, 0, 0, 0};  // never present in the frame: every cell is drawn
  for (auto _ : state) {
    for (int y = 0; y < kH; y += kFrame * kScale)
      for (int x = 0; x < kW; x += kFrame * kScale)
        benchmark::DoNotOptimize(target.DrawImageScaled(&frame, x, y, kScale, kScale, transparent ? key : nullptr));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kW} * kH * 4);
}
BENCHMARK(BM_DrawImageScaled)->Arg(0)->Arg(1);

void BM_MemcpyOfPicture(benchmark::State& state) { bench::MemcpyBaseline(state, size_t{kW} * kH * 4); }
BENCHMARK(BM_MemcpyOfPicture);

}  // namespace

// Prints the ratio of the scaled draws to the copy of the same bytes.
int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {{"BM_DrawImageScaled/0", "BM_MemcpyOfPicture", "at most 3x"},
                               {"BM_DrawImageScaled/1", "BM_MemcpyOfPicture", "at most 3x"}});
}
