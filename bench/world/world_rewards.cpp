// The playback of the temporary-change list, 10,000 and 100,000 frames put
// back, on frame sets of 100 and 4,096 frames (the cost of one entry must not
// grow with the set); and an extended treasure table of 1,000 and 10,000
// always-given entries against a plain loop making the same inventory calls
// and printing the same lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "ratio_report.h"
#include "whole_file.h"

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/items/treasure_ex_table.h"
#include "data/maps/placed_objects.h"
#include "display/m_display.h"
#include "display/tile_set.h"
#include "display/tile_set_file.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/game_ui_control.h"
#include "world/scripts/tc_rev_list.h"

namespace {

namespace fs = std::filesystem;

// Entries put-backs of frames of a set of frames frames (IDs 1..frames, 2 x 2
// pixels), the IDs taken round the set; the playback is timed, the recording
// is not.
void RunPlayback(benchmark::State& state, int entries, int frames) {
  CBArraySet set;
  set.Init(2, 2, 4, frames, 0);
  for (int id = 1; id <= frames; ++id) set.Add(static_cast<uint16_t>(id), new uint8_t[16]());
  TCRevTargets targets;
  targets.FrameSet = &set;
  for (auto _ : state) {
    state.PauseTiming();
    // Grown as the game grows it, past the slots a list is made with.
    auto* list = new CVPList;
    list->Init(10);
    for (int i = 0; i < entries; ++i) {
      auto* e = new TCRevEntry;
      e->Kind = kTCFrame;
      e->ObjectID = static_cast<uint16_t>(1 + i % frames);
      e->RevType = kTCPutBack;
      e->SavedObject = new uint8_t[16]();
      int32_t pos = 0;
      list->AddGrow(&pos, e, 10);
    }
    state.ResumeTiming();
    if (!ProcessTCRevList(list, &targets)) {
      state.SkipWithError("the playback failed");
      FreeTCRevList(list);
      break;
    }
    state.PauseTiming();
    FreeTCRevList(list);
    ClearPrintedLines();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * entries);
}

void BM_ProcessTCRevList(benchmark::State& state) {
  RunPlayback(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_ProcessTCRevList)
    ->Args({10000, 100})
    ->Args({100000, 100})
    ->Args({10000, 4096})
    ->Unit(benchmark::kMillisecond);

// A game whose character carries nothing, with one item definition of no
// weight and no maximum.
struct Game {
  fs::path root;
  std::unique_ptr<CTileSet> tiles;
  std::unique_ptr<CBArraySet> frames;
  CMDisplay display;
  CGameUIControl control;
  CGame game;

  Game() : root(fs::temp_directory_path() / "drelm_bench_rewards_world") {
    fs::remove_all(root);
    fs::create_directories(root / "DATA1");
    fs::current_path(root);
    bench::WriteWholeFile("DATA1/TILESET.dat",
                          "QUORVELDAN1987 DATA V1\nFS: 1 4 4 4 4\nF: 1 1\nEND\nTS: 1 4 1\n"
                          "T: 1 1 ; UNBLOCKED LAND 0 \"Grass\"\n");
    bench::WriteWholeFile("DATA1/objdefs.dat", "QUORVELDAN1987 DATA V1\nILIST: 1\nI: 1 \"Pebble\" 1 TOOL 1\nEND\n");
    CBArray frame;
    frame.Init(4, 4, 4);
    frame.Save("DATA1\\1.til");
    CTileSet* t = nullptr;
    CBArraySet* f = nullptr;
    LoadCreateTSFSByDataID(&t, &f, 1, nullptr);
    tiles.reset(t);
    frames.reset(f);
    display.Init(0, 0, 5, 5, 1);
    display.SetTileFrameSets(tiles.get(), frames.get());
    game.Init(&control, &display, 1);
    if (auto* def = game.ItemDefs ? static_cast<CGItemDef*>(game.ItemDefs->Get(1)) : nullptr) {
      def->Weight = 0;
      def->Max = 0;
    }
    auto* pc = new CPCObject;
    pc->Init();
    // The character's list of stacks, one slot per item definition, as a
    // loaded character has it.
    if (pc->Inventory && game.ItemDefs) {
      pc->Inventory->Items = new CVPList;
      pc->Inventory->Items->Init(game.ItemDefs->GetSize());
      pc->Inventory->InitList(game.ItemDefs, nullptr);
    }
    game.ActivePC = pc;
    game.Verbosity = 2;
  }
  ~Game() {
    fs::current_path(fs::temp_directory_path());
    std::error_code error;
    fs::remove_all(root, error);
  }
};

// An IND table of n entries, each always giving one item 1.
std::unique_ptr<CGTreasureExTable> Table(int n) {
  auto table = std::make_unique<CGTreasureExTable>();
  table->Kind = CGTreasureExTable::kIND;
  table->Init(static_cast<int16_t>(n));
  for (int i = 0; i < n; ++i) {
    auto* e = new CGTreasureExEntry;
    e->Kind = CGTreasureExEntry::kAlways;
    e->ID = 1;
    e->Amount = 1;
    table->Add(i, e);
  }
  return table;
}

void BM_ApplyTreasureTableEx(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Game g;
  auto table = Table(n);
  for (auto _ : state) {
    int32_t gold = 0;
    uint8_t nothing = 1;
    if (!g.game.ApplyTreasureTableEx(0, 0, table.get(), 1, &gold, &nothing, nullptr, 0)) {
      state.SkipWithError("the table failed");
      break;
    }
    state.PauseTiming();
    ClearPrintedLines();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ApplyTreasureTableEx)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The reference: the same inventory calls and lines in a plain loop.
void BM_PlainTreasureLoop(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Game g;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      CGItem* item = g.game.GetInvItemObj(1);
      if (!item) {
        state.SkipWithError("no item");
        return;
      }
      benchmark::DoNotOptimize(g.game.OverMaxInvItem(item, 1));
      g.game.ApplyIncInvItem(item, 1, 0, nullptr);
      PrintMessage("You gain: %s", item->Def->Name);
    }
    state.PauseTiming();
    ClearPrintedLines();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlainTreasureLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {{"BM_ProcessTCRevList/100000/100", "BM_ProcessTCRevList/10000/100", "linear: about 10x"},
                               {"BM_ProcessTCRevList/10000/4096", "BM_ProcessTCRevList/10000/100",
                                "per entry within 1.5x"},
                               {"BM_ApplyTreasureTableEx/10000", "BM_PlainTreasureLoop/10000", "at most 2x"},
                               {"BM_ApplyTreasureTableEx/10000", "BM_ApplyTreasureTableEx/1000", "linear: about 10x"}});
}
