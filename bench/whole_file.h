// A benchmark's generated file written whole, and read back whole as the
// reference a loader of that file is measured against.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

// Writes text as the whole of the file at path; false when the file cannot
// be made.
inline bool WriteWholeFile(const std::string& path, const std::string& text) {
  FILE* out = fopen(path.c_str(), "wb");
  if (!out) return false;
  fwrite(text.data(), 1, text.size(), out);
  fclose(out);
  return true;
}

// The reference: the file of that many bytes read whole into memory; the
// run stops with missing as its error when the file cannot be opened.
inline void PlainWholeRead(benchmark::State& state, const std::string& path, size_t bytes, const char* missing) {
  for (auto _ : state) {
    FILE* in = fopen(path.c_str(), "rb");
    if (!in) {
      state.SkipWithError(missing);
      return;
    }
    std::vector<char> data(bytes);
    size_t got = fread(data.data(), 1, data.size(), in);
    fclose(in);
    benchmark::DoNotOptimize(data.data());
    benchmark::DoNotOptimize(got);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

}  // namespace bench
