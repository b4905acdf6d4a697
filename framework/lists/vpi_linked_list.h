// CVPILinkedList: a singly linked list of object pointers with a 16-bit ID in
// each node. It owns its nodes, never the items.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "framework/lists/block_pool.h"

// Lists read from a save hold thousands of nodes, so nodes come from a pool
// of blocks; each is still made with new and freed with delete.
struct CVPILLNode {
  uint16_t id = 0;
  void* item = nullptr;
  CVPILLNode* next = nullptr;

  static void* operator new(size_t size) { return PooledNew<CVPILLNode>(size); }
  static void* operator new(size_t size, const std::nothrow_t& tag) noexcept {
    return PooledNew<CVPILLNode>(size, tag);
  }
  static void operator delete(void* p, size_t size) noexcept { PooledDelete<CVPILLNode>(p, size); }
};

class CVPILinkedList {
 public:
  CVPILinkedList() = default;
  // Deletes the nodes still linked (not the items); see Detach.
  ~CVPILinkedList();
  CVPILinkedList(const CVPILinkedList&) = delete;
  CVPILinkedList& operator=(const CVPILinkedList&) = delete;

  // Appends a node at the tail; 0 (reported) when it cannot be allocated.
  int Add(uint16_t id, void* item);
  // Unlinks and deletes the first node with the ID and returns its item;
  // null when there is none.
  void* Remove(uint16_t id);
  CVPILLNode* GetHead() const { return head; }
  // Hands out the chain and empties the list; the caller frees the nodes.
  CVPILLNode* Detach();

 private:
  CVPILLNode* head = nullptr;
  CVPILLNode* tail = nullptr;
};
