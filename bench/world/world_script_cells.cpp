// The scripts' place and cell commands against plain loops of the same work:
// the position and tile tests and Pos beside a line whose handler only reads
// its numbers (on a 16 x 16 and a 1024 x 1024 map), AlterTiles beside
// std::fill_n, ReplaceTile beside a compare-and-set loop, CMessage of 20 words
// beside one print of its text, Teleport between two maps kept in memory with
// 100 and with 10,000 objects, and PosItem -GETGI under 1,000 items beside a
// plain walk of the cell's stack.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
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
#include "framework/text/messages.h"
#include "map_game.h"
#include "ratio_report.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "script/script_words.h"
#include "script_line.h"
#include "whole_file.h"
#include "world/game.h"
#include "world/game_ui_control.h"
#include "world/maps/q_map.h"

namespace {

std::filesystem::path Root() { return bench::ScenarioRoot("cells"); }

// n items, all on the cell (0, 0) or spread over the map.
std::string Items(int n, bool stacked, int side) {
  std::string text = "ILIST: " + std::to_string(n) + "\n";
  for (int i = 1; i <= n; ++i) {
    const int x = stacked ? 0 : i * 7 % side, y = stacked ? 0 : i * 13 / 7 % side;
    text += "I: " + std::to_string(i) + " 1 " + std::to_string(x) + " " + std::to_string(y) + "; 3 0\n";
  }
  return text + "END\n";
}

void WriteScenario() {
  static bool written = false;
  if (written) return;
  written = true;
  Root();
  bench::WriteTileSet(2);
  bench::WriteRatDefs(true);
  bench::WriteGridMap(1, 16);
  bench::WriteGridMap(2, 1024);
  bench::WriteGridMap(3, 512);
  bench::WriteGridMap(4, 128);
  bench::WriteGridMap(5, 128);
  bench::WriteGridMap(6, 16);
  bench::WriteGridMap(7, 16);
  bench::WriteWholeFile("DATA1/map4.dat", "QUORVELDAN1987 DATA V1\nGROUP: 1\nMBUFFER: 1\n" + Items(100, false, 128));
  bench::WriteWholeFile("DATA1/map5.dat", "QUORVELDAN1987 DATA V1\nGROUP: 1\nMBUFFER: 1\n" + Items(10000, false, 128));
  bench::WriteWholeFile("DATA1/map6.dat", "QUORVELDAN1987 DATA V1\n" + Items(1000, true, 16));
  bench::WriteWholeFile("DATA1/map7.dat", "QUORVELDAN1987 DATA V1\nGROUP: 1\nMBUFFER: 1\n");
}

// A game with its overhead display on a map of the scenario above, the
// display off so that no command draws.
struct Game : bench::MapGame {
  explicit Game(uint16_t map) : MapGame(&WriteScenario) {
    Enter(map, 3, 3);
    ClearPrintedLines();
  }
};

struct Test {
  const char* word;
  std::vector<std::string> args;
};
// Each test goes on without a jump, so that no script is needed.
const Test kTests[] = {
    {"CheckPos", {"0", "5", "-1", "100"}},
    {"CCheckPos", {"-MAP", "9", "-POS", "1-8", "2", "-MAP", "1", "-POS", "9-12", "3-4", "-TAG", "100"}},
    {"CheckTile", {"2", "PC", "100", "-XOS", "1", "-YOS", "1"}},
    {"CheckCollision", {"EMPTY", "5", "5", "100"}},
    {"Pos", {"PC", "-XOS", "1", "-CHECKTILE", "1", "-CHECKTERRAIN", "LAND", "-CHECKEMPTY", "0"}},
};

// state.range(0): the test; range(1): the map (1 16 x 16, 2 1024 x 1024);
// range(2): 1 for the reference handler in the command's slot.
void BM_CellTest(benchmark::State& state) {
  Game g(static_cast<uint16_t>(state.range(1)));
  const Test& test = kTests[state.range(0)];
  auto line = bench::ScriptLine(test.word, test.args);
  if (state.range(2)) g.game->ScriptCommands[line->Code] = &bench::ReadNumbers;
  for (auto _ : state) benchmark::DoNotOptimize(g.game->RunScriptCommand(&g.engine, line.get()));
}
BENCHMARK(BM_CellTest)->ArgsProduct({{0, 1, 2, 3, 4}, {1, 2}, {0, 1}});

void BM_AlterTiles512(benchmark::State& state) {
  Game g(3);
  auto line = bench::ScriptLine("AlterTiles", {"2", "0", "0", "511", "511"});
  for (auto _ : state) benchmark::DoNotOptimize(g.game->RunScriptCommand(&g.engine, line.get()));
}
BENCHMARK(BM_AlterTiles512)->Unit(benchmark::kMicrosecond);

void BM_FillRows512(benchmark::State& state) {
  Game g(3);
  for (auto _ : state) {
    for (int y = 0; y < 512; ++y) std::fill_n(g.game->MapCells + y * 512, 512, uint16_t{2});
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillRows512)->Unit(benchmark::kMicrosecond);

void BM_ReplaceTile1024(benchmark::State& state) {
  Game g(2);
  auto there = bench::ScriptLine("ReplaceTile", {"1", "2"});
  auto back = bench::ScriptLine("ReplaceTile", {"2", "1"});
  bool forth = true;
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.game->RunScriptCommand(&g.engine, forth ? there.get() : back.get()));
    forth = !forth;
  }
}
BENCHMARK(BM_ReplaceTile1024)->Unit(benchmark::kMicrosecond);

void BM_CompareAndSet1024(benchmark::State& state) {
  Game g(2);
  uint16_t from = 1, to = 2;
  for (auto _ : state) {
    uint16_t* cells = g.game->MapCells;
    for (int32_t i = 0; i < 1024 * 1024; ++i)
      if (cells[i] == from) cells[i] = to;
    benchmark::ClobberMemory();
    std::swap(from, to);
  }
}
BENCHMARK(BM_CompareAndSet1024)->Unit(benchmark::kMicrosecond);

void BM_CMessage20(benchmark::State& state) {
  Game g(1);
  std::vector<std::string> words;
  for (int i = 0; i < 20; ++i) words.push_back(i % 4 == 3 ? "-TARGETX" : "word" + std::to_string(i) + " ");
  auto line = bench::ScriptLine("CMessage", words);
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.game->RunScriptCommand(&g.engine, line.get()));
    ClearPrintedLines();
  }
}
BENCHMARK(BM_CMessage20);

void BM_PrintAssembled20(benchmark::State& state) {
  Game g(1);
  std::string text;
  for (int i = 0; i < 20; ++i) text += i % 4 == 3 ? "0" : "word" + std::to_string(i) + " ";
  for (auto _ : state) {
    benchmark::DoNotOptimize(PrintMessageNNL("%s", text.c_str()));
    ClearPrintedLines();
  }
}
BENCHMARK(BM_PrintAssembled20);

// Teleports back and forth between map 4 (100 items) or 5 (10,000) and map 7
// without objects, all three kept in memory by their group.
void BM_TeleportBuffered(benchmark::State& state) {
  Game g(static_cast<uint16_t>(state.range(0)));
  auto away = bench::ScriptLine("Teleport", {"7", "3", "3"});
  auto back = bench::ScriptLine("Teleport", {std::to_string(state.range(0)), "3", "3"});
  g.game->RunScriptCommand(&g.engine, away.get());
  g.game->RunScriptCommand(&g.engine, back.get());
  for (auto _ : state) {
    g.game->RunScriptCommand(&g.engine, away.get());
    benchmark::DoNotOptimize(g.game->RunScriptCommand(&g.engine, back.get()));
  }
}
BENCHMARK(BM_TeleportBuffered)->Arg(4)->Arg(5)->Unit(benchmark::kMicrosecond);

void BM_PosItemGetGI1000(benchmark::State& state) {
  Game g(6);
  auto line = bench::ScriptLine("PosItem", {"0", "0", "-GETGI", "-VERIFY"});
  for (auto _ : state) benchmark::DoNotOptimize(g.game->RunScriptCommand(&g.engine, line.get()));
}
BENCHMARK(BM_PosItemGetGI1000)->Unit(benchmark::kMicrosecond);

void BM_StackWalk1000(benchmark::State& state) {
  Game g(6);
  for (auto _ : state) {
    int n = 0;
    const QMapEntry* e = g.game->QMap->GetTop(0, 0, 0);
    while (e) {
      ++n;
      e = e->Next ? g.game->QMap->GetEntry(e->Next, 0, 0) : nullptr;
    }
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_StackWalk1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::RatioPair> pairs;
  for (int t = 0; t < 5; ++t) {
    for (int map : {1, 2}) {
      const std::string prefix = "BM_CellTest/" + std::to_string(t) + "/" + std::to_string(map) + "/";
      pairs.push_back({prefix + "0", prefix + "1", map == 1 ? "at most 3x (16 x 16)" : "at most 3x (1024 x 1024)"});
    }
    const std::string small = "BM_CellTest/" + std::to_string(t) + "/1/0";
    pairs.push_back({"BM_CellTest/" + std::to_string(t) + "/2/0", small, "about 1x: flat within 10%"});
  }
  pairs.push_back({"BM_AlterTiles512", "BM_FillRows512", "at most 1.5x"});
  pairs.push_back({"BM_ReplaceTile1024", "BM_CompareAndSet1024", "at most 2x"});
  pairs.push_back({"BM_CMessage20", "BM_PrintAssembled20", "at most 2x"});
  pairs.push_back({"BM_TeleportBuffered/5", "BM_TeleportBuffered/4", "within 1.2x"});
  pairs.push_back({"BM_PosItemGetGI1000", "BM_StackWalk1000", "at most 2x"});
  const int result = bench::RunWithRatios(argc, argv, pairs);
  std::error_code error;
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(Root(), error);
  return result;
}
