// Sight, area powers, creatures and the effects table: CheckLOS over 50 and
// 200 cells against a loop reading the same cells' tiles and blocking bytes,
// on a 64 x 64 and a 1024 x 1024 map; DoAreaPowerCircle of radius 7 with the
// display off among 100 and 10,000 creatures on both maps; GetCreatureAt and
// RemoveCreature among 100 and 10,000 creatures; and LoadEffectTable of 1,000
// and 10,000 effects against reading the file whole.
#include <benchmark/benchmark.h>

#include "map_game.h"
#include "ratio_report.h"
#include "reader_pass.h"
#include "whole_file.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/characters/effect.h"
#include "data/characters/effects_table.h"
#include "data/characters/power.h"
#include "display/m_display.h"
#include "display/tile.h"
#include "display/tile_set.h"
#include "display/tile_set_file.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "world/creatures/power_rules.h"
#include "world/game.h"
#include "world/game_ui_control.h"

namespace {

std::filesystem::path Root() { return bench::ScenarioRoot("powers"); }

// Effects 1..n: each a power with a few of its keys.
std::string EffectsFile(int n) {
  std::string text = "QUORVELDAN1987 DATA V1\nLIST: " + std::to_string(n) + "\n";
  for (int i = 1; i <= n; ++i) {
    text += "DEF: " + std::to_string(i) + " POWER\nMESSAGE: \"Effect " + std::to_string(i) + "\"\n";
    text += "POWER: DAMAGE \"Spikes\"\nSAVE: 12\nSAVETYPE: REF\nDAMAGE: 1 6 2\nRID: 3\nPMESSAGE: \"Ouch %d\"\n";
  }
  return text;
}

// Maps 1 (64 x 64) and 2 (1024 x 1024) of open ground, tile 1; tile 2 blocks.
void WriteScenario() {
  static bool written = false;
  if (written) return;
  written = true;
  Root();
  bench::WriteWholeFile("DATA1/TILESET.dat",
                        "QUORVELDAN1987 DATA V1\nFS: 1 4 4 4 4\nF: 1 1\nEND\nTS: 1 4 1\nT: 1 1 ; UNBLOCKED LAND 0\n"
                        "T: 2 1 ; BLOCKED BLOCKED 0\n");
  CBArray frame;
  frame.Init(4, 4, 4);
  frame.Save("DATA1\\1.til");
  bench::WriteRatDefs(false);
  const int sides[2] = {64, 1024};
  for (int m = 0; m < 2; ++m) {
    bench::WriteGridMap(m + 1, sides[m]);
    bench::WriteWholeFile("DATA1/map" + std::to_string(m + 1) + ".dat", "QUORVELDAN1987 DATA V1\nCLIST: 16\nEND\n");
  }
  bench::WriteWholeFile("DATA1/effects1000.dat", EffectsFile(1000));
  bench::WriteWholeFile("DATA1/effects10000.dat", EffectsFile(10000));
}

// The i-th cell of the block of creatures by (cx, cy): rows of 9 from one
// row above it, so that the 14th is (cx, cy) itself.
void Inside(int i, int cx, int cy, int* x, int* y) {
  *x = cx - 4 + i % 9;
  *y = cy - 1 + i / 9;
}

// A game on map 1 (side 64) or 2 (side 1024) with its overhead display, the
// display off.
struct Game {
  std::unique_ptr<CTileSet> tiles;
  std::unique_ptr<CBArraySet> frames;
  std::unique_ptr<CMDisplay> display = std::make_unique<CMDisplay>();
  CGameUIControl control;
  std::unique_ptr<CGame> game = std::make_unique<CGame>();
  bool ok = false;
  explicit Game(int side) {
    WriteScenario();
    CTileSet* t = nullptr;
    CBArraySet* f = nullptr;
    LoadCreateTSFSByDataID(&t, &f, 1, nullptr);
    tiles.reset(t);
    frames.reset(f);
    display->Init(0, 0, 11, 9, 1);
    display->SetTileFrameSets(t, f);
    game->Init(&control, display.get(), 1);
    ok = game->ChangeMap(side == 64 ? 1 : 2, -1, -1, 1) == 1;
    game->DisplayOn = 0;
    ClearPrintedLines();
  }
  ~Game() { game.reset(); }
  int Side() const { return game->MapWidth; }
  // n creatures: the first `inside` within 7 cells of (cx, cy), the others
  // spread over the map outside 9 cells of it.
  bool Populate(int n, int cx, int cy, int inside) {
    const int side = Side();
    int placed = 0;
    for (int i = 0; i < inside && placed < n; ++i, ++placed) {
      int x = 0, y = 0;
      Inside(i, cx, cy, &x, &y);
      if (!game->CreateApplyCreature(1, static_cast<int16_t>(x), static_cast<int16_t>(y), 0)) return false;
    }
    for (int i = 0; placed < n; ++i) {
      const int x = static_cast<int>((i * 7919L) % side), y = static_cast<int>((i * 104729L / side) % side);
      if (std::abs(x - cx) <= 9 && std::abs(y - cy) <= 9) continue;
      if (!game->CreateApplyCreature(1, static_cast<int16_t>(x), static_cast<int16_t>(y), 0)) return false;
      ++placed;
    }
    ClearPrintedLines();
    return true;
  }
};

// The line of CheckLOS: n cells east and n/3 south of (5, 5).
void BM_CheckLOS(benchmark::State& state) {
  Game g(static_cast<int>(state.range(0)));
  const int n = static_cast<int>(state.range(1));
  if (!g.ok || g.Side() <= n + 5) {
    state.SkipWithError("no map for the line");
    return;
  }
  uint8_t result = 0;
  for (auto _ : state) {
    g.game->CheckLOS(&result, 5, 5, 5 + n, 5 + n / 3);
    benchmark::DoNotOptimize(result);
  }
  if (result != 1) state.SkipWithError("the line is not clear");
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CheckLOS)->Args({64, 50})->Args({1024, 50})->Args({1024, 200})->Unit(benchmark::kNanosecond);

// The reference: the same cells of the line, their tiles read from the map
// and each tile's blocking byte from the tile set.
void BM_ReadLineCells(benchmark::State& state) {
  Game g(static_cast<int>(state.range(0)));
  const int n = static_cast<int>(state.range(1));
  if (!g.ok) {
    state.SkipWithError("no map");
    return;
  }
  std::vector<int32_t> cells;
  for (int i = 1; i < n; ++i) cells.push_back((5 + i / 3) * g.Side() + 5 + i);
  CTileSet* set = g.game->OHTileSet;
  for (auto _ : state) {
    int blocked = 0;
    for (int32_t c : cells) {
      const uint16_t id = g.game->MapCells[c];
      if (id != 0) {
        CTile* tile = set->Get(id);
        blocked += tile && tile->blocking == 2;
      }
    }
    benchmark::DoNotOptimize(blocked);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReadLineCells)->Args({1024, 200})->Unit(benchmark::kNanosecond);

// A stun power of radius 7 around the creature at the centre, 20 creatures
// in the circle; the other creatures of the map lie outside it.
void BM_DoAreaPowerCircle(benchmark::State& state) {
  Game g(static_cast<int>(state.range(0)));
  const int c = g.Side() / 2;
  if (!g.ok || !g.Populate(static_cast<int>(state.range(1)), c, c, 20)) {
    state.SkipWithError("no map with its creatures");
    return;
  }
  CGCreature* centre = g.game->GetCreatureAt(c, c, 0);
  auto* effects = new CVPList;
  effects->Init(2);
  auto* effect = new CGEffect;
  effect->Type = kEffectPower;
  effect->GameID = 1;
  auto* stun = new CGPower;
  stun->PowerType = kPowerStun;
  stun->EffectID = 1;
  stun->Duration = 1;
  effect->RefObject = stun;
  effects->Set(1, effect);
  g.game->Effects = effects;  // freed with the game's definitions
  CGPower circle;
  circle.PowerType = kPowerCircle;
  circle.IDLow = 1;
  circle.IDHigh = 7;
  if (!centre) {
    state.SkipWithError("nobody at the centre");
    return;
  }
  for (auto _ : state) {
    if (!g.game->DoAreaPowerCircle(0, &circle, centre, nullptr, nullptr)) state.SkipWithError("the circle failed");
    ClearPrintedLines();
  }
}
BENCHMARK(BM_DoAreaPowerCircle)
    ->Args({64, 100})
    ->Args({64, 10000})
    ->Args({1024, 100})
    ->Args({1024, 10000})
    ->Unit(benchmark::kMicrosecond);

void BM_GetCreatureAt(benchmark::State& state) {
  Game g(1024);
  const int c = 512;
  if (!g.ok || !g.Populate(static_cast<int>(state.range(0)), c, c, 20)) {
    state.SkipWithError("no map with its creatures");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    int x = 0, y = 0;
    Inside(i % 18, c, c, &x, &y);
    CGCreature* found = g.game->GetCreatureAt(x, y, 0);
    benchmark::DoNotOptimize(found);
    ++i;
  }
}
BENCHMARK(BM_GetCreatureAt)->Arg(100)->Arg(10000)->Unit(benchmark::kNanosecond);

// Removes the 20 creatures by the centre (timed) and makes them again (not timed).
void BM_RemoveCreature(benchmark::State& state) {
  Game g(1024);
  const int c = 512;
  if (!g.ok || !g.Populate(static_cast<int>(state.range(0)), c, c, 20)) {
    state.SkipWithError("no map with its creatures");
    return;
  }
  std::vector<CGCreature*> batch;
  for (auto _ : state) {
    state.PauseTiming();
    batch.clear();
    for (int i = 0; i < 20; ++i) {
      int x = 0, y = 0;
      Inside(i, c, c, &x, &y);
      CGCreature* creature = g.game->GetCreatureAt(x, y, 0);
      if (!creature) creature = g.game->CreateApplyCreature(1, static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
      batch.push_back(creature);
    }
    state.ResumeTiming();
    for (CGCreature* creature : batch)
      if (!g.game->RemoveCreature(creature)) state.SkipWithError("a removal failed");
  }
  state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_RemoveCreature)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_LoadEffectTable(benchmark::State& state) {
  WriteScenario();
  const std::string path = "DATA1\\effects" + std::to_string(state.range(0)) + ".dat";
  for (auto _ : state) {
    CVPList* list = nullptr;
    if (!LoadEffectTable(&list, path.c_str(), 1)) state.SkipWithError("the table did not load");
    state.PauseTiming();
    FreeEffectTable(list);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadEffectTable)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PlainWholeRead(benchmark::State& state) {
  WriteScenario();
  bench::PlainWholeRead(state, "DATA1/effects10000.dat", std::filesystem::file_size("DATA1/effects10000.dat"),
                        "no effects file");
}
BENCHMARK(BM_PlainWholeRead)->Unit(benchmark::kMillisecond);

// The data-file reader's own pass over the same file.
void BM_ReaderPass(benchmark::State& state) {
  WriteScenario();
  bench::DataFileReaderPass(state, "DATA1/effects10000.dat", std::filesystem::file_size("DATA1/effects10000.dat"),
                            "no effects file");
}
BENCHMARK(BM_ReaderPass)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  int result =
      bench::RunWithRatios(argc, argv,
                           {{"BM_CheckLOS/1024/200", "BM_ReadLineCells/1024/200", "at most 2x"},
                            {"BM_CheckLOS/1024/200", "BM_CheckLOS/1024/50", "about 4x: linear"},
                            {"BM_CheckLOS/1024/50", "BM_CheckLOS/64/50", "about 1x: flat"},
                            {"BM_DoAreaPowerCircle/64/10000", "BM_DoAreaPowerCircle/64/100", "within 1.1x: flat"},
                            {"BM_DoAreaPowerCircle/1024/100", "BM_DoAreaPowerCircle/64/100", "within 1.1x: flat"},
                            {"BM_DoAreaPowerCircle/1024/10000", "BM_DoAreaPowerCircle/64/100", "within 1.1x: flat"},
                            {"BM_GetCreatureAt/10000", "BM_GetCreatureAt/100", "about 1x: flat"},
                            {"BM_RemoveCreature/10000", "BM_RemoveCreature/100", "about 1x: flat"},
                            {"BM_LoadEffectTable/10000", "BM_LoadEffectTable/1000", "about 10x: linear"},
                            {"BM_LoadEffectTable/10000", "BM_ReaderPass", "at most 3x"},
                            {"BM_LoadEffectTable/10000", "BM_PlainWholeRead"}});
  std::error_code error;
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(Root(), error);
  return result;
}
