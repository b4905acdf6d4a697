// BlockPool: slots of one size carved from blocks of many, for the small
// records a loader makes by the thousand and frees one by one.
#pragma once

#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// A sanitizer build marks the free slots unusable, so a record read after its
// delete, or deleted twice, is caught as it would be without the pool.
extern "C" void __asan_poison_memory_region(void const volatile* addr, size_t size);
extern "C" void __asan_unpoison_memory_region(void const volatile* addr, size_t size);
#define DRELM_POOL_POISON(p, n) __asan_poison_memory_region((p), (n))
#define DRELM_POOL_UNPOISON(p, n) __asan_unpoison_memory_region((p), (n))
#else
#define DRELM_POOL_POISON(p, n) ((void)(p), (void)(n))
#define DRELM_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

// Each slot is handed out whole and taken back alone, in any order and by any
// code that deletes the record: a freed slot goes on a free list and is the
// next one given out. Blocks are never returned, so a record may outlive
// every list that held it; the pool's memory stays at its peak. Not for use
// from more than one thread.
template <size_t Size, size_t Align, size_t SlotsPerBlock = 1024>
class BlockPool {
 public:
  BlockPool() = default;
  // Frees every block, with any slot still given out (only a pool of one's
  // own is ever destroyed; the shared ones never are).
  ~BlockPool() {
    while (blocks_) {
      Block* previous = blocks_->previous;
      DRELM_POOL_UNPOISON(blocks_->slots, sizeof blocks_->slots);
      delete blocks_;
      blocks_ = previous;
    }
  }
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  // A slot of Size bytes, or null when no block can be allocated.
  void* Allocate() noexcept {
    Slot* slot = free_;
    if (slot) {
      DRELM_POOL_UNPOISON(slot, sizeof(Slot));
      free_ = slot->next;
    } else {
      if (used_ == SlotsPerBlock) {
        Block* block = new (std::nothrow) Block;
        if (!block) return nullptr;
        DRELM_POOL_POISON(block->slots, sizeof block->slots);
        block->previous = blocks_;
        blocks_ = block;
        used_ = 0;
      }
      slot = &blocks_->slots[used_++];
      DRELM_POOL_UNPOISON(slot, sizeof(Slot));
    }
    ++live_;
    return slot;
  }

  // Takes back a slot this pool gave out; null does nothing.
  void Free(void* p) noexcept {
    if (!p) return;
    Slot* slot = static_cast<Slot*>(p);
    slot->next = free_;
    DRELM_POOL_POISON(slot, sizeof(Slot));
    free_ = slot;
    --live_;
  }

  // The slots given out and not yet taken back.
  size_t Live() const { return live_; }

  // The pool every record of one kind shares. It is never destroyed, so a
  // record freed while the program ends still finds it.
  static BlockPool& Shared() {
    static BlockPool* pool = new BlockPool;
    return *pool;
  }

 private:
  union alignas(Align > alignof(void*) ? Align : alignof(void*)) Slot {
    Slot* next;
    unsigned char bytes[Size];
  };
  struct Block {
    Block* previous = nullptr;
    Slot slots[SlotsPerBlock];
  };

  Block* blocks_ = nullptr;
  size_t used_ = SlotsPerBlock;  // slots handed out of the newest block
  Slot* free_ = nullptr;
  size_t live_ = 0;
};

#undef DRELM_POOL_POISON
#undef DRELM_POOL_UNPOISON

// The pool of a record type.
template <typename Record>
using RecordPool = BlockPool<sizeof(Record), alignof(Record)>;

// The bodies of a record's own operator new and delete that draw on its
// pool. A type derived from the record (of another size) falls back to the
// global operators, and delete tells the two apart by the size it is given.
template <typename Record>
void* PooledNew(size_t size) {
  if (size != sizeof(Record)) return ::operator new(size);
  if (void* p = RecordPool<Record>::Shared().Allocate()) return p;
  throw std::bad_alloc();
}
template <typename Record>
void* PooledNew(size_t size, const std::nothrow_t&) noexcept {
  if (size != sizeof(Record)) return ::operator new(size, std::nothrow);
  return RecordPool<Record>::Shared().Allocate();
}
template <typename Record>
void PooledDelete(void* p, size_t size) noexcept {
  if (size != sizeof(Record))
    ::operator delete(p);
  else
    RecordPool<Record>::Shared().Free(p);
}
