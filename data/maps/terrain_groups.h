// Terrain groups ("Terrain.dat"): named sets of terrain codes. A movement
// type of 1000 or more names a group; a move may enter a cell whose terrain
// code is in it.
#pragma once

#include <cstdint>

class CVPIList;

// A CVPIList keyed by group ID; each item a CFixedArray of the group's u16
// terrain codes. Freed with FreeArrayVPIList. Null when the file is missing
// or broken.
CVPIList* LoadTerrainGroups(const char* path);
CVPIList* LoadTerrainGroupsDefault(uint16_t scenarioNum);
