// A step onto a triggered cell (a NOOP script) on maps whose trigger lists
// hold 10 and 65,000 triggers: the look-up by ID must not grow with the list.
// The list's own search by ID is measured beside it for contrast.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "map_game.h"
#include "ratio_report.h"
#include "whole_file.h"

#include "data/maps/placed_objects.h"
#include "display/m_display.h"
#include "display/tile_set.h"
#include "display/tile_set_file.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/lists/vpi_list.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/game_ui_control.h"
#include "world/maps/q_map.h"
#include "world/saves/g_trigger.h"

namespace {

constexpr int kSide = 256;

// Scenario n: one 256 x 256 map whose trigger list holds n triggers, trigger
// i on cell (i % 256, i / 256).
void WriteScenario(int n) {
  const auto root = std::filesystem::temp_directory_path() / ("drelm_bench_triggers" + std::to_string(n));
  std::filesystem::create_directories(root / "DATA1");
  std::filesystem::current_path(root);
  bench::WriteWholeFile("DATA1/TILESET.dat",
                        "QUORVELDAN1987 DATA V1\nFS: 1 4 4 4 4\nF: 1 1\nEND\nTS: 1 4 1\n"
                        "T: 1 1 ; UNBLOCKED LAND 0 \"Grass\"\n");
  CBArray frame;
  frame.Init(4, 4, 4);
  const uint8_t pixel[4] = {90, 60, 30, 0};
  frame.FillPattern(pixel, 4);
  frame.Save("DATA1\\1.til");
  bench::WriteGridMap(1, kSide);
  bench::WriteWholeFile("DATA1/map1.dat", "QUORVELDAN1987 DATA V1\nTRIGGERLIST: 1\nEND\n");
  std::string list = "QUORVELDAN1987 DATA V1\nLIST: " + std::to_string(n) + "\n";
  for (int i = 1; i <= n; ++i)
    list += "T: " + std::to_string(i) + "\nSCRIPT: 1\n1 NOOP\nEND\nP: " + std::to_string(i % kSide) + " " +
            std::to_string(i / kSide) + "\n";
  bench::WriteWholeFile("DATA1/triglist1.dat", list);
}

struct Game : bench::PlacedGame {
  CGCreature pc;

  explicit Game(int n) : PlacedGame([n] { WriteScenario(n); }, 0, 5, 1) {
    game.ChangeMap(1, -1, -1, 1);
    game.MapEntryTurn = 0;
    game.LastMoveKind = 1;
    game.RedrawPending = 0;
    ClearPrintedLines();
  }
  void StandOn(int id) {
    pc.X = static_cast<int16_t>(id % kSide);
    pc.Y = static_cast<int16_t>(id / kSide);
  }
};

// Steps alternately onto the cells of the last two triggers of the list
// (the farthest slots, and never the previous look-up's ID).
void BM_StepOntoTrigger(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Game g(n);
  g.StandOn(n);
  if (!g.game.QMap || g.game.QMap->GetTrigger(g.pc.X, g.pc.Y) != n || !g.game.FindTrigger(static_cast<uint16_t>(n))) {
    state.SkipWithError("the trigger list did not load");
    return;
  }
  int steps = 0;
  for (auto _ : state) {
    g.StandOn(n - (steps & 1));
    g.game.CheckAllPosTriggers(&g.pc);
    if (++steps % 1024 == 0) {
      state.PauseTiming();
      ClearPrintedLines();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepOntoTrigger)->Arg(10)->Arg(65000)->Unit(benchmark::kMicrosecond);

void BM_ListSearchByID(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Game g(n);
  int steps = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.game.TriggerList->GetByID(static_cast<uint16_t>(n - (steps++ & 1))));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ListSearchByID)->Arg(10)->Arg(65000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {{"BM_StepOntoTrigger/65000", "BM_StepOntoTrigger/10", "at most 1.5x"},
                               {"BM_ListSearchByID/65000", "BM_ListSearchByID/10",
                                "the list's own search, for contrast"}});
}
