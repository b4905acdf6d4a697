// One turn of the world over creature lists of 100, 1,000 and 10,000 slots
// with the display off, and a step with its turn and the redraw of an 11 x 11
// view at scale 2 against a memcpy of the frame's bytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "map_game.h"
#include "ratio_report.h"
#include "whole_file.h"

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "display/m_display.h"
#include "display/tile_set.h"
#include "display/tile_set_file.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/lists/vp_list.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "platform/win.h"
#include "world/game.h"
#include "world/game_ui_control.h"

namespace {

// The view is 11 cells of 32 pixels at scale 2, so the frame is 11 * 32 * 2 = 704 pixels on a
// side.
constexpr int kCells = 11, kScale = 2, kFrame = 32;

// Size of one redrawn frame at 4 bytes a pixel: 704 * 704 * 4 = 1,982,464 bytes. The step
// benchmark and its memcpy reference both use it, so their ratio compares equal amounts of data.
int64_t FrameBytes() {
  const int64_t side = int64_t{kCells} * kFrame * kScale;
  return side * side * 4;
}

// A scenario of one 64 x 64 map of grass, read from a directory of its own.
void WriteScenario() {
  // Each benchmark function builds its own Game, and the library may call a function several
  // times, so the flag limits the file writing to once per process.
  static bool written = false;
  if (written) return;
  written = true;
  const auto root = std::filesystem::temp_directory_path() / "drelm_bench_turns";
  std::filesystem::create_directories(root / "DATA1");
  // The DATA1 paths below are relative, so the working directory has to change before the first
  // write.
  std::filesystem::current_path(root);
  bench::WriteWholeFile("DATA1/TILESET.dat",
                        "QUORVELDAN1987 DATA V1\nFS: 1 32 32 4 4\nF: 1 2\nEND\nTS: 1 4 1\n"
                        "T: 1 1 ; UNBLOCKED LAND 0 \"Grass\"\nT: 2 2 ; BLOCKED BLOCKED 0 \"Rat\"\n");
  bench::WriteWholeFile("DATA1/objdefs.dat",
                        "QUORVELDAN1987 DATA V1\nCLIST: 1\nC: 1 \"Rat\" 2 1 LAND HOSTILE 4 10 1 1 3 0 5 0\nEND\n");
  // The first byte of the pixel is 90 for frame 1 and 180 for frame 2, which keeps the two tiles
  // apart. A third frame would give 270, which no longer fits in the uint8_t.
  for (int id = 1; id <= 2; ++id) {
    CBArray frame;
    frame.Init(kFrame, kFrame, 4);
    const uint8_t pixel[4] = {static_cast<uint8_t>(90 * id), 60, 30, 0};
    frame.FillPattern(pixel, 4);
    frame.Save(("DATA1\\" + std::to_string(id) + ".til").c_str());
  }
  bench::WriteGridMap(1, 64);
}

struct Game : bench::PlacedGame {
  Game() : PlacedGame(&WriteScenario, kCells * kFrame * kScale, kCells, kScale, true) {
    game.ChangeMap(1, 32, 32, 1);
    game.CreatePCFromFile("DATA1\\none.dat", nullptr);
    game.ActivePC->Creature->Def->TCap = 5;
    game.ActivePC->Creature->CurHP = 10;
    game.GameInPlay = 1;
    game.MapEntryTurn = 0;
    game.MapShown = 1;
    ClearPrintedLines();
  }
  // A creature list of n slots, each holding a rat.
  void FillCreatures(int n) {
    // The new list is filled completely before the old one goes. Slots count from 1 and slot i
    // holds creature ID i; all the rats share the one definition taken from CreatureDefs.
    auto* list = new CVPList;
    list->Init(n);
    auto* def = static_cast<CGCreatureDef*>(game.CreatureDefs->Get(1));
    for (int i = 1; i <= n; ++i) {
      auto* rat = new CGCreature;
      rat->Init(static_cast<uint16_t>(i), def);
      rat->Cond1 = 200;
      list->Set(i, rat);
    }
    // The creatures are deleted one by one before their list. A null list ends the loop at once,
    // and deleting an empty slot does nothing.
    for (int i = 1; game.CreatureList && i <= game.CreatureList->GetSize(); ++i)
      delete static_cast<CGCreature*>(game.CreatureList->Get(i));
    delete game.CreatureList;
    // Between the delete above and this assignment game.CreatureList dangles, so no call into the
    // game may come between them.
    game.CreatureList = list;
  }
};

void BM_EndOfTurnDisplayOff(benchmark::State& state) {
  Game g;
  g.FillCreatures(static_cast<int>(state.range(0)));
  g.game.DisplayOn = 0;
  int turns = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.game.EndOfTurn());
    // Messages are dropped after every 1024th turn with the clock stopped. Pausing has a cost of
    // its own, so it is not done each turn.
    if (++turns % 1024 == 0) {
      state.PauseTiming();
      ClearPrintedLines();
      state.ResumeTiming();
    }
  }
  // Counts slots rather than turns: 10 turns over 10,000 slots are 100,000 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EndOfTurnDisplayOff)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_StepTurnAndRedraw(benchmark::State& state) {
  Game g;
  int32_t dx = 1;
  int steps = 0;
  for (auto _ : state) {
    // The party walks to and fro between columns 24 and 40, so the walk never nears the edges of
    // the 64-cell map however many steps are run.
    if (g.game.PartyX >= 40) dx = -1;
    if (g.game.PartyX <= 24) dx = 1;
    // Only a step that returns 2 is followed by the end of the turn.
    if (g.game.MovePartyStep(dx, 0) == 2) g.game.EndPlayerTurn();
    if (++steps % 1024 == 0) {
      state.PauseTiming();
      ClearPrintedLines();
      state.ResumeTiming();
    }
  }
  state.SetBytesProcessed(state.iterations() * FrameBytes());
}
BENCHMARK(BM_StepTurnAndRedraw)->Unit(benchmark::kMicrosecond);

void BM_MemcpyOfFrame(benchmark::State& state) { bench::MemcpyBaseline(state, static_cast<size_t>(FrameBytes())); }
BENCHMARK(BM_MemcpyOfFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The trailing numbers scale a pair by its slots: 10,000 against 100 is 100 times the work, so a
  // turn taking 100 times as long reads as 1x.
  return bench::RunWithRatios(
      argc, argv,
      {{"BM_EndOfTurnDisplayOff/10000", "BM_EndOfTurnDisplayOff/100", "linear: about 1x per slot", 10000, 100},
       {"BM_EndOfTurnDisplayOff/1000", "BM_EndOfTurnDisplayOff/100", "linear: about 1x per slot", 1000, 100},
       {"BM_StepTurnAndRedraw", "BM_MemcpyOfFrame", "at most 5x"}});
}
