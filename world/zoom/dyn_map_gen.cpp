// Generating a first-person zoom map, and preparing a fixed one.
#include "world/zoom/dyn_map_gen.h"

#include <new>

#include "data/maps/g_map.h"
#include "data/maps/zoom_map_defs.h"
#include "framework/lists/b_array.h"
#include "framework/text/messages.h"

namespace {

// Builds a small two-byte-per-cell tile grid for a fight and marks which of its four sides nobody
// may start on. The calls have to run in order: Init allocates the map and remembers the
// definitions and outer map, Generate paints floor, walls and openings and sets Blocked, Finish
// adds the start cell and borders, and TakeMap hands the map over. Between Generate and Finish the
// caller can use DynamicZMAdjustPos to move a start side off a blocked one. Init stores plain
// pointers, so the definitions and the outer map must outlive the calls that read them.
bool OpenType(uint8_t type) { return type == 1 || type == 4 || type == 5; }

// Drops the borders the map had before installing the new one, so a fixed map's own borders do not
// survive.
int SetExitBorders(CGMap* map) {
  map->FreeBorders();
  auto* border = new (std::nothrow) CGMapBorder;
  if (!border) return 0;
  border->MoveMode = kMoveExit;
  map->SetBorders(border);
  return 1;
}

}  // namespace

int PrepareStaticZoomMap(CGMap* map, int side) {
  if (!map) return 0;
  // One negative coordinate is enough to replace both, so a half-set start cell is never mixed
  // with a computed one.
  if (map->StartX < 0 || map->StartY < 0) {
    int32_t x = 0, y = 0;
    if (!GetZMStartPos(&x, &y, map->GetWidth(), map->GetHeight(), side)) return 0;
    map->StartX = static_cast<int16_t>(x);
    map->StartY = static_cast<int16_t>(y);
  }
  return SetExitBorders(map);
}

CDynMapGen::~CDynMapGen() { delete NewMap; }

int CDynMapGen::Init(const CDynMapDefs* defs, uint16_t dataNum, const CGMap* outer) {
  // Below 3 x 3 there would be no cell left between two corners for DrawSide to fill.
  if (!defs || !outer || defs->Width < 3 || defs->Height < 3) return 0;
  if (CBArray::ByteSize(defs->Width, defs->Height, 2) == 0) return 0;
  delete NewMap;
  NewMap = new (std::nothrow) CGMap;
  if (!NewMap) return 0;
  NewGrid = NewMap->CreateArray();
  if (!NewGrid || !NewGrid->Init(defs->Width, defs->Height, 2)) {
    // The grid is reached through the map that created it, so both pointers are cleared together.
    delete NewMap;
    NewMap = nullptr;
    NewGrid = nullptr;
    return 0;
  }
  Defs = defs;
  DataNum = dataNum;
  OuterMap = outer;
  OuterGrid = outer->Grid;
  Blocked = 0;
  return 1;
}

uint16_t CDynMapGen::GetOuterTile(int32_t x, int32_t y) const {
  if (!OuterMap) return 0;
  const int w = OuterMap->GetWidth(), h = OuterMap->GetHeight();
  if (x >= 0 && y >= 0 && x < w && y < h) return OuterMap->GetCell(x, y);
  // Only coordinates off the map get here. SideOf's result is one-based, with 0 meaning no side,
  // hence the - 1 for the border.
  const uint8_t side = CGMap::SideOf(x, y, w, h);
  const CGMapBorder* border = side ? OuterMap->Borders[side - 1] : nullptr;
  if (!border) return 0;
  switch (border->OutsideMode) {
    case kOutsideFill: return border->FillTile;
    case kOutsideWrap:
      // One width or height is added or taken off, which is enough for Generate, as it asks at
      // most one cell past a cell on the map. With w = 10, x = -1 reads column 9 and x = 10 reads
      // column 0.
      if (x < 0) x += w;
      if (x >= w) x -= w;
      if (y < 0) y += h;
      if (y >= h) y -= h;
      return OuterMap->GetCell(x, y);
    case kOutsideEcho:
      if (x < 0) x = 0;
      if (x >= w) x = w - 1;
      if (y < 0) y = 0;
      if (y >= h) y = h - 1;
      return OuterMap->GetCell(x, y);
    default: return 0;
  }
}

void CDynMapGen::Put(int32_t x, int32_t y, uint16_t tile) {
  if (!NewGrid || x < 0 || y < 0 || x >= NewGrid->width || y >= NewGrid->height) return;
  // Cells are stored row by row, low byte first. In a grid 7 wide, cell (3, 2) starts at byte (7 *
  // 2 + 3) * 2 = 34.
  uint8_t* cell = NewGrid->data + (static_cast<int64_t>(NewGrid->width) * y + x) * 2;
  cell[0] = static_cast<uint8_t>(tile);
  cell[1] = static_cast<uint8_t>(tile >> 8);
}

int CDynMapGen::DrawSide(int side, uint16_t fill, uint16_t middle) {
  if (!NewGrid) return 0;
  const int32_t w = NewGrid->width, h = NewGrid->height;
  int32_t x1, y1, x2, y2, mx, my;
  // The lines stop one cell short of the corners, so the corner walls set by Generate stay. On a 7
  // x 7 grid side 0 fills x = 1 to 5 at y = 0, with its middle at x = 3.
  switch (side) {
    case 0: x1 = 1, y1 = 0, x2 = w - 2, y2 = 0, mx = w / 2, my = 0; break;
    case 1: x1 = w - 1, y1 = 1, x2 = w - 1, y2 = h - 2, mx = w - 1, my = h / 2; break;
    case 2: x1 = 1, y1 = h - 1, x2 = w - 2, y2 = h - 1, mx = w / 2, my = h - 1; break;
    case 3: x1 = 0, y1 = 1, x2 = 0, y2 = h - 2, mx = 0, my = h / 2; break;
    case 4: x1 = 1, y1 = h / 2, x2 = w - 2, y2 = h / 2, mx = w / 2, my = h / 2; break;
    case 5: x1 = w / 2, y1 = 1, x2 = w / 2, y2 = h - 2, mx = w / 2, my = h / 2; break;
    default: return 0;
  }
  if (fill)
    for (int32_t y = y1; y <= y2; ++y)
      for (int32_t x = x1; x <= x2; ++x) Put(x, y, fill);
  if (middle) Put(mx, my, middle);
  return 1;
}

int CDynMapGen::WallSide(int side, uint16_t middle) { return Defs ? DrawSide(side, Defs->Wall, middle) : 0; }

// Works in layers, later ones painting over earlier ones: floor everywhere, corners, the centre's
// own tile, the four sides, and last a dividing wall.
int CDynMapGen::Generate(int32_t x, int32_t y, int facing) {
  if (!NewGrid || !Defs) return 0;
  const int32_t w = NewGrid->width, h = NewGrid->height;
  const CDynMapEntry* centre = FindDynMapEntry(Defs, GetOuterTile(x, y));
  const uint16_t floor = centre && centre->EFloor ? centre->EFloor : Defs->Floor;
  {
    uint8_t* p = NewGrid->data;
    const uint8_t lo = static_cast<uint8_t>(floor), hi = static_cast<uint8_t>(floor >> 8);
    const int64_t cells = static_cast<int64_t>(w) * h;
    for (int64_t i = 0; i < cells; ++i, p += 2) p[0] = lo, p[1] = hi;
  }
  Put(0, 0, Defs->Wall);
  Put(w - 1, 0, Defs->Wall);
  Put(w - 1, h - 1, Defs->Wall);
  Put(0, h - 1, Defs->Wall);
  if (centre && centre->Type == 1) Put(w / 2, h / 2, centre->DTile);
  // WParam is a radius: 1 on a 7 x 7 grid covers the square from (2, 2) to (4, 4). Parts that fall
  // outside the grid are cut off.
  if (centre && centre->Type == 4) {
    const int32_t p = centre->WParam;
    for (int32_t cy = h / 2 - p; cy <= h / 2 + p; ++cy)
      for (int32_t cx = w / 2 - p; cx <= w / 2 + p; ++cx)
        if (cx >= 0 && cy >= 0 && cx < w && cy < h) Put(cx, cy, centre->DTile);
  }
  static const int32_t kStep[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  int walls = 0;
  int types[4] = {255, 255, 255, 255};
  for (int i = 0; i < 4; ++i) {
    // Turns the outer map so that the faced neighbour lands on side 0. With facing 1, side 0 shows
    // the cell at x + 1 and side 3 the one at y - 1. The second modulo keeps a negative facing in
    // range.
    const int dir = ((i + facing) % 4 + 4) % 4;
    const CDynMapEntry* e = FindDynMapEntry(Defs, GetOuterTile(x + kStep[dir][0], y + kStep[dir][1]));
    if (e && !OpenType(e->Type)) {
      if (!WallSide(i, e->DTile)) return 0;
      ++walls;
      types[i] = e->Type;
      continue;
    }
    // An open side or a tile without an entry is repainted only where its floor differs from the
    // one already laid.
    const uint16_t sideFloor = e && e->EFloor ? e->EFloor : Defs->Floor;
    if (sideFloor != floor && !DrawSide(i, sideFloor, 0)) return 0;
    types[i] = e ? e->Type : 255;
  }
  if (centre && centre->Type == 3) {
    // Two opposite type 2 walls are joined by a wall through the middle with the centre's tile in
    // it. On 7 x 7 this is row 3, and Blocked becomes 2 | 8 = 10, because the right and left
    // starts would lie on the dividing line.
    if (walls == 2 && types[1] == 2 && types[3] == 2) {
      DrawSide(4, Defs->Wall, centre->DTile);
      Blocked |= 2 | 8;
    } else if (walls == 2 && types[0] == 2 && types[2] == 2) {
      DrawSide(5, Defs->Wall, centre->DTile);
      Blocked |= 1 | 4;
    } else {
      // Without such a pair the centre's tile goes into the middle of a wall on the sides of type
      // 1, 4 or 255. Type 5 sides stay open.
      for (int i = 0; i < 4; ++i)
        if (types[i] == 1 || types[i] == 4 || types[i] == 255) WallSide(i, centre->DTile);
    }
  }
  return 1;
}

int CDynMapGen::Finish(int partySide) {
  if (!NewMap || !NewGrid) return 0;
  int32_t x = 0, y = 0;
  if (!GetZMStartPos(&x, &y, NewGrid->width, NewGrid->height, partySide)) return 0;
  NewMap->StartX = static_cast<int16_t>(x);
  NewMap->StartY = static_cast<int16_t>(y);
  NewMap->StartFacing = 0;
  return SetExitBorders(NewMap);
}

// The caller must delete the map or pass it on. With NewGrid cleared, drawing and Finish refuse
// until the next Init.
CGMap* CDynMapGen::TakeMap() {
  CGMap* map = NewMap;
  NewMap = nullptr;
  NewGrid = nullptr;
  return map;
}

int CheckBlocked(const CDynMapGen* gen, int side) {
  if (side < 0 || side > 3) {
    PrintMessage("ERROR (CheckBlocked): Invalid position %d", side);
    return 0;
  }
  return gen && (gen->Blocked & (1 << side)) ? 1 : 0;
}

int DynamicZMAdjustPos(const CDynMapGen* gen, int* side, int base, int mode) {
  if (!gen || !side) {
    PrintMessage("ERROR (DynamicZMAdjustPos): Missing parameter(s)");
    return 0;
  }
  const int current = ((*side % 4) + 4) % 4;
  if (!(gen->Blocked & (1 << current))) return 1;
  // Mode 1 tries the side opposite base first, to keep two parties facing each other. With Blocked
  // = 5, side 2 and base 0, candidate 2 is the current side and is skipped, so side 1 is chosen.
  const int from = mode == 1 ? ((base % 4) + 4) % 4 : current;
  const int steps[2][3] = {{1, 3, 2}, {2, 1, 3}};
  for (int step : steps[mode == 1 ? 1 : 0]) {
    const int candidate = (from + step) % 4;
    if (candidate != current && !(gen->Blocked & (1 << candidate))) {
      *side = candidate;
      return 1;
    }
  }
  return 1;
}
