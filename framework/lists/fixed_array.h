// CFixedArray, a counted block of zeroed elements, and the routines that free
// a whole list of them.
#pragma once

#include <cstddef>
#include <cstdint>

class CVPList;
class CVPIList;

class CFixedArray {
 public:
  CFixedArray() = default;
  ~CFixedArray();
  CFixedArray(const CFixedArray&) = delete;
  CFixedArray& operator=(const CFixedArray&) = delete;

  // count zeroed elements of elementSize bytes each (an earlier block is
  // freed). Returns the block, null when it cannot be allocated (count is
  // then 0).
  void* Init(uint32_t newCount, size_t elementSize);

  uint32_t count = 0;
  void* data = nullptr;
};

// Frees every item of the list (each a heap CFixedArray with its block), the
// list's array and the list itself (made with new). Null does nothing.
void FreeArrayVPList(CVPList* list);
void FreeArrayVPIList(CVPIList* list);
