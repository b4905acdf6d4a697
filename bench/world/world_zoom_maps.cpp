// The zoom-map pieces against plain loops: generating maps from 9 x 7 to
// 255 x 255 against writing their cells, placing 10,000 creatures in rows,
// and choosing among 10,000 zoom-map definitions against a loop over their
// match fields.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "data/maps/g_map.h"
#include "data/maps/placed_objects.h"
#include "data/maps/zoom_map_defs.h"
#include "framework/lists/b_array.h"
#include "framework/lists/vp_list.h"
#include "ratio_report.h"
#include "world/zoom/dyn_map_gen.h"
#include "world/zoom/zm_placement.h"
#include "world/zoom/zoom_map_def_match.h"

namespace {

// Times Generate alone: the definitions, the outer map and the generator are set up once before
// the loop. Items are cells, so the rates of different map sizes can be compared.
void BM_DynMapGenerate(benchmark::State& state) {
  CDynMapDefs defs;
  defs.Entries = new CVPList;
  defs.Entries->Init(1);
  defs.Entries->Set(1, new CDynMapEntry{1, 2, 2, 0, 0});
  defs.Width = static_cast<uint16_t>(state.range(0));
  defs.Height = static_cast<uint16_t>(state.range(1));
  defs.Floor = 3;
  defs.Wall = 4;
  CGMap outer;
  outer.CreateArray()->Init(3, 3, 2);
  CDynMapGen gen;
  gen.Init(&defs, 1, &outer);
  for (auto _ : state) benchmark::DoNotOptimize(gen.Generate(1, 1, 0));
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
  // The list holds untyped pointers, so the entry is cast back and deleted here before the list
  // itself. This must stay after the last Generate, as the generator was given the address of
  // defs.
  delete static_cast<CDynMapEntry*>(defs.Entries->Get(1));
  delete defs.Entries;
}
// state.range(0), range(1): the map's width and height.
BENCHMARK(BM_DynMapGenerate)->Args({9, 7})->Args({64, 64})->Args({255, 255});

// The lower bound for generation: two bytes written per cell, the first being 3 like the floor
// value above. At 255 x 255 that is 65,025 cells or 130,050 bytes, in a buffer allocated outside
// the loop.
void BM_PlainGridWrite(benchmark::State& state) {
  const int64_t cells = state.range(0) * state.range(1);
  std::vector<uint8_t> grid(static_cast<size_t>(cells) * 2);
  for (auto _ : state) {
    uint8_t* p = grid.data();
    for (int64_t i = 0; i < cells; ++i, p += 2) p[0] = 3, p[1] = 0;
    benchmark::DoNotOptimize(grid.data());
  }
  state.SetItemsProcessed(state.iterations() * cells);
}
BENCHMARK(BM_PlainGridWrite)->Args({9, 7})->Args({64, 64})->Args({255, 255});

void BM_PlaceZMFormation(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    // Every round needs an empty list, since placement fills it with new creatures. Building the
    // list and deleting the creatures are kept out of the time.
    state.PauseTiming();
    CVPList list;
    list.Init(n);
    state.ResumeTiming();
    PlaceZMFormation(&list, 255, 255, n, 1, nullptr, 0, nullptr, nullptr);
    state.PauseTiming();
    for (int32_t i = 1; i <= n; ++i) delete static_cast<CGCreature*>(list.Get(i));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlaceZMFormation)->Arg(1000)->Arg(10000);

// A worst case for the search: PTile runs from 1 to 10,000 and the benchmarks look for 10,000, so
// all the definitions before the last are passed over. The struct owns the definitions and deletes
// them itself.
struct Defs {
  CVPList list;
  Defs() {
    list.Init(10000);
    for (int32_t i = 1; i <= 10000; ++i) {
      auto* d = new CZoomMapDef;
      d->PTile = static_cast<uint16_t>(i);  // only the last one matches
      list.Set(i, d);
    }
  }
  ~Defs() {
    for (int32_t i = 1; i <= 10000; ++i) delete static_cast<CZoomMapDef*>(list.Get(i));
  }
};

void BM_FindZoomMapDef(benchmark::State& state) {
  // Static, so that repeated calls by the library reuse the 10,000 definitions instead of building
  // them again.
  static Defs defs;
  for (auto _ : state) benchmark::DoNotOptimize(FindZoomMapDef(&defs.list, 1, 2, 10000, 4, 5, 6, 7, 8, 0));
}
BENCHMARK(BM_FindZoomMapDef);

void BM_PlainMatchLoop(benchmark::State& state) {
  static Defs defs;
  for (auto _ : state) {
    const CZoomMapDef* found = nullptr;
    // The raw array counts from 0 while Set and Get count from 1, so the match in slot 10,000 is
    // items[9999].
    void* const* items = static_cast<const CVPList&>(defs.list).GetList();
    for (int32_t i = 0; i < 10000 && !found; ++i) {
      const auto* d = static_cast<const CZoomMapDef*>(items[i]);
      // PTile is compared first and differs in all but the last definition, so the other fields
      // are read just once per search.
      if (d->PTile == 10000 && !d->PTerrain && !d->ETerrain && !d->ETile && !d->TTile && !d->EDef && !d->VType &&
          !d->EType && !d->Flags && !d->Chance)
        found = d;
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_PlainMatchLoop);

}  // namespace

int main(int argc, char** argv) {
  // Generation is compared per cell, its cost at 255 x 255 against 9 x 7's,
  // to tell whether it stays linear; placement likewise per creature.
  const double small = 9 * 7, large = 255 * 255;
  // The sizes given with a pair turn its ratio into one per unit: 65,025 cells are about 1,032
  // times 63, so a map taking 1,032 times as long reads as 1x. Pairs without sizes do equal work
  // on both sides.
  return bench::RunWithRatios(
      argc, argv,
      {{"BM_DynMapGenerate/9/7", "BM_PlainGridWrite/9/7", "at most 3x"},
       {"BM_DynMapGenerate/64/64", "BM_PlainGridWrite/64/64", "at most 3x"},
       {"BM_DynMapGenerate/255/255", "BM_PlainGridWrite/255/255", "at most 3x"},
       {"BM_DynMapGenerate/255/255", "BM_DynMapGenerate/9/7", "linear, about 1x per cell", large, small},
       {"BM_PlaceZMFormation/10000", "BM_PlaceZMFormation/1000", "linear, about 1x per creature", 10000, 1000},
       {"BM_FindZoomMapDef", "BM_PlainMatchLoop", "at most 2x"}});
}
