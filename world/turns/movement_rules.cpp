// The small movement rules that the map operations share: the tile of a
// position beyond the edge, whether a terrain keeps out a move type, and the
// offset ahead of the party.
#include "data/maps/g_map.h"
#include "framework/lists/fixed_array.h"
#include "framework/lists/vpi_list.h"
#include "world/game.h"

// Finds the tile that stands for a position, judges terrain against a move type and gives the
// offset ahead of the party. A position off the map is resolved through its border's outside mode:
// a fill tile, the wrapped cell or the nearest edge cell. The tile lookup returns 0 when x and y
// name a cell of the map, after wrapping if needed, and 1 when they do not, with tile 0 if nothing
// applies.
int CGame::ResolveBorderCellXY(int32_t* x, int32_t* y, uint16_t* tile) {
  uint16_t found = 0;
  int result = 1;
  if (!MapObject || MapWidth < 1 || MapHeight < 1) {
    if (tile) *tile = 0;
    return 1;
  }
  if (*x >= 0 && *y >= 0 && *x < MapWidth && *y < MapHeight) {
    if (tile) *tile = MapObject->GetCell(*x, *y);
    return 0;
  }
  // SideOf counts sides from 1; with 0 there is no border to ask.
  uint8_t side = CGMap::SideOf(*x, *y, MapWidth, MapHeight);
  const CGMapBorder* border = side ? MapObject->Borders[side - 1] : nullptr;
  if (border) {
    switch (border->OutsideMode) {
      case kOutsideFill: found = border->FillTile; break;
      case kOutsideWrap:
        *x = WrapCoordinate(*x, MapWidth);
        *y = WrapCoordinate(*y, MapHeight);
        found = MapObject->GetCell(*x, *y);
        // x and y were rewritten to the wrapped cell, so the caller can go on with them as a
        // normal position.
        result = 0;
        break;
      case kOutsideEcho:
        // The nearest cell on a straight edge; nothing at the corners.
        if (side == kSideN)
          found = MapObject->GetCell(*x, 0);
        else if (side == kSideE)
          found = MapObject->GetCell(MapWidth - 1, *y);
        else if (side == kSideS)
          found = MapObject->GetCell(*x, MapHeight - 1);
        else if (side == kSideW)
          found = MapObject->GetCell(0, *y);
        break;
      default: break;
    }
  }
  if (tile) *tile = found;
  return result;
}

int CGame::IsTerrainBlocked(uint16_t terrain, uint16_t moveType) {
  // The order of these tests matters: move type 3 passes even terrain 1, and move types 0 and 1
  // are stopped even on terrain 0.
  if (moveType == 0 || moveType == 1) return 1;
  if (moveType == 3) return 0;
  if (terrain == 0) return 0;
  if (terrain == 1) return 1;
  if (terrain == 2 || moveType == 2) return 0;
  // Below 1000 the move type is itself a terrain code, so 40 enters 40 but not 41. From 1000 up it
  // is the ID of a list of codes, and a missing or empty list blocks.
  if (moveType < 1000) return terrain == moveType ? 0 : 1;
  if (!TerrainGroups) return terrain == moveType ? 0 : 1;
  auto* group = static_cast<CFixedArray*>(TerrainGroups->GetByID(moveType));
  if (!group || group->count == 0 || !group->data) return 1;
  const auto* codes = static_cast<const uint16_t*>(group->data);
  for (uint32_t i = 0; i < group->count; ++i)
    if (codes[i] == terrain) return 0;
  return 1;
}

int CGame::GetForwardOffset(int32_t* dx, int32_t* dy, int32_t distance) {
  int32_t x = 0, y = 0;
  // y grows southwards, so distance 2 gives (0, -2) for facing 0 and (-2, 0) for facing 3. Any
  // facing above 3 gives (0, 0).
  switch (Facing) {
    case 0: y = -distance; break;
    case 1: x = distance; break;
    case 2: y = distance; break;
    case 3: x = -distance; break;
    default: break;
  }
  if (dx) *dx = x;
  if (dy) *dy = y;
  return 1;
}
