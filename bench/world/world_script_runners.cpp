// The script runners and the executors' dispatch: the counting loop through
// RunScript beside the engine's own loop and Lua 5.4, a code-185 line beside
// a code-23 line, the turn script of a long and a short script, and a script
// run by number against a plain read of its file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/text/messages.h"
#include "lua_loop.h"
#include "ratio_report.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "script/script_file.h"
#include "whole_file.h"
#include "world/game.h"

namespace {

constexpr int kLoopCount = 60000;
const char* const kLoop = "SCRIPT: 3\n10 SetSafety 60000\n20 NOOP\n30 GOTO 20\nEND\n";

// A scenario directory DATA1 in a temporary directory, made the current one
// for the whole run.
struct Scenario {
  std::string root;
  Scenario() {
    char pattern[] = "/tmp/drelm-bench-runners-XXXXXX";
    if (!mkdtemp(pattern)) return;
    root = pattern;
    std::filesystem::create_directory(root + "/DATA1");
    std::filesystem::current_path(root);
  }
  ~Scenario() {
    if (!root.empty()) std::system(("rm -rf '" + root + "'").c_str());
  }
  std::string Write(const std::string& name, const std::string& text) const {
    std::string path = "DATA1/" + name;
    return bench::WriteWholeFile(path, text) ? path : std::string();
  }
};

const Scenario& Files() {
  static const Scenario scenario;
  return scenario;
}

void BM_EngineLoop(benchmark::State& state) {
  Files().Write("loop.dat", kLoop);
  CLoadedScript* script = LoadScriptFP("DATA1\\loop.dat", 1);
  if (!script) {
    state.SkipWithError("the script did not load");
    return;
  }
  CScriptEngine engine;
  for (auto _ : state) {
    engine.Reset();
    engine.SetScript(script);
    while (!engine.IsDone()) benchmark::DoNotOptimize(engine.Step());
    ClearPrintedLines();
  }
  state.SetItemsProcessed(state.iterations() * kLoopCount);
  FreeScript(script);
}
BENCHMARK(BM_EngineLoop)->Unit(benchmark::kMicrosecond);

void BM_RunScriptLoop(benchmark::State& state) {
  Files().Write("loop.dat", kLoop);
  CLoadedScript* script = LoadScriptFP("DATA1\\loop.dat", 1);
  if (!script) {
    state.SkipWithError("the script did not load");
    return;
  }
  CGame game;
  for (auto _ : state) {
    benchmark::DoNotOptimize(game.RunScript(script));
    ClearPrintedLines();
  }
  state.SetItemsProcessed(state.iterations() * kLoopCount);
  FreeScript(script);
}
BENCHMARK(BM_RunScriptLoop)->Unit(benchmark::kMicrosecond);

void BM_Lua54Loop(benchmark::State& state) { bench::RunLuaLoop(state, kLoopCount); }
BENCHMARK(BM_Lua54Loop)->UseManualTime()->Unit(benchmark::kMicrosecond);

int GoOn(CGame*, CScriptEngine*, CScriptCommand*) { return 1; }

// A thousand lines of one code through the first executor, to handlers that go on.
void BM_Dispatch(benchmark::State& state) {
  CGame game;
  game.ScriptCommands.fill(&GoOn);
  CScriptEngine engine;
  CScriptCommand line;
  line.Init(1);
  line.CopyArg(0, "1");
  line.Code = static_cast<uint16_t>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(game.RunScriptCommand(&engine, &line));
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Dispatch)->Arg(23)->Arg(185)->Unit(benchmark::kMicrosecond);

// A turn of a turn script that waits one turn and jumps back, at the end of
// a script of the given length.
void BM_TurnScript(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const int wait = lines - 1;
  std::string text = "SCRIPT: " + std::to_string(lines) + "\n1 GOTO " + std::to_string(wait) + "\n";
  for (int id = 2; id < wait; ++id) text += std::to_string(id) + " NOOP\n";
  text += std::to_string(wait) + " WaitTurns 1\n" + std::to_string(lines) + " GOTO " + std::to_string(wait) + "\nEND\n";
  const int id = lines == 3 ? 71 : 72;
  Files().Write("script" + std::to_string(id) + ".dat", text);
  CGame game;
  if (!game.SetTurnScript(static_cast<uint16_t>(id))) {
    state.SkipWithError("the turn script did not load");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(game.CheckRunTurnScript());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TurnScript)->Arg(3)->Arg(30000)->Unit(benchmark::kNanosecond);

// Load, run and free a script of 100 message-free lines by its number.
std::string HundredLines() {
  std::string text = "SCRIPT: 100\n";
  for (int id = 1; id <= 99; ++id)
    text += std::to_string(id * 10) + " Random 50 " + std::to_string(id * 10 + 10) + "\n";
  return text + "1000 BREAK NORM\nEND\n";
}

void BM_RunScriptByID(benchmark::State& state) {
  Files().Write("script80.dat", HundredLines());
  CGame game;
  for (auto _ : state) benchmark::DoNotOptimize(game.RunScriptByID(80, 0));
}
BENCHMARK(BM_RunScriptByID)->Unit(benchmark::kMicrosecond);

void BM_PlainRead(benchmark::State& state) {
  std::string text = HundredLines();
  std::string path = Files().Write("script81.dat", text);
  bench::PlainWholeRead(state, path, text.size(), "the file could not be read");
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {{"BM_RunScriptLoop", "BM_EngineLoop", "at most 1.2x"},
                               {"BM_RunScriptLoop", "BM_Lua54Loop/manual_time", "at most 3x"},
                               {"BM_Dispatch/185", "BM_Dispatch/23", "at most 1.1x"},
                               {"BM_TurnScript/30000", "BM_TurnScript/3", "at most 1.2x"},
                               {"BM_RunScriptByID", "BM_PlainRead", nullptr}});
}
