// The scripts' map-object commands: switching 1,000 items off and on over
// short and long lists, making items and creatures, moving the bottom item of
// a tall stack over small and large maps, testing 10,000 creatures against a
// plain loop over them, and shifting the creatures of a 1024 x 1024 map
// against a plain walk of its cells with the same moves.
#include <benchmark/benchmark.h>

#include "map_game.h"
#include "ratio_report.h"
#include "whole_file.h"

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/maps/placed_objects.h"
#include "display/m_display.h"
#include "display/tile_set.h"
#include "display/tile_set_file.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/lists/vp_list.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "script/script_words.h"
#include "world/game.h"
#include "world/game_ui_control.h"
#include "world/maps/q_map.h"

namespace {

std::filesystem::path Root() {
  static std::filesystem::path root = [] {
    auto r = std::filesystem::temp_directory_path() / "drelm_bench_script_objects";
    std::filesystem::remove_all(r);
    std::filesystem::create_directories(r / "DATA1");
    std::filesystem::current_path(r);
    bench::WriteWholeFile("DATA1/TILESET.dat",
                          "QUORVELDAN1987 DATA V1\nFS: 1 4 4 4 4\nF: 1 1\nEND\nTS: 1 4 1\nT: 1 1\nT: 2 1\n");
    CBArray frame;
    frame.Init(4, 4, 4);
    frame.Save("DATA1\\1.til");
    bench::WriteWholeFile("DATA1/objdefs.dat",
                          "QUORVELDAN1987 DATA V1\nCLIST: 1\nC: 1 \"Villager\" 2 1 LAND STATIC 4 10 1 1 3 0 5 0\nEND\n"
                          "ILIST: 1\nI: 1 \"Gold\" 2 CURRENCY 10m\nEND\n");
    return r;
  }();
  return root;
}

// Map `id`: a side x side grid of ground and the lists given.
void WriteMap(int id, int side, const std::string& lists) {
  Root();
  bench::WriteGridMap(static_cast<uint16_t>(id), side);
  bench::WriteWholeFile("DATA1/map" + std::to_string(id) + ".dat", "QUORVELDAN1987 DATA V1\n" + lists);
}

// n items (the first `off` of them off) spread over a map of the side.
std::string Items(int size, int n, int side, int off = 0) {
  std::string text = "ILIST: " + std::to_string(size) + "\n";
  for (int i = 1; i <= n; ++i) {
    text += "I: " + std::to_string(i) + " 1 " + std::to_string(i % side) + " " + std::to_string(i / side % side) +
            "; 1 0\n";
    if (i <= off) text += "ISTATEOFF\n";
  }
  return text + "END\n";
}

// n creatures, one a cell row by row from the top left, every other cell.
std::string Creatures(int size, int n, int side) {
  std::string text = "CLIST: " + std::to_string(size) + "\n";
  for (int i = 1; i <= n; ++i) {
    const int cell = 2 * (i - 1);
    text += "C: " + std::to_string(i) + " 1 " + std::to_string(cell % side) + " " + std::to_string(cell / side) + "\n";
  }
  return text + "END\n";
}

// A game on a map, with an overhead display whose overlay covers it.
struct Game : bench::MapGame {
  explicit Game(int map) : MapGame([] { Root(); }) {
    game->ChangeMap(static_cast<uint16_t>(map), 0, 0, 1);
    game->ScriptRedraw = 0;
  }
  // Runs one command line; false when it failed.
  bool Run(const std::string& word, const std::vector<std::string>& args) {
    CScriptCommand line;
    line.Init(static_cast<int16_t>(args.size()));
    for (size_t i = 0; i < args.size(); ++i) line.CopyArg(static_cast<int>(i), args[i].c_str());
    line.Code = GetScriptCommandCode(word.c_str());
    engine.Result = CScriptEngine::NORM;
    return game->RunScriptCommand(&engine, &line) == 1;
  }
};

// Off and on again: items 1-1000 of a list of state.range(0) items.
void BM_RemovePlace1000Items(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int map = n == 1000 ? 1 : 2;
  WriteMap(map, 256, Items(n, n, 256));
  Game g(map);
  for (auto _ : state) {
    if (!g.Run("RemoveMapObj", {"Item", "1-1000"}) || !g.Run("PlaceMapObj", {"Item", "1-1000"}))
      state.SkipWithError("a command failed");
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_RemovePlace1000Items)->Arg(1000)->Arg(60000)->Unit(benchmark::kMicrosecond);

// One item made and deleted again in a list holding state.range(0) others.
void BM_MakeItem(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int map = n == 0 ? 3 : 4;
  WriteMap(map, 256, Items(n + 10, n, 256));
  Game g(map);
  const std::string id = std::to_string(n + 1);
  for (auto _ : state) {
    if (!g.Run("MakeMapObj", {"I", "1", "5", "5"}) || !g.Run("RemoveMapObj", {"Item", id, "-DELETE"}))
      state.SkipWithError("a command failed");
  }
}
BENCHMARK(BM_MakeItem)->Arg(0)->Arg(60000)->Unit(benchmark::kMicrosecond);

// state.range(0) creatures made in a row into a list of 10 that grows.
void BM_MakeCreatures(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  WriteMap(5, 128, Creatures(10, 0, 128));
  Game g(5);
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      if (!g.Run("MakeMapObj", {"C", "1", std::to_string(i % 128), std::to_string(i / 128)}))
        state.SkipWithError("a command failed");
    }
    state.PauseTiming();
    g.Run("RemoveMapObj", {"Creature", "1-" + std::to_string(n), "-DELETE"});
    g.game->CreatureList->Resize(10);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MakeCreatures)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The bottom item of a stack of state.range(0) items moved onto another
// stack as tall, and back the other way, on a map of state.range(1) cells a side.
void BM_MoveBottomItem(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), side = static_cast<int>(state.range(1));
  const int map = 10 + (n == 100 ? 0 : 1) + (side == 64 ? 0 : 2);
  std::string items = "ILIST: " + std::to_string(2 * n) + "\n";
  for (int i = 1; i <= 2 * n; ++i) items += "I: " + std::to_string(i) + " 1 " + (i <= n ? "1 1" : "2 1") + "\n";
  WriteMap(map, side, items + "END\n");
  Game g(map);
  std::deque<int> stacks[2];  // bottom first
  for (int i = 1; i <= 2 * n; ++i) stacks[i <= n ? 0 : 1].push_back(i);
  int from = 0;
  for (auto _ : state) {
    const int id = stacks[from].front();
    stacks[from].pop_front();
    stacks[1 - from].push_back(id);
    if (!g.Run("MoveMapObj", {"Item", std::to_string(id), from == 0 ? "2" : "1", "1"}))
      state.SkipWithError("a command failed");
    from = 1 - from;
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MoveBottomItem)->Args({100, 64})->Args({1000, 64})->Args({1000, 1024})->Unit(benchmark::kMicrosecond);

constexpr int kCreatures = 10000;

void BM_CheckCreaturesEnemy(benchmark::State& state) {
  WriteMap(20, 256, Creatures(kCreatures, kCreatures, 256));
  Game g(20);
  for (auto _ : state) {
    if (!g.Run("CheckCreatures", {"1-10000", "ENEMY", "9"})) state.SkipWithError("the command failed");
  }
}
BENCHMARK(BM_CheckCreaturesEnemy)->Unit(benchmark::kMicrosecond);

// The same creatures' modes and flags read in a plain loop over the list.
void BM_PlainCreatureLoop(benchmark::State& state) {
  WriteMap(20, 256, Creatures(kCreatures, kCreatures, 256));
  Game g(20);
  const CVPList* list = g.game->CreatureList;
  for (auto _ : state) {
    int enemies = 0;
    for (int32_t i = 1; i <= list->GetSize(); ++i) {
      auto* c = static_cast<const CGCreature*>(list->GetList()[i - 1]);
      enemies += c && (c->AIMode == 3 || c->AIMode >= 6) && (c->TargetFlags & 0x06);
    }
    benchmark::DoNotOptimize(enemies);
  }
}
BENCHMARK(BM_PlainCreatureLoop)->Unit(benchmark::kMicrosecond);

constexpr int kShiftSide = 1024;
constexpr int kShifted = 20000;

// Every creature of the map one cell right, then one back.
void BM_ShiftPos(benchmark::State& state) {
  WriteMap(21, kShiftSide, Creatures(kShifted, kShifted, kShiftSide));
  Game g(21);
  for (auto _ : state) {
    if (!g.Run("SetMapCreatures", {"SHIFTPOS", "1", "0"}) || !g.Run("SetMapCreatures", {"SHIFTPOS", "-1", "0"}))
      state.SkipWithError("the command failed");
  }
}
BENCHMARK(BM_ShiftPos)->Unit(benchmark::kMillisecond);

// A plain walk of every cell's top entry, twice, with the same moves made
// straight on the quality map and the overlay.
void BM_PlainWalkAndMoves(benchmark::State& state) {
  WriteMap(21, kShiftSide, Creatures(kShifted, kShifted, kShiftSide));
  Game g(21);
  CQMap* q = g.game->QMap;
  for (auto _ : state) {
    for (int dx : {1, -1}) {
      std::vector<CGCreature*> found;
      for (int y = 0; y < kShiftSide; ++y)
        for (int x = 0; x < kShiftSide; ++x)
          if (QMapEntry* e = q->GetTop(x, y, kQMCreature))
            found.push_back(static_cast<CGCreature*>(g.game->CreatureList->Get(e->ID)));
      for (CGCreature* c : found) {
        int depth = 0;
        const uint16_t index = q->RemoveTypeID(&depth, c->X, c->Y, kQMCreature, c->ObjID, 0);
        q->PushEntry(c->X + dx, c->Y, index, nullptr);
        g.game->MoveOverlayTile(c->X, c->Y, c->X + dx, c->Y);
        c->X = static_cast<int16_t>(c->X + dx);
      }
    }
  }
}
BENCHMARK(BM_PlainWalkAndMoves)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  int result = bench::RunWithRatios(
      argc, argv,
      {
          {"BM_RemovePlace1000Items/60000", "BM_RemovePlace1000Items/1000", "at most 1.1x (flat over list sizes)"},
          {"BM_MakeItem/60000", "BM_MakeItem/0", "at most 1.5x"},
          {"BM_MakeCreatures/10000", "BM_MakeCreatures/1000", "about 1x per creature (linear)", 10000, 1000},
          {"BM_MoveBottomItem/1000/64", "BM_MoveBottomItem/100/64", "about 1x per entry (linear in the stack)", 1000,
           100},
          {"BM_MoveBottomItem/1000/1024", "BM_MoveBottomItem/1000/64", "about 1x (flat over map sizes)"},
          {"BM_CheckCreaturesEnemy", "BM_PlainCreatureLoop", "at most 3x"},
          {"BM_ShiftPos", "BM_PlainWalkAndMoves", "at most 2x"},
      });
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(Root());
  return result;
}
