// CGMap and its border records: ownership of the grid and records, cells, and the border of a position beyond the edge.
#include "data/maps/g_map.h"

#include <cstring>
#include <new>

#include "framework/lists/b_array.h"

// Owns a map's cell grid and border records, and answers which cell or border a position falls on.
// Several sides may share one border record, so freeing must delete each record once. Without grid
// data the size is 0 by 0, which puts every position outside.
CGMapBorder::~CGMapBorder() { delete[] Message; }

CGMap::~CGMap() {
  delete Grid;
  Grid = nullptr;
  delete[] GameDataName;
  GameDataName = nullptr;
  FreeBorders();
  FreeUDBorders();
}

CBArray* CGMap::CreateArray() {
  // Refusing a second grid keeps the first from being lost; null also means a failed allocation.
  if (Grid) return nullptr;
  Grid = new (std::nothrow) CBArray;
  return Grid;
}

void CGMap::SetBorders(CGMapBorder* record) {
  for (auto& side : Borders) side = record;
}

void CGMap::FreeBorders() {
  for (int i = 0; i < 8; ++i) {
    CGMapBorder* record = Borders[i];
    if (!record) continue;
    // Several sides may share the record: clear them all before it goes.
    for (int j = i; j < 8; ++j)
      if (Borders[j] == record) Borders[j] = nullptr;
    delete record;
  }
}

void CGMap::FreeUDBorders() {
  // Both pointers may hold one record; dropping one first prevents a double delete.
  if (DownBorder == UpBorder) DownBorder = nullptr;
  delete UpBorder;
  delete DownBorder;
  UpBorder = DownBorder = nullptr;
}

int CGMap::GetWidth() const { return Grid && Grid->data ? Grid->width : 0; }
int CGMap::GetHeight() const { return Grid && Grid->data ? Grid->height : 0; }

uint16_t CGMap::GetCell(int x, int y) const {
  if (!Grid || !Grid->data || Grid->depth != 2 || x < 0 || y < 0 || x >= Grid->width || y >= Grid->height) return 0;
  // Cells are two bytes, row by row: in a grid 10 wide, cell (3, 2) starts at byte 46.
  const uint8_t* cell = Grid->data + (static_cast<size_t>(Grid->width) * static_cast<size_t>(y) + x) * 2;
  // Low byte first, whatever the machine: bytes 0x34, 0x12 give 0x1234.
  return static_cast<uint16_t>(cell[0] | (cell[1] << 8));
}

uint8_t CGMap::SideOf(int x, int y, int width, int height) {
  if (x >= 0 && x < width) {
    if (y < 0) return kSideN;
    if (y >= height) return kSideS;
    return kSideNone;
  }
  if (x >= width) {
    if (y < 0) return kSideNE;
    if (y >= height) return kSideSE;
    return kSideE;
  }
  if (y < 0) return kSideNW;
  if (y >= height) return kSideSW;
  return kSideW;
}

void CGMap::GetBorderAt(CGMapBorder** record, uint8_t* side, int32_t* x, int32_t* y) const {
  if (record) *record = nullptr;
  if (side) *side = kSideNone;
  if (!x || !y) return;
  const int width = GetWidth(), height = GetHeight();
  const uint8_t code = SideOf(*x, *y, width, height);
  if (side) *side = code;
  if (code == kSideNone) return;
  // Side codes count from 1 and the array from 0, so kSideNone must have returned already.
  CGMapBorder* border = Borders[code - 1];
  if (record) *record = border;
  if (border && border->MoveMode == kMoveWrap && width > 0 && height > 0) {
    *x = WrapCoordinate(*x, width);
    *y = WrapCoordinate(*y, height);
  }
}
