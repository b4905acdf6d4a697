// Stripping a 50 MB data file against reading and writing its bytes in 64 KB
// blocks, and the cost per byte for lines of 10 to 100,000 characters;
// converting a 4096 x 4096 bitmap against reading it and copying its image;
// totalling 100 conversation count files against reading them.
#include <benchmark/benchmark.h>

#include "ratio_report.h"
#include "whole_file.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "commands/conv_count_tool.h"
#include "commands/data_file_strip_tool.h"
#include "commands/image_tools.h"
#include "framework/debug.h"
#include "framework/lists/b_array.h"
#include "framework/text/messages.h"

namespace {

constexpr size_t kBytes = 50u * 1024 * 1024;

// The directory is made on the first call and the path kept in a static, so later calls make
// nothing. main() must therefore remove the directory last.
std::filesystem::path Root() {
  static std::filesystem::path root = [] {
    auto r = std::filesystem::temp_directory_path() / "drelm_bench_file_tools";
    std::filesystem::create_directories(r);
    return r;
  }();
  return root;
}

// A file of about kBytes in lines of that length, every tenth a comment.
std::string MakeFile(size_t lineLength) {
  std::string path = (Root() / ("lines" + std::to_string(lineLength) + ".dat")).string();
  // The framework may call a benchmark function several times while it settles on an iteration
  // count, so a file already made is used again, without a look at its contents.
  if (std::filesystem::exists(path)) return path;
  std::string text;
  text.reserve(kBytes + lineLength + 2);
  for (size_t line = 0; text.size() < kBytes; ++line) {
    // The first character counts towards lineLength, which must be at least 1, as 0 - 1 would
    // wrap. Length 10 makes 12 bytes a line with its ending and 4,369,067 lines, the last one
    // passing kBytes by 4 bytes.
    text += line % 10 == 0 ? '#' : 'k';
    text.append(lineLength - 1, 'x');
    text += "\r\n";
  }
  bench::WriteWholeFile(path, text);
  return path;
}

void BM_StripTextFile(benchmark::State& state) {
  std::string source = MakeFile(static_cast<size_t>(state.range(0)));
  std::string target = (Root() / "stripped.dat").string();
  for (auto _ : state) {
    if (!StripTextFile(source.c_str(), target.c_str())) state.SkipWithError("strip failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(source)));
}
BENCHMARK(BM_StripTextFile)->Arg(10)->Arg(80)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BlockCopy(benchmark::State& state) {
  std::string source = MakeFile(80);
  std::string target = (Root() / "copied.dat").string();
  std::vector<char> block(64 * 1024);
  for (auto _ : state) {
    FILE* in = std::fopen(source.c_str(), "rb");
    FILE* out = std::fopen(target.c_str(), "wb");
    // SkipWithError() marks the run as failed but does not leave the loop body, so the steps below
    // test the handles themselves.
    if (!in || !out) state.SkipWithError("cannot open");
    size_t got = 0;
    // Writes got bytes, not a whole block, because the last read is short: the file of
    // 80-character lines has 52,428,832 bytes, which is 800 full blocks and 32 bytes more. A read
    // of 0 ends the loop.
    while (in && out && (got = std::fread(block.data(), 1, block.size(), in)) > 0)
      std::fwrite(block.data(), 1, got, out);
    if (in) std::fclose(in);
    if (out) std::fclose(out);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(source)));
}
BENCHMARK(BM_BlockCopy)->Unit(benchmark::kMillisecond);

// A 4096 x 4096 bitmap of 24 bits a pixel, bottom-up.
std::string MakeBitmap() {
  std::string path = (Root() / "big.bmp").string();
  if (std::filesystem::exists(path)) return path;
  // kPixels counts bytes, three to a pixel: 50,331,648. A row takes 12,288 bytes, a multiple of 4,
  // so the format asks for no padding after it.
  constexpr uint32_t kSide = 4096, kPixels = kSide * kSide * 3;
  std::string s = "BM";
  auto put = [&s](uint32_t v, int bytes) {
    // Lowest byte first, as the format needs: 54 + kPixels is 0x03000036 and goes out as 36 00 00
    // 03.
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  put(54 + kPixels, 4), put(0, 4), put(54, 4), put(40, 4), put(kSide, 4), put(kSide, 4), put(1, 2), put(24, 2);
  put(0, 4), put(kPixels, 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
  s.reserve(s.size() + kPixels);
  for (uint32_t i = 0; i < kPixels; ++i) s.push_back(static_cast<char>(i * 7));
  bench::WriteWholeFile(path, s);
  return path;
}

void BM_LoadBitmapFile(benchmark::State& state) {
  std::string path = MakeBitmap();
  for (auto _ : state) {
    std::unique_ptr<CBArray> image(LoadBitmapFile(path.c_str()));
    if (!image) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(image.get());
  }
}
BENCHMARK(BM_LoadBitmapFile)->Unit(benchmark::kMillisecond);

// The reference: the file read whole and a 64 MB image copied once.
void BM_ReadBitmapAndCopyImage(benchmark::State& state) {
  std::string path = MakeBitmap();
  std::vector<uint8_t> image(4096u * 4096u * 4u, 1), copy(image.size());
  for (auto _ : state) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) state.SkipWithError("cannot open");
    std::vector<char> bytes(std::filesystem::file_size(path));
    size_t got = in ? std::fread(bytes.data(), 1, bytes.size(), in) : 0;
    if (in) std::fclose(in);
    std::memcpy(copy.data(), image.data(), image.size());
    benchmark::DoNotOptimize(got);
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_ReadBitmapAndCopyImage)->Unit(benchmark::kMillisecond);

// 100 result files of 1,000 entries each in Tool-ConvCount of the working
// directory (the benchmark's own), and the bytes they hold.
size_t MakeConvCountFiles() {
  static size_t bytes = [] {
    std::filesystem::create_directories(Root() / "conv" / "Tool-ConvCount");
    // Changes the directory for the whole process. The relative paths of both conversation
    // benchmarks rest on it, so each calls this function before its loop.
    std::filesystem::current_path(Root() / "conv");
    size_t total = 0;
    for (int map = 1; map <= 100; ++map) {
      std::string text = "LIST: 1000\n";
      // 37 shares no factor with 5000, so the 1,000 IDs in one file all differ. For map 1, entry 0
      // gives 2 and entry 136 gives 34, having wrapped past 5000.
      for (int entry = 0; entry < 1000; ++entry) text += std::to_string(1 + (entry * 37 + map) % 5000) + ": 2\n";
      bench::WriteWholeFile("Tool-ConvCount/map" + std::to_string(map) + ".txt", text);
      total += text.size();
    }
    return total;
  }();
  return bytes;
}

void BM_ConvCountTotal(benchmark::State& state) {
  MakeConvCountFiles();
  gDebugOn = 0;
  for (auto _ : state) {
    if (!ConvCountTotal(0)) state.SkipWithError("total failed");
    ClearPrintedLines();
  }
}
BENCHMARK(BM_ConvCountTotal)->Unit(benchmark::kMillisecond);

void BM_ReadConvCountFiles(benchmark::State& state) {
  MakeConvCountFiles();
  // An entry takes at most 8 bytes, so a file stays near 8 KB or below and one read takes it
  // whole.
  std::vector<char> data(64 * 1024);
  for (auto _ : state) {
    for (int map = 1; map <= 100; ++map) {
      FILE* in = std::fopen(("Tool-ConvCount/map" + std::to_string(map) + ".txt").c_str(), "rb");
      if (!in) continue;
      size_t got = std::fread(data.data(), 1, data.size(), in);
      std::fclose(in);
      benchmark::DoNotOptimize(got);
    }
  }
}
BENCHMARK(BM_ReadConvCountFiles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The line files differ in size by less than 0.2%, so the plain times for different line lengths
  // can be compared as a cost per byte.
  int result = bench::RunWithRatios(argc, argv,
                                    {{"BM_StripTextFile/80", "BM_BlockCopy", "at most 3x"},
                                     {"BM_StripTextFile/10", "BM_StripTextFile/100000", "flat per byte"},
                                     {"BM_StripTextFile/1000", "BM_StripTextFile/100000", "flat per byte"},
                                     {"BM_LoadBitmapFile", "BM_ReadBitmapAndCopyImage", "at most 4x"},
                                     {"BM_ConvCountTotal", "BM_ReadConvCountFiles", "at most 5x"}});
  std::error_code error;
  // The error_code form reports a failure without throwing, and the code is ignored, so a failed
  // clean-up leaves the benchmarks' result as the exit code.
  std::filesystem::remove_all(Root(), error);
  return result;
}
