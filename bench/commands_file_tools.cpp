// Stripping a 50 MB data file against reading and writing its bytes in 64 KB
// blocks, and the cost per byte for lines of 10 to 100,000 characters.
#include <benchmark/benchmark.h>

#include "ratio_report.h"
#include "whole_file.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/data_file_strip_tool.h"

namespace {

constexpr size_t kBytes = 50u * 1024 * 1024;

// bench/commands/commands_file_tools.cpp uses the same directory name, so line files made by
// either program are found by the other until one of them removes the directory.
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
  if (std::filesystem::exists(path)) return path;
  std::string text;
  // A new line starts only below kBytes, so the text ends at most lineLength + 1 bytes past it and
  // the reserved space is enough without growing.
  text.reserve(kBytes + lineLength + 2);
  for (size_t line = 0; text.size() < kBytes; ++line) {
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
  // The rate is taken from the size of the source, not from what is written to the target.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(source)));
}
BENCHMARK(BM_StripTextFile)->Arg(10)->Arg(80)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BlockCopy(benchmark::State& state) {
  // The same file as BM_StripTextFile/80, the run that main() sets against this one.
  std::string source = MakeFile(80);
  std::string target = (Root() / "copied.dat").string();
  std::vector<char> block(64 * 1024);
  for (auto _ : state) {
    FILE* in = std::fopen(source.c_str(), "rb");
    FILE* out = std::fopen(target.c_str(), "wb");
    if (!in || !out) state.SkipWithError("cannot open");
    size_t got = 0;
    while (in && out && (got = std::fread(block.data(), 1, block.size(), in)) > 0)
      std::fwrite(block.data(), 1, got, out);
    if (in) std::fclose(in);
    // Closing writes out what the stream still holds, so it belongs inside the measured loop.
    if (out) std::fclose(out);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(source)));
}
BENCHMARK(BM_BlockCopy)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The result is kept in a variable because the files may go only after the last benchmark has
  // read them.
  int result = bench::RunWithRatios(argc, argv,
                                    {{"BM_StripTextFile/80", "BM_BlockCopy", "at most 3x"},
                                     {"BM_StripTextFile/10", "BM_StripTextFile/100000", "flat per byte"},
                                     {"BM_StripTextFile/1000", "BM_StripTextFile/100000", "flat per byte"}});
  std::error_code error;
  std::filesystem::remove_all(Root(), error);
  return result;
}
