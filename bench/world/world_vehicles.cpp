// Vehicles and locations: leaving and boarding a craft among 60,000 vehicles
// against an empty list, and using a location into a map kept in memory with
// 10,000 objects on each map against 100.
#include <benchmark/benchmark.h>

#include "map_game.h"
#include "ratio_report.h"
#include "whole_file.h"

#include <filesystem>
#include <memory>
#include <string>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "display/m_display.h"
#include "display/tile_set.h"
#include "display/tile_set_file.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/game_ui_control.h"

namespace {

constexpr int kSide = 128;

std::filesystem::path Root() { return bench::ScenarioRoot("vehicles"); }

// A map of the memory group with n objects, a quarter of each kind, and at
// (1, 1) a door to the other map of the pair.
std::string MapFile(int n, int other) {
  // n = 100 gives 25 of each kind and n = 10,000 gives 2,500. The division drops a remainder, so n
  // should be a multiple of 4; the door comes on top of the n objects.
  const int each = n / 4;
  std::string text = "QUORVELDAN1987 DATA V1\nGROUP: 1\nMBUFFER: 1\n";
  // Both coordinates stay within 2 to 127, which keeps objects on the map and off the door's cell
  // (1, 1). For i = 1 the result is "9 3". The pattern repeats after 882 steps, so i = 883 gives
  // "9 3" again and objects of the larger maps share cells.
  auto pos = [](int i) {
    return std::to_string(2 + i * 7 % (kSide - 2)) + " " + std::to_string(2 + i * 13 / 7 % (kSide - 2));
  };
  text += "CLIST: " + std::to_string(each) + "\n";
  for (int i = 1; i <= each; ++i) text += "C: " + std::to_string(i) + " 1 " + pos(i) + "; 4 0 HOSTILE\n";
  text += "END\nLLIST: " + std::to_string(each + 1) + "\n";
  text += "L: 1 1 1 1 ; <NULL> " + std::to_string(other) + " 1 1 255\n";
  // The door has ID 1, so the other locations start at 2 and the list needs each + 1 slots.
  for (int i = 2; i <= each + 1; ++i) text += "L: " + std::to_string(i) + " 1 " + pos(i) + "\n";
  text += "END\nVLIST: " + std::to_string(each) + "\n";
  // The shift by 2 moves the vehicles along the same sequence of cells: vehicle 1 stands where
  // creature 3 does. The items below are shifted by 3.
  for (int i = 1; i <= each; ++i) text += "V: " + std::to_string(i) + " 1 " + pos(i + 2) + " 10\n";
  text += "END\nILIST: " + std::to_string(each) + "\n";
  for (int i = 1; i <= each; ++i) text += "I: " + std::to_string(i) + " 1 " + pos(i + 3) + "; 3 0\n";
  return text + "END\n";
}

void WriteScenario() {
  static bool written = false;
  if (written) return;
  written = true;
  Root();
  bench::WriteWholeFile("DATA1/TILESET.dat", "QUORVELDAN1987 DATA V1\nFS: 1 4 4 4 4\nF: 1 1\nEND\nTS: 1 4 1\nT: 1 1\n");
  CBArray frame;
  frame.Init(4, 4, 4);
  frame.Save("DATA1\\1.til");
  bench::WriteWholeFile("DATA1/objdefs.dat",
                        "QUORVELDAN1987 DATA V1\nCLIST: 1\nC: 1 \"Rat\" 1 1 LAND HOSTILE 4 10 1 1 3 0 5 0\nEND\n"
                        "LLIST: 1\nL: 1 \"Door\" 1 NORMAL NORMAL 0\nEND\nVLIST: 1\nV: 1 \"Raft\" 1 1 WATER 1.0 0\nEND\n"
                        "ILIST: 1\nI: 1 \"Gold\" 1 CURRENCY 10m\nEND\n");
  for (int m = 1; m <= 5; ++m) bench::WriteGridMap(m, kSide);
  bench::WriteWholeFile("DATA1/map1.dat", "QUORVELDAN1987 DATA V1\n");
  // The doors join the maps in pairs, 2 with 3 and 4 with 5, so two trips lead back to the start.
  // Both maps of a pair have the same number of objects.
  bench::WriteWholeFile("DATA1/map2.dat", MapFile(100, 3));
  bench::WriteWholeFile("DATA1/map3.dat", MapFile(100, 2));
  bench::WriteWholeFile("DATA1/map4.dat", MapFile(10000, 5));
  bench::WriteWholeFile("DATA1/map5.dat", MapFile(10000, 4));
}

struct Game : bench::MapGame {
  Game() : MapGame(&WriteScenario) {
    auto* pc = new CPCObject;
    pc->Init();
    pc->Creature->CurHP = 10;
    pc->Creature->Def->TCap = 2;
    game->ActivePC = pc;
    game->DisplayOn = 0;
  }
};

// X then B on one cell, with n other vehicles in the list.
void BM_ExitAndBoard(benchmark::State& state) {
  Game g;
  CGame* game = g.game.get();
  if (!game->ChangeMap(1, 0, 0, 1)) {
    state.SkipWithError("no map");
    return;
  }
  const int n = static_cast<int>(state.range(0));
  // The slot beyond the n vehicles leaves room for the craft the party steps out of; with n = 0 it
  // is the only one.
  game->VehicleList->Resize(n + 1);
  // The vehicles fill the square from (1, 1) to (100, 100) row by row, six to a cell at 60,000.
  // Vehicle i = 12,345 goes to (46, 24).
  for (int i = 0; i < n; ++i)
    game->CreateApplyVehicle(1, static_cast<int16_t>(1 + i % 100), static_cast<int16_t>(1 + i / 100 % 100));
  // This cell lies outside the square filled above, so the party's own craft is the only one there
  // to board.
  game->PartyX = game->PartyY = 120;
  // The party has to start aboard, since each round begins by leaving. A round ends aboard again,
  // which gives the next one the same start.
  game->ActivePC->Vehicle = game->CreateVehicle(1);
  game->GameInPlay = 1;
  for (auto _ : state) {
    if (!game->XitCmd() || !game->Board() || !game->ActivePC->Vehicle) state.SkipWithError("X or B failed");
    ClearPrintedLines();
  }
}
BENCHMARK(BM_ExitAndBoard)->Arg(0)->Arg(60000)->Unit(benchmark::kMicrosecond);

// A door to the other map of a memory group and back, with n objects on each map.
void BM_UseLocation(benchmark::State& state) {
  Game g;
  CGame* game = g.game.get();
  const uint16_t first = state.range(0) == 100 ? 2 : 4;
  // Both maps are visited once and the first is entered again before the clock starts, so the
  // first loads are not part of the time measured.
  if (!game->ChangeMap(first, 1, 1, 1) || !game->ChangeMap(first + 1, 1, 1, 1) || !game->ChangeMap(first, 1, 1, 1)) {
    state.SkipWithError("no maps");
    return;
  }
  for (auto _ : state) {
    // One round is two trips, out and back, so it ends on the map it began on.
    for (int i = 0; i < 2; ++i) {
      // The door is looked up again for each trip, because the previous trip changed the current
      // map and with it the location list.
      CGLocation* door = game->GetLocationAt(1, 1, 0);
      if (!door || game->UseLocation(door) != 1 || !(game->MapFlags & 2)) state.SkipWithError("the door failed");
    }
    ClearPrintedLines();
  }
}
BENCHMARK(BM_UseLocation)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  int result = bench::RunWithRatios(argc, argv,
                                    {{"BM_ExitAndBoard/60000", "BM_ExitAndBoard/0", "at most 1.5x"},
                                     {"BM_UseLocation/10000", "BM_UseLocation/100", "at most 1.5x"}});
  std::error_code error;
  // The process leaves the scenario directory before deleting it, as Windows does not remove a
  // directory that is in use as the current one.
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  // With the error code passed in, a failed removal neither throws nor alters the benchmark's
  // result.
  std::filesystem::remove_all(Root(), error);
  return result;
}
