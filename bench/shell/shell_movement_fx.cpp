// A step of the movement command on open ground against one full redraw of
// the overhead screen (11 x 11 cells at scale 2), and the effects over that
// screen (the overlay over every cell, one cell's flash, the view's tint and
// a circle of tiles) against a memcpy of the screen's frame bytes, each on a
// 16 x 16 and a 1024 x 1024 map. Waits cost no time on the headless clock.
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
#include "display/tile_ol_fx.h"
#include "display/tile_set.h"
#include "display/tile_set_file.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "platform/win.h"
#include "shell/game_services.h"
#include "world/game.h"
#include "world/game_ui_control.h"

namespace {

// Times single calls on a prepared game and sets each against a reference. Every benchmark except
// the memcpy one builds its own Game, which is given WriteScenario, changes to the map of the
// asked side and sets up a character; the loop then repeats one operation on it. All report
// FrameBytes for each iteration, so their byte rates can be compared directly. main removes the
// scenario directory only after the runs, because the games load from it.
constexpr int kCells = 11, kScale = 2, kFrame = 32;

// The side is 11 * 32 * 2 = 704 pixels, so a frame at 4 bytes a pixel is 704 * 704 * 4 = 1,982,464
// bytes.
int64_t FrameBytes() {
  const int64_t side = int64_t{kCells} * kFrame * kScale;
  return side * side * 4;
}

// Maps 1 (64 cells a side), 2 (16) and 3 (1024) of grass, each with a tree
// (a blocking tile) here and there.
void WriteScenario() {
  // Every Game is given this function, so the flag keeps the files from being written again within
  // one process.
  static bool written = false;
  if (written) return;
  written = true;
  const auto root = std::filesystem::temp_directory_path() / "drelm_bench_movement_fx";
  std::filesystem::create_directories(root / "DATA1");
  // The paths below are relative, so the directory has to be current before the first write and
  // stay so while games load from it.
  std::filesystem::current_path(root);
  bench::WriteWholeFile("DATA1/TILESET.dat",
                        "QUORVELDAN1987 DATA V1\nFS: 1 32 32 4 4\nF: 1 2\nEND\nTS: 1 4 1\n"
                        "T: 1 1 ; UNBLOCKED LAND 0 \"Grass\"\nT: 2 2 ; BLOCKED BLOCKED 0 \"Tree\"\n");
  for (int id = 1; id <= 2; ++id) {
    CBArray frame;
    frame.Init(kFrame, kFrame, 4);
    // The first byte tells the two frames apart: 90 for frame 1 and 180 for frame 2, both within a
    // byte.
    const uint8_t pixel[4] = {static_cast<uint8_t>(90 * id), 60, 30, 0};
    frame.FillPattern(pixel, 4);
    frame.Save(("DATA1\\" + std::to_string(id) + ".til").c_str());
  }
  const int sides[3] = {64, 16, 1024};
  for (int m = 0; m < 3; ++m) {
    CBArray grid;
    grid.Init(sides[m], sides[m], 2);
    const uint8_t cell[2] = {1, 0};
    grid.FillPattern(cell, 2);
    // Cells take two bytes, so cell i starts at i * 2. With a step of 53 from 7, row 33 of the
    // 64-cell map gets one tree, at cell 7 + 40 * 53 = 2127 = 33 * 64 + 15. That is column 15,
    // clear of the columns 24 to 40 that BM_MoveCmd walks.
    for (int i = 7; i < sides[m] * sides[m]; i += 53) grid.data[i * 2] = 2;
    grid.Save(("DATA1\\" + std::to_string(m + 1) + ".map").c_str());
  }
}

struct Game : bench::PlacedGame {
  explicit Game(int side) : PlacedGame(&WriteScenario, kCells * kFrame * kScale, kCells, kScale, true) {
    // Any side other than 64 or 16 selects map 3, so callers must pass 64, 16 or 1024. The party
    // starts at (side / 2, side / 2 + 1), which is (32, 33) on map 1.
    const uint16_t map = side == 64 ? 1 : side == 16 ? 2 : 3;
    game.ChangeMap(map, side / 2, side / 2 + 1, 1);
    // Has to come before the lines below, which write through ActivePC.
    game.CreatePCFromFile("DATA1\\none.dat", nullptr);
    game.ActivePC->Creature->Def->TCap = 5;  // walks on land
    game.ActivePC->Creature->CurHP = 10;
    game.GameInPlay = 1;
    game.MapEntryTurn = 0;
    game.MapShown = 1;
    game.SoundOn = 0;
    game.RedrawAll();
    ClearPrintedLines();
  }
};

// East and back west along a row of open ground.
void BM_MoveCmd(benchmark::State& state) {
  Game g(64);
  const int32_t row = g.game.PartyY;
  int n = 0;
  bool east = true;
  for (auto _ : state) {
    // The party turns at columns 40 and 24, so from its start at 32 it goes back and forth over 16
    // cells and stays away from the map's edges and the tree in its row.
    if (g.game.PartyX >= 40) east = false;
    if (g.game.PartyX <= 24) east = true;
    MoveCmd(&g.game, east ? 1 : -1, 0, east ? "EAST" : "WEST");
    // Printed lines are dropped every 1024 steps with the timer paused, so they neither pile up
    // over a long run nor add to the step's time.
    if (++n % 1024 == 0) {
      state.PauseTiming();
      ClearPrintedLines();
      if (!g.game.GameInPlay) state.SkipWithError("the game ended");
      state.ResumeTiming();
    }
  }
  if (g.game.PartyY != row || g.game.PartyX == 32) state.SkipWithError("the party did not walk its row");
  // A step is credited with a whole frame, as BM_FullRedraw is, so the two rates differ only by
  // time.
  state.SetBytesProcessed(state.iterations() * FrameBytes());
}
BENCHMARK(BM_MoveCmd)->Unit(benchmark::kMicrosecond);

void BM_FullRedraw(benchmark::State& state) {
  Game g(64);
  for (auto _ : state)
    if (!g.game.RedrawAll()) state.SkipWithError("the redraw failed");
  state.SetBytesProcessed(state.iterations() * FrameBytes());
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMicrosecond);

void BM_DrawMulti(benchmark::State& state) {
  Game g(static_cast<int>(state.range(0)));
  // One overlay object serves the whole run: Init comes before the loop and Restore after it, so
  // neither is part of the measured time.
  CTileOLFX fx;
  fx.Init(&g.display);
  for (auto _ : state)
    if (!fx.DrawMulti(11, 0, nullptr)) state.SkipWithError("the overlay failed");
  fx.Restore();
  state.SetBytesProcessed(state.iterations() * FrameBytes());
}
// The view of 11 cells fits in both map sides, so the same number of cells is covered and a gap
// between the two results comes from the map's size.
BENCHMARK(BM_DrawMulti)->Arg(16)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_FlashTileFX(benchmark::State& state) {
  Game g(static_cast<int>(state.range(0)));
  // The cell is taken relative to the party, one column east of it, so it lies next to the party
  // on either map.
  for (auto _ : state)
    if (!g.game.FlashTileFX(3, 0, g.game.PartyX + 1, g.game.PartyY, 0, 255, 0, 0))
      state.SkipWithError("the flash failed");
  state.SetBytesProcessed(state.iterations() * FrameBytes());
}
BENCHMARK(BM_FlashTileFX)->Arg(16)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_TintViewFX(benchmark::State& state) {
  Game g(static_cast<int>(state.range(0)));
  for (auto _ : state)
    if (!g.game.TintViewFX(1, 0)) state.SkipWithError("the tint failed");
  state.SetBytesProcessed(state.iterations() * FrameBytes());
}
BENCHMARK(BM_TintViewFX)->Arg(16)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_FXCircleIterator(benchmark::State& state) {
  Game g(static_cast<int>(state.range(0)));
  // The circle is centred on the party's own cell, so both map sizes run it from the middle of the
  // map.
  for (auto _ : state)
    if (!g.game.FXCircleIterator(g.game.PartyX, g.game.PartyY, 4, 1, 2, 0)) state.SkipWithError("the circle failed");
  state.SetBytesProcessed(state.iterations() * FrameBytes());
}
BENCHMARK(BM_FXCircleIterator)->Arg(16)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_MemcpyOfFrame(benchmark::State& state) { bench::MemcpyBaseline(state, static_cast<size_t>(FrameBytes())); }
BENCHMARK(BM_MemcpyOfFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Each entry names the measured benchmark, then its reference, then the expected bound. Names
  // must match the registered ones, with the argument after a slash where there is one.
  int result = bench::RunWithRatios(argc, argv,
                                    {{"BM_MoveCmd", "BM_FullRedraw", "at most 1.5x"},
                                     {"BM_DrawMulti/16", "BM_MemcpyOfFrame", "at most 4x"},
                                     {"BM_FlashTileFX/16", "BM_MemcpyOfFrame", "at most 4x"},
                                     {"BM_DrawMulti/1024", "BM_DrawMulti/16", "within 10%"},
                                     {"BM_FlashTileFX/1024", "BM_FlashTileFX/16", "within 10%"},
                                     {"BM_TintViewFX/1024", "BM_TintViewFX/16", "within 10%"},
                                     {"BM_FXCircleIterator/1024", "BM_FXCircleIterator/16", "within 10%"}});
  // The process leaves the directory before deleting it, and the error code keeps a failed removal
  // from throwing, so the result of the runs is still returned.
  std::error_code error;
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(std::filesystem::temp_directory_path() / "drelm_bench_movement_fx", error);
  return result;
}
