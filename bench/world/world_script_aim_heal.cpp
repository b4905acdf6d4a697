// The scripts' healing, target-test, value and walk commands against plain
// work of the same kind: Heal and Cure beside a Message line printing the
// same text, CheckTarget and CheckIncap beside a line whose handler only
// reads its numbers, a ScriptVal counter in a Def line beside that handler,
// and a range-5 ring walk with CheckTarget at each cell beside the same loop
// of NOOP lines, under 100 and 10,000 creatures on a 64 x 64 and a
// 1024 x 1024 map.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "display/m_display.h"
#include "display/tile_set.h"
#include "display/tile_set_file.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/text/messages.h"
#include "lua_loop.h"
#include "map_game.h"
#include "ratio_report.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "script/script_file.h"
#include "script/script_words.h"
#include "script_line.h"
#include "whole_file.h"
#include "world/game.h"
#include "world/game_ui_control.h"

namespace {

std::filesystem::path Root() { return bench::ScenarioRoot("aim_heal"); }

// n creatures spread over a side x side map, none on the walk's centre.
std::string Creatures(int n, int side) {
  std::string text = "CLIST: " + std::to_string(n) + "\n";
  for (int i = 1; i <= n; ++i) {
    const int x = i * 7 % side, y = (i * 13 / 7 + 11) % side;
    text += "C: " + std::to_string(i) + " 1 " + std::to_string(x) + " " + std::to_string(y) + "\n";
  }
  return text + "END\n";
}

void WriteScenario() {
  static bool written = false;
  if (written) return;
  written = true;
  Root();
  bench::WriteTileSet(1);
  bench::WriteRatDefs(false);
  const int sides[] = {64, 64, 1024, 1024};
  const int counts[] = {100, 10000, 100, 10000};
  for (int m = 0; m < 4; ++m) {
    bench::WriteGridMap(static_cast<uint16_t>(m + 1), sides[m]);
    bench::WriteWholeFile("DATA1/map" + std::to_string(m + 1) + ".dat",
                          "QUORVELDAN1987 DATA V1\n" + Creatures(counts[m], sides[m]));
  }
}

// A game on a map of the scenario above with a character at (32, 32), the
// display off so that no command draws.
struct Game : bench::MapGame {
  explicit Game(uint16_t map) : MapGame(&WriteScenario) {
    Enter(map, 32, 32);
    auto* pc = new CPCObject;
    pc->Creature = new CGCreature;
    auto* def = new CGCreatureDef;
    def->HP = 30;
    def->AIMode = 9;
    pc->Creature->Def = def;
    pc->Creature->CurHP = 30;
    game->ActivePC = pc;
    game->ScriptObjectX = 33;
    game->ScriptObjectY = 33;
    ClearPrintedLines();
  }
};

int Nothing(CGame*, CScriptEngine*, CScriptCommand*) { return 1; }

// range(0): 0 Heal MAX at full hit points ("No effect"), 1 Cure ("No effect"),
// 2 the Message line printing "No effect".
void BM_Healing(benchmark::State& state) {
  Game g(1);
  const std::unique_ptr<CScriptCommand> lines[] = {bench::ScriptLine("Heal", {"MAX"}), bench::ScriptLine("Cure", {}),
                                                   bench::ScriptLine("M", {"No effect"})};
  CScriptCommand* line = lines[state.range(0)].get();
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.game->RunScriptCommand(&g.engine, line));
    ClearPrintedLines();
  }
}
BENCHMARK(BM_Healing)->DenseRange(0, 2);

struct Test {
  const char* word;
  std::vector<std::string> args;
};
// Neither test holds, so that no script line is needed.
const Test kTests[] = {
    {"CheckTarget", {"100", "-CREATURE", "-POS", "33", "33"}},
    {"CheckIncap", {"100"}},
};

// range(0): the test; range(1): the map (1 to 4); range(2): 1 for the
// reference handler in the command's slot.
void BM_TargetTest(benchmark::State& state) {
  Game g(static_cast<uint16_t>(state.range(1)));
  const Test& test = kTests[state.range(0)];
  auto line = bench::ScriptLine(test.word, test.args);
  if (state.range(2)) g.game->ScriptCommands[line->Code] = &bench::ReadNumbers;
  for (auto _ : state) benchmark::DoNotOptimize(g.game->RunScriptCommand(&g.engine, line.get()));
}
BENCHMARK(BM_TargetTest)->ArgsProduct({{0, 1}, {1, 4}, {0, 1}});

// A Def counter: ScriptVal reads, adds one, stores and tests it; range(0) 1
// puts the reference handler in ScriptVal's slot. As in the Lua loop, the
// test is one that fails on every step a run makes (a run makes some
// millions of them), and line 90 is there for its jump all the same.
void BM_ScriptValCounter(benchmark::State& state) {
  Game g(1);
  bench::WriteWholeFile("DATA1/script1.dat", "SCRIPT: 3\n10 Def 0\n20 M x\n90 M y\nEND\n");
  CLoadedScript* loaded = LoadScriptFileByID(1, 1);
  if (!loaded) {
    state.SkipWithError("no script");
    return;
  }
  g.engine.SetScript(loaded);
  auto line = bench::ScriptLine("ScriptVal", {"-GETDEFN", "10", "0", "-SETN", "+1", "-SETDEFN", "10", "0", "-CHECKN",
                                              ">=", "2000000000", "N90"});
  if (state.range(0)) g.game->ScriptCommands[line->Code] = &bench::ReadNumbers;
  for (auto _ : state) benchmark::DoNotOptimize(g.game->RunScriptCommand(&g.engine, line.get()));
  g.engine.DropScript();
  FreeScript(loaded);
}
BENCHMARK(BM_ScriptValCounter)->Arg(0)->Arg(1);

// The same counting loop in Lua 5.4, one step against one run of the line.
constexpr int kLuaSteps = 60000;
void BM_Lua54Loop(benchmark::State& state) { bench::RunLuaLoop(state, kLuaSteps); }
BENCHMARK(BM_Lua54Loop)->UseManualTime();

// A range-5 ring walk around (32, 32) with CheckTarget -CREATURE -CILOS at
// each cell (its 90 cells and the end); range(0) 1 puts NOOPs in the three
// commands' slots; range(1) the map.
void BM_RingWalk(benchmark::State& state) {
  Game g(static_cast<uint16_t>(state.range(1)));
  g.game->ScriptObjectX = 32;
  g.game->ScriptObjectY = 32;
  auto start = bench::ScriptLine("StartCircleIterator", {"TARGET", "5"});
  auto next = bench::ScriptLine("SetTargetCircleIterator", {"0"});
  auto test = bench::ScriptLine("CheckTarget", {"0", "-CREATURE", "-CILOS"});
  if (state.range(0)) {
    for (const auto* l : {start.get(), next.get(), test.get()}) g.game->ScriptCommands[l->Code] = &Nothing;
  }
  for (auto _ : state) {
    g.game->ScriptObjectX = 32;
    g.game->ScriptObjectY = 32;
    g.game->RunScriptCommand(&g.engine, start.get());
    for (int cell = 0; cell < 90; ++cell) {
      g.game->RunScriptCommand(&g.engine, next.get());
      benchmark::DoNotOptimize(g.game->RunScriptCommand(&g.engine, test.get()));
    }
  }
}
BENCHMARK(BM_RingWalk)->ArgsProduct({{0, 1}, {1, 2, 3, 4}});

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::RatioPair> pairs;
  pairs.push_back({"BM_Healing/0", "BM_Healing/2", "at most 2x"});
  pairs.push_back({"BM_Healing/1", "BM_Healing/2", "at most 2x"});
  for (int t = 0; t < 2; ++t)
    for (int map : {1, 4}) {
      const std::string prefix = "BM_TargetTest/" + std::to_string(t) + "/" + std::to_string(map) + "/";
      pairs.push_back({prefix + "0", prefix + "1", "at most 3x"});
    }
  pairs.push_back({"BM_ScriptValCounter/0", "BM_ScriptValCounter/1", "at most 4x"});
  pairs.push_back({"BM_ScriptValCounter/0", "BM_Lua54Loop/manual_time", "at most 5x", 1, kLuaSteps});
  for (int map = 1; map <= 4; ++map)
    pairs.push_back({"BM_RingWalk/0/" + std::to_string(map), "BM_RingWalk/1/" + std::to_string(map), "at most 3x"});
  pairs.push_back({"BM_RingWalk/0/2", "BM_RingWalk/0/1", "about 1x: flat within 10% (100 to 10,000 creatures)"});
  pairs.push_back({"BM_RingWalk/0/3", "BM_RingWalk/0/1", "about 1x: flat within 10% (64² to 1024²)"});
  const int result = bench::RunWithRatios(argc, argv, pairs);
  std::error_code error;
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(Root(), error);
  return result;
}
