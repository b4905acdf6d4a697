// Encounter groups (the creatures a zoom-map fight brings in) and the kind
// lists they turn into: pairs of creature definition and amount.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "framework/lists/block_pool.h"

class CVPList;

// One pair of a kind list. The amount is computed in 32 bits and stored
// saturated. Pairs are made and freed by the thousand (every stored zoom-map
// encounter holds a list of them), so they come from a pool of blocks; each is
// still made with new and freed with delete, wherever that happens.
struct CSpecPair {
  uint16_t id = 0;
  int16_t amount = 0;

  static void* operator new(size_t size) { return PooledNew<CSpecPair>(size); }
  static void* operator new(size_t size, const std::nothrow_t& tag) noexcept { return PooledNew<CSpecPair>(size, tag); }
  static void operator delete(void* p, size_t size) noexcept { PooledDelete<CSpecPair>(p, size); }
};

struct CEGroupEntry {
  uint8_t kind = 0;         // 1 fixed amount, 2 dice, 3 percent of the primary
  uint8_t subtractive = 0;  // 1: the amount is taken from the primary's creatures
  uint16_t chance = 0;      // percent, secondary entries only; 0 always
  uint16_t id = 0;          // creature definition; 0 on the primary: the default
  uint16_t amount = 0;      // the amount, or the dice bonus
  uint16_t diceCount = 0;
  uint16_t diceSides = 0;
};

// The first entry is the primary one.
struct CEGroup {
  CVPList* entries = nullptr;  // owned, with its entries
  uint16_t adjustBonus = 0;
  uint16_t adjustCount = 0;
  uint16_t adjustSides = 0;
};

// The group of that ID from "DATA<data>\egroup<file>.dat", following
// FILEIDREF lines at most 8 levels deep; null on any error (printed) or when
// the file cannot be opened or has no such group. Callers pass depth 0.
CEGroup* LoadEGroup(uint16_t dataNum, uint16_t fileNum, uint16_t groupId, int depth);
// LoadEGroup from a file path (the nested references resolve in dataNum).
CEGroup* LoadEGroupFile(const char* path, uint16_t dataNum, uint16_t groupId, int depth);
void FreeEGroup(CEGroup* group);

// The amount of one entry. primaryAmount is -1 until the primary entry has
// been processed, which stores its amount there. 0 on an error (printed).
int GetAmount(int32_t* primaryAmount, const CEGroupEntry* entry, bool isPrimary, int32_t* amount);

// Builds the kind list of the group (the primary without a definition takes
// defaultId); 1 with the list and the total when the total is above 0, else
// 0 and no list. total may be null.
int ProcessEGroup(CVPList** specList, uint16_t* total, const CEGroup* group, uint16_t defaultId);

// The first pair of that definition, or null.
CSpecPair* FindSpec(CVPList* list, uint16_t id);
// The number of non-empty slots.
int CountSpecs(const CVPList* list);
// Deletes the pairs and the list.
void FreeSpecList(CVPList* list);
// "Spec %d: %d" for each non-empty slot.
void DumpSpecList(const CVPList* list);
