// The encounters a zoom-map fight left behind, kept per map under the list
// ID of the outer creature, and their save file "egsave<map>.dat".
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "framework/lists/block_pool.h"

class CVPList;
class CVPILinkedList;

// A save holds thousands of these, so they come from a pool of blocks as the
// pairs of their lists do; new and delete work on them as on any record.
struct ZMEncInfo {
  CVPList* SpecList = nullptr;  // owned kind list (CSpecPair), may be null
  uint16_t ZMOrigTotal = 0;     // the group's total when the fight began

  static void* operator new(size_t size) { return PooledNew<ZMEncInfo>(size); }
  static void* operator new(size_t size, const std::nothrow_t& tag) noexcept { return PooledNew<ZMEncInfo>(size, tag); }
  static void operator delete(void* p, size_t size) noexcept { PooledDelete<ZMEncInfo>(p, size); }
};

// Writes the list to the file; a null list writes nothing and answers 1.
// 0 (printed) when the file cannot be opened or written.
int SaveZMEncListFile(const char* path, const CVPILinkedList* list);
// The save directory's "egsave<map>.dat" of the data set.
int GetZMEncSavePath(char* out, unsigned outSize, uint16_t dataSet, uint16_t map);
int SaveZMEncList(uint16_t dataSet, uint16_t map, const CVPILinkedList* list);
// The list read back, or null (a missing file, or any error: printed).
CVPILinkedList* LoadZMEncListFile(const char* path);
CVPILinkedList* LoadZMEncList(uint16_t dataSet, uint16_t map);
// Deletes every record with its kind list, the nodes and the list.
void FreeZMEncList(CVPILinkedList* list);
void FreeZMEncInfo(ZMEncInfo* info);
// Removes and deletes the record of that ID (nothing when there is none).
void RemoveZMEncInfo(CVPILinkedList* list, uint16_t id);
void DumpZMEncList(const CVPILinkedList* list);
