// The scripts' calls of other code: a plug-in's APIScriptCommand of a
// Message line beside RunScriptLine of it, RunCommands of a line beside
// running the line in place (in a short and a long script), a template run
// for 100 and 1,000 groups beside a Message line, and the inventory menu of
// 100 and 1,000 entries over 10,000 stacks.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "ratio_report.h"
#include "script/loaded_script.h"
#include "script/plugin_api.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "script/script_file.h"
#include "script/script_words.h"
#include "whole_file.h"
#include "world/game.h"

// With C linkage the parameter types are not part of the symbol name, so a signature here that
// differs from the definition could still link.
extern "C" int APIScriptCommand(const char* word, int count, const char* const* args);

namespace {

// Moves the process into a fresh temporary directory, because Load writes and reads under a
// relative DATA1. If mkdtemp fails, root stays empty and the destructor removes nothing.
struct Scenario {
  std::string root;
  Scenario() {
    char pattern[] = "/tmp/drelm-bench-calls-XXXXXX";
    if (!mkdtemp(pattern)) return;
    root = pattern;
    std::filesystem::create_directory(root + "/DATA1");
    std::filesystem::current_path(root);
  }
  ~Scenario() {
    if (!root.empty()) std::system(("rm -rf '" + root + "'").c_str());
  }
  // Returns null when the file can't be written, so callers must test the result before use. A
  // loaded script belongs to the caller, who ends it with FreeScript.
  CLoadedScript* Load(const std::string& name, const std::string& text) const {
    if (!bench::WriteWholeFile("DATA1/" + name, text)) return nullptr;
    return LoadScriptFP(("DATA1\\" + name).c_str(), 1);
  }
};

// Built on the first call, so the working directory changes only once a benchmark needs a script
// file. The directory is removed at program exit, after main has returned.
const Scenario& Files() {
  static const Scenario scenario;
  return scenario;
}

// Init gets the argument count before CopyArg fills the slots. The count is cast to int16_t, so a
// line can hold at most 32767 arguments. The caller deletes the line.
CScriptCommand* MakeLine(const char* word, const std::vector<std::string>& args) {
  auto* line = new CScriptCommand;
  line->Init(static_cast<int16_t>(args.size()));
  for (size_t i = 0; i < args.size(); ++i) line->CopyArg(static_cast<int>(i), args[i].c_str());
  line->Code = GetScriptCommandCode(word);
  return line;
}

// A script of n lines: a Message line with the ID 1, then lines that only
// take room.
std::string Lines(int n) {
  // For n = 3 the IDs are 1, 20 and 30. The fillers start at 20, so ID 1 stays unique and the
  // SCRIPT count matches the lines written.
  std::string text = "SCRIPT: " + std::to_string(n) + "\n1 M \"x\"\n";
  for (int id = 2; id <= n; ++id) text += std::to_string(id * 10) + " NOOP\n";
  return text + "END\n";
}

void BM_APIScriptCommandMessage(benchmark::State& state) {
  CGame game;
  // APIScriptCommand takes no game argument, so the game has to be set before the first call.
  SetAPIGame(&game);
  const char* args[] = {"x"};
  int64_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(APIScriptCommand("M", 1, args));
    // Clearing once in 1024 rounds bounds the stored text and keeps the clearing cost small.
    // BM_RunScriptLineMessage uses the same interval, so the ratio compares like with like.
    if (++n % 1024 == 0) ClearPrintedLines();
  }
  // Unset before the local game is destroyed, otherwise the API would keep a dangling pointer.
  SetAPIGame(nullptr);
  ClearPrintedLines();
}
BENCHMARK(BM_APIScriptCommandMessage);

void BM_RunScriptLineMessage(benchmark::State& state) {
  CGame game;
  CScriptCommand* line = MakeLine("M", {"x"});
  int64_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(game.RunScriptLine(&game.ScriptEngine, line, 1));
    if (++n % 1024 == 0) ClearPrintedLines();
  }
  delete line;
  ClearPrintedLines();
}
BENCHMARK(BM_RunScriptLineMessage);

// The Message line of a script of n lines, run by a RunCommands line (1) or
// in place (0).
void BM_CalledLine(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool called = state.range(1) != 0;
  CLoadedScript* script = Files().Load("calls" + std::to_string(n) + ".dat", Lines(n));
  if (!script) {
    state.SkipWithError("the script did not load");
    return;
  }
  CGame game;
  CScriptEngine engine;
  engine.SetScript(script);
  engine.SetSafety(60000);
  CScriptCommand* runCommands = MakeLine("RunCommands", {"1"});
  // This line belongs to the loaded script and goes with FreeScript; only runCommands is deleted
  // by hand.
  CScriptCommand* message = engine.GetCommandByID(1);
  CScriptCommand* line = called ? runCommands : message;
  int64_t k = 0;
  for (auto _ : state) {
    // Done in both variants, so its cost falls on both sides of the ratio.
    engine.ResetSafety();
    benchmark::DoNotOptimize(game.RunScriptLine(&engine, line, 0));
    if (++k % 1024 == 0) ClearPrintedLines();
  }
  delete runCommands;
  FreeScript(script);
  ClearPrintedLines();
}
BENCHMARK(BM_CalledLine)->Args({100, 0})->Args({100, 1})->Args({30000, 0})->Args({30000, 1});

// A template Message line run for each of n groups.
void BM_TemplateGroups(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CLoadedScript* script = Files().Load("template.dat", "SCRIPT: 1\n1 M $ARG1\nEND\n");
  if (!script) {
    state.SkipWithError("the script did not load");
    return;
  }
  CGame game;
  CScriptEngine engine;
  engine.SetScript(script);
  std::vector<std::string> args = {"-SETCOMMAND", "1"};
  // The template uses only $ARG1, so each value forms a group of its own: n = 100 gives v0 to v99.
  for (int i = 0; i < n; ++i) args.push_back("v" + std::to_string(i));
  CScriptCommand* line = MakeLine("RunTemplateCommands", args);
  for (auto _ : state) {
    engine.SetSafety(60000);
    benchmark::DoNotOptimize(game.RunScriptLine(&engine, line, 0));
    ClearPrintedLines();
  }
  state.SetItemsProcessed(state.iterations() * n);
  delete line;
  FreeScript(script);
}
BENCHMARK(BM_TemplateGroups)->Arg(100)->Arg(1000);

// The menu of n entries, each naming one of 10,000 held stacks.
void BM_InventoryMenu(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  constexpr int kStacks = 10000;
  CGame game;
  auto* defs = new CVPList;
  defs->Init(kStacks);
  auto* pc = new CPCObject;
  pc->Init();
  auto* inv = new CGInventory;
  inv->Items = new CVPList;
  inv->Items->Init(kStacks);
  for (int id = 1; id <= kStacks; ++id) {
    auto* def = new CGItemDef;
    SetOwnedString(&def->Name, ("Item " + std::to_string(id)).c_str());
    defs->Set(id, def);
    auto* item = new CGItem;
    item->DefID = static_cast<uint16_t>(id);
    item->Def = def;
    item->Quantity = 5;
    inv->Items->Set(id, item);
  }
  inv->ItemDefs = defs;
  // Init may already have made an inventory, so it is deleted before the pointer is replaced;
  // deleting null would do no harm.
  delete pc->Inventory;
  pc->Inventory = inv;
  game.ItemDefs = defs;
  game.ActivePC = pc;
  std::vector<std::string> args = {"-FIELDS", "ID", "PRICE", "-MENU", "$ITEM for $PRICE", "? "};
  for (int i = 0; i < n; ++i) {
    // Steps of 7 spread the entries over the stacks: i = 0, 1, 2 give IDs 1, 8, 15, and i = 999
    // gives 6994. No ID repeats, since 7 and 10000 share no factor. Each entry takes two
    // arguments, matching the fields ID and PRICE.
    args.push_back(std::to_string(1 + (i * 7) % kStacks));
    args.push_back("10");
  }
  CScriptCommand* line = MakeLine("InventorySelect", args);
  for (auto _ : state) {
    benchmark::DoNotOptimize(game.RunScriptLine(&game.ScriptEngine, line, 0));
    ClearPrintedLines();
  }
  state.SetItemsProcessed(state.iterations() * n);
  delete line;
}
BENCHMARK(BM_InventoryMenu)->Arg(100)->Arg(1000);

}  // namespace

int main(int argc, char** argv) {
  // The names must match the registered benchmarks with their arguments, so a changed Arg needs a
  // change here too. The trailing numbers are the units of work on each side: 1000 groups in 500
  // us and 100 in 50 us are both 0.5 us per group, a ratio of 1.
  return bench::RunWithRatios(
      argc, argv,
      {{"BM_APIScriptCommandMessage", "BM_RunScriptLineMessage", "at most 1.5x"},
       {"BM_CalledLine/100/1", "BM_CalledLine/100/0", "at most 1.5x"},
       {"BM_CalledLine/30000/1", "BM_CalledLine/30000/0", "at most 1.5x"},
       {"BM_CalledLine/30000/1", "BM_CalledLine/100/1", "flat: about 1x"},
       {"BM_TemplateGroups/1000", "BM_TemplateGroups/100", "linear: about 1x per group", 1000, 100},
       {"BM_TemplateGroups/1000", "BM_RunScriptLineMessage", "at most 2x per group", 1000, 1},
       {"BM_InventoryMenu/1000", "BM_InventoryMenu/100", "linear: about 1x per entry", 1000, 100}});
}
