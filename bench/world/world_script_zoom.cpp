// The scripts' zoom-map, trap and check commands against plain work of the
// same kind: CheckZoom, AbilCheck and Damage -NOFX beside a line whose
// handler only reads its numbers (the last two plus one roll), VerifyRE
// -ETAB of a 10,000-entry table beside loading that table alone,
// SetZMRetreat onto a buffered map of 60,000 creatures beside one of 100,
// and EnterZM with ExitZM from a map of 10,000 objects beside one of 100.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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
#include "framework/random.h"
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
#include "world/maps/map_buffer.h"
#include "world/maps/q_map.h"

namespace {

std::filesystem::path Root() { return bench::ScenarioRoot("zoom"); }

// n creatures spread over a side x side map, in a list of n + 8 slots.
std::string Creatures(int n, int side) {
  std::string text = "CLIST: " + std::to_string(n + 8) + "\n";
  for (int i = 1; i <= n; ++i)
    text += "C: " + std::to_string(i) + " 1 " + std::to_string(i % side) + " " + std::to_string(i / side % side) +
            "; 0 0 STATIC\n";
  return text + "END\n";
}

std::string Items(int n, int side) {
  std::string text = "ILIST: " + std::to_string(n) + "\n";
  for (int i = 1; i <= n; ++i)
    text += "I: " + std::to_string(i) + " 1 " + std::to_string(i * 7 % side) + " " + std::to_string(i * 13 / 7 % side) +
            "; 3 0\n";
  return text + "END\n";
}

// Maps 1 (16 x 16) and 2 (256 x 256, 60,000 creatures) kept in memory,
// 3 (128 x 128, 100 items) and 4 (128 x 128, 10,000 items) open onto zoom
// map 5 (16 x 16); table 1 has 10,000 entries.
void WriteScenario() {
  static bool written = false;
  if (written) return;
  written = true;
  Root();
  bench::WriteTileSet(2);
  bench::WriteRatDefs(true);
  bench::WriteGridMap(1, 16);
  bench::WriteGridMap(2, 256);
  bench::WriteGridMap(3, 128);
  bench::WriteGridMap(4, 128);
  bench::WriteGridMap(5, 16);
  bench::WriteGridMap(6, 16);
  const std::string keep = "QUORVELDAN1987 DATA V1\nGROUP: 1\nMBUFFER: 1\nAIATTACKTYPE: ZOOM\n";
  bench::WriteWholeFile("DATA1/map1.dat", keep + "ENCTABLE: 1\n" + Creatures(100, 16));
  bench::WriteWholeFile("DATA1/map2.dat", keep + Creatures(60000, 256));
  bench::WriteWholeFile("DATA1/map3.dat", keep + Items(100, 128));
  bench::WriteWholeFile("DATA1/map4.dat", keep + Items(10000, 128));
  bench::WriteWholeFile("DATA1/map5.dat", "QUORVELDAN1987 DATA V1\nGROUP: 1\nCLIST: 8\nEND\n");
  bench::WriteWholeFile("DATA1/map6.dat", "QUORVELDAN1987 DATA V1\nGROUP: 1\n");
  bench::WriteWholeFile("DATA1/zoommapdef0.dat", "DEFS: 1\nE:\nMAP: 5\n");
  std::string table = "ENCTABLE: 10000 1 0 3\n";
  for (int i = 0; i < 10000; ++i) table += i % 2 ? "ENC: 1 ITEM 1\n" : "ENC: 1 VEHICLE 1\n";
  bench::WriteWholeFile("DATA1/enctab1.dat", table);
}

// A game with its overhead display on a map of the scenario above and a
// character, the display and sound off.
struct Game : bench::MapGame {
  explicit Game(uint16_t map) : MapGame(&WriteScenario) {
    Enter(map, 3, 3);
    auto* pc = new CPCObject;
    pc->Creature = new CGCreature;
    auto* def = new CGCreatureDef;
    def->TCap = 5;
    def->HP = 30000;
    pc->Creature->Def = def;
    pc->Creature->CurHP = 30000;
    pc->Attributes[0] = 10;
    game->ActivePC = pc;
    ClearPrintedLines();
  }
};

// The same plus one roll, for the commands that roll.
int ReadNumbersAndRoll(CGame* game, CScriptEngine* engine, CScriptCommand* line) {
  benchmark::DoNotOptimize(RandomInt(1, 100));
  return bench::ReadNumbers(game, engine, line);
}

struct Command {
  const char* word;
  std::vector<std::string> args;
  bool rolls;
};
// Each goes on without a jump, so that no script is needed.
const Command kCommands[] = {
    {"CheckZoom", {"ACTIVE", "100"}, false},
    {"AbilCheck", {"STR", "1000", "100", "-S"}, true},
    {"Damage", {"1d6", "-NOFX", "-NOMESSAGE", "-DEATHCONT"}, true},
};

// state.range(0): the command; range(1): 1 for the reference handler in its slot.
void BM_ZoomScriptCommand(benchmark::State& state) {
  Game g(1);
  const Command& c = kCommands[state.range(0)];
  auto line = bench::ScriptLine(c.word, c.args);
  if (state.range(1)) g.game->ScriptCommands[line->Code] = c.rolls ? &ReadNumbersAndRoll : &bench::ReadNumbers;
  CGCreature* hero = g.game->ActivePC->Creature;
  for (auto _ : state) {
    hero->CurHP = 30000;
    benchmark::DoNotOptimize(g.Run(line.get()));
  }
}
BENCHMARK(BM_ZoomScriptCommand)->ArgsProduct({{0, 1, 2}, {0, 1}});

void BM_VerifyREETab10000(benchmark::State& state) {
  Game g(6);
  auto line = bench::ScriptLine("VerifyRE", {"100", "-ETAB", "1", "-TYPE", "CREATURE"});
  for (auto _ : state) benchmark::DoNotOptimize(g.Run(line.get()));
}
BENCHMARK(BM_VerifyREETab10000)->Unit(benchmark::kMicrosecond);

void BM_LoadEncTable10000(benchmark::State& state) {
  WriteScenario();
  for (auto _ : state) {
    CGEncTable* table = nullptr;
    LoadEncTable(&table, 1, 1);
    delete table;
  }
}
BENCHMARK(BM_LoadEncTable10000)->Unit(benchmark::kMicrosecond);

// A creature left on the buffered outer map (1: 100 creatures, 2: 60,000)
// and taken off again, so that every round finds the same list.
void BM_SetZMRetreat(benchmark::State& state) {
  Game g(static_cast<uint16_t>(state.range(0)));
  g.game->PushReturnMap(static_cast<uint16_t>(state.range(0)), 3, 3);
  g.game->ChangeMap(6, 3, 3, 0);
  CMapBuffer* outer = g.game->GetReturnMapBuffer();
  if (!outer) {
    state.SkipWithError("no buffered outer map");
    return;
  }
  auto line = bench::ScriptLine("SetZMRetreat", {"-CREATURE", "1"});
  for (auto _ : state) {
    g.Run(line.get());
    const uint16_t id = g.game->ZMEncKey;
    auto* c = static_cast<CGCreature*>(outer->Creatures->Get(id));
    int depth = 0;
    outer->QMap->RemoveTypeID(&depth, 3, 3, kQMCreature, id, 1);
    outer->Creatures->Set(id, nullptr);
    delete c;
  }
}
BENCHMARK(BM_SetZMRetreat)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Into the zoom map and back out, from map 3 (100 objects) or 4 (10,000).
void BM_EnterExitZM(benchmark::State& state) {
  Game g(static_cast<uint16_t>(state.range(0)));
  auto enter = bench::ScriptLine("EnterZM", {});
  auto exit = bench::ScriptLine("ExitZM", {});
  for (auto _ : state) {
    g.Run(enter.get());
    benchmark::DoNotOptimize(g.Run(exit.get()));
  }
  if (g.game->CurrentMapID() != state.range(0)) state.SkipWithError("the zoom map was not left");
}
BENCHMARK(BM_EnterExitZM)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::RatioPair> pairs;
  const char* targets[] = {"at most 3x", "at most 3x (with one roll)", "at most 3x (with one roll)"};
  for (int c = 0; c < 3; ++c) {
    const std::string prefix = "BM_ZoomScriptCommand/" + std::to_string(c) + "/";
    pairs.push_back({prefix + "0", prefix + "1", targets[c]});
  }
  pairs.push_back({"BM_VerifyREETab10000", "BM_LoadEncTable10000", "within 1.2x"});
  pairs.push_back({"BM_SetZMRetreat/2", "BM_SetZMRetreat/1", "within 1.5x"});
  pairs.push_back({"BM_EnterExitZM/4", "BM_EnterExitZM/3", "within 1.2x"});
  const int result = bench::RunWithRatios(argc, argv, pairs);
  std::error_code error;
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(Root(), error);
  return result;
}
