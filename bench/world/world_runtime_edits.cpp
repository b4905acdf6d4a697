// The scripts' run-time edits against plain work of the same size:
// CreateFrame -COPY and EditFrame -REPCOLOR of a 256 x 256 x 4 frame beside a
// memcpy of its 256 KB, EditFrame -PIXELS with 10 to 100,000 pairs (per
// pair), CreateFrame -REPLACE with its revert on sets of 100 and 4,096
// frames, and CreateCreatureDef -REPLACE -APPLY and the re-link after
// DeleteCreatureDef on maps of 100 and 10,000 creatures (per creature).
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "display/m_display.h"
#include "display/tile.h"
#include "display/tile_set.h"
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

namespace {

// Times script commands that change frames and creature definitions in a running game, each
// against a memcpy or against itself at another size. The first Game writes the scenario files;
// each Game then builds its own frames and tile, and changes to the map with the wanted number of
// creatures. The script lines are made before the timed loop, which holds only the commands and,
// for the revert, the playback.
std::filesystem::path Root() { return bench::ScenarioRoot("runtime_edits"); }

// Map n: a 128 x 128 grid with n creatures of definition 1 (n 0 for none).
void WriteMap(int n) {
  // The file number is n + 1, giving maps 1, 101 and 10001, and Game adds the same 1 when it calls
  // ChangeMap. A Game's creature count must therefore be one that WriteScenario lists: 0, 100 or
  // 10,000.
  bench::WriteGridMap(n + 1, 128);
  std::string text = "QUORVELDAN1987 DATA V1\nCLIST: " + std::to_string(n + 1) + "\n";
  for (int i = 1; i <= n; ++i)
    text += "C: " + std::to_string(i) + " 1 " + std::to_string(i % 128) + " " + std::to_string(i / 128) + "\n";
  bench::WriteWholeFile("DATA1/map" + std::to_string(n + 1) + ".dat", text + "END\n");
}

void WriteScenario() {
  static bool written = false;
  // Google Benchmark may call one benchmark function several times, each call making a new Game,
  // so the files are written once per process.
  if (written) return;
  written = true;
  Root();
  // Only definition 1 is given: the map creatures all use it, and ID 2 stays free for
  // BM_DeleteRelink to create.
  bench::WriteWholeFile("DATA1/objdefs.dat",
                        "QUORVELDAN1987 DATA V1\nCLIST: 3\nC: 1 \"Rat\" 1 1 LAND HOSTILE 4 10 1 1 3 0 5 0\nEND\n");
  for (int n : {0, 100, 10000}) WriteMap(n);
}

// A game whose overhead sets are made here: `frames` frames of side x side
// pixels (frame i filled with i), one tile; on the map of n creatures.
struct Game {
  std::unique_ptr<CTileSet> tiles = std::make_unique<CTileSet>();
  std::unique_ptr<CBArraySet> frames = std::make_unique<CBArraySet>();
  std::unique_ptr<CMDisplay> display = std::make_unique<CMDisplay>();
  CGameUIControl control;
  std::unique_ptr<CGame> game = std::make_unique<CGame>();
  CScriptEngine engine;
  Game(int frameCount, int side, int creatures) {
    WriteScenario();
    frames->Init(side, side, 4, frameCount + 8, 0);
    const size_t bytes = static_cast<size_t>(side) * side * 4;
    for (int i = 1; i <= frameCount; ++i) {
      auto* b = new uint8_t[bytes];
      // The fill wraps at 256, so frame 256 holds zeros and frame 257 ones.
      // BM_EditFrameRepColor256 relies on frame 1 being all ones.
      std::memset(b, i & 0xFF, bytes);
      frames->Add(static_cast<uint16_t>(i), b);
    }
    tiles->Init(4, 0, 1);
    auto* t = new CTile;
    t->InitFrames(1);
    t->SetFrame(0, 1);
    tiles->Append(1, t);
    display->Init(0, 0, 5, 5, 1);
    display->SetTileFrameSets(tiles.get(), frames.get());
    game->Init(&control, display.get(), 1);
    game->ChangeMap(static_cast<uint16_t>(creatures + 1), 0, 0, 0);
    game->DisplayOn = 0;
    game->SoundOn = 0;
    ClearPrintedLines();
  }
  // The game goes first, while the engine, control, display and sets still exist; by member order
  // alone the engine would be destroyed before it.
  ~Game() { game.reset(); }
  int Run(CScriptCommand* line) { return game->RunScriptCommand(&engine, line); }
};

constexpr size_t kFrameBytes = 256 * 256 * 4;

void BM_Memcpy256(benchmark::State& state) { bench::MemcpyBaseline(state, kFrameBytes); }
BENCHMARK(BM_Memcpy256)->Unit(benchmark::kMicrosecond);

void BM_CreateFrameCopy256(benchmark::State& state) {
  Game g(2, 256, 0);
  auto line = bench::ScriptLine("CreateFrame", {"2", "-COPY", "1", "-REPLACE", "-NOREV"});
  for (auto _ : state) benchmark::DoNotOptimize(g.Run(line.get()));
}
BENCHMARK(BM_CreateFrameCopy256)->Unit(benchmark::kMicrosecond);

void BM_EditFrameRepColor256(benchmark::State& state) {
  Game g(2, 256, 0);
  // Frame 1 is all ones, so every pixel matches, and the new colour equals the old, so each pass
  // finds the same work as the first.
  auto line = bench::ScriptLine("EditFrame", {"1", "-COLOR", "1", "1", "1", "-REPCOLOR", "1", "1", "1"});
  for (auto _ : state) benchmark::DoNotOptimize(g.Run(line.get()));
}
BENCHMARK(BM_EditFrameRepColor256)->Unit(benchmark::kMicrosecond);

void BM_Pixels(benchmark::State& state) {
  Game g(2, 256, 0);
  std::vector<std::string> args = {"1", "-COLOR", "255", "0", "0", "-PIXELS"};
  // The pairs walk the 256 x 256 frame: i = 257 gives 1 1. From i = 65,536 they start over at 0 0,
  // so 100,000 pairs name every pixel once and 34,464 of them twice.
  for (int64_t i = 0; i < state.range(0); ++i) {
    args.push_back(std::to_string(i % 256));
    args.push_back(std::to_string(i / 256 % 256));
  }
  auto line = bench::ScriptLine("EditFrame", args);
  for (auto _ : state) benchmark::DoNotOptimize(g.Run(line.get()));
}
BENCHMARK(BM_Pixels)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_ReplaceRevert(benchmark::State& state) {
  Game g(static_cast<int>(state.range(0)), 4, 0);
  auto line = bench::ScriptLine("CreateFrame", {"5", "-COPY", "1", "-REPLACE"});
  for (auto _ : state) {
    g.Run(line.get());
    // Without -NOREV the replacement is recorded, and the playback puts the old frame 5 back, so
    // the next pass starts from the same set.
    benchmark::DoNotOptimize(g.game->CGProcessTCRevList());
  }
}
BENCHMARK(BM_ReplaceRevert)->Arg(100)->Arg(4096)->Unit(benchmark::kMicrosecond);

void BM_ReplaceApply(benchmark::State& state) {
  Game g(2, 4, static_cast<int>(state.range(0)));
  auto line = bench::ScriptLine("CreateCreatureDef", {"1", "-COPY", "1", "-REPLACE", "-APPLY", "-NOREV"});
  for (auto _ : state) benchmark::DoNotOptimize(g.Run(line.get()));
}
BENCHMARK(BM_ReplaceApply)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_DeleteRelink(benchmark::State& state) {
  Game g(2, 4, static_cast<int>(state.range(0)));
  auto create = bench::ScriptLine("CreateCreatureDef", {"2", "-COPY", "1", "-NOREV"});
  auto remove = bench::ScriptLine("DeleteCreatureDef", {"2"});
  // The delete removes what the create made, so the two must alternate and the timing covers both.
  // No creature on the map uses definition 2.
  for (auto _ : state) {
    g.Run(create.get());
    benchmark::DoNotOptimize(g.Run(remove.get()));
  }
}
BENCHMARK(BM_DeleteRelink)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The trailing numbers are the sizes behind the per-unit ratios: if 100,000 pairs take 10,000
  // times as long as 10 pairs, the ratio is 1x.
  const std::vector<bench::RatioPair> pairs = {
      {"BM_CreateFrameCopy256", "BM_Memcpy256", "at most 3x"},
      {"BM_EditFrameRepColor256", "BM_Memcpy256", "at most 3x"},
      {"BM_Pixels/100000", "BM_Pixels/10", "about 1x per pair: linear", 100000, 10},
      {"BM_ReplaceRevert/4096", "BM_ReplaceRevert/100", "within 1.5x"},
      {"BM_ReplaceApply/10000", "BM_ReplaceApply/100", "about 1x per creature: linear", 10000, 100},
      {"BM_DeleteRelink/10000", "BM_DeleteRelink/100", "about 1x per creature: linear", 10000, 100},
  };
  const int result = bench::RunWithRatios(argc, argv, pairs);
  std::error_code error;
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(Root(), error);
  return result;
}
