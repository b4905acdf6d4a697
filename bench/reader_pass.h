// The data-file reader's own pass over a file, the reference a loader of
// that file is measured against: every keyword, the words after it and the
// line skipped, with nothing kept.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "framework/files/data_file_reader.h"

namespace bench {

inline void DataFileReaderPass(benchmark::State& state, const std::string& path, size_t bytes, const char* missing) {
  for (auto _ : state) {
    CDataFileReader reader;
    if (!reader.Open(path.c_str())) {
      state.SkipWithError(missing);
      return;
    }
    int64_t sum = 0;
    while (const char* word = reader.NextKeyword()) {
      sum += word[0];
      while (const char* next = reader.NextWord()) sum += next[0];
      reader.SkipLine();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

}  // namespace bench
