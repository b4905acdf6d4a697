// CDynMapGen: builds the small map of a first-person zoom-map fight from the
// dynamic-map definitions and the tiles around the fight's cell, turned so
// that the viewer's facing points to the map's top; and the preparation of
// a fixed zoom map.
#pragma once

#include <cstdint>

class CBArray;
class CGMap;
struct CDynMapDefs;

// Sets a negative start cell to the side's start cell and gives every side
// one border whose step leads back off the zoom map; 0 without a map or for
// a bad side.
int PrepareStaticZoomMap(CGMap* map, int side);

class CDynMapGen {
 public:
  const CDynMapDefs* Defs = nullptr;
  const CGMap* OuterMap = nullptr;
  const CBArray* OuterGrid = nullptr;
  CGMap* NewMap = nullptr;  // owned until taken
  CBArray* NewGrid = nullptr;
  uint16_t DataNum = 0;
  uint8_t Blocked = 0;  // bit 1 top, 2 right, 4 bottom, 8 left

  CDynMapGen() = default;
  ~CDynMapGen();
  CDynMapGen(const CDynMapGen&) = delete;
  CDynMapGen& operator=(const CDynMapGen&) = delete;

  // A zeroed map of the definitions' size (at least 3 x 3); 0 on failure.
  int Init(const CDynMapDefs* defs, uint16_t dataNum, const CGMap* outer);
  // The outer map's tile, or beyond its edge what its border shows there.
  uint16_t GetOuterTile(int32_t x, int32_t y) const;
  int Generate(int32_t x, int32_t y, int facing);
  // Sides 0 top, 1 right, 2 bottom, 3 left, 4 the middle row, 5 the middle
  // column; a tile of 0 draws nothing of its part.
  int DrawSide(int side, uint16_t fill, uint16_t middle);
  int WallSide(int side, uint16_t middle);
  // The party's start on its side, facing the top, and the exit borders.
  int Finish(int partySide);
  CGMap* TakeMap();

 private:
  void Put(int32_t x, int32_t y, uint16_t tile);
};

// 1 when the side's blocked bit is set.
int CheckBlocked(const CDynMapGen* gen, int side);

// Moves *side off a blocked side: the next free one of side + 1, + 3, + 2
// (mode 0) or base + 2, + 1, + 3 (mode 1), modulo 4; the side stays when
// none is free. 0 (printed) without a generator or side.
int DynamicZMAdjustPos(const CDynMapGen* gen, int* side, int base, int mode);
