// The cheat commands that walk whole lists: the counted items given to an
// invincible character (100 and 10,000 definitions, per definition), the
// trigger list of maps from 256 x 256 to 1024 x 1024 cells against a plain
// loop reading every cell's trigger and printing the same lines, the
// creature list of 10,000 against printing its lines, and the tile-set
// benchmark of the game against as many plain look-ups.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "keyed_text.h"
#include "ratio_report.h"

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "display/tile.h"
#include "display/tile_set.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "platform/win.h"
#include "platform/win_headless.h"
#include "world/game.h"
#include "world/maps/q_map.h"
#include "world/saves/g_trigger.h"

namespace {

// A game with a text display that takes scripted keys, a character and a
// map of side x side cells.
struct CheatGame : bench::KeyedText {
  std::unique_ptr<CGame> game;

  // The text display belongs to the base and is lent to the game as a plain pointer. side is both
  // width and height, and MapWidth and MapHeight must agree with the size given to QMap->Init().
  explicit CheatGame(int16_t side) : KeyedText(0, 30, true) {
    game = std::make_unique<CGame>();
    game->MainTextDisplay = td.get();
    game->GameInPlay = 1;
    game->DisplayOn = 0;
    auto* pc = new CPCObject;
    pc->Init();
    game->ActivePC = pc;
    game->MapWidth = side;
    game->MapHeight = side;
    game->QMap = new CQMap;
    game->QMap->Init(side, side, 16);
  }
  ~CheatGame() {
    // The game goes first, while the text display it points to is still alive; the base's members
    // are destroyed only after this body.
    game.reset();
    ClearPrintedLines();
  }
};

// ---- the counted items ----

void BM_CheatGiveFlaggedItems(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  CheatGame g(8);
  g.game->ItemDefs = new CVPList;
  g.game->ItemDefs->Init(n);
  // Places in the list count from 1 and match DefID. DefID has 16 bits, so n must stay at or below
  // 65,535 for the two to agree.
  for (int32_t id = 1; id <= n; ++id) {
    auto* def = new CGItemDef;
    def->DefID = static_cast<uint16_t>(id);
    def->IFlags = CGItemDef::kGettable;
    g.game->ItemDefs->Set(id, def);
  }
  CGInventory* inventory = g.game->ActivePC->Inventory;
  inventory->ItemDefs = g.game->ItemDefs;
  for (auto _ : state) {
    // The reset is left out of the measured time. Without it, every pass after the first would
    // start with the items of the pass before still in the inventory.
    state.PauseTiming();
    FreeItemList(inventory->Items);  // an empty inventory each time
    inventory->Items = new CVPList;
    inventory->Items->Init(n);
    state.ResumeTiming();
    benchmark::DoNotOptimize(g.game->CheatGiveFlaggedItems());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CheatGiveFlaggedItems)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// ---- the triggers ----

// 10,000 triggered cells spread over the map (every tenth of them a
// trigger missing from the list) and 1,000 zones, scaled down with the map.
void FillTriggers(CheatGame& g, int16_t side) {
  CGame& game = *g.game;
  // Both counts follow the area: side 1024 gives 10,000 cells and 1,000 zones, 256 gives 625 and
  // 62 (62.5 cut down). The LL keeps the product in 64 bits, as 10,000 x 1024 x 1024 is over ten
  // billion.
  const int32_t cells = static_cast<int32_t>(10000LL * side * side / (1024 * 1024));
  const int32_t zones = static_cast<int32_t>(1000LL * side * side / (1024 * 1024));
  game.TriggerList = new CVPIList;
  game.TriggerList->Init(100, 0);
  // Only IDs 1 to 90 are listed, while the cells and zones below use 1 to 100, so IDs 91 to 100
  // are the missing ones.
  for (uint16_t id = 1; id <= 90; ++id) game.TriggerList->Add(id, new CGTrigger);
  const int64_t area = static_cast<int64_t>(side) * side;
  for (int32_t k = 0; k < cells; ++k) {
    // Spaces the cells evenly in row order, about 104.86 apart, so no two share a place. On a side
    // of 1024, k = 10 gives cell 1,048, which is x = 24, y = 1.
    const int64_t cell = area * k / cells;
    game.QMap->SetTriggerRect(static_cast<uint16_t>(k % 100 + 1), static_cast<int>(cell % side),
                              static_cast<int>(cell / side), -1, -1);
  }
  game.ZoneTriggers = new CVPList;
  game.ZoneTriggers->Init(zones);
  for (int32_t k = 1; k <= zones; ++k) {
    auto* zone = new CGTriggerZone;
    zone->TriggerID = static_cast<uint16_t>(k % 100 + 1);
    game.ZoneTriggers->Set(k, zone);
  }
}

void BM_CheatListTriggers(benchmark::State& state) {
  const auto side = static_cast<int16_t>(state.range(0));
  CheatGame g(side);
  FillTriggers(g, side);
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.game->CheatListTriggers());
    // The printed lines are dropped off the clock, so that they do not pile up from pass to pass.
    state.PauseTiming();
    ClearPrintedLines();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_CheatListTriggers)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);

// Every cell's trigger read and the same lines printed, with a direct
// look-up of each trigger in an array.
void BM_PlainTriggerLoop(benchmark::State& state) {
  const auto side = static_cast<int16_t>(state.range(0));
  CheatGame g(side);
  FillTriggers(g, side);
  // One slot for each 16-bit ID, so a value read from the map needs no range check. The empty
  // braces make the slots null, and a slot still null after the next line means a missing trigger.
  CGTrigger* byID[65536] = {};
  for (uint16_t id = 1; id <= 90; ++id) byID[id] = static_cast<CGTrigger*>(g.game->TriggerList->GetByID(id));
  const CQMap& qmap = *g.game->QMap;
  for (auto _ : state) {
    PrintMessage("List:");
    int32_t total = 0;
    for (int32_t y = 0; y < side; ++y) {
      for (int32_t x = 0; x < side; ++x) {
        const uint16_t id = qmap.GetTrigger(x, y);
        if (id == 0) continue;
        PrintMessageNNL("%d at %d %d", id, x, y);
        // A missing trigger gets the error text in place of PrintNewLine() and is not added to
        // total. On the largest map 9,000 of the 10,000 cells and 900 of the 1,000 zones count, so
        // the total printed is 9900.
        if (!byID[id]) {
          PrintMessage("  !ERROR: Missing from list");
          continue;
        }
        PrintNewLine();
        ++total;
      }
    }
    for (int32_t k = 1; k <= g.game->ZoneTriggers->GetSize(); ++k) {
      const auto* zone = static_cast<const CGTriggerZone*>(g.game->ZoneTriggers->Get(k));
      PrintMessageNNL("%d at zone %d %d %d %d", zone->TriggerID, zone->X1, zone->Y1, zone->X2, zone->Y2);
      if (!byID[zone->TriggerID]) {
        PrintMessage("  !ERROR: Missing from list");
        continue;
      }
      PrintNewLine();
      ++total;
    }
    PrintMessage("Total: %d", total);
    state.PauseTiming();
    ClearPrintedLines();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_PlainTriggerLoop)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

// ---- the creatures ----

constexpr int32_t kCreatures = 10000;

void FillCreatures(CheatGame& g) {
  g.game->CreatureList = new CVPList;
  g.game->CreatureList->Init(kCreatures);
  // The creatures all point to this one definition, so exactly one of them may own it; a second
  // owner would free it again.
  auto* def = new CGCreatureDef;
  SetOwnedString(&def->Name, "Rat");
  for (int32_t k = 1; k <= kCreatures; ++k) {
    auto* creature = new CGCreature;
    creature->Def = def;
    if (k == 1) creature->CrFlags2 |= CGCreature::kOwnsDef;  // the first frees the shared definition
    creature->X = static_cast<int16_t>(k % 100);
    creature->Y = static_cast<int16_t>(k / 100);
    // Odd k get 0x02 and even k 0x08, so BM_PrintCreatureLines, which tests 0x08, prints half as
    // enemies and half as allies.
    creature->TargetFlags = k % 2 ? 0x02 : 0x08;
    g.game->CreatureList->Set(k, creature);
  }
}

void BM_CheatListCreatures(benchmark::State& state) {
  CheatGame g(8);
  FillCreatures(g);
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.game->CheatListCreatures());
    state.PauseTiming();
    ClearPrintedLines();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CheatListCreatures)->Unit(benchmark::kMicrosecond);

void BM_PrintCreatureLines(benchmark::State& state) {
  CheatGame g(8);
  FillCreatures(g);
  for (auto _ : state) {
    PrintMessage("List:");
    for (int32_t k = 1; k <= kCreatures; ++k) {
      const auto* c = static_cast<const CGCreature*>(g.game->CreatureList->Get(k));
      PrintMessageNNL("%d ", k);
      PrintMessageNNL("at %d %d", c->X, c->Y);
      PrintMessageNNL(": %s", c->Def->Name);
      PrintMessage(c->TargetFlags & 0x08 ? " (ally)" : " (enemy)");
    }
    PrintMessage("Total: %d", kCreatures);
    state.PauseTiming();
    ClearPrintedLines();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PrintCreatureLines)->Unit(benchmark::kMicrosecond);

// ---- the tile-set benchmark ----

constexpr int32_t kLookUps = 10000000;

void MakeTiles(CheatGame& g) {
  auto* tiles = new CTileSet;
  tiles->Init(8, 0, 1);
  for (uint16_t id = 1; id <= 8; ++id) tiles->Append(id, new CTile);
  g.game->OHTileSet = tiles;
}

void BM_GameBenchmarksTileSet(benchmark::State& state) {
  CheatGame g(8);
  MakeTiles(g);
  for (auto _ : state) {
    state.PauseTiming();
    // Four answers, each ended by RETURN. The count and the IDs 3 and 7 match the look-ups in
    // BM_PlainTileSetGets, and the script is loaded anew because each pass needs its own keys.
    win::headless::LoadScript("type 4\nkey RETURN\ntype " + std::to_string(kLookUps) +
                              "\nkey RETURN\ntype 3\nkey RETURN\ntype 7\nkey RETURN\n");
    state.ResumeTiming();
    g.game->GameBenchmarks();
    state.PauseTiming();
    ClearPrintedLines();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GameBenchmarksTileSet)->Unit(benchmark::kMillisecond);

void BM_PlainTileSetGets(benchmark::State& state) {
  CheatGame g(8);
  MakeTiles(g);
  CTileSet* tiles = g.game->OHTileSet;
  for (auto _ : state) {
    // One pass makes all the look-ups, to be set against one GameBenchmarks() call.
    // DoNotOptimize() keeps the compiler from dropping results that nothing else reads.
    for (int32_t i = 0; i < kLookUps; ++i) benchmark::DoNotOptimize(tiles->Get(i % 2 == 0 ? 7 : 3));
  }
}
BENCHMARK(BM_PlainTileSetGets)->Unit(benchmark::kMillisecond);

}  // namespace

// The names must match the registered ones, argument included. Two numbers at the end are the item
// counts of the two runs: 1024 x 1024 cells are 16 times 256 x 256, so a linear cost takes 16
// times as long yet comes out as 1x per cell.
int main(int argc, char** argv) {
  return bench::RunWithRatios(
      argc, argv,
      {{"BM_CheatGiveFlaggedItems/10000", "BM_CheatGiveFlaggedItems/100", "at most 1.5x per definition", 10000, 100},
       {"BM_CheatListTriggers/1024", "BM_PlainTriggerLoop/1024", "at most 2x"},
       {"BM_CheatListTriggers/1024", "BM_CheatListTriggers/256", "linear: 1x per cell", 1024 * 1024, 256 * 256},
       {"BM_CheatListCreatures", "BM_PrintCreatureLines", "at most 1.5x"},
       {"BM_GameBenchmarksTileSet", "BM_PlainTileSetGets", "at most 1.5x"}});
}
