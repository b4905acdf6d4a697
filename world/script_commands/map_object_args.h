// The arguments the scripts' map-object commands share: kind words, ID
// ranges, and the lists and names of placed objects by kind.
#pragma once

#include <cstdint>

class CGame;
class CVPList;

// "Creature" 1, "Vehicle" 2, "Location" 3, "Item" 4 (exact case); 0 for any
// other word or none.
uint16_t MapObjectKindOf(const char* word);

// One ID, or two joined by "-" (3-7), read as unsigned 16-bit numbers; a
// second ID missing or below the first leaves the first alone. Text that
// holds no number gives 0.
struct MapObjectIDRange {
  uint16_t First = 0;
  uint16_t Last = 0;
};
MapObjectIDRange ParseMapObjectIDRange(const char* text);

// The current map's list of the kind (1-4), or null.
CVPList* MapObjectList(const CGame& game, uint16_t kind);
