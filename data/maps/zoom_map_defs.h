// The zoom-map definitions (which fixed map an overhead fight moves to) and
// the dynamic-map definitions (the tiles a first-person fight's map is
// generated from), with their loaders and the start and corner cells of a
// zoom map's sides (0 top, 1 right, 2 bottom, 3 left).
#pragma once

#include <cstdint>

class CVPList;

struct CZoomMapDef {
  uint16_t PTerrain = 0;  // 0 in a match field: any
  uint16_t ETerrain = 0;
  uint16_t PTile = 0;
  uint16_t ETile = 0;
  uint16_t TTile = 0;
  uint16_t EDef = 0;
  uint8_t VType = 0;
  uint8_t EType = 0;
  uint8_t Flags = 0;  // kZMDefEBMCol
  uint8_t Chance = 0;
  uint16_t Map = 0;
  uint16_t DEDef = 0;
};
// The terrain of the enemy's cell blocks its own terrain capability.
constexpr uint8_t kZMDefEBMCol = 0x01;

struct CDynMapEntry {
  uint16_t Tile = 0;
  uint16_t DTile = 0;
  uint8_t Type = 0;
  uint16_t WParam = 0;
  uint16_t EFloor = 0;
};

struct CDynMapDefs {
  CVPList* Entries = nullptr;  // owned, with its entries
  uint16_t Width = 0;
  uint16_t Height = 0;
  uint16_t Floor = 0;
  uint16_t Wall = 0;
};

// "DATA<data>\zoommapdef<file>.dat": a list of CZoomMapDef, or null.
CVPList* LoadZoomMapDefs(uint16_t dataNum, uint16_t fileNum);
CVPList* LoadZoomMapDefsFile(const char* path);
void FreeZoomMapDefs(CVPList* list);

// "DATA<data>\dynmapdef<file>.dat", or null.
CDynMapDefs* LoadDynamicMapDefs(uint16_t dataNum, uint16_t fileNum);
CDynMapDefs* LoadDynamicMapDefsFile(const char* path);
void FreeDynMapDefs(CDynMapDefs* defs);
// The first entry for the outer tile, or null.
const CDynMapEntry* FindDynMapEntry(const CDynMapDefs* defs, uint16_t tile);

// The party's start cell and the corner of a side; 0 for another side.
int GetZMStartPos(int32_t* x, int32_t* y, int32_t width, int32_t height, int side);
int GetZMCornerPos(int32_t* x, int32_t* y, int32_t width, int32_t height, int side);
