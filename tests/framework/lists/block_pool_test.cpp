// BlockPool and the records that draw on it: slots freed one by one in any
// order, reused, records outliving each other, and a derived type of
// another size kept out of the pool.
#include "framework/lists/block_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace {

struct Pooled {
  uint16_t id = 0;
  int16_t amount = 0;

  static void* operator new(size_t size) { return PooledNew<Pooled>(size); }
  static void* operator new(size_t size, const std::nothrow_t& tag) noexcept { return PooledNew<Pooled>(size, tag); }
  static void operator delete(void* p, size_t size) noexcept { PooledDelete<Pooled>(p, size); }
};

struct Bigger : Pooled {
  int64_t more[4] = {1, 2, 3, 4};
};

TEST(BlockPool, SlotsAreDistinctAlignedAndReusedOnceFreed) {
  BlockPool<12, 4, 8> pool;  // a few slots a block, so several blocks are made
  std::vector<void*> slots;
  for (int i = 0; i < 30; ++i) {
    void* p = pool.Allocate();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(void*), 0u);
    slots.push_back(p);
  }
  EXPECT_EQ(std::set<void*>(slots.begin(), slots.end()).size(), slots.size());
  // No two slots overlap.
  std::vector<uintptr_t> at;
  for (void* p : slots) at.push_back(reinterpret_cast<uintptr_t>(p));
  std::sort(at.begin(), at.end());
  for (size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 12u);
  EXPECT_EQ(pool.Live(), 30u);

  // Freed in no particular order; the freed slots come back before new ones.
  std::set<void*> freed;
  for (size_t i = 0; i < slots.size(); i += 3) {
    pool.Free(slots[i]);
    freed.insert(slots[i]);
  }
  EXPECT_EQ(pool.Live(), 20u);
  for (size_t n = 0; n < freed.size(); ++n) EXPECT_EQ(freed.count(pool.Allocate()), 1u);
  pool.Free(nullptr);
  EXPECT_EQ(pool.Live(), 30u);
}

TEST(BlockPool, RecordsDeletedSinglyAndAllTogetherLeaveNothingLive) {
  const size_t before = RecordPool<Pooled>::Shared().Live();
  std::vector<Pooled*> records;
  for (int i = 0; i < 3000; ++i) {  // more than one block
    Pooled* p = (i % 2) ? new Pooled{static_cast<uint16_t>(i), 1} : new (std::nothrow) Pooled;
    ASSERT_NE(p, nullptr);
    p->id = static_cast<uint16_t>(i);
    records.push_back(p);
  }
  EXPECT_EQ(RecordPool<Pooled>::Shared().Live(), before + 3000);
  // One in seven goes first, alone, as a record removed from its list does.
  for (size_t i = 0; i < records.size(); i += 7) {
    delete records[i];
    records[i] = nullptr;
  }
  // The others keep their values while their neighbours are gone and the
  // freed slots are handed out again.
  std::vector<Pooled*> again;
  for (int i = 0; i < 100; ++i) again.push_back(new Pooled{9999, 9});
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i]) {
      EXPECT_EQ(records[i]->id, i);
    }
  }
  for (Pooled* p : again) EXPECT_EQ(p->id, 9999);
  for (Pooled* p : records) delete p;
  for (Pooled* p : again) delete p;
  EXPECT_EQ(RecordPool<Pooled>::Shared().Live(), before);
}

TEST(BlockPool, ADerivedRecordOfAnotherSizeUsesTheGlobalHeap) {
  const size_t before = RecordPool<Pooled>::Shared().Live();
  Pooled* p = new Bigger;
  EXPECT_EQ(RecordPool<Pooled>::Shared().Live(), before);
  EXPECT_EQ(static_cast<Bigger*>(p)->more[3], 4);
  delete static_cast<Bigger*>(p);
  EXPECT_EQ(RecordPool<Pooled>::Shared().Live(), before);
}

#if defined(__SANITIZE_ADDRESS__)
void ReadAfterDelete() {
  auto* p = new Pooled;
  p->id = 1;
  delete p;
  volatile uint16_t id = p->id;
  (void)id;
}
void DeleteTwice() {
  auto* p = new Pooled;
  delete p;
  delete p;
}

// The sanitizer still sees a pooled record read after its delete, or
// deleted twice: the free slots are marked unusable.
TEST(BlockPoolDeathTest, ASlotUsedAfterItsFreeIsCaught) {
  EXPECT_DEATH(ReadAfterDelete(), "use-after-poison");
  EXPECT_DEATH(DeleteTwice(), "use-after-poison");
}
#endif

}  // namespace
