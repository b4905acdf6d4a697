// Loading a PC file of 1,000 items against reading it whole, and 10^7 rolls
// of 3 dice against 3 x 10^7 plain draws.
#include <benchmark/benchmark.h>

#include "ratio_report.h"
#include "reader_pass.h"
#include "whole_file.h"

#include <filesystem>
#include <string>

#include "data/characters/pc_file.h"
#include "data/characters/pc_object.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vp_list.h"
#include "framework/random.h"
#include "world/rules.h"

namespace {

// Measures LoadPC and DiceRoll against the plainest work of the same size. File() writes one PC
// file on first use and makes its directory the working directory, and the loading and reading
// benchmarks share that file. The allocation benchmark builds the same number of stacks straight
// in memory, and the two dice benchmarks start from the same seed. After the ratio run, main
// deletes the directory.
constexpr int kItems = 1000;
constexpr int kRolls = 10000000;

struct PCFile {
  std::filesystem::path root;
  std::string path;  // the host path
  size_t bytes = 0;
};

const PCFile& File() {
  // The static runs the lambda once, at the first call; later calls hand back the same path and
  // size. That one run also changes the working directory, which the relative DATA1 path given to
  // LoadPC depends on.
  static PCFile file = [] {
    PCFile f;
    f.root = std::filesystem::temp_directory_path() / "drelm_bench_pcfile";
    std::filesystem::create_directories(f.root / "DATA1");
    std::filesystem::current_path(f.root);
    f.path = (f.root / "DATA1" / "pc.dat").string();
    std::string text =
        "QUORVELDAN1987 DATA V1\n\n!GENERAL\nBDEF: 11 LAND\nDEF: 12 5\nPOS: 3 4 5 1\n\n!CHARACTER\n"
        "NAME: Bench Mark\nTYPE: 1 1 1\nLVLXP: 3 1200\nATTRIB: 14 12 13 9 10 11\nBCSTATS: 10 2 1 6 1\n"
        "CSTATS: 12 3 1 8 1\nSAVES: 4 5 6\nHP: 18 20\nCONDITION: 0 0 0 0\nEQUIPMENT: 1 2 0\n"
        "INVWEIGHT: 1500 20000\nFLAGS: 64; 3 1; 17 200\n\n!INVENTORY\nINV: " +
        std::to_string(kItems + 10);
    // Every hundredth item adds a charges line and an extra entry numbered past kItems: id 100
    // adds 1001 and id 1000 adds 1010, so the numbers end at the kItems + 10 given after INV. Item
    // 101 then carries on the INVEX line after a semicolon.
    for (int id = 1; id <= kItems; ++id) {
      text += "; " + std::to_string(id) + " " + std::to_string(id) + " " + std::to_string(id % 50 + 1);
      if (id % 100 == 0) text += "\nCHARGES: 3\nINVEX: " + std::to_string(kItems + id / 100) + " 1 1";
    }
    text += "\n";
    bench::WriteWholeFile(f.path, text);
    f.bytes = text.size();
    return f;
  }();
  return file;
}

void BM_LoadPCFile(benchmark::State& state) {
  // Called for its side effects, so that the file and the working directory are in place before
  // the first timed load.
  File();
  for (auto _ : state) {
    state.PauseTiming();
    auto* pc = new CPCObject;
    pc->Init();
    state.ResumeTiming();
    if (!LoadPC(pc, "DATA1\\pc.dat", nullptr)) {
      state.SkipWithError("the PC file did not load");
      delete pc;
      return;
    }
    state.PauseTiming();
    delete pc;
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(File().bytes));
}
BENCHMARK(BM_LoadPCFile)->Unit(benchmark::kMicrosecond);

// The data-file reader's own pass over the same file.
void BM_ReaderPassPCFile(benchmark::State& state) {
  const auto& f = File();
  bench::DataFileReaderPass(state, f.path, f.bytes, "the PC file is missing");
}
BENCHMARK(BM_ReaderPassPCFile)->Unit(benchmark::kMicrosecond);

// What no reader can go below: the same 1,000 stacks allocated and put into
// their list (freed outside the timing).
void BM_AllocateItems(benchmark::State& state) {
  for (auto _ : state) {
    auto* list = new CVPList;
    list->Init(kItems + 10);
    for (int id = 1; id <= kItems; ++id) {
      auto* item = new CGItem;
      item->ObjID = static_cast<uint16_t>(id);
      item->DefID = static_cast<uint16_t>(id);
      // The same quantities as in the PC file, from 1 to 50: id 49 gets 50 and id 50 gets 1.
      item->Quantity = id % 50 + 1;
      list->Set(id, item);
    }
    state.PauseTiming();
    FreeItemList(list);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AllocateItems)->Unit(benchmark::kMicrosecond);

void BM_ReadPCFileWhole(benchmark::State& state) {
  const PCFile& file = File();
  bench::PlainWholeRead(state, file.path, file.bytes, "the PC file is missing");
}
BENCHMARK(BM_ReadPCFileWhole)->Unit(benchmark::kMicrosecond);

void BM_DiceRoll3(benchmark::State& state) {
  SeedRandom(1);
  for (auto _ : state) {
    int64_t sum = 0;
    // Ten million calls of three dice, set against the 3 x kRolls = 30,000,000 single draws of
    // BM_RandomInt3x.
    for (int i = 0; i < kRolls; ++i) sum += DiceRoll(3, 6, 0);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_DiceRoll3)->Unit(benchmark::kMillisecond);

void BM_RandomInt3x(benchmark::State& state) {
  SeedRandom(1);
  for (auto _ : state) {
    int64_t sum = 0;
    for (int i = 0; i < 3 * kRolls; ++i) sum += RandomInt(1, 6);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_RandomInt3x)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  int result = bench::RunWithRatios(argc, argv,
                                    {{"BM_LoadPCFile", "BM_ReadPCFileWhole", "at most 5x"},
                                     {"BM_LoadPCFile", "BM_ReaderPassPCFile", "at most 3x"},
                                     {"BM_AllocateItems", "BM_ReadPCFileWhole"},
                                     {"BM_LoadPCFile", "BM_AllocateItems"},
                                     {"BM_DiceRoll3", "BM_RandomInt3x", "at most 1.5x"}});
  std::error_code error;
  // If a filter ran no file benchmark, File() creates the directory here only for it to be
  // removed. A failed removal does not change the exit code.
  std::filesystem::remove_all(File().root, error);
  return result;
}
