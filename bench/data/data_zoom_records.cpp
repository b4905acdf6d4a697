// Reading the last of 10,000 encounter groups against a plain read of the
// file, and loading and saving 10,000 stored zoom-map encounters against a
// plain read and write of the same text.
#include <benchmark/benchmark.h>

#include "ratio_report.h"
#include "reader_pass.h"
#include "whole_file.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "data/characters/e_group.h"
#include "data/maps/zm_enc_list.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_linked_list.h"

namespace {

// Times loading one group out of a large group file, and loading and saving a long list of
// encounters, on files generated once. The first call of Scratch() writes both input files and
// records their sizes; every benchmark calls it before its timed loop, so the setup is not
// measured. The sizes turn iterations into bytes per second and set the length of the plain write.
// main runs the benchmarks, pairs their names for the ratios, then deletes the scratch directory.
constexpr int kGroups = 10000;
// Record IDs run from 1 to this number and are cast to uint16_t, so it must stay at or below 65535
// to keep them distinct.
constexpr int kRecords = 10000;

struct Files {
  std::filesystem::path root;
  std::string groups;   // egroup0.dat
  std::string records;  // egsave.dat
  // Kept apart from records, so that the save benchmark does not overwrite the file the load
  // benchmarks read.
  std::string written;  // where the save writes
  size_t groupBytes = 0;
  size_t recordBytes = 0;
};

// The static is initialised by the lambda on the first call; later calls return the same object
// without touching the disk.
const Files& Scratch() {
  static Files f = [] {
    Files s;
    s.root = std::filesystem::temp_directory_path() / "drelm_bench_zoom_records";
    std::filesystem::create_directories(s.root);
    s.groups = (s.root / "egroup0.dat").string();
    s.records = (s.root / "egsave.dat").string();
    s.written = (s.root / "egsave_out.dat").string();
    std::string text;
    // Group 10000, the one the benchmark asks for, gets 10000 % 50 + 1 = 1 and 10000 % 70 + 1 = 61
    // in its two S lines.
    for (int id = 1; id <= kGroups; ++id) {
      text += "GROUP: " + std::to_string(id) + " 3\nP: 0 4 2\n";
      text += "S: % 0 " + std::to_string(id % 50 + 1) + " 50\nS: S 30 " + std::to_string(id % 70 + 1) + " 2\n";
    }
    bench::WriteWholeFile(s.groups, text);
    s.groupBytes = text.size();
    auto* list = new CVPILinkedList;
    for (int id = 1; id <= kRecords; ++id) {
      auto* info = new ZMEncInfo;
      info->SpecList = new CVPList;
      info->SpecList->Init(2);
      // List slots count from 1. Record 10000 gets 10000 % 90 + 1 = 11 here and 10000 % 40 + 1 = 1
      // in slot 2.
      info->SpecList->Set(1, new CSpecPair{static_cast<uint16_t>(id % 90 + 1), 3});
      info->SpecList->Set(2, new CSpecPair{static_cast<uint16_t>(id % 40 + 1), 1});
      info->ZMOrigTotal = 6;
      list->Add(static_cast<uint16_t>(id), info);
    }
    // The input comes from the same save routine that is measured below, so the load reads exactly
    // the format the save produces.
    SaveZMEncListFile(s.records.c_str(), list);
    FreeZMEncList(list);
    // The text's length is known only once the save has written it. This overload throws if the
    // file does not exist.
    s.recordBytes = std::filesystem::file_size(s.records);
    return s;
  }();
  return f;
}

// Asks for the highest ID, which is written last, and counts the whole file as processed.
void BM_LoadEGroupLast(benchmark::State& state) {
  const Files& f = Scratch();
  for (auto _ : state) {
    CEGroup* group = LoadEGroupFile(f.groups.c_str(), 1, kGroups, 0);
    // Returning leaves the timed loop after the error and keeps a null group away from FreeEGroup.
    if (!group) {
      state.SkipWithError("the last group was not read");
      return;
    }
    // Freed inside the loop, so the time covers loading and releasing the group.
    FreeEGroup(group);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.groupBytes));
}
BENCHMARK(BM_LoadEGroupLast)->Unit(benchmark::kMillisecond);

void BM_PlainReadGroups(benchmark::State& state) {
  const Files& f = Scratch();
  bench::PlainWholeRead(state, f.groups, f.groupBytes, "cannot open the group file");
}
BENCHMARK(BM_PlainReadGroups)->Unit(benchmark::kMillisecond);

void BM_ReaderPassGroups(benchmark::State& state) {
  const Files& f = Scratch();
  bench::DataFileReaderPass(state, f.groups, f.groupBytes, "cannot open the group file");
}
BENCHMARK(BM_ReaderPassGroups)->Unit(benchmark::kMillisecond);

void BM_LoadZMEncList(benchmark::State& state) {
  const Files& f = Scratch();
  for (auto _ : state) {
    CVPILinkedList* list = LoadZMEncListFile(f.records.c_str());
    if (!list) {
      state.SkipWithError("the records were not read");
      return;
    }
    FreeZMEncList(list);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.recordBytes));
}
BENCHMARK(BM_LoadZMEncList)->Unit(benchmark::kMillisecond);

void BM_PlainReadRecords(benchmark::State& state) {
  const Files& f = Scratch();
  bench::PlainWholeRead(state, f.records, f.recordBytes, "cannot open the record file");
}
BENCHMARK(BM_PlainReadRecords)->Unit(benchmark::kMillisecond);

void BM_ReaderPassRecords(benchmark::State& state) {
  const Files& f = Scratch();
  bench::DataFileReaderPass(state, f.records, f.recordBytes, "cannot open the record file");
}
BENCHMARK(BM_ReaderPassRecords)->Unit(benchmark::kMillisecond);

// The list is loaded before the loop and freed after it, leaving just the save in the timing.
void BM_SaveZMEncList(benchmark::State& state) {
  const Files& f = Scratch();
  CVPILinkedList* list = LoadZMEncListFile(f.records.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(SaveZMEncListFile(f.written.c_str(), list));
  FreeZMEncList(list);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.recordBytes));
}
BENCHMARK(BM_SaveZMEncList)->Unit(benchmark::kMillisecond);

// The reference: the same text written whole.
void BM_PlainWriteRecords(benchmark::State& state) {
  const Files& f = Scratch();
  // Matches the record file in length; the letters themselves do not matter to a plain write.
  std::string text(f.recordBytes, 'E');
  for (auto _ : state) benchmark::DoNotOptimize(bench::WriteWholeFile(f.written, text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.recordBytes));
}
BENCHMARK(BM_PlainWriteRecords)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  int result = bench::RunWithRatios(argc, argv,
                                    {{"BM_LoadEGroupLast", "BM_ReaderPassGroups", "at most 3x"},
                                     {"BM_LoadZMEncList", "BM_ReaderPassRecords", "at most 3x"},
                                     {"BM_LoadEGroupLast", "BM_PlainReadGroups"},
                                     {"BM_LoadZMEncList", "BM_PlainReadRecords"},
                                     {"BM_SaveZMEncList", "BM_PlainWriteRecords", "at most 5x"}});
  // With an error code, a failed removal does not throw and the benchmark result is still
  // returned.
  std::error_code error;
  std::filesystem::remove_all(Scratch().root, error);
  return result;
}
