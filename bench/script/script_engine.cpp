// The script engine stepping a loop to its safety stop, beside the Lua 5.4
// interpreter running the same loop; jumps across scripts of growing size;
// and the load of script files against a plain read of them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/text/messages.h"
#include "lua_loop.h"
#include "ratio_report.h"
#include "script/script_engine.h"
#include "script/script_file.h"
#include "whole_file.h"

namespace {

constexpr int kLoopCount = 60000;

// The scripts are written once per run into a temporary directory.
struct ScriptFiles {
  std::string directory;
  ScriptFiles() {
    char pattern[] = "/tmp/drelm-bench-script-XXXXXX";
    if (mkdtemp(pattern)) directory = pattern;
  }
  ~ScriptFiles() {
    if (!directory.empty()) std::system(("rm -rf '" + directory + "'").c_str());
  }
  std::string Write(const std::string& name, const std::string& text) const {
    std::string path = directory + "/" + name;
    return bench::WriteWholeFile(path, text) ? path : std::string();
  }
};

const ScriptFiles& Files() {
  static const ScriptFiles files;
  return files;
}

// Steps a loaded script from its start to its end, again and again.
void StepToTheEnd(benchmark::State& state, CLoadedScript* script) {
  if (!script) {
    state.SkipWithError("the script did not load");
    return;
  }
  CScriptEngine engine;
  int64_t lines = 0;
  for (auto _ : state) {
    engine.Reset();
    engine.SetScript(script);
    while (!engine.IsDone()) {
      benchmark::DoNotOptimize(engine.Step());
      ++lines;
    }
    ClearPrintedLines();  // the safety stop's message
  }
  state.SetItemsProcessed(lines);
  FreeScript(script);
}

void BM_ScriptLoop(benchmark::State& state) {
  std::string path = Files().Write("loop.dat", "SCRIPT: 3\n10 SetSafety 60000\n20 NOOP\n30 GOTO 20\n");
  StepToTheEnd(state, LoadScriptFP(path.c_str(), 1));
}
BENCHMARK(BM_ScriptLoop)->Unit(benchmark::kMicrosecond);

void BM_Lua54Loop(benchmark::State& state) { bench::RunLuaLoop(state, kLoopCount); }
BENCHMARK(BM_Lua54Loop)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Two GOTO lines at the two ends of a script of NOOP lines, jumping to each
// other by ID, by N or by P, until the safety stop after 60000 lines.
std::string JumpScript(int lines, char kind) {
  const int last = 100 + lines;
  std::string forward = kind == 'I' ? std::to_string(last) : "N" + std::to_string(last);
  std::string back = kind == 'I' ? "20" : "P20";
  std::string text = "SCRIPT: " + std::to_string(lines) + "\n10 SetSafety 60000\n20 GOTO " + forward + "\n";
  for (int k = 0; k < lines - 3; ++k) text += std::to_string(101 + k) + " NOOP\n";
  text += std::to_string(last) + " GOTO " + back + "\n";
  return text;
}

void BM_Jumps(benchmark::State& state, char kind) {
  const int lines = static_cast<int>(state.range(0));
  std::string path =
      Files().Write("jumps-" + std::string(1, kind) + std::to_string(lines) + ".dat", JumpScript(lines, kind));
  StepToTheEnd(state, LoadScriptFP(path.c_str(), 1));
}
BENCHMARK_CAPTURE(BM_Jumps, ByID, 'I')->Arg(100)->Arg(1000)->Arg(30000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Jumps, ByNP, 'N')->Arg(100)->Arg(1000)->Arg(30000)->Unit(benchmark::kMicrosecond);

// Loading 30000 lines of one command word, against reading the file whole.
constexpr int kLoadLines = 30000;

std::string LoadScriptText(const char* word) {
  std::string text = "SCRIPT: " + std::to_string(kLoadLines) + "\n";
  for (int id = 1; id <= kLoadLines; ++id) text += std::to_string(id) + " " + word + " \"an argument\" 12\n";
  return text;
}

void BM_Load(benchmark::State& state, const char* word) {
  std::string text = LoadScriptText(word);
  std::string path = Files().Write(std::string("load-") + word + ".dat", text);
  for (auto _ : state) {
    CLoadedScript* script = LoadScriptFP(path.c_str(), 1);
    if (!script) {
      state.SkipWithError("the script did not load");
      return;
    }
    FreeScript(script);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK_CAPTURE(BM_Load, NOOP, "NOOP")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Load, Test, "Test")->Unit(benchmark::kMicrosecond);

void BM_PlainRead(benchmark::State& state) {
  std::string text = LoadScriptText("NOOP");
  std::string path = Files().Write("plain.dat", text);
  bench::PlainWholeRead(state, path, text.size(), "the file could not be read");
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {{"BM_ScriptLoop", "BM_Lua54Loop/manual_time", "at most 3x"},
                               {"BM_Jumps/ByID/30000", "BM_Jumps/ByID/100", "at most 1.5x"},
                               {"BM_Jumps/ByID/1000", "BM_Jumps/ByID/100", "at most 1.5x"},
                               {"BM_Jumps/ByNP/30000", "BM_Jumps/ByNP/100", "at most 1.5x"},
                               {"BM_Jumps/ByNP/1000", "BM_Jumps/ByNP/100", "at most 1.5x"},
                               {"BM_Load/Test", "BM_Load/NOOP", "at most 1.2x"},
                               {"BM_Load/NOOP", "BM_PlainRead", nullptr}});
}
