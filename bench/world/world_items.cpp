// The inventory and items on maps: the last of 10,000 held stacks listed
// through an order list against a plain loop over the stacks; a DROP by keys
// on a map of 60,000 items against one on an empty map; the security pass
// over 1,000 to 60,000 flagged items; and the order-list check over 65,535
// definitions against a plain pass over its slots.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "keyed_text.h"
#include "ratio_report.h"

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/items/inventory_order.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/word_list.h"
#include "framework/media/os_window.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "platform/win.h"
#include "platform/win_headless.h"
#include "world/game.h"
#include "world/game_ui_control.h"
#include "world/maps/q_map.h"

namespace {

// Item definitions 1..n, weightless and without a largest stack.
CVPList* MakeDefs(int32_t n) {
  auto* defs = new CVPList;
  defs->Init(n);
  for (int32_t id = 1; id <= n; ++id) {
    auto* def = new CGItemDef;
    SetOwnedString(&def->Name, "Arrow");
    def->DefID = static_cast<uint16_t>(id);
    def->IFlags = CGItemDef::kGettable;
    def->Tile = 6;
    defs->Set(id, def);
  }
  return defs;
}

void FreeDefs(CVPList* defs) {
  for (int32_t id = 1; id <= defs->GetSize(); ++id) delete static_cast<CGItemDef*>(defs->Get(id));
  delete defs;
}

// ---- The listing through an order list.

struct HeldStacks {
  static constexpr int32_t kStacks = 10000;
  CVPList* defs = MakeDefs(kStacks);
  CGInventory inventory;
  CWORDList order;

  HeldStacks() {
    inventory.ItemDefs = defs;
    inventory.Items = new CVPList;
    inventory.Items->Init(kStacks);
    for (int32_t id = 1; id <= kStacks; ++id)
      inventory.GetOrCreate(static_cast<uint16_t>(id), static_cast<uint16_t>(id))->Quantity = 1;
    // The order runs backwards, so the last listed is the stack of ID 1.
    order.values = new uint16_t[kStacks];
    order.count = static_cast<int16_t>(kStacks);
    for (int32_t k = 0; k < kStacks; ++k) order.values[k] = static_cast<uint16_t>(kStacks - k);
  }
  ~HeldStacks() {
    FreeItemList(inventory.Items);  // before the definitions they point at
    inventory.Items = nullptr;
    FreeDefs(defs);
  }
};

void BM_GetInvListItemLastThroughOrder(benchmark::State& state) {
  HeldStacks held;
  // Listing prints nothing; the pick is the last held stack of the order.
  for (auto _ : state) benchmark::DoNotOptimize(GetInvListItem(&held.inventory, 0, HeldStacks::kStacks, &held.order));
  state.SetItemsProcessed(state.iterations() * HeldStacks::kStacks);
}
BENCHMARK(BM_GetInvListItemLastThroughOrder)->Unit(benchmark::kMicrosecond);

void BM_PlainLoopOverStacks(benchmark::State& state) {
  HeldStacks held;
  void* const* items = static_cast<const CVPList*>(held.inventory.Items)->GetList();
  for (auto _ : state) {
    CGItem* found = nullptr;
    int32_t n = 0;
    for (int32_t k = 0; k < HeldStacks::kStacks; ++k) {
      auto* item = static_cast<CGItem*>(items[k]);
      if (item && item->Def && item->Quantity > 0 && ++n == HeldStacks::kStacks) found = item;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * HeldStacks::kStacks);
}
BENCHMARK(BM_PlainLoopOverStacks)->Unit(benchmark::kMicrosecond);

// ---- The order-list check.

void BM_CheckInvOrderList65535(benchmark::State& state) {
  CVPList* defs = MakeDefs(65535);
  CWORDList* order = CreateInvOrderList(defs);
  for (auto _ : state) benchmark::DoNotOptimize(CheckInvOrderList(order, defs));
  state.SetItemsProcessed(state.iterations() * 65535);
  delete order;
  FreeDefs(defs);
}
BENCHMARK(BM_CheckInvOrderList65535)->Unit(benchmark::kMicrosecond);

void BM_PlainPassOverOrderSlots(benchmark::State& state) {
  CVPList* defs = MakeDefs(65535);
  CWORDList* order = CreateInvOrderList(defs);
  void* const* d = static_cast<const CVPList*>(defs)->GetList();
  const int32_t size = InvOrderSize(order);
  for (auto _ : state) {
    int32_t sound = 0;
    for (int32_t k = 0; k < size; ++k) {
      const uint16_t id = order->values[k];
      sound += id >= 1 && d[id - 1] != nullptr;
    }
    benchmark::DoNotOptimize(sound);
  }
  state.SetItemsProcessed(state.iterations() * 65535);
  delete order;
  FreeDefs(defs);
}
BENCHMARK(BM_PlainPassOverOrderSlots)->Unit(benchmark::kMicrosecond);

// ---- A game with a map of items, for the drop and the security pass.

struct ItemGame : bench::KeyedText {
  static constexpr int16_t kSide = 256;
  CGameUIControl control;
  std::unique_ptr<CGame> game;

  // A map whose item list has slots slots (items never grow it).
  explicit ItemGame(int32_t slots) : KeyedText(0, 30, false) {
    game = std::make_unique<CGame>();
    game->UIControl = &control;
    control.UIMode = kUIModeOverhead;
    game->MainTextDisplay = td.get();
    game->GameInPlay = 1;
    game->DisplayOn = 0;
    game->ItemDefs = MakeDefs(1);
    auto* pc = new CPCObject;
    pc->Init();
    pc->Inventory->Items = new CVPList;
    pc->Inventory->Items->Init(1);
    pc->Inventory->ItemDefs = game->ItemDefs;
    pc->Creature->CurHP = 20;
    pc->MaxWeight = 100000;
    game->ActivePC = pc;
    game->MapWidth = kSide;
    game->MapHeight = kSide;
    game->QMap = new CQMap;
    game->QMap->Init(kSide, kSide, 256);
    game->ItemList = new CVPList;
    game->ItemList->Init(slots);
    game->VehicleList = new CVPList;
    game->VehicleList->Init(4);
    game->MapGameData = new CMapGameData;
    game->MapGameData->Save = 1;
    game->PartyX = 0;
    game->PartyY = 0;
  }
  ~ItemGame() {
    game.reset();
    ClearPrintedLines();
  }
  // An empty list of the same size and an empty quality map, then n items.
  void Refill(int32_t n) {
    const int32_t slots = game->ItemList->GetSize();
    FreeItemList(game->ItemList);
    game->ItemList = new CVPList;
    game->ItemList->Init(slots);
    delete game->QMap;
    game->QMap = new CQMap;
    game->QMap->Init(kSide, kSide, 256);
    FillMap(n);
  }
  // n items, one a cell, from the second cell on (the party stands on the first).
  void FillMap(int32_t n) {
    for (int32_t k = 1; k <= n; ++k) {
      CGItem* item = game->CreateApplyItem(1, static_cast<int16_t>(k % kSide), static_cast<int16_t>(k / kSide));
      if (item) item->ItemFlags |= CGItem::kSecCheck;
    }
  }
};

void BM_DropByKeys(benchmark::State& state) {
  // The same list of 60,016 slots, empty or with 60,000 items.
  ItemGame g(60016);
  g.FillMap(static_cast<int32_t>(state.range(0)));
  CGItem* stack = g.game->GetInvItemObj(1);
  stack->Quantity = 1 << 30;
  for (auto _ : state) {
    state.PauseTiming();
    win::headless::LoadScript("type 1\nkey RETURN\ntype 1\nkey RETURN\n");
    state.ResumeTiming();
    g.game->DropCmd();
    state.PauseTiming();
    CGItem* dropped = g.game->GetItemAt(0, 0, 0);
    if (dropped && g.game->RemoveItemFromMap(dropped)) delete dropped;
    ClearPrintedLines();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DropByKeys)->Arg(0)->Arg(60000)->Unit(benchmark::kMicrosecond);

void BM_ItemListCheckSecurity(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  ItemGame g(n);
  g.FillMap(n);
  // Every item rolls against a target of 100: a roll of 100 takes it.
  g.game->MapGameData->Security = 100;
  SeedRandom(7);
  for (auto _ : state) {
    g.game->ItemSecurityDue = 1;
    g.game->ItemListCheckSecurity();
    state.PauseTiming();
    // A fresh map of flagged items: items made again one by one where the
    // taken ones were would scatter the list over the heap as the runs go
    // on, which a map loaded once never is.
    g.Refill(n);
    ClearPrintedLines();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ItemListCheckSecurity)->Arg(1000)->Arg(60000)->Unit(benchmark::kMicrosecond);

// The floor of any pass over the list: each slot's item read, its flag
// tested and a roll made, on the same map. The memory the items take grows
// out of the caches between the two sizes for this loop as much as for the
// pass.
void BM_PlainPassOverFlaggedItems(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  ItemGame g(n);
  g.FillMap(n);
  SeedRandom(7);
  for (auto _ : state) {
    int64_t rolls = 0;
    for (int32_t pos = 1; pos <= g.game->ItemList->GetSize(); ++pos) {
      auto* item = RecordAt<CGItem>(g.game->ItemList, pos);
      if (item && (item->ItemFlags & CGItem::kSecCheck) && item->Def) rolls += RandomInt(1, 100);
    }
    benchmark::DoNotOptimize(rolls);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlainPassOverFlaggedItems)->Arg(1000)->Arg(60000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {{"BM_GetInvListItemLastThroughOrder", "BM_PlainLoopOverStacks", "at most 3x"},
                               {"BM_DropByKeys/60000", "BM_DropByKeys/0", "at most 1.5x"},
                               {"BM_ItemListCheckSecurity/60000", "BM_ItemListCheckSecurity/1000",
                                "linear: about 1x per item", 60000, 1000},
                               {"BM_PlainPassOverFlaggedItems/60000", "BM_PlainPassOverFlaggedItems/1000",
                                "the floor's own growth per item", 60000, 1000},
                               {"BM_CheckInvOrderList65535", "BM_PlainPassOverOrderSlots", "at most 5x"}});
}
