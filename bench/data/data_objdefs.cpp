// Loading an objdefs.dat of 5,000 creature and 5,000 item definitions (the
// five kinds as the game loads them), against reading the same file whole.
#include <benchmark/benchmark.h>

#include "ratio_report.h"
#include "reader_pass.h"
#include "whole_file.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/characters/power.h"
#include "data/definitions/object_defs.h"
#include "data/definitions/object_defs_file.h"
#include "framework/lists/vp_list.h"

namespace {

constexpr int kCreatures = 5000;
constexpr int kItems = 5000;

struct DefsFile {
  std::filesystem::path root;
  std::string path;  // the host path of DATA1/objdefs.dat
  size_t bytes = 0;
};

// Writes the file once, in a scratch directory made the current one.
const DefsFile& File() {
  static DefsFile file = [] {
    DefsFile f;
    f.root = std::filesystem::temp_directory_path() / "drelm_bench_objdefs";
    std::filesystem::create_directories(f.root / "DATA1");
    std::filesystem::current_path(f.root);
    f.path = (f.root / "DATA1" / "objdefs.dat").string();
    std::string text = "QUORVELDAN1987 DATA V1\n# generated for the benchmark\n";
    text += "NLIST: 2\nN: 1 \"Marta\" MERCHANT 1 \"Bread!\"\nLOOK: \"A baker.\"\nEND\n";
    text += "LLIST: 2\nL: 1 \"Door\" 200 NORMAL NORMAL 0\nL: 2 \"Stairs\" 201 DOWN ENTER 0\nENTER\nEND\n";
    text += "VLIST: 1\nV: 1 \"Raft\" 300 1 WATER 1.0 0\nHP: 10\nEND\n";
    text += "CLIST: " + std::to_string(kCreatures) + "\n";
    for (int id = 1; id <= kCreatures; ++id) {
      text += "C: " + std::to_string(id) + " \"Creature " + std::to_string(id) + "\" " + std::to_string(100 + id % 50) +
              " 1 LAND HOSTILE " + std::to_string(4 + id % 20) + " 10 2 1 6 0 " + std::to_string(id % 100) + " 0\n";
      text += "LOOK: \"A creature of the benchmark, number " + std::to_string(id) + ".\"\n";
      text += "SAVES: 1 2 3\n";
      if (id % 10 == 0) text += "POWER: \"Bite\" POISON 25 1 5 0 0 0\nPOWER-DAMAGE: 1 4 0\n";
    }
    text += "END\n";
    text += "ILIST: " + std::to_string(kItems) + "\n";
    for (int id = 1; id <= kItems; ++id) {
      text += "I: " + std::to_string(id) + " \"Item " + std::to_string(id) + "\" " + std::to_string(400 + id % 50) +
              (id % 2 ? " WEAPON 3\nWEAPON: 1 6 0 1 0 0\n" : " FOOD 250m\n");
      text += "LOOK: \"An item of the benchmark, number " + std::to_string(id) + ".\"\n";
    }
    text += "END\n";
    bench::WriteWholeFile(f.path, text);
    f.bytes = text.size();
    return f;
  }();
  return file;
}

void FreeKind(char kind, CVPList* list) {
  switch (kind) {
    case 'C': FreeCreatureDefList(list); break;
    case 'N': FreeNPCDefList(list); break;
    case 'L': FreeLocationDefList(list); break;
    case 'V': FreeVehicleDefList(list); break;
    case 'I': FreeItemDefList(list); break;
  }
}

// The five sections as the game loads them (the file read once), the lists
// freed outside the timing.
void BM_LoadObjDefs(benchmark::State& state) {
  const DefsFile& file = File();
  for (auto _ : state) {
    CVPList* lists[5] = {};
    LoadCreateAllDefs(&lists[0], &lists[1], &lists[2], &lists[3], &lists[4], 1);
    state.PauseTiming();
    for (CVPList* list : lists)
      if (!list) state.SkipWithError("a section did not load");
    FreeCreatureDefList(lists[0]);
    FreeNPCDefList(lists[1]);
    FreeLocationDefList(lists[2]);
    FreeVehicleDefList(lists[3]);
    FreeItemDefList(lists[4]);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.bytes));
}
BENCHMARK(BM_LoadObjDefs)->Unit(benchmark::kMillisecond);

// The same with one LoadCreateDefs per kind, each reading the file itself.
void BM_LoadObjDefsPerKind(benchmark::State& state) {
  const DefsFile& file = File();
  for (auto _ : state) {
    for (char kind : {'C', 'N', 'L', 'V', 'I'}) {
      CVPList* list = nullptr;
      if (!LoadCreateDefs(&list, kind, 1)) {
        state.SkipWithError("a section did not load");
        return;
      }
      state.PauseTiming();
      FreeKind(kind, list);
      state.ResumeTiming();
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.bytes));
}
BENCHMARK(BM_LoadObjDefsPerKind)->Unit(benchmark::kMillisecond);

// What no parser can go below: the same records, with their own copies of
// the same texts, allocated and put into their lists (freed outside the timing).
void BM_AllocateRecords(benchmark::State& state) {
  const DefsFile& file = File();
  std::vector<std::string> names, looks;
  for (int id = 1; id <= kCreatures; ++id) {
    names.push_back("Creature " + std::to_string(id));
    looks.push_back("A creature of the benchmark, number " + std::to_string(id) + ".");
  }
  for (auto _ : state) {
    auto* creatures = new CVPList;
    creatures->Init(kCreatures);
    auto* items = new CVPList;
    items->Init(kItems);
    for (int id = 1; id <= kCreatures; ++id) {
      auto* def = new CGCreatureDef;
      SetOwnedString(&def->Name, names[id - 1].c_str());
      SetOwnedString(&def->Look, looks[id - 1].c_str());
      if (id % 10 == 0) {
        def->Power = new CGPower;
        SetOwnedString(&def->Power->Name, "Bite");
      }
      creatures->Set(id, def);
    }
    for (int id = 1; id <= kItems; ++id) {
      auto* def = new CGItemDef;
      SetOwnedString(&def->Name, names[id - 1].c_str());
      SetOwnedString(&def->Look, looks[id - 1].c_str());
      items->Set(id, def);
    }
    state.PauseTiming();
    FreeCreatureDefList(creatures);
    FreeItemDefList(items);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.bytes));
}
BENCHMARK(BM_AllocateRecords)->Unit(benchmark::kMillisecond);

// The reference: the same file read whole into memory.
void BM_PlainWholeRead(benchmark::State& state) {
  const DefsFile& file = File();
  bench::PlainWholeRead(state, file.path, file.bytes, "cannot open the definitions file");
}
BENCHMARK(BM_PlainWholeRead)->Unit(benchmark::kMillisecond);

// The data-file reader's own pass over the same file.
void BM_ReaderPass(benchmark::State& state) {
  const DefsFile& file = File();
  bench::DataFileReaderPass(state, file.path, file.bytes, "cannot open the definitions file");
}
BENCHMARK(BM_ReaderPass)->Unit(benchmark::kMillisecond);

// The shared reference: a memcpy of as many bytes as the file holds.
void BM_MemcpyOfFile(benchmark::State& state) { bench::MemcpyBaseline(state, File().bytes); }
BENCHMARK(BM_MemcpyOfFile)->Unit(benchmark::kMillisecond);

}  // namespace

// Prints the loader's time as a multiple of the plain read's.
int main(int argc, char** argv) {
  int result = bench::RunWithRatios(argc, argv,
                                    {{"BM_LoadObjDefs", "BM_ReaderPass", "at most 3x"},
                                     {"BM_LoadObjDefs", "BM_PlainWholeRead"},
                                     {"BM_LoadObjDefsPerKind", "BM_PlainWholeRead"},
                                     {"BM_AllocateRecords", "BM_PlainWholeRead"},
                                     {"BM_LoadObjDefs", "BM_MemcpyOfFile"}});
  std::error_code error;
  std::filesystem::remove_all(File().root, error);
  return result;
}
