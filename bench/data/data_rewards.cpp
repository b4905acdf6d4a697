// Loading stores.dat (1,000 stores of 50 entries), treasure.dat and
// treasureex.dat (10,000 tables each) against reading the same files whole,
// and a SELECT choice among 10,000 entries against one among 10.
#include <benchmark/benchmark.h>

#include "ratio_report.h"
#include "reader_pass.h"
#include "whole_file.h"

#include <filesystem>
#include <string>

#include "data/items/store.h"
#include "data/items/treasure_ex_table.h"
#include "data/items/treasure_table.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpt_list.h"
#include "framework/random.h"

namespace {

// The generated files' full paths and sizes, shared by all the load and read benchmarks here.
struct Files {
  std::filesystem::path root;
  std::string stores, treasure, treasureEx;
  size_t storesBytes = 0, treasureBytes = 0, treasureExBytes = 0;
};

// Writes the three files on the first call and makes their directory the current one, which the
// loaders rely on to find DATA1. Later calls return the same record.
const Files& Data() {
  static Files f = [] {
    Files d;
    d.root = std::filesystem::temp_directory_path() / "drelm_bench_rewards";
    std::filesystem::create_directories(d.root / "DATA1");
    std::filesystem::current_path(d.root);
    std::string s = "LIST: 1000\n";
    for (int id = 1; id <= 1000; ++id) {
      s += "STORE: " + std::to_string(id) + " 50 1.25\nSELL: 50\nLHEADER: \"For sale:\"\n";
      // Entry 2, for example, becomes: E: ITEM 2 6 1 "Goods 2" "Thank you." With 50 of these in
      // each of 1,000 stores, the file holds 50,000 entries.
      for (int e = 1; e <= 50; ++e)
        s += "E: ITEM " + std::to_string(e) + " " + std::to_string(e * 3) + " 1 \"Goods " + std::to_string(e) +
             "\" \"Thank you.\"\n";
    }
    std::string t = "LIST: 10000\n";
    std::string x = "QUORVELDAN1987 DATA V1\nLIST: 10000\n";
    for (int id = 1; id <= 10000; ++id) {
      t += "TABLE: " + std::to_string(id) + " 3\nE: 50 0 1 2 6 0\nE: 25 0 2 0 0 1\nE: 10 0 3 1 4 0\n";
      // Odd ids get the SELECT word: table 1 starts "TABLE: 1 3 SELECT" and table 2 "TABLE: 2 3",
      // so half of the 10,000 tables are of each form. The 3 agrees with the three entry lines
      // that follow, the middle one an S: line.
      x += "TABLE: " + std::to_string(id) + " 3" + (id % 2 ? " SELECT" : "") +
           "\nE: 50 1 2 6 0\nS: 25 2 0 0 1\nE: 10 3 0 0 2\n";
    }
    // Only the treasureex.dat text has the heading line and this closing END; the other two start
    // straight at LIST: and stop after their last record.
    x += "END\n";
    d.stores = (d.root / "DATA1" / "stores.dat").string();
    d.treasure = (d.root / "DATA1" / "treasure.dat").string();
    d.treasureEx = (d.root / "DATA1" / "treasureex.dat").string();
    bench::WriteWholeFile(d.stores, s);
    bench::WriteWholeFile(d.treasure, t);
    bench::WriteWholeFile(d.treasureEx, x);
    // The sizes come from the texts in memory, so the files need not be asked for them.
    d.storesBytes = s.size();
    d.treasureBytes = t.size();
    d.treasureExBytes = x.size();
    return d;
  }();
  return f;
}

void BM_LoadStoreDefs(benchmark::State& state) {
  // Makes sure the files and the current directory are ready before the clock starts.
  Data();
  for (auto _ : state) {
    CVPTList* list = nullptr;
    if (!LoadStoreDefsDefault(&list, 1)) {
      state.SkipWithError("stores.dat did not load");
      // Leaves the loop, as the library requires after SkipWithError.
      break;
    }
    // Freeing is kept off the clock, so the figure is for loading alone. These files are large
    // enough for the cost of the pause to matter little.
    state.PauseTiming();
    FreeStoreDefs(list);
    state.ResumeTiming();
  }
  // Bytes of one file times the rounds, widened to 64 bits before multiplying, which lets the
  // report show a throughput comparable with the plain read's.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Data().storesBytes));
}
BENCHMARK(BM_LoadStoreDefs)->Unit(benchmark::kMillisecond);

void BM_ReadStores(benchmark::State& state) {
  bench::PlainWholeRead(state, Data().stores, Data().storesBytes, "cannot open stores.dat");
}
BENCHMARK(BM_ReadStores)->Unit(benchmark::kMillisecond);

// The data-file reader's own pass over the same file.
void BM_ReaderPassStores(benchmark::State& state) {
  bench::DataFileReaderPass(state, Data().stores, Data().storesBytes, "cannot open stores.dat");
}
BENCHMARK(BM_ReaderPassStores)->Unit(benchmark::kMillisecond);

void BM_LoadTreasureDefs(benchmark::State& state) {
  Data();
  for (auto _ : state) {
    CVPList* list = nullptr;
    // The list starts null each round and is filled through the pointer; the return value tells
    // whether the load worked.
    if (!LoadTreasureDefsDefault(&list, 1)) {
      state.SkipWithError("treasure.dat did not load");
      break;
    }
    state.PauseTiming();
    FreeTreasureDefs(list);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Data().treasureBytes));
}
BENCHMARK(BM_LoadTreasureDefs)->Unit(benchmark::kMillisecond);

void BM_ReadTreasure(benchmark::State& state) {
  bench::PlainWholeRead(state, Data().treasure, Data().treasureBytes, "cannot open treasure.dat");
}
BENCHMARK(BM_ReadTreasure)->Unit(benchmark::kMillisecond);

// The data-file reader's own pass over the same file.
void BM_ReaderPassTreasure(benchmark::State& state) {
  bench::DataFileReaderPass(state, Data().treasure, Data().treasureBytes, "cannot open treasure.dat");
}
BENCHMARK(BM_ReaderPassTreasure)->Unit(benchmark::kMillisecond);

void BM_LoadTreasureExFile(benchmark::State& state) {
  Data();
  for (auto _ : state) {
    // Returns the list directly, so null is the sign of failure here.
    CVPList* list = LoadTreasureExFileDefault(1);
    if (!list) {
      state.SkipWithError("treasureex.dat did not load");
      break;
    }
    state.PauseTiming();
    FreeTreasureExDefs(list);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Data().treasureExBytes));
}
BENCHMARK(BM_LoadTreasureExFile)->Unit(benchmark::kMillisecond);

void BM_ReadTreasureEx(benchmark::State& state) {
  bench::PlainWholeRead(state, Data().treasureEx, Data().treasureExBytes, "cannot open treasureex.dat");
}
BENCHMARK(BM_ReadTreasureEx)->Unit(benchmark::kMillisecond);

// The data-file reader's own pass over the same file.
void BM_ReaderPassTreasureEx(benchmark::State& state) {
  bench::DataFileReaderPass(state, Data().treasureEx, Data().treasureExBytes, "cannot open treasureex.dat");
}
BENCHMARK(BM_ReaderPassTreasureEx)->Unit(benchmark::kMillisecond);

// One SELECT choice among n entries of chance 1 to 3.
void BM_Select(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CGTreasureExTable table;
  table.Kind = CGTreasureExTable::kSELECT;
  // The count is narrowed to 16 bits, so an Arg above 32767 would not fit; the largest used is
  // 10000.
  table.Init(static_cast<int16_t>(n));
  for (int i = 0; i < n; ++i) {
    auto* e = new CGTreasureExEntry;
    // Chances run 1, 2, 3, 1, 2, 3 and so on: they add up to 19 for 10 entries and to 19999 for
    // 10,000.
    e->Chance = static_cast<int16_t>(1 + i % 3);
    table.Add(i, e);
  }
  // A fixed seed starts both sizes on the same random sequence and makes runs repeatable.
  SeedRandom(7);
  // DoNotOptimize keeps the compiler from dropping a choice whose result is otherwise unused.
  for (auto _ : state) benchmark::DoNotOptimize(table.Select());
}
// The library adds the argument to the name, giving BM_Select/10 and BM_Select/10000, the names
// main() pairs.
BENCHMARK(BM_Select)->Arg(10)->Arg(10000);

}  // namespace

int main(int argc, char** argv) {
  // Each pair names the measured benchmark, then its reference, some with a target. Names must
  // match the registered ones exactly. For BM_Select the target means that 1,000 times as many
  // entries may cost at most half as much again.
  int result = bench::RunWithRatios(argc, argv,
                                    {{"BM_LoadStoreDefs", "BM_ReaderPassStores", "at most 3x"},
                                     {"BM_LoadTreasureDefs", "BM_ReaderPassTreasure", "at most 3x"},
                                     {"BM_LoadTreasureExFile", "BM_ReaderPassTreasureEx", "at most 3x"},
                                     {"BM_LoadStoreDefs", "BM_ReadStores"},
                                     {"BM_LoadTreasureDefs", "BM_ReadTreasure"},
                                     {"BM_LoadTreasureExFile", "BM_ReadTreasureEx"},
                                     {"BM_Select/10000", "BM_Select/10", "within 1.5x"}});
  std::error_code error;
  // Runs after the benchmarks, which still need the files. A failed removal is only noted in
  // error, so the result is returned all the same.
  std::filesystem::remove_all(Data().root, error);
  return result;
}
