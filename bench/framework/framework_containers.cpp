// The containers' hot paths and the random generator, each against a plain
// reference of the same work: CVPIList::GetByID (cached hit, searched hit,
// miss) on 65535 slots, CVPList::Add filling lists of 1,000 to 65,535 slots
// (per item against the smallest), CVPList::AddGrow appends, and 10^7
// RandomInt draws.
#include <benchmark/benchmark.h>

#include "ratio_report.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/random.h"

namespace {

constexpr int32_t kSlots = 65535;
constexpr int kDraws = 10000000;

// A full list with IDs 1..65535 in order, every slot holding an item.
struct FullVPIList {
  CVPIList list;
  std::vector<int> objects = std::vector<int>(kSlots);
  FullVPIList() {
    list.Init(kSlots, 0);
    for (int32_t i = 0; i < kSlots; ++i) list.Append(static_cast<uint16_t>(i + 1), &objects[i]);
  }
};

void BM_GetByIDCachedHit(benchmark::State& state) {
  FullVPIList full;
  for (auto _ : state) benchmark::DoNotOptimize(full.list.GetByID(kSlots));
}
BENCHMARK(BM_GetByIDCachedHit);

// The reference of a cached hit: one read of a kept pointer.
void BM_PlainPointerRead(benchmark::State& state) {
  FullVPIList full;
  void* kept = &full.objects.back();
  for (auto _ : state) {
    benchmark::DoNotOptimize(kept);
    benchmark::DoNotOptimize(*static_cast<int*>(kept));
  }
}
BENCHMARK(BM_PlainPointerRead);

// Two IDs at the far end taken in turn: every lookup misses the cache and
// searches (almost) the whole ID array.
void BM_GetByIDSearchedHit(benchmark::State& state) {
  FullVPIList full;
  uint16_t id = kSlots;
  for (auto _ : state) {
    benchmark::DoNotOptimize(full.list.GetByID(id));
    id = id == kSlots ? kSlots - 1 : kSlots;
  }
}
BENCHMARK(BM_GetByIDSearchedHit);

// A miss: the IDs are even, the one asked for is odd, so the whole ID array
// is searched every time (a miss leaves the cache as it was).
void BM_GetByIDMiss(benchmark::State& state) {
  CVPIList list;
  std::vector<int> objects(kSlots);
  list.Init(kSlots, 0);
  for (int32_t i = 0; i < kSlots; ++i) list.Append(static_cast<uint16_t>(i * 2 + 2), &objects[i]);
  for (auto _ : state) benchmark::DoNotOptimize(list.GetByID(1));
}
BENCHMARK(BM_GetByIDMiss);

// The reference of a full search: std::find over 65535 16-bit values.
void BM_PlainFind(benchmark::State& state) {
  std::vector<uint16_t> ids(kSlots);
  for (int32_t i = 0; i < kSlots; ++i) ids[i] = static_cast<uint16_t>(i * 2 + 2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ids.data());
    benchmark::DoNotOptimize(std::find(ids.begin(), ids.end(), uint16_t{1}));
  }
}
BENCHMARK(BM_PlainFind);

// Filling a list of state.range(0) empty slots with Add, one item at a time.
void BM_VPListAdd(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<int> objects(n);
  CVPList list;
  for (auto _ : state) {
    list.Init(n);
    for (int i = 0; i < n; ++i) list.Add(nullptr, &objects[i]);
    benchmark::DoNotOptimize(list.GetList());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_VPListAdd)->Arg(1000)->Arg(10000)->Arg(65535);

// The reference of a fill: a memcpy of the list's pointers.
void BM_MemcpyOfPointers(benchmark::State& state) {
  bench::MemcpyBaseline(state, static_cast<size_t>(state.range(0)) * sizeof(void*));
}
BENCHMARK(BM_MemcpyOfPointers)->Arg(1000)->Arg(10000)->Arg(65535);

// Appending state.range(0) items to an empty list that grows by 10 slots.
void BM_VPListAddGrow(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<int> objects(n);
  for (auto _ : state) {
    CVPList list;
    for (int i = 0; i < n; ++i) list.AddGrow(nullptr, &objects[i], 10);
    benchmark::DoNotOptimize(list.GetList());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_VPListAddGrow)->Arg(100)->Arg(1000)->Arg(10000);

void BM_VectorPushBack(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<int> objects(n);
  for (auto _ : state) {
    std::vector<void*> list;
    for (int i = 0; i < n; ++i) list.push_back(&objects[i]);
    benchmark::DoNotOptimize(list.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_VectorPushBack)->Arg(100)->Arg(1000)->Arg(10000);

void BM_RandomInt(benchmark::State& state) {
  SeedRandom(1);
  for (auto _ : state) {
    int sum = 0;
    for (int i = 0; i < kDraws; ++i) sum += RandomInt(1, 100);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_RandomInt)->Unit(benchmark::kMillisecond);

// The reference: the same recurrence and mapping written inline.
void BM_PlainGenerator(benchmark::State& state) {
  uint32_t seed = 1;
  for (auto _ : state) {
    int sum = 0;
    for (int i = 0; i < kDraws; ++i) {
      seed = seed * 214013u + 2531011u;
      sum += static_cast<int>((seed >> 16) & 0x7FFF) % 100 + 1;
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(seed);
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_PlainGenerator)->Unit(benchmark::kMillisecond);

}  // namespace

// Prints each measured operation's time as a multiple of its reference.
int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {
                                  {"BM_GetByIDCachedHit", "BM_PlainPointerRead"},
                                  {"BM_GetByIDSearchedHit", "BM_PlainFind"},
                                  {"BM_GetByIDMiss", "BM_PlainFind"},
                                  {"BM_VPListAdd/1000", "BM_MemcpyOfPointers/1000"},
                                  {"BM_VPListAdd/65535", "BM_MemcpyOfPointers/65535"},
                                  {"BM_VPListAdd/10000", "BM_VPListAdd/1000", "at most 1.3x per item", 10000, 1000},
                                  {"BM_VPListAdd/65535", "BM_VPListAdd/1000", "at most 1.3x per item", 65535, 1000},
                                  {"BM_VPListAddGrow/100", "BM_VectorPushBack/100"},
                                  {"BM_VPListAddGrow/1000", "BM_VectorPushBack/1000"},
                                  {"BM_VPListAddGrow/10000", "BM_VectorPushBack/10000"},
                                  {"BM_RandomInt", "BM_PlainGenerator"},
                              });
}
