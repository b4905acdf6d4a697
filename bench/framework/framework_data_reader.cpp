// CDataFileReader over a 10 MB data file of "KEY: value" lines and word lists, against reading the same file whole.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include "ratio_report.h"
#include "whole_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "framework/files/data_file_reader.h"
#include "framework/text/keyword_table.h"

namespace {

constexpr size_t kFileBytes = 10 * 1024 * 1024;

// The file is made once per run in a temporary directory and removed at exit.
struct DataFile {
  std::string directory;
  std::string path;
  size_t bytes = 0;
  DataFile() {
    char pattern[] = "/tmp/drelm-bench-reader-XXXXXX";
    if (!mkdtemp(pattern)) return;
    directory = pattern;
    path = directory + "/creatures.dat";
    std::string text = "QUORVELDAN1987 DATA V1\n# creatures of the northern hills\nLIST: 100000\n";
    for (int i = 0; text.size() < kFileBytes; ++i) {
      char block[512];
      snprintf(block, sizeof(block),
               "ID: %d\nNAME: Hill goblin of the %d clan\nHP: %d\nAC: %d\n"
               "FLAGS: 1 0 0 4 12 7 %d 0 2 9\nPOWERS: %d %d %d\n# a note on creature %d\nEND\n",
               i, i % 97, 10 + i % 90, i % 20, i % 256, i % 13, i % 31, i % 7, i);
      text += block;
    }
    if (bench::WriteWholeFile(path, text)) bytes = text.size();
  }
  ~DataFile() {
    if (!path.empty()) unlink(path.c_str());
    if (!directory.empty()) rmdir(directory.c_str());
  }
};

const DataFile& File() {
  static DataFile file;
  return file;
}

// A loader's loop: the keyword found in the loader's table, numbers after
// number keys, word lists read word by word, the rest of the line after text
// keys, and the line skipped every time.
enum class Key { kNone, kNumber, kWords, kText };

void BM_DataFileReader(benchmark::State& state) {
  const DataFile& file = File();
  static const KeywordTable<Key> kKeys(
      {{"ID:", Key::kNumber}, {"HP:", Key::kNumber}, {"AC:", Key::kNumber}, {"FLAGS:", Key::kWords},
       {"POWERS:", Key::kWords}, {"NAME:", Key::kText}},
      Key::kNone);
  for (auto _ : state) {
    CDataFileReader reader;
    if (!reader.Open(file.path.c_str())) {
      state.SkipWithError("cannot open the data file");
      return;
    }
    int64_t sum = 0;
    while (reader.NextKeyword()) {
      switch (kKeys.Find(reader.PaddedKeyword())) {
        case Key::kNumber: {
          int32_t value = 0;
          reader.ReadInt(&value);
          sum += value;
          break;
        }
        case Key::kWords:
          while (const char* word = reader.NextWord()) sum += word[0];
          break;
        case Key::kText:
          if (const char* rest = reader.RestOfLine()) sum += rest[1];
          break;
        case Key::kNone: break;
      }
      reader.SkipLine();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.bytes));
}
BENCHMARK(BM_DataFileReader)->Unit(benchmark::kMillisecond);

// The reader's keyword pass: every line's keyword found (comments and the
// header passed over) and the rest of its line skipped.
void BM_DataFileReaderKeywords(benchmark::State& state) {
  const DataFile& file = File();
  for (auto _ : state) {
    CDataFileReader reader;
    if (!reader.Open(file.path.c_str())) {
      state.SkipWithError("cannot open the data file");
      return;
    }
    int64_t sum = 0;
    while (reader.NextKeyword()) {
      sum += static_cast<int64_t>(reader.keywordSize);
      reader.SkipLine();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.bytes));
}
BENCHMARK(BM_DataFileReaderKeywords)->Unit(benchmark::kMillisecond);

// The reference: the same file read whole into memory.
void BM_PlainWholeRead(benchmark::State& state) {
  const DataFile& file = File();
  bench::PlainWholeRead(state, file.path, file.bytes, "cannot open the data file");
}
BENCHMARK(BM_PlainWholeRead)->Unit(benchmark::kMillisecond);

// The shared reference: a memcpy of as many bytes as the file holds.
void BM_MemcpyOfFile(benchmark::State& state) { bench::MemcpyBaseline(state, File().bytes); }
BENCHMARK(BM_MemcpyOfFile)->Unit(benchmark::kMillisecond);

}  // namespace

// Prints the reader's time as a multiple of the plain read's.
int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {{"BM_DataFileReaderKeywords", "BM_PlainWholeRead", "at most 4x"},
                               {"BM_DataFileReader", "BM_PlainWholeRead"},
                               {"BM_DataFileReader", "BM_MemcpyOfFile"}});
}
