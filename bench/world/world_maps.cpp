// Map data and map change: reading a map data file of 10,000 objects against
// reading it whole, building a map of 1,000 and of 10,000 objects, and
// restoring a map from memory with 100 and with 10,000 objects.
#include <benchmark/benchmark.h>

#include "map_game.h"
#include "ratio_report.h"
#include "whole_file.h"

#include <filesystem>
#include <memory>
#include <string>

#include "data/maps/map_game_data.h"
#include "data/maps/object_list_file.h"
#include "data/maps/placed_objects.h"
#include "display/m_display.h"
#include "display/tile_set.h"
#include "display/tile_set_file.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/lists/vp_list.h"
#include "world/game.h"
#include "world/game_ui_control.h"

namespace {

// Times loading, building and switching maps on data files that the benchmarks generate
// themselves. WriteScenario creates the files once per process, and a benchmark picks its map by
// number: 1 and 4 hold 10,000 objects, 2 holds 1,000 and 3 holds 100. The two file-reading
// benchmarks need just the files, while building and restoring go through a Game. At the end main
// sets pairs of timings against each other by benchmark name.
constexpr int kSide = 128;  // the maps are 128 x 128 cells

std::filesystem::path Root() { return bench::ScenarioRoot("maps"); }

// A map data file of n objects: a quarter of each kind, spread over the map.
std::string MapFile(int n, const std::string& head) {
  // Integer division drops a remainder, so n should be a multiple of 4: 1,000 gives 250 of each
  // kind, 100 gives 25. The same number goes into each list's header line, which keeps the header
  // equal to the entries written under it.
  const int each = n / 4;
  std::string text = "QUORVELDAN1987 DATA V1\n" + head;
  // Cells come from the index alone, so each run writes the same file: i = 10 gives 70 and 130 / 7
  // = 18. The remainders keep both coordinates within 0 to 127. The later lists pass i + 1, i + 2
  // and i + 3, so objects with the same id in different lists stand on different cells.
  auto pos = [](int i) { return std::to_string(i * 7 % kSide) + " " + std::to_string(i * 13 / 7 % kSide); };
  text += "CLIST: " + std::to_string(each) + "\n";
  for (int i = 1; i <= each; ++i) text += "C: " + std::to_string(i) + " 1 " + pos(i) + "; 4 0 HOSTILE\nAIDIST: 3\n";
  text += "END\nLLIST: " + std::to_string(each) + "\n";
  for (int i = 1; i <= each; ++i) text += "L: " + std::to_string(i) + " 1 " + pos(i + 1) + "; \"Door\" 2 1 1 0\n";
  text += "END\nVLIST: " + std::to_string(each) + "\n";
  for (int i = 1; i <= each; ++i) text += "V: " + std::to_string(i) + " 1 " + pos(i + 2) + " 10\n";
  text += "END\nILIST: " + std::to_string(each) + "\n";
  for (int i = 1; i <= each; ++i) text += "I: " + std::to_string(i) + " 1 " + pos(i + 3) + "; 3 0\n";
  return text + "END\n";
}

// Later calls return at once, so any benchmark can call this first, whatever filter or order the
// run uses.
void WriteScenario() {
  static bool written = false;
  if (written) return;
  written = true;
  Root();
  bench::WriteWholeFile("DATA1/TILESET.dat", "QUORVELDAN1987 DATA V1\nFS: 1 4 4 4 4\nF: 1 1\nEND\nTS: 1 4 1\nT: 1 1\n");
  CBArray frame;
  frame.Init(4, 4, 4);
  frame.Save("DATA1\\1.til");
  // One definition of each kind, all with id 1.
  bench::WriteWholeFile("DATA1/objdefs.dat",
                        "QUORVELDAN1987 DATA V1\nCLIST: 1\nC: 1 \"Rat\" 1 1 LAND HOSTILE 4 10 1 1 3 0 5 0\nEND\n"
                        "LLIST: 1\nL: 1 \"Door\" 1 NORMAL NORMAL 0\nEND\nVLIST: 1\nV: 1 \"Raft\" 1 1 WATER 1.0 0\nEND\n"
                        "ILIST: 1\nI: 1 \"Gold\" 1 CURRENCY 10m\nEND\n");
  for (int m = 1; m <= 4; ++m) bench::WriteGridMap(m, kSide);
  bench::WriteWholeFile("DATA1/map1.dat", MapFile(10000, "DARK: 1\n"));
  bench::WriteWholeFile("DATA1/map2.dat", MapFile(1000, ""));
  // Maps 3 and 4 carry the same GROUP and MBUFFER lines and differ just in their number of
  // objects; BM_RestoreFromMemory switches between these two.
  bench::WriteWholeFile("DATA1/map3.dat", MapFile(100, "GROUP: 1\nMBUFFER: 1\n"));
  bench::WriteWholeFile("DATA1/map4.dat", MapFile(10000, "GROUP: 1\nMBUFFER: 1\n"));
}

// A game with its overhead display on the scenario above.
struct Game : bench::MapGame {
  Game() : MapGame(&WriteScenario) {
  }
};

void BM_ReadMapDataFile(benchmark::State& state) {
  WriteScenario();
  for (auto _ : state) {
    // The unique_ptr frees the map data at the end of the iteration, after ResumeTiming, so that
    // release is timed while the release of the lists is not.
    std::unique_ptr<CMapGameData> data(LoadMapGameDatDataMap(1, 1));
    CVPList* lists[4] = {};
    // The order here decides which free function fits which slot below: creatures in 0, locations
    // in 1, vehicles in 2, items in 3.
    const char kinds[4] = {'C', 'L', 'V', 'I'};
    for (int k = 0; k < 4; ++k)
      if (!LoadObjectListDataMap(&lists[k], kinds[k], 1, 1)) state.SkipWithError("a list did not load");
    state.PauseTiming();
    FreeCreatureList(lists[0]);
    FreeLocationList(lists[1]);
    FreeVehicleList(lists[2]);
    FreeItemList(lists[3]);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReadMapDataFile)->Unit(benchmark::kMillisecond);

void BM_PlainWholeRead(benchmark::State& state) {
  WriteScenario();
  // file_size throws when the file is missing, so WriteScenario has to come first.
  bench::PlainWholeRead(state, "DATA1/map1.dat", std::filesystem::file_size("DATA1/map1.dat"), "no map file");
}
BENCHMARK(BM_PlainWholeRead)->Unit(benchmark::kMillisecond);

// BuildMap of map 2 (1,000 objects) or map 1 (10,000), the map installed once.
void BM_BuildMap(benchmark::State& state) {
  Game g;
  const uint16_t map = state.range(0) == 1000 ? 2 : 1;
  if (!g.game->LoadMapFiles(map)) {
    state.SkipWithError("the map did not load");
    // SkipWithError marks the run as failed but does not leave the function; the return keeps
    // BuildMap from running without a map.
    return;
  }
  for (auto _ : state)
    if (!g.game->BuildMap()) state.SkipWithError("the build failed");
}
BENCHMARK(BM_BuildMap)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Leaving a map of the group for another and coming back: both from memory.
void BM_RestoreFromMemory(benchmark::State& state) {
  Game g;
  const uint16_t map = state.range(0) == 100 ? 3 : 4;
  const uint16_t other = map == 3 ? 4 : 3;
  // Untimed first visits to both maps, so that the loop goes back to maps already seen.
  g.game->ChangeMap(map, -1, -1, 1);
  g.game->ChangeMap(other, -1, -1, 1);
  for (auto _ : state) {
    if (!g.game->ChangeMap(map, -1, -1, 1) || !g.game->ChangeMap(other, -1, -1, 1))
      state.SkipWithError("a change failed");
    if (!(g.game->MapFlags & 2)) state.SkipWithError("not restored from memory");
  }
}
BENCHMARK(BM_RestoreFromMemory)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The names must match the registered ones, argument included: Arg(10000) on BM_BuildMap is
  // found as BM_BuildMap/10000.
  int result = bench::RunWithRatios(argc, argv,
                                    {{"BM_ReadMapDataFile", "BM_PlainWholeRead", "at most 10x"},
                                     {"BM_BuildMap/10000", "BM_BuildMap/1000", "about 10x: linear"},
                                     {"BM_RestoreFromMemory/10000", "BM_RestoreFromMemory/100", "about 1x: flat"}});
  std::error_code error;
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  // With the error_code overload a failed removal does not throw, and the exit code stays that of
  // the run.
  std::filesystem::remove_all(Root(), error);
  return result;
}
