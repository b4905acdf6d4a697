// CGMap: one map with its cell grid, its eight border records and its up/down records; CGMapBorder and CGMapUDBorder.
#pragma once

#include <cstdint>

class CBArray;

// Side codes of a position beyond the edge; the map's Borders are held in
// this order (index = code - 1).
enum : uint8_t {
  kSideNone = 0,
  kSideN = 1,
  kSideNE = 2,
  kSideE = 3,
  kSideSE = 4,
  kSideS = 5,
  kSideSW = 6,
  kSideW = 7,
  kSideNW = 8
};
// What the cells beyond a side show.
enum : uint8_t { kOutsideNone = 0, kOutsideFill = 1, kOutsideWrap = 2, kOutsideEcho = 3 };
// What a step over a side does.
enum : uint8_t { kMoveBlocked = 0, kMoveWrap = 1, kMoveExit = 2, kMoveLink = 3, kMoveLinkWrap = 4 };
// Border flags.
enum : uint8_t { kBorderDoTriggers = 1, kBorderCrFirstTurn = 2 };
// Map flags: the view is locked on the map; room rules.
enum : uint8_t { kMapLockView = 1, kMapRoomRules = 2 };

// One record may serve several sides; it owns its message.
class CGMapBorder {
 public:
  uint8_t OutsideMode = kOutsideNone;
  uint16_t FillTile = 0;
  uint8_t MoveMode = kMoveBlocked;
  char* Message = nullptr;
  uint16_t LinkMap = 0;
  int16_t LinkX = 0;
  int16_t LinkY = 0;
  uint8_t LinkFacing = 255;
  uint8_t Shift = 0;
  int16_t StartX = 0;
  int16_t StartY = 0;
  uint8_t Flags = 0;

  CGMapBorder() = default;
  ~CGMapBorder();
  CGMapBorder(const CGMapBorder&) = delete;
  CGMapBorder& operator=(const CGMapBorder&) = delete;
};

class CGMapUDBorder {
 public:
  uint16_t Map = 0;
  uint8_t Exit = 0;
  uint8_t CBuffering = 0;
  int16_t StartX = -1;
  int16_t StartY = -1;
};

class CGMap {
 public:
  CBArray* Grid = nullptr;  // width x height cells of 2 bytes (little-endian tile numbers)
  uint16_t MapID = 0;
  uint8_t ViewMode = 0;  // 2 first person, else overhead
  int16_t StartX = -1;
  int16_t StartY = -1;
  uint8_t StartFacing = 255;
  int16_t AltStartX = -1;
  int16_t AltStartY = -1;
  uint8_t AltStartFacing = 255;
  uint8_t BorderShift = 0;
  CGMapBorder* Borders[8] = {};  // N, NE, E, SE, S, SW, W, NW
  CGMapUDBorder* UpBorder = nullptr;
  CGMapUDBorder* DownBorder = nullptr;
  char* GameDataName = nullptr;
  uint8_t Flags = 0;

  CGMap() = default;
  ~CGMap();
  CGMap(const CGMap&) = delete;
  CGMap& operator=(const CGMap&) = delete;

  // The empty grid (no cells yet); null when the map already has one.
  CBArray* CreateArray();
  // All eight sides to one record (null clears them); nothing is freed.
  void SetBorders(CGMapBorder* record);
  // Deletes each distinct border record once and clears the sides.
  void FreeBorders();
  // Deletes the up and down records (once when both are the same).
  void FreeUDBorders();

  int GetWidth() const;
  int GetHeight() const;
  // The tile number of a cell on the map; 0 outside it or without a grid.
  uint16_t GetCell(int x, int y) const;

  // The border record of a position beyond the edge and its side code; a
  // position on the map gives no record and code 0. Across a border whose
  // MoveMode is WRAP the position is brought onto the map, however far off
  // it lies. *record and *side may be null.
  void GetBorderAt(CGMapBorder** record, uint8_t* side, int32_t* x, int32_t* y) const;
  // The side code of a position, by the rule above (0 on the map).
  static uint8_t SideOf(int x, int y, int width, int height);
};

// x brought into 0..size-1 by whole turns of size (size >= 1).
inline int WrapCoordinate(int x, int size) {
  const int r = x % size;
  return r < 0 ? r + size : r;
}
