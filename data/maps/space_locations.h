// Space locations ("space.dat"): named points of the space map with their
// coordinates and the map they belong to.
#pragma once

#include <cstdint>

class CVPList;

class CGSpaceLoc {
 public:
  CGSpaceLoc() = default;
  ~CGSpaceLoc() { delete[] Name; }
  CGSpaceLoc(const CGSpaceLoc&) = delete;
  CGSpaceLoc& operator=(const CGSpaceLoc&) = delete;

  int32_t X = 0;
  int32_t Y = 0;
  int32_t Z = 0;
  char* Name = nullptr;  // owned
  uint16_t Kind = 0;     // 1: a body that a craft orbits
  uint16_t MapID = 0;
};

// A CVPList filled from position 1 in file order; null when missing or full.
CVPList* LoadSpaceLocFile(const char* path);
CVPList* LoadSpaceLocs(uint16_t scenarioNum);
CGSpaceLoc* FindSpaceLocByID(CVPList* list, uint16_t mapID);
CGSpaceLoc* FindSpaceLocByPos(CVPList* list, int32_t x, int32_t y, int32_t z);
// Deletes every location (with its name), then the list.
void FreeSpaceLocs(CVPList* list);
