// The creatures' turns and fights: a world turn over 100, 1,000 and 10,000
// wandering and hostile creatures (and 100 on a small and a large map), a
// creature's blow at another against the draws it makes, the target search
// that finds nothing against reading the same cells, the free-cell search
// on a full large map against a walk of its cell heads, and the encounter
// table's pick and load.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "map_game.h"
#include "ratio_report.h"
#include "reader_pass.h"
#include "whole_file.h"

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/enc_table.h"
#include "data/maps/placed_objects.h"
#include "display/m_display.h"
#include "display/tile_set.h"
#include "display/tile_set_file.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/lists/vp_list.h"
#include "framework/media/os_window.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "platform/win.h"
#include "world/game.h"
#include "world/game_ui_control.h"
#include "world/maps/q_map.h"

namespace {

// Measures pieces of the creature and encounter code, each beside a plain loop or a smaller case
// that shows what the work should cost. Turn, blow and search benchmarks build a Game on one of
// three generated maps and fill it through PlaceCreatures where creatures are needed; the table
// benchmarks call WriteScenario themselves and need no game. Set-up is done before the timed loop,
// and main pairs the results by benchmark name.
constexpr int kLarge = 1024, kSmall = 16;

// Maps 1 (1024 x 1024 grass), 2 (16 x 16 grass) and 3 (1024 x 1024 walls).
void WriteScenario() {
  // Called from many benchmarks, some of which the library may run several times, so the files are
  // written on the first call only. That call also makes the directory current, which the relative
  // paths used later depend on.
  static bool written = false;
  if (written) return;
  written = true;
  const auto root = std::filesystem::temp_directory_path() / "drelm_bench_combat";
  std::filesystem::create_directories(root / "DATA1");
  std::filesystem::current_path(root);
  bench::WriteWholeFile("DATA1/TILESET.dat",
                        "QUORVELDAN1987 DATA V1\nFS: 1 4 4 4 4\nF: 1 3\nEND\nTS: 1 4 1\n"
                        "T: 1 1 ; UNBLOCKED LAND 0 \"Grass\"\nT: 2 2 ; BLOCKED BLOCKED 0 \"Rat\"\n"
                        "T: 3 3 ; BLOCKED BLOCKED 0 \"Wall\"\n");
  // Creature definition 1 is the one PlaceCreatures asks for by number.
  bench::WriteWholeFile("DATA1/objdefs.dat",
                        "QUORVELDAN1987 DATA V1\nCLIST: 1\nC: 1 \"Rat\" 2 1 LAND HOSTILE 4 10 1 1 3 0 5 0\nEND\n");
  for (int id = 1; id <= 3; ++id) {
    CBArray frame;
    frame.Init(4, 4, 4);
    // Gives 60, 120 and 180 for the three frames, all within a byte.
    const uint8_t pixel[4] = {static_cast<uint8_t>(60 * id), 60, 30, 0};
    frame.FillPattern(pixel, 4);
    frame.Save(("DATA1\\" + std::to_string(id) + ".til").c_str());
  }
  // Map 3 is filled with tile 3, the blocked wall, so that the free-cell search has no cell to
  // find there.
  const struct {
    int map, side;
    uint8_t tile;
  } grids[] = {{1, kLarge, 1}, {2, kSmall, 1}, {3, kLarge, 3}};
  for (const auto& g : grids) {
    bench::WriteGridMap(g.map, g.side, g.tile);
  }
  std::string table = "ENCTABLE: 10000 1 100 100000\n";
  // The number after ENC runs through 2 to 7 and then 1 again: entry 6 gets 7, entry 7 gets 1 and
  // entry 10000 gets 1 + 4 = 5. The ten entries of the second table stay in the same range of 1 to
  // 7, so the tables differ mainly in length.
  for (int i = 1; i <= 10000; ++i) table += "ENC: " + std::to_string(1 + i % 7) + " CREATURE 1\nTCAP: LAND\n";
  bench::WriteWholeFile("DATA1/enctab1.dat", table);
  bench::WriteWholeFile("DATA1/enctab2.dat",
                        "ENCTABLE: 10 1 100 100000\n"
                        "ENC: 1 CREATURE 1\nENC: 2 CREATURE 1\nENC: 3 CREATURE 1\n"
                        "ENC: 4 CREATURE 1\nENC: 5 CREATURE 1\nENC: 6 CREATURE 1\n"
                        "ENC: 7 CREATURE 1\nENC: 1 CREATURE 1\nENC: 2 CREATURE 1\n"
                        "ENC: 3 CREATURE 1\n");
}

struct Game : bench::PlacedGame {
  explicit Game(uint16_t map) : PlacedGame(&WriteScenario, 64, 5, 1) {
    game.ChangeMap(map, 0, 0, 1);
    game.CreatePCFromFile("DATA1\\none.dat", nullptr);
    game.ActivePC->Creature->Def->TCap = 5;
    game.ActivePC->Creature->CurHP = 10000;
    game.GameInPlay = 1;
    game.MapEntryTurn = 0;
    game.DisplayOn = 0;
    game.SoundOn = 0;
    game.Verbosity = 0;
    // The party is kept in the corner. The nearest creature is placed at (2, 2), two cells off on
    // both axes, while AIDist is 1.
    game.PartyX = game.PartyY = 0;
    ClearPrintedLines();
  }
  // n creatures on every step-th cell of rows from (2, 2) on, half
  // wandering, half hostile with an aggression range that never reaches the
  // party; rows hold at most rowCells creatures.
  void PlaceCreatures(int n, int step = 2, int rowCells = 1 << 30) {
    // Rows are filled from the left until n are placed. With step 2 a row of the large map takes
    // 511 creatures (columns 2 to 1022), so 10,000 fill 19 rows and put 291 in the next. Placing
    // ends early at the map's edge or at the first creature that cannot be made, so n has to fit:
    // the small map takes only 7 rows of 7 at step 2.
    int placed = 0;
    for (int y = 2; placed < n && y < game.MapHeight; y += step) {
      int inRow = 0;
      for (int x = 2; placed < n && x < game.MapWidth && inRow < rowCells; x += step, ++inRow) {
        CGCreature* c = game.CreateApplyCreature(1, static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
        if (!c) return;
        // Each creature is anchored to the cell it was placed on.
        c->AnchorX = c->X, c->AnchorY = c->Y;
        // Modes alternate by placing order, 5 for the first creature and 3 for the second, so any
        // even n is split in equal halves.
        c->AIMode = placed % 2 ? 3 : 5;
        c->AIDist = 1;
        ++placed;
      }
    }
  }
};

// Shared body of the turn benchmarks. The same game runs on from turn to turn, so creatures move
// from where the last turn left them and are not put back.
void EndOfTurns(benchmark::State& state, uint16_t map, int n, int step = 2, int rowCells = 1 << 30) {
  Game g(map);
  g.PlaceCreatures(n, step, rowCells);
  int turns = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.game.EndOfTurn());
    // Clearing every 1024 turns with the timer paused bounds the stored lines without charging
    // their removal to a turn.
    if (++turns % 1024 == 0) {
      state.PauseTiming();
      ClearPrintedLines();
      state.ResumeTiming();
    }
  }
  // Counts one item for each creature in each turn, which makes the rate a cost per creature.
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_EndOfTurnCreatures(benchmark::State& state) { EndOfTurns(state, 1, static_cast<int>(state.range(0))); }
BENCHMARK(BM_EndOfTurnCreatures)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same block of 10 x 10 creatures on both maps.
void BM_EndOfTurn100SmallMap(benchmark::State& state) { EndOfTurns(state, 2, 100, 1, 10); }
BENCHMARK(BM_EndOfTurn100SmallMap)->Unit(benchmark::kMicrosecond);
// Differs from the small-map run only in the map number. Step 1 with 10 in a row puts the block on
// columns and rows 2 to 11, which fit in 16 cells.
void BM_EndOfTurn100LargeMap(benchmark::State& state) { EndOfTurns(state, 1, 100, 1, 10); }
BENCHMARK(BM_EndOfTurn100LargeMap)->Unit(benchmark::kMicrosecond);

void BM_DoAttackCreatureOnCreature(benchmark::State& state) {
  Game g(2);
  g.PlaceCreatures(2);
  // The list counts from 1, and the two creatures just placed are its first two.
  auto* a = static_cast<CGCreature*>(g.game.CreatureList->Get(1));
  auto* b = static_cast<CGCreature*>(g.game.CreatureList->Get(2));
  for (auto _ : state) {
    // Hit points are refilled before each blow, so damage never adds up over the run and b is
    // alive for every attack.
    b->CurHP = 30000;
    benchmark::DoNotOptimize(g.game.DoAttack(a, b));
  }
}
BENCHMARK(BM_DoAttackCreatureOnCreature);

void BM_RollAndDice(benchmark::State& state) {
  for (auto _ : state) {
    // One number from 1 to 100 and one dice roll make up the reference, with none of the blow's
    // other work.
    benchmark::DoNotOptimize(RandomInt(1, 100));
    benchmark::DoNotOptimize(DiceRoll(1, 3, 0));
  }
}
BENCHMARK(BM_RollAndDice);

// Used as the search range of the game and as the ring count of the plain read, so both cover the
// same cells.
constexpr int kSearch = 8;

void BM_FindLOSTargetNone(benchmark::State& state) {
  Game g(1);
  g.PlaceCreatures(1);
  auto* c = static_cast<CGCreature*>(g.game.CreatureList->Get(1));
  // The creature is taken off the map by its old position before X and Y change, then added at the
  // new one. In another order the map's index would keep it at a cell it has left. At (500, 500)
  // it is far more than 8 cells from the party in the corner, and no other creature was placed, so
  // there is nothing to find.
  g.game.RemoveObjectFromMap(c->X, c->Y, kQMCreature, c->ObjID);
  c->X = c->Y = 500;
  g.game.QMap->Add(500, 500, kQMCreature, c->ObjID);
  c->TargetFlags = 0;
  c->AIMode = 8;
  g.game.EncRange = kSearch;
  uint8_t party = 0;
  for (auto _ : state) benchmark::DoNotOptimize(g.game.FindLOSTarget(c, &party));
}
BENCHMARK(BM_FindLOSTargetNone);

// The same cells, read straight from the map's cells in the same order.
void BM_ReadSearchCells(benchmark::State& state) {
  Game g(1);
  const uint16_t* cells = g.game.MapCells;
  const int32_t w = g.game.MapWidth;
  const int32_t x = 500, y = 500;
  for (auto _ : state) {
    uint32_t sum = 0;
    // Ring r has 8 * r cells, so the rings 1 to 8 read 8 * 36 = 288 cells, the 17 x 17 square
    // without its centre. Columns and rows stay within 492 to 508, so no bounds test is needed.
    for (int32_t r = 1; r <= kSearch; ++r) {
      sum += cells[(y - r) * w + x] + cells[y * w + x + r] + cells[(y + r) * w + x] + cells[y * w + x - r];
      for (int32_t i = 0; i < 2 * r; ++i) {
        // The middles of the four sides were added before this loop, so i == r would count them
        // twice. Stopping i at 2 * r - 1 leaves each corner to one side only.
        if (i == r) continue;
        sum += cells[(y - r) * w + x - r + i] + cells[(y - r + i) * w + x + r] + cells[(y + r) * w + x + r - i] +
               cells[(y + r - i) * w + x - r];
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ReadSearchCells);

void BM_GetRandomFreePosFullMap(benchmark::State& state) {
  Game g(3);
  int32_t x = 0, y = 0;
  // No cell of this map is free, so every call is the worst case. The item count is the map's
  // 1,048,576 cells, the same as in BM_WalkCellHeads.
  for (auto _ : state) benchmark::DoNotOptimize(g.game.GetRandomFreePos(&x, &y, 5));
  state.SetItemsProcessed(state.iterations() * int64_t{kLarge} * kLarge);
}
BENCHMARK(BM_GetRandomFreePosFullMap)->Unit(benchmark::kMillisecond);

void BM_WalkCellHeads(benchmark::State& state) {
  Game g(3);
  for (auto _ : state) {
    uint32_t sum = 0;
    for (int y = 0; y < kLarge; ++y)
      for (int x = 0; x < kLarge; ++x) sum += g.game.QMap->GetTopIndex(x, y) + g.game.MapCells[y * kLarge + x];
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * int64_t{kLarge} * kLarge);
}
BENCHMARK(BM_WalkCellHeads)->Unit(benchmark::kMillisecond);

// Loads the table once before timing, so only the pick is measured. LoadEncTable hands the table
// over through the pointer, and held deletes it at the end.
void Picks(benchmark::State& state, uint16_t number) {
  WriteScenario();
  CGEncTable* table = nullptr;
  LoadEncTable(&table, 1, number);
  std::unique_ptr<CGEncTable> held(table);
  for (auto _ : state) benchmark::DoNotOptimize(table->Pick(2));
}
void BM_PickOf10000(benchmark::State& state) { Picks(state, 1); }
BENCHMARK(BM_PickOf10000);
void BM_PickOf10(benchmark::State& state) { Picks(state, 2); }
BENCHMARK(BM_PickOf10);

void BM_LoadEncTable10000(benchmark::State& state) {
  WriteScenario();
  for (auto _ : state) {
    CGEncTable* table = nullptr;
    LoadEncTable(&table, 1, 1);
    // The table is freed inside the timed loop, so the result is the cost of a load and its
    // release together, and memory does not grow with the iterations.
    delete table;
  }
}
BENCHMARK(BM_LoadEncTable10000)->Unit(benchmark::kMicrosecond);

void BM_PlainReadEncTable(benchmark::State& state) {
  WriteScenario();
  const std::string path = "DATA1/enctab1.dat";
  // The size is taken after WriteScenario, because the file has to exist by then.
  bench::PlainWholeRead(state, path, std::filesystem::file_size(path), "no table file");
}
BENCHMARK(BM_PlainReadEncTable)->Unit(benchmark::kMicrosecond);

// The data-file reader's own pass over the same table.
void BM_ReaderPassEncTable(benchmark::State& state) {
  WriteScenario();
  const std::string path = "DATA1/enctab1.dat";
  bench::DataFileReaderPass(state, path, std::filesystem::file_size(path), "no table file");
}
BENCHMARK(BM_ReaderPassEncTable)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The two counts at the end of an entry turn the ratio into one per creature: if 10,000
  // creatures take 100 times as long as 100, it reads 1x. Entries without counts compare whole
  // iterations.
  return bench::RunWithRatios(
      argc, argv,
      {{"BM_EndOfTurnCreatures/10000", "BM_EndOfTurnCreatures/100", "linear: about 1x per creature", 10000, 100},
       {"BM_EndOfTurnCreatures/1000", "BM_EndOfTurnCreatures/100", "linear: about 1x per creature", 1000, 100},
       {"BM_EndOfTurn100LargeMap", "BM_EndOfTurn100SmallMap", "about 1x"},
       {"BM_DoAttackCreatureOnCreature", "BM_RollAndDice", "at most 3x"},
       {"BM_FindLOSTargetNone", "BM_ReadSearchCells", "at most 5x"},
       {"BM_GetRandomFreePosFullMap", "BM_WalkCellHeads", "at most 3x"},
       {"BM_PickOf10000", "BM_PickOf10", "within 1.5x"},
       {"BM_LoadEncTable10000", "BM_PlainReadEncTable", "at most 5x"},
       {"BM_LoadEncTable10000", "BM_ReaderPassEncTable", "at most 3x"}});
}
