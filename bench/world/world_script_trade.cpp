// The scripts' item and value tests, trades and actions: CheckItem,
// CCheckItem, Check and CheckVehicle over 10 and 10,000 held stacks against
// a line of the same arguments whose handler only reads them as numbers;
// GiveItem then TakeItem against direct calls of the inventory routines
// they use; and Get on a map of 60,000 items against one on an empty map.
#include <benchmark/benchmark.h>

#include <cstdint>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "keyed_text.h"
#include "ratio_report.h"
#include "script_line.h"

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vp_list.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "platform/win.h"
#include "platform/win_headless.h"
#include "script/loaded_script.h"
#include "script/script_command.h"
#include "script/script_file.h"
#include "script/script_words.h"
#include "world/game.h"
#include "world/game_ui_control.h"
#include "world/maps/q_map.h"

namespace {

// The reference handler: reads every argument as a number and goes on.
struct TradeGame : bench::KeyedText {
  static constexpr int16_t kSide = 256;
  CGameUIControl control;
  std::unique_ptr<CGame> game;

  // n item definitions, each held as a stack of 5.
  explicit TradeGame(int32_t stacks, int32_t mapSlots = 16) : KeyedText(0, 30, false) {
    game = std::make_unique<CGame>();
    game->UIControl = &control;
    control.UIMode = kUIModeOverhead;
    game->MainTextDisplay = td.get();
    game->GameInPlay = 1;
    game->DisplayOn = 0;
    game->FoodRate = INT16_MAX;
    game->ScriptCommands[GetScriptCommandCode("CheckPos")] = &bench::ReadNumbers;
    game->ItemDefs = new CVPList;
    game->ItemDefs->Init(stacks);
    for (int32_t id = 1; id <= stacks; ++id) {
      auto* def = new CGItemDef;
      SetOwnedString(&def->Name, "Arrow");
      def->DefID = static_cast<uint16_t>(id);
      def->IFlags = CGItemDef::kGettable;
      def->Tile = 6;
      game->ItemDefs->Set(id, def);
    }
    auto* pc = new CPCObject;
    pc->Init();
    pc->Inventory->Items = new CVPList;
    pc->Inventory->Items->Init(stacks);
    pc->Inventory->ItemDefs = game->ItemDefs;
    pc->Creature->CurHP = 20;
    pc->MaxWeight = 100000;
    game->ActivePC = pc;
    for (int32_t id = 1; id <= stacks; ++id)
      game->ApplyIncInvItem(game->GetInvItemObj(static_cast<uint16_t>(id)), 5, 0, nullptr);
    game->MapWidth = kSide;
    game->MapHeight = kSide;
    game->QMap = new CQMap;
    game->QMap->Init(kSide, kSide, 256);
    game->ItemList = new CVPList;
    game->ItemList->Init(mapSlots);
    game->VehicleList = new CVPList;
    game->VehicleList->Init(4);
    game->MapGameData = new CMapGameData;
    game->MapGameData->Save = 1;
  }
  ~TradeGame() {
    game.reset();
    ClearPrintedLines();
  }
};

// A script of the given lines, parsed once.
CLoadedScript* Parse(const std::string& lines, int count) {
  FILE* file = tmpfile();
  if (!file) return nullptr;
  const std::string text = std::to_string(count + 1) + "\n" + lines + "END\n";
  fwrite(text.data(), 1, text.size(), file);
  rewind(file);
  CLoadedScript* script = ParseScript(file, 1);
  fclose(file);
  return script;
}

// The last stack is the one asked about: the search, were there one, would
// walk every stack before it.
void RunLine(benchmark::State& state, const char* word, const std::string& args) {
  const auto stacks = static_cast<int32_t>(state.range(0));
  TradeGame g(stacks);
  const std::string last = std::to_string(stacks);
  std::string text = args;
  for (size_t at = text.find("ID"); at != std::string::npos; at = text.find("ID")) text.replace(at, 2, last);
  CLoadedScript* script = Parse(std::string("1 ") + word + " " + text + "\n", 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.game->RunScript(script));
    state.PauseTiming();
    ClearPrintedLines();
    state.ResumeTiming();
  }
  FreeScript(script);
}

void BM_CheckItem(benchmark::State& s) { RunLine(s, "CheckItem", "ID 9 0"); }
void BM_CCheckItem(benchmark::State& s) { RunLine(s, "CCheckItem", "ID >= 9 0"); }
void BM_Check(benchmark::State& s) { RunLine(s, "Check", "XP > 1000 0"); }
void BM_CheckVehicle(benchmark::State& s) { RunLine(s, "CheckVehicle", "PC !NONE 0"); }
void BM_ReadNumbers4(benchmark::State& s) { RunLine(s, "CheckPos", "ID 9 0 0"); }
void BM_ReadNumbers3(benchmark::State& s) { RunLine(s, "CheckPos", "ID 9 0"); }
BENCHMARK(BM_CheckItem)->Arg(10)->Arg(10000);
BENCHMARK(BM_CCheckItem)->Arg(10)->Arg(10000);
BENCHMARK(BM_Check)->Arg(10)->Arg(10000);
BENCHMARK(BM_CheckVehicle)->Arg(10)->Arg(10000);
BENCHMARK(BM_ReadNumbers3)->Arg(10)->Arg(10000);
BENCHMARK(BM_ReadNumbers4)->Arg(10)->Arg(10000);

// ---- giving and taking ----

// Both clear the recorded lines once every kClearEvery rounds, inside the
// timing: a pause and resume of the clock for every round would cost more
// than the two script lines it is there to measure.
constexpr int64_t kClearEvery = 1024;

void BM_GiveThenTakeItem(benchmark::State& state) {
  TradeGame g(10);
  CLoadedScript* script = Parse("1 GiveItem 3 4\n2 TakeItem 3 4\n", 2);
  int64_t round = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.game->RunScript(script));
    if (++round % kClearEvery == 0) ClearPrintedLines();
  }
  ClearPrintedLines();
  FreeScript(script);
}
BENCHMARK(BM_GiveThenTakeItem);

void BM_DirectGiveThenTake(benchmark::State& state) {
  TradeGame g(10);
  int64_t round = 0;
  for (auto _ : state) {
    CGItem* stack = g.game->GetInvItemObj(3);
    if (g.game->OverMaxInvItem(stack, 4) == 0) g.game->ApplyIncInvItem(stack, 4, 0, nullptr);
    stack = g.game->GetInvItemObj(3);
    if (stack->Quantity >= 4) g.game->SubInvItemQty(stack, 4);
    benchmark::DoNotOptimize(stack->Quantity);
    if (++round % kClearEvery == 0) ClearPrintedLines();
  }
  ClearPrintedLines();
}
BENCHMARK(BM_DirectGiveThenTake);

// ---- picking up ----

void BM_GetOnAMapOf(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  TradeGame g(1, n + 16);
  for (int32_t k = 1; k <= n; ++k)
    g.game->CreateApplyItem(1, static_cast<int16_t>(k % TradeGame::kSide), static_cast<int16_t>(k / TradeGame::kSide));
  CLoadedScript* script = Parse("1 Get\n", 1);
  for (auto _ : state) {
    state.PauseTiming();
    g.game->CreateApplyItem(1, 0, 0);  // the one on the party's cell
    state.ResumeTiming();
    benchmark::DoNotOptimize(g.game->RunScript(script));
  }
  FreeScript(script);
}
BENCHMARK(BM_GetOnAMapOf)->Arg(0)->Arg(60000)->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {{"BM_CheckItem/10", "BM_ReadNumbers3/10", "at most 3x"},
                               {"BM_CheckItem/10000", "BM_ReadNumbers3/10000", "at most 3x"},
                               {"BM_CCheckItem/10000", "BM_ReadNumbers4/10000", "at most 3x"},
                               {"BM_Check/10000", "BM_ReadNumbers4/10000", "at most 3x"},
                               {"BM_CheckVehicle/10000", "BM_ReadNumbers3/10000", "at most 3x"},
                               {"BM_CheckItem/10000", "BM_CheckItem/10", "flat: 1x"},
                               {"BM_GiveThenTakeItem", "BM_DirectGiveThenTake", "at most 2x"},
                               {"BM_GetOnAMapOf/60000/iterations:2000", "BM_GetOnAMapOf/0/iterations:2000",
                                "within 1.5x"}});
}
