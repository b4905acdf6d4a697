// CMVDisplay: configuration, set-up, the map and view position, the view arrays with the map's borders, state and the
// overlay layer.
#include "display/mv_display.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "data/maps/g_map.h"
#include "display/v_tile.h"
#include "display/vf_renderer.h"
#include "framework/lists/b_array.h"
#include "framework/lists/vpi_list.h"

namespace {

// Prepares a first-person view and fills its two arrays of tile IDs, one from the map and one from
// the overlay layer. Sizes can be set until Init succeeds, since Init allocates from them and
// works out each row's origin and scale. SetMap supplies the grid and start position, and
// CreateViewArrays then turns each view cell into a map cell by the facing and lets ResolveCell
// read it or apply a border. The overlay shares the map's size and row order, so changing the map
// drops it. ID 0 stands for an empty cell throughout.
constexpr int32_t kSteps = 24;

// Builds the ID from its low byte first, so bytes 0x34, 0x12 give 0x1234 whatever the machine's
// byte order or the data's alignment.
uint16_t ReadCell(const uint8_t* cells, int64_t index) {
  const uint8_t* c = cells + index * 2;
  return static_cast<uint16_t>(c[0] | (c[1] << 8));
}

// Row origins are summed in 64 bits, because a large offset plus the steps can pass the 32-bit
// range; this brings the sum back to the nearest value that fits.
int32_t ClampInt(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

}  // namespace

CMVDisplay::CMVDisplay() = default;

// The overlay is a raw pointer that may belong to a caller, so FreeOverlay decides by the
// ownership flag; the other buffers free themselves.
CMVDisplay::~CMVDisplay() { FreeOverlay(); }

// ---- configuration ----

int CMVDisplay::SetImageSize(int32_t w, int32_t h) {
  // Once Init has succeeded the size is fixed, because the image was allocated from it.
  if (initialised_ || w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide) return 0;
  imageWidth = w;
  imageHeight = h;
  return 1;
}

int CMVDisplay::SetRows(int32_t n) {
  if (initialised_ || n < 1 || n > kMaxRows) return 0;
  rows = n;
  return 1;
}

int CMVDisplay::SetRowOffset(int32_t x, int32_t y) {
  if (initialised_ || x < 0 || y < 0) return 0;
  rowOffsetX = x;
  rowOffsetY = y;
  return 1;
}

int CMVDisplay::SetSideStep(int32_t x, int32_t y) {
  if (initialised_ || x < 0 || y < 0) return 0;
  sideStepX = x;
  sideStepY = y;
  return 1;
}

int CMVDisplay::SetBorder(uint8_t style, uint16_t id) {
  if (style > 3) return 0;
  borderStyle = style;
  borderID = id;
  return 1;
}

// ---- set-up ----

int CMVDisplay::Init(int32_t x, int32_t y, int32_t displayScale) {
  if (initialised_) return 0;
  screenX = x;
  screenY = y;
  scale = displayScale;
  centreColumn = columns / 2;
  // Multiplied in 64 bits so that the size test sees the true product before it becomes an array
  // length.
  const int64_t cellCount = static_cast<int64_t>(columns) * rows;
  if (cellCount < 1 || static_cast<uint64_t>(cellCount) > SIZE_MAX / sizeof(uint16_t)) return 0;
  const size_t n = static_cast<size_t>(cellCount);
  // The arrays start zeroed, so a view rendered before the first build has empty cells. The row
  // arrays below need no zeroing, as the loop fills each entry.
  viewTiles.reset(new (std::nothrow) uint16_t[n]());
  viewOverlay.reset(new (std::nothrow) uint16_t[n]());
  rowX_.reset(new (std::nothrow) int32_t[static_cast<size_t>(rows)]);
  rowY_.reset(new (std::nothrow) int32_t[static_cast<size_t>(rows)]);
  rowScale_.reset(new (std::nothrow) float[static_cast<size_t>(rows)]);
  if (!viewTiles || !viewOverlay || !rowX_ || !rowY_ || !rowScale_) return 0;
  // Every row halves the scale and the step by which the origin moves on.
  int64_t ox = rowOffsetX, oy = rowOffsetY;
  int32_t sx = sideStepX, sy = sideStepY;
  float s = 1.0f;
  // With the default offset 0 and side step 64, rowX_ becomes 0, 64, 96, 112, 120, 124, 126, 127
  // and then stays at 127, since the integer step has reached 0. The scales run 1, 0.5, 0.25 and
  // so on.
  for (int32_t r = 0; r < rows; ++r) {
    rowX_[static_cast<size_t>(r)] = ClampInt(ox);
    rowY_[static_cast<size_t>(r)] = ClampInt(oy);
    rowScale_[static_cast<size_t>(r)] = s;
    ox += sx;
    oy += sy;
    sx /= 2;
    sy /= 2;
    s /= 2.0f;
  }
  image.reset(new (std::nothrow) CBArray);
  renderer.reset(new (std::nothrow) CVFRenderer);
  if (!image || !renderer || CBArray::ByteSize(imageWidth, imageHeight, 4) == 0 ||
      !image->Init(imageWidth, imageHeight, 4))
    return 0;
  // The renderer draws into this image, which is declared before it in the class and so is
  // destroyed after it.
  renderer->SetTarget(image.get());
  // Passes on a frame set given before Init; SetVSets does this itself once a renderer exists.
  renderer->SetVFrameSet(frameSet);
  initialised_ = true;
  return image->data ? 1 : 0;
}

int CMVDisplay::SetVSets(CVPIList* tiles, CVPIList* frames) {
  tileSet = tiles;
  frameSet = frames;
  if (renderer) renderer->SetVFrameSet(frames);
  return 1;
}

int CMVDisplay::SetMap(CGMap* mapObject) {
  // The view reads the grid as 16-bit cells: anything else is refused.
  if (!mapObject || !mapObject->Grid || !mapObject->Grid->data || mapObject->Grid->depth != 2) return 0;
  // The layer goes before the new map's size is taken, also when the start
  // is refused below: it is read with the map's width, and one made for the
  // map before would be read past its end.
  FreeOverlay();
  map = mapObject;
  // This points into the map's own grid, so the grid must stay alive and in place until another
  // map is set.
  cells = mapObject->Grid->data;
  mapWidth = mapObject->Grid->width;
  mapHeight = mapObject->Grid->height;
  // If the start is refused, the new map is already in place while position, facing and darkness
  // keep their old values.
  if (!SetViewPos(mapObject->StartX, mapObject->StartY, mapObject->StartFacing)) return 0;
  dark = 0;
  return 1;
}

// Both checks come before the first store, so a refused move changes nothing.
int CMVDisplay::SetViewPos(int32_t x, int32_t y, uint8_t newFacing) {
  if (!cells || !OnMap(x, y)) return 0;
  if (newFacing > 3 && newFacing != 255) return 0;
  viewX = x;
  viewY = y;
  if (newFacing != 255) facing = newFacing;
  return 1;
}

int CMVDisplay::GetViewPos(int32_t* x, int32_t* y, uint8_t* outFacing) const {
  if (x) *x = viewX;
  if (y) *y = viewY;
  if (outFacing) *outFacing = facing;
  return 1;
}

// ---- the view arrays ----

uint16_t CMVDisplay::MapTile(int32_t x, int32_t y) const {
  return ReadCell(cells, static_cast<int64_t>(mapWidth) * y + x);
}

uint16_t CMVDisplay::OverlayTile(int32_t x, int32_t y) const {
  if (!overlay || !overlay->data) return 0;
  return ReadCell(overlay->data, static_cast<int64_t>(mapWidth) * y + x);
}

// Reads one cell, on the map or off it, into a tile and an overlay ID. Coordinates are 64-bit
// because a strip starting near the 32-bit limit can run past it. Both outputs are zeroed first,
// so each early return leaves an empty cell.
void CMVDisplay::ResolveCell(int64_t x, int64_t y, uint16_t* tile, uint16_t* over) const {
  *tile = 0;
  *over = 0;
  if (x >= 0 && y >= 0 && x < mapWidth && y < mapHeight) {
    *tile = MapTile(static_cast<int32_t>(x), static_cast<int32_t>(y));
    *over = OverlayTile(static_cast<int32_t>(x), static_cast<int32_t>(y));
    return;
  }
  const bool west = x < 0, east = x >= mapWidth, north = y < 0, south = y >= mapHeight;
  uint8_t side = kSideNone;
  if (north)
    side = west ? kSideNW : east ? kSideNE : kSideN;
  else if (south)
    side = west ? kSideSW : east ? kSideSE : kSideS;
  else
    side = west ? kSideW : kSideE;
  // A cell that gets here lies off the map, so one of the eight sides has been chosen; the sides
  // count from 1 and the array from 0.
  const CGMapBorder* border = map ? map->Borders[side - 1] : nullptr;
  if (!border) return;
  switch (border->OutsideMode) {
    case kOutsideFill: *tile = border->FillTile; return;
    case kOutsideWrap: {
      // The remainder keeps the sign of x. With a width of 40, x = -1 gives -1 and then 39, and x
      // = -41 gives 39 too, so any distance wraps.
      int64_t wx = x % mapWidth, wy = y % mapHeight;
      if (wx < 0) wx += mapWidth;
      if (wy < 0) wy += mapHeight;
      *tile = MapTile(static_cast<int32_t>(wx), static_cast<int32_t>(wy));
      *over = OverlayTile(static_cast<int32_t>(wx), static_cast<int32_t>(wy));
      return;
    }
    // Only the four straight sides repeat an edge cell; a corner keeps 0, and the overlay is not
    // repeated.
    case kOutsideEcho:
      if (side == kSideN) *tile = MapTile(static_cast<int32_t>(x), 0);
      if (side == kSideS) *tile = MapTile(static_cast<int32_t>(x), mapHeight - 1);
      if (side == kSideE) *tile = MapTile(mapWidth - 1, static_cast<int32_t>(y));
      if (side == kSideW) *tile = MapTile(0, static_cast<int32_t>(y));
      return;
    default: return;
  }
}

int CMVDisplay::CreateViewArrays() {
  if (!cells || !viewTiles || !viewOverlay) return 0;
  // The arrays keep their last contents in darkness, as Render stops after the border and does not
  // read them.
  if (dark) return 1;
  if (facing > 3) return 0;
  const int64_t vx = viewX, vy = viewY, c0 = centreColumn;
  for (int32_t c = 0; c < columns; ++c) {
    for (int32_t r = 0; r < rows; ++r) {
      int64_t x = 0, y = 0;
      // Rows lead away from the viewer and columns run from the viewer's left to right. From (10,
      // 10) with centre column 1, column 0 of row 2 is (9, 8) facing north, (12, 9) facing east,
      // (11, 12) facing south and (8, 11) facing west.
      switch (facing) {
        case 0:
          x = vx - c0 + c;
          y = vy - r;
          break;
        case 1:
          x = vx + r;
          y = vy - c0 + c;
          break;
        case 2:
          x = vx + c0 - c;
          y = vy + r;
          break;
        default:
          x = vx - r;
          y = vy + c0 - c;
          break;
      }
      // Cells are stored column by column: with 12 rows, column 2, row 3 is entry 27. The two
      // getters below use the same formula.
      const size_t i = static_cast<size_t>(c) * static_cast<size_t>(rows) + static_cast<size_t>(r);
      ResolveCell(x, y, &viewTiles[i], &viewOverlay[i]);
    }
  }
  return 1;
}

void CMVDisplay::DropViewArrays() {
  const size_t n = static_cast<size_t>(columns) * static_cast<size_t>(rows);
  if (viewTiles) std::fill_n(viewTiles.get(), n, uint16_t{0});
  if (viewOverlay) std::fill_n(viewOverlay.get(), n, uint16_t{0});
}

// Render asks for the columns beside the centre without checking that they exist; outside the view
// this gives 0, which draws nothing.
uint16_t CMVDisplay::GetViewTile(int32_t column, int32_t row) const {
  if (!viewTiles || column < 0 || column >= columns || row < 0 || row >= rows) return 0;
  return viewTiles[static_cast<size_t>(column) * static_cast<size_t>(rows) + static_cast<size_t>(row)];
}

uint16_t CMVDisplay::GetViewOverlay(int32_t column, int32_t row) const {
  if (!viewOverlay || column < 0 || column >= columns || row < 0 || row >= rows) return 0;
  return viewOverlay[static_cast<size_t>(column) * static_cast<size_t>(rows) + static_cast<size_t>(row)];
}

// ---- state and accessors ----

int CMVDisplay::SetDarkness(uint8_t flag) {
  dark = flag;
  return 1;
}

int CMVDisplay::SetAnimate(uint8_t flag) {
  animate = flag;
  return 1;
}

int CMVDisplay::SetAnimationDivisor(uint16_t n) {
  if (n == 0) return 0;
  divisor = n;
  return 1;
}

int CMVDisplay::SetAnimationStep(int32_t n) {
  int32_t s = n % kSteps;
  // A negative n leaves a negative remainder, so -1 becomes 23.
  if (s < 0) s += kSteps;
  step = s;
  return 1;
}

int CMVDisplay::AdvanceAnimationStep(int32_t n) {
  // Added in 64 bits because step plus a large n could overflow. From step 5, -30 gives -25, whose
  // remainder -1 becomes 23.
  return SetAnimationStep(static_cast<int32_t>((static_cast<int64_t>(step) + n) % kSteps));
}

int CMVDisplay::GetScreenPos(int32_t* x, int32_t* y) const {
  if (x) *x = screenX;
  if (y) *y = screenY;
  return 1;
}

int CMVDisplay::GetImageSize(int32_t* w, int32_t* h) const {
  if (w) *w = imageWidth;
  if (h) *h = imageHeight;
  return 1;
}

// ---- overlay layer ----

void CMVDisplay::FreeOverlay() {
  // A shared layer is only forgotten. Clearing both fields lets this be called again without a
  // second delete.
  if (overlayOwned_) delete overlay;
  overlay = nullptr;
  overlayOwned_ = false;
}

CBArray* CMVDisplay::CreateOverlay() {
  if (!cells) return nullptr;
  auto* layer = new (std::nothrow) CBArray;
  if (!layer || !layer->Init(mapWidth, mapHeight, 2)) {
    delete layer;
    return nullptr;
  }
  // The old layer goes only after the new one is ready, so a failed allocation leaves it in use.
  FreeOverlay();
  overlay = layer;
  overlayOwned_ = true;
  return layer;
}

int CMVDisplay::SetOverlay(CBArray* layer, int owned) {
  // The same layer passed again only changes its ownership; going on would free the layer that is
  // about to be stored.
  if (layer == overlay) {
    if (layer) overlayOwned_ = owned != 0;
    return 1;
  }
  // The layer is read with the map's width: one of another size or depth
  // would be read past its end.
  if (layer && (!layer->data || layer->depth != 2 || layer->width != mapWidth || layer->height != mapHeight || !cells))
    return 0;
  FreeOverlay();
  overlay = layer;
  overlayOwned_ = layer && owned;
  return 1;
}

int CMVDisplay::DetachOverlay() {
  overlay = nullptr;
  overlayOwned_ = false;
  return 1;
}

int CMVDisplay::SetOverlayCell(int32_t x, int32_t y, uint16_t tileID) {
  if (!overlay || !overlay->data || !OnMap(x, y)) return 0;
  // Two bytes a cell in the map's row order, written low byte first as ReadCell expects. An ID of
  // 0 empties the cell.
  uint8_t* cell = overlay->data + (static_cast<int64_t>(mapWidth) * y + x) * 2;
  cell[0] = static_cast<uint8_t>(tileID & 0xFF);
  cell[1] = static_cast<uint8_t>(tileID >> 8);
  return 1;
}

int CMVDisplay::MoveOverlayCell(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (!overlay || !overlay->data || !OnMap(x1, y1) || !OnMap(x2, y2)) return 0;
  const uint16_t tile = OverlayTile(x1, y1);
  // The source is emptied before the target is written, so a move onto the same cell keeps its
  // tile. Whatever the target held is replaced.
  SetOverlayCell(x1, y1, 0);
  SetOverlayCell(x2, y2, tile);
  return 1;
}

const CVTile* CMVDisplay::FindTile(uint16_t id) const {
  if (id == 0 || !tileSet) return nullptr;
  // When the index cannot be synced, the set itself is asked, so a lookup still works without it.
  // The casts require that the set holds CVTile items.
  if (!tileIndex_.Sync(tileSet)) return static_cast<const CVTile*>(tileSet->GetByID(id));
  return static_cast<const CVTile*>(tileIndex_.Find(id));
}
