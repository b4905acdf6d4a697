// The scripts' trigger and state commands against plain work of the same
// kind: PlaceTriggers over a 1024 x 1024 map beside a loop storing a 16-bit
// value in each cell record; CheckTriggerDone, SetTrigger and Trigger of a
// script that does nothing with 10 and with 65,000 triggers in the map's
// list (flat: the one against the other); Set, CheckScriptType,
// CheckStoredValue, AdjustStoredValue and CheckSPCost beside a line of the
// same arguments whose handler only reads its numbers; SellSelectedCargo of
// one piece of the last of 10,000 cargo stacks beside a plain walk of the
// cargo to that stack.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/characters/c_spell_list.h"
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/container.h"
#include "data/items/inventory.h"
#include "data/maps/placed_objects.h"
#include "display/m_display.h"
#include "display/tile_set.h"
#include "display/tile_set_file.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/lists/b_list.h"
#include "framework/lists/vp_linked_list.h"
#include "framework/lists/vp_list.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "map_game.h"
#include "platform/win.h"
#include "platform/win_headless.h"
#include "ratio_report.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "script/script_words.h"
#include "script_line.h"
#include "whole_file.h"
#include "world/game.h"
#include "world/game_ui_control.h"
#include "world/saves/g_trigger.h"

namespace {

std::filesystem::path Root() { return bench::ScenarioRoot("state"); }

// A trigger list of n triggers whose scripts do nothing.
std::string Triggers(int n) {
  std::string text = "QUORVELDAN1987 DATA V1\nLIST: " + std::to_string(n) + "\n";
  for (int i = 1; i <= n; ++i) text += "T: " + std::to_string(i) + "\nSCRIPT: 1\n1 BREAK\nEND\n";
  return text;
}

void WriteScenario() {
  static bool written = false;
  if (written) return;
  written = true;
  Root();
  bench::WriteTileSet(1);
  bench::WriteGridMap(1, 16);
  bench::WriteGridMap(2, 1024);
  bench::WriteGridMap(3, 16);
  bench::WriteWholeFile("DATA1/map1.dat", "QUORVELDAN1987 DATA V1\nTRIGGERLIST: 1\n");
  bench::WriteWholeFile("DATA1/map2.dat", "QUORVELDAN1987 DATA V1\nTRIGGERLIST: 1\n");
  bench::WriteWholeFile("DATA1/map3.dat", "QUORVELDAN1987 DATA V1\nTRIGGERLIST: 2\n");
  bench::WriteWholeFile("DATA1/triglist1.dat", Triggers(10));
  bench::WriteWholeFile("DATA1/triglist2.dat", Triggers(65000));
}

// A game on a map of the scenario with a character who has 32 flags, 10
// spell points and a list of 10 complex spells; the display off.
struct Game : bench::MapGame {
  explicit Game(uint16_t map) : MapGame(&WriteScenario) {
    Enter(map, 3, 3);
    game->MapEntryTurn = 0;
    auto* pc = new CPCObject;
    pc->Creature = new CGCreature;
    pc->Creature->X = 3;
    pc->Creature->Y = 3;
    pc->FlagList = new CBList;
    pc->FlagList->Init(32);
    pc->SP = 10;
    pc->SPMax = 10;
    game->ActivePC = pc;
    auto* spells = new CGCSpellList;
    spells->Init(10);
    for (int i = 1; i <= 10; ++i) {
      auto* spell = new CGCSpell;
      spell->SPCost = static_cast<uint8_t>(i);
      spells->Set(i, spell);
    }
    game->CSpells = spells;
    ClearPrintedLines();
  }
};

void BM_PlaceTriggers1024(benchmark::State& state) {
  Game g(2);
  auto line = bench::ScriptLine("PlaceTriggers", {"1", "0", "0", "1023", "1023"});
  for (auto _ : state) benchmark::DoNotOptimize(g.game->RunScriptCommand2(&g.engine, line.get()));
}
BENCHMARK(BM_PlaceTriggers1024)->Unit(benchmark::kMicrosecond);

void BM_StoreCellRecords1024(benchmark::State& state) {
  struct CellRecord {
    uint16_t top, trigger;
  };
  std::vector<CellRecord> cells(1024 * 1024);
  uint16_t id = 1;
  for (auto _ : state) {
    for (CellRecord& c : cells) c.trigger = id;
    benchmark::ClobberMemory();
    id = static_cast<uint16_t>(id ^ 3);
  }
}
BENCHMARK(BM_StoreCellRecords1024)->Unit(benchmark::kMicrosecond);

// range(0): 0 CheckTriggerDone, 1 SetTrigger, 2 Trigger; range(1): the map
// (1: 10 triggers, 3: 65,000); the trigger asked for is the list's last.
void BM_TriggerCommand(benchmark::State& state) {
  Game g(static_cast<uint16_t>(state.range(1)));
  const std::string last = state.range(1) == 1 ? "10" : "65000";
  std::unique_ptr<CScriptCommand> line;
  if (state.range(0) == 0) line = bench::ScriptLine("CheckTriggerDone", {last, "0"});
  if (state.range(0) == 1) line = bench::ScriptLine("SetTrigger", {last, "DONE", "0"});
  if (state.range(0) == 2) line = bench::ScriptLine("Trigger", {last});
  // A trigger that ran is done, and CheckTriggerDone of a done one jumps:
  // the mark is cleared again directly.
  auto* trigger = g.game->FindTrigger(static_cast<uint16_t>(std::atoi(last.c_str())));
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.game->RunScriptCommand2(&g.engine, line.get()));
    trigger->TrigFlags = 0;
  }
}
BENCHMARK(BM_TriggerCommand)->ArgsProduct({{0, 1, 2}, {1, 3}});

struct Test {
  const char* word;
  std::vector<std::string> args;
};
// Each goes on without a jump, so that no script is needed.
const Test kTests[] = {
    {"Set", {"PCDELAY", "0"}},
    {"CheckScriptType", {"CONV", "100"}},
    {"CheckStoredValue", {"5", ">", "1000", "100"}},
    {"AdjustStoredValue", {"5", "0"}},
    {"CheckSPCost", {"3", ">", "SP", "100", "-MULT", "2"}},
};

// range(0): the command; range(1): 1 for the reference handler in its slot.
void BM_StateCommand(benchmark::State& state) {
  Game g(1);
  const Test& test = kTests[state.range(0)];
  auto line = bench::ScriptLine(test.word, test.args);
  if (state.range(1)) g.game->ScriptCommands[line->Code] = &bench::ReadNumbers;
  for (auto _ : state) benchmark::DoNotOptimize(g.game->RunScriptCommand2(&g.engine, line.get()));
}
BENCHMARK(BM_StateCommand)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}});

// The player's answers come from the headless key script through a text
// input, as in play.
class KeyHandler final : public CMessageHandler {
 public:
  CTextInput* input = nullptr;
  int HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) override {
    *result = 0;
    return input ? input->HandleMessage(message, wParam) : 0;
  }
};

// A vehicle at the party's cell with 10,000 cargo stacks of 1,000,000
// pieces each, the character with a purse; the stack sold is the last one
// listed.
struct CargoGame {
  KeyHandler handler;
  std::unique_ptr<CTextDisplay> td = std::make_unique<CTextDisplay>();
  std::unique_ptr<CTextInput> input;
  std::unique_ptr<Game> g;
  CGVehicle* vehicle = nullptr;
  static constexpr int kStacks = 10000;
  CargoGame() {
    win::headless::ResetForTest();
    ACreateMainWindow(0, 0, 400, 300);
    ASetMessageHandler(&handler);
    td->SetWindow(gMainWindow, 0, 0);
    td->SetSize(80, 30);
    td->InitBuffer(400);
    td->SetDefaultFont(1, nullptr);
    input = std::make_unique<CTextInput>(td.get());
    handler.input = input.get();
    SetCurrentInput(input.get());
    SetCurrentTD(td.get());
    g = std::make_unique<Game>(1);
    CGame& game = *g->game;
    auto* defs = new CVPList;
    defs->Init(2);
    for (int i = 1; i <= 2; ++i) {
      auto* def = new CGItemDef;
      def->Type = i == 1 ? 1 : 0;
      defs->Set(i, def);
    }
    game.ItemDefs = defs;
    auto* inventory = new CGInventory;
    inventory->Items = new CVPList;
    inventory->Items->Init(1);
    auto* purse = new CGItem;
    purse->DefID = 1;
    purse->Def = static_cast<CGItemDef*>(defs->Get(1));
    inventory->Items->Set(1, purse);
    inventory->ItemDefs = defs;
    game.ActivePC->Inventory = inventory;
    auto* vdef = new CGVehicleDef;
    vehicle = new CGVehicle;
    vehicle->Init(0, vdef);
    vehicle->Cargo = new CIContainer;
    vehicle->Cargo->Create();
    for (int i = 0; i < kStacks; ++i) {
      auto* stack = new CGItem;
      stack->DefID = 2;
      stack->Def = static_cast<CGItemDef*>(defs->Get(2));
      stack->Quantity = 1000000;
      vehicle->Cargo->Add(stack, 0);
    }
    game.PlaceVehicle(vehicle, 3, 3);
    vdefOwned.reset(vdef);
  }
  ~CargoGame() {
    g.reset();
    handler.input = nullptr;
    SetCurrentInput(nullptr);
    SetCurrentTD(nullptr);
    ASetMessageHandler(nullptr);
  }
  std::unique_ptr<CGVehicleDef> vdefOwned;
};

void BM_SellLastCargoStack(benchmark::State& state) {
  CargoGame c;
  CGame& game = *c.g->game;
  auto line = bench::ScriptLine("SellSelectedCargo", {"10", "0", "-EXACT"});
  for (auto _ : state) {
    state.PauseTiming();
    game.ScriptObject.Set(ScriptObjectKind::CargoVehicle, c.vehicle);
    game.ScriptValue1 = CargoGame::kStacks;
    game.ScriptValue2 = 1;
    win::headless::LoadScript("key Y\n");
    ClearPrintedLines();
    state.ResumeTiming();
    benchmark::DoNotOptimize(game.RunScriptCommand2(&c.g->engine, line.get()));
  }
  // Every sale was made: one piece of the last stack for ten coins.
  const CGItem* purse = game.ActivePC->Inventory->GetByID(1);
  if (purse->Quantity != 10 * static_cast<int64_t>(state.iterations())) state.SkipWithError("a sale was not made");
}
BENCHMARK(BM_SellLastCargoStack)->Unit(benchmark::kMicrosecond);

void BM_WalkCargoToLast(benchmark::State& state) {
  CargoGame c;
  for (auto _ : state) {
    state.PauseTiming();
    ClearPrintedLines();
    state.ResumeTiming();
    int n = 0;
    CGItem* last = nullptr;
    for (CVPLLNode* node = c.vehicle->Cargo->Contents->GetHead(); node; node = node->next) {
      auto* item = static_cast<CGItem*>(node->item);
      if (item && item->Def && ++n == CargoGame::kStacks) last = item;
    }
    benchmark::DoNotOptimize(last);
  }
}
BENCHMARK(BM_WalkCargoToLast)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::RatioPair> pairs;
  pairs.push_back({"BM_PlaceTriggers1024", "BM_StoreCellRecords1024", "at most 3x"});
  for (int c = 0; c < 3; ++c) {
    const std::string prefix = "BM_TriggerCommand/" + std::to_string(c) + "/";
    pairs.push_back({prefix + "3", prefix + "1", "flat within 10% (65,000 against 10 triggers)"});
  }
  for (int t = 0; t < 5; ++t) {
    const std::string prefix = "BM_StateCommand/" + std::to_string(t) + "/";
    pairs.push_back({prefix + "0", prefix + "1", "at most 3x"});
  }
  pairs.push_back({"BM_SellLastCargoStack", "BM_WalkCargoToLast", "at most 3x"});
  const int result = bench::RunWithRatios(argc, argv, pairs);
  std::error_code error;
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(Root(), error);
  return result;
}
