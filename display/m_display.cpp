// CMDisplay set-up, sets and map, view and cell positions, animation settings and the overlay layer.
#include "display/m_display.h"

#include <cmath>
#include <cstring>
#include <new>

#include "data/maps/g_map.h"
#include "display/tile.h"
#include "display/tile_set.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/media/os_window.h"

namespace {
constexpr int kAnimationSteps = 24;
// The largest screen the display makes maps for, in cells (256 x 256): the
// size comes from the configuration file and must not become an allocation
// of any size it names; no window shows more cells than this.
constexpr int64_t kMaxScreenCells = 1 << 16;
// The largest full-screen buffer, in pixels: more than any window holds.
constexpr int64_t kMaxBufferPixels = 1 << 25;
}  // namespace

CMDisplay::CMDisplay() = default;

// The overlay is a raw pointer that may or may not be owned, so it needs this call; the other
// buffers free themselves.
CMDisplay::~CMDisplay() { FreeOverlay(); }

// ---- set-up ----------------------------------------------------------------------

void CMDisplay::FreeScreenMaps() {
  // stCells points into stMap, so the two go together; HasScreenMaps tests stCells to tell whether
  // the maps exist.
  stMap.reset();
  stCells = nullptr;
  sfMap.reset();
  tileMap.reset();
}

// A negative x or y, or a scale below 1, keeps the current value, and with both cell counts below
// 1 only position and scale are updated. A new size frees the old maps before the new ones are
// made, so after a failure there are no screen maps until a later Init succeeds.
int CMDisplay::Init(int x, int y, int across, int down, int newScale) {
  if (x >= 0) screenX = x;
  if (y >= 0) screenY = y;
  if (newScale >= 1) scale = newScale;
  if (across < 1 && down < 1) return 1;
  if (across == cellsAcross && down == cellsDown && HasScreenMaps()) return 1;
  if (across >= 0) cellsAcross = across;
  if (down >= 0) cellsDown = down;
  centreX = cellsAcross / 2;
  centreY = cellsDown / 2;
  losX_ = centreX;
  losY_ = centreY;
  FreeScreenMaps();
  // Multiplied in 64 bits so that large counts cannot overflow before the limit is tested.
  const int64_t cells = static_cast<int64_t>(cellsAcross) * cellsDown;
  if (cells < 1 || cells > kMaxScreenCells) return 0;
  auto st = std::unique_ptr<CBArray>(new (std::nothrow) CBArray);
  if (!st || !st->Init(cellsAcross, cellsDown, 2)) return 0;
  sfMap.reset(new (std::nothrow) uint8_t*[cells]);
  tileMap.reset(new (std::nothrow) CTile*[cells]);
  // The tile map is still held by the local st here, so stCells stays null and the display counts
  // as having no maps.
  if (!sfMap || !tileMap) {
    FreeScreenMaps();
    return 0;
  }
  stMap = std::move(st);
  stCells = stMap->data;
  ShowBlankEverywhere();
  if (fsbMode && !MakeFSBuffer()) return 0;
  return 1;
}

void CMDisplay::ShowBlankEverywhere() {
  if (!sfMap || !tileMap) return;
  const int cells = cellsAcross * cellsDown;
  for (int i = 0; i < cells; ++i) {
    sfMap[i] = blankData;
    tileMap[i] = nullptr;
  }
}

int CMDisplay::MakeBlankFrame() {
  blankFrame.reset();
  blankData = nullptr;
  auto frame = std::unique_ptr<CBArray>(new (std::nothrow) CBArray);
  if (!frame || !frame->Init(frameWidth, frameHeight, frameDepth)) return 0;
  blankFrame = std::move(frame);
  blankData = blankFrame->data;
  return 1;
}

int CMDisplay::MakeFSBuffer() {
  fsBuffer.reset();
  fsData = nullptr;
  const int64_t w = static_cast<int64_t>(cellsAcross) * frameWidth;
  const int64_t h = static_cast<int64_t>(cellsDown) * frameHeight;
  // Limiting each side first keeps the casts to int below valid and the 64-bit product from
  // overflowing. With 20 cells of 32 pixels across, w is 640.
  if (w < 1 || h < 1 || w > INT32_MAX || h > INT32_MAX || w * h > kMaxBufferPixels) return 0;
  auto buffer = std::unique_ptr<CBArray>(new (std::nothrow) CBArray);
  if (!buffer || !buffer->Init(static_cast<int>(w), static_cast<int>(h), frameDepth)) return 0;
  fsBuffer = std::move(buffer);
  fsData = fsBuffer->data;
  return 1;
}

// A null argument keeps the set already in use. The tile set is taken before the frame set is
// checked, so a return of 0 can still have changed it.
int CMDisplay::SetTileFrameSets(CTileSet* tiles, CBArraySet* frames) {
  if (tiles) {
    // The cells hold pointers to tile records of the old set, which must not outlive the change.
    if (tiles != tileSet && tileMap)
      for (int i = 0; i < cellsAcross * cellsDown; ++i) tileMap[i] = nullptr;
    tileSet = tiles;
  } else if (!tileSet) {
    return 0;
  }
  if (frames && frames != frameSet) {
    // Frames are shown as 32-bit pixels; a set of another depth would be
    // read past the end of its frames.
    if (frames->depth != 4 || frames->width < 1 || frames->height < 1) return 0;
    // A missing blank frame counts as a change of size, so one is made even when the dimensions
    // are equal.
    const bool resized =
        frames->width != frameWidth || frames->height != frameHeight || frames->depth != frameDepth || !blankFrame;
    frameSet = frames;
    frameWidth = frames->width;
    frameHeight = frames->height;
    frameDepth = frames->depth;
    // Drops the index's pointer to the old set, so the next Sync rebuilds it.
    frameIndex_.Reset();
    if (resized) {
      if (!MakeBlankFrame()) return 0;
      if (fsbMode && !MakeFSBuffer()) return 0;
    }
    // The cells may show frames of the set given up, which its owner may now
    // free; they show the blank frame until the next build.
    ShowBlankEverywhere();
  }
  return frameSet ? 1 : 0;
}

int CMDisplay::SetMap(CGMap* mapObject) {
  if (!mapObject || !mapObject->Grid || !mapObject->Grid->data || mapObject->Grid->depth != 2) return 0;
  map = mapObject;
  mapGrid = mapObject->Grid;
  mapCells = mapGrid->data;
  mapWidth = mapGrid->width;
  mapHeight = mapGrid->height;
  // SetViewPos tests the start position against the map size, so the fields above must be stored
  // first.
  if (!SetViewPos(mapObject->StartX, mapObject->StartY)) return 0;
  // The layer was laid out for the previous map. One that is only shared is forgotten, not
  // deleted, and the new map starts without an overlay.
  FreeOverlay();
  dark = 0;
  return 1;
}

// ---- map cells -----------------------------------------------------------------------

uint16_t CMDisplay::MapTile(int mx, int my) const {
  // Cells lie row by row, two bytes each, low byte first: on a map 100 wide, cell (3, 2) starts at
  // byte (100 * 2 + 3) * 2 = 406. There is no bounds check, so the caller must pass a position on
  // the map.
  const uint8_t* cell = mapCells + (static_cast<size_t>(mapWidth) * static_cast<size_t>(my) + mx) * 2;
  return static_cast<uint16_t>(cell[0] | (cell[1] << 8));
}

uint16_t CMDisplay::OverlayOrMapTile(int mx, int my) const {
  // The layer is read within its own size, whatever map it was made for.
  if (overlay && overlay->data && mx < overlay->width && my < overlay->height) {
    const uint8_t* cell = overlay->data + (static_cast<size_t>(overlay->width) * static_cast<size_t>(my) + mx) * 2;
    const uint16_t tile = static_cast<uint16_t>(cell[0] | (cell[1] << 8));
    // A zero in the layer lets the map's own tile show through. Only the upper bounds are tested
    // above, so mx and my must not be negative.
    if (tile) return tile;
  }
  return MapTile(mx, my);
}

void CMDisplay::PutST(int index, uint16_t tileID) {
  // Stored low byte first on every platform, as in the map grid: 0x1234 becomes 0x34, 0x12. GetST
  // reads it back in the same order.
  stCells[index * 2] = static_cast<uint8_t>(tileID & 0xFF);
  stCells[index * 2 + 1] = static_cast<uint8_t>(tileID >> 8);
}

uint16_t CMDisplay::GetST(int index) const {
  return static_cast<uint16_t>(stCells[index * 2] | (stCells[index * 2 + 1] << 8));
}

const CGMapBorder* CMDisplay::Border(int side) const {
  // Sides are numbered from 1 to 8 but stored from 0 to 7; any other side, or no map, gives null.
  return map && side >= 1 && side <= 8 ? map->Borders[side - 1] : nullptr;
}

// ---- view and cell positions ------------------------------------------------------------

int CMDisplay::SetViewPos(int mx, int my) {
  if (!OnMap(mx, my)) return 0;
  viewX = mx;
  viewY = my;
  return 1;
}

int CMDisplay::GetViewPos(int* x, int* y) const {
  if (x) *x = viewX;
  if (y) *y = viewY;
  return 1;
}

int CMDisplay::SetViewFraction(double fx, double fy) {
  if (!mapCells) return 0;
  const double x = std::trunc(mapWidth * fx), y = std::trunc(mapHeight * fy);
  // Tested as doubles before the casts, so a huge value is never converted to int, and the negated
  // form also rejects NaN. On a map 100 wide, 0.5 gives column 50, while 1.0 gives 100 and is
  // refused.
  if (!(x >= 0 && x < mapWidth && y >= 0 && y < mapHeight)) return 0;
  return SetViewPos(static_cast<int>(x), static_cast<int>(y));
}

// Wraps at the map edges whatever the border modes are, where SetViewPos would refuse a position
// off the map.
int CMDisplay::ScrollView(int dx, int dy) {
  if (!mapCells || mapWidth < 1 || mapHeight < 1) return 0;
  // A whole modulo, so that a scroll of more than a map's width still lands
  // on the map.
  viewX = static_cast<int32_t>(((static_cast<int64_t>(viewX) + dx) % mapWidth + mapWidth) % mapWidth);
  // The remainder of a negative number is negative, hence the added height and second modulo:
  // height 100, viewY 5 and dy -10 give -5, then 95.
  viewY = static_cast<int32_t>(((static_cast<int64_t>(viewY) + dy) % mapHeight + mapHeight) % mapHeight);
  return 1;
}

int CMDisplay::SetCell(int sx, int sy, uint16_t tileID) {
  if (!stCells || !OnScreen(sx, sy)) return 0;
  PutST(CellIndex(sx, sy), tileID);
  return 1;
}

int CMDisplay::SetCellAtOffset(int dx, int dy, uint16_t tileID) { return SetCell(centreX + dx, centreY + dy, tileID); }

int CMDisplay::SetCellAtMapPos(int mx, int my, uint16_t tileID) {
  // A position beyond the map is refused even when its screen cell is visible.
  if (!OnMap(mx, my)) return 0;
  return SetCell(centreX - viewX + mx, centreY - viewY + my, tileID);
}

// The position is stored even when the result is 0, so callers can learn how far off screen it
// lies. A wrapping border shifts it by one map size at most.
int CMDisplay::MapToScreenCell(int* sx, int* sy, int mx, int my) const {
  if (!map) return 0;
  int x = centreX - viewX + mx, y = centreY - viewY + my;
  const CGMapBorder* west = Border(kSideW);
  const CGMapBorder* east = Border(kSideE);
  const CGMapBorder* north = Border(kSideN);
  const CGMapBorder* south = Border(kSideS);
  if (x < 0) {
    if (west && west->OutsideMode == kOutsideWrap) x += mapWidth;
  } else if (x >= cellsAcross) {
    // With 11 cells across, centreX 5, viewX 1 and a map 100 wide, column 98 gives 5 - 1 + 98 =
    // 102; an east border that wraps brings it to 2, left of the view.
    if (east && east->OutsideMode == kOutsideWrap) x -= mapWidth;
  }
  if (y < 0) {
    if (north && north->OutsideMode == kOutsideWrap) y += mapHeight;
  } else if (y >= cellsDown) {
    if (south && south->OutsideMode == kOutsideWrap) y -= mapHeight;
  }
  if (sx) *sx = x;
  if (sy) *sy = y;
  return OnScreen(x, y) ? 1 : 0;
}

int CMDisplay::ScreenToMapPos(int* mx, int* my, int sx, int sy) const {
  // The reverse of MapToScreenCell but without wrapping: viewX 1, centreX 5 and sx 2 give -2,
  // which is stored while the result is 0.
  const int x = viewX - centreX + sx, y = viewY - centreY + sy;
  if (mx) *mx = x;
  if (my) *my = y;
  return OnMap(x, y) ? 1 : 0;
}

uint8_t* CMDisplay::GetCellFrame(int sx, int sy) const {
  return sfMap && OnScreen(sx, sy) ? sfMap[CellIndex(sx, sy)] : nullptr;
}

CTile* CMDisplay::GetCellTile(int sx, int sy) const {
  return tileMap && OnScreen(sx, sy) ? tileMap[CellIndex(sx, sy)] : nullptr;
}

int CMDisplay::DisplayCellFrame(const uint8_t* frame, int sx, int sy) const {
  if (!frame || frameWidth < 1 || !OnScreen(sx, sy)) return 0;
  // A cell's step is its frame size times the scale: with screenX 10, frames 32 wide and scale 2,
  // column 3 starts at 10 + 3 * 32 * 2 = 202.
  return DisplayScaledBitmap(frame, frameWidth, frameHeight, screenX + sx * frameWidth * scale,
                             screenY + sy * frameHeight * scale, scale, scale);
}

int CMDisplay::GetScreenPos(int* x, int* y) const {
  if (x) *x = screenX;
  if (y) *y = screenY;
  return 1;
}

int CMDisplay::GetCellCount(int* across, int* down) const {
  if (across) *across = cellsAcross;
  if (down) *down = cellsDown;
  return 1;
}

int CMDisplay::GetCentreCell(int* x, int* y) const {
  if (x) *x = centreX;
  if (y) *y = centreY;
  return 1;
}

// ---- animation and modes -------------------------------------------------------------------

int CMDisplay::SetAnimationStep(int n) {
  int step = n % kAnimationSteps;
  // The remainder keeps the sign of n, so -1 becomes 23 and the step stays within 0 to 23.
  if (step < 0) step += kAnimationSteps;
  animStep = step;
  return 1;
}

int CMDisplay::AdvanceAnimationStep(int n) {
  // Added in 64 bits and reduced before the cast, so no n can overflow the sum.
  return SetAnimationStep(static_cast<int>((static_cast<int64_t>(animStep) + n) % kAnimationSteps));
}

int CMDisplay::SetAnimate(int flag) {
  animate = flag ? 1 : 0;
  return 1;
}

int CMDisplay::SetAnimationRate(int n) {
  // Only the low 16 bits count: 65536 becomes 0 and is refused, while 65537 is taken as 1.
  const uint16_t rate = static_cast<uint16_t>(n);
  if (rate == 0) return 0;  // also a value that would wrap to a zero divisor
  animRate = rate;
  return 1;
}

int CMDisplay::SetDarkness(int flag) {
  dark = flag ? 1 : 0;
  return 1;
}

int CMDisplay::SetFSBMode(int flag) {
  if (!flag) {
    fsbMode = 0;
    fsBuffer.reset();
    fsData = nullptr;
    return 1;
  }
  // An existing buffer is kept. Before a frame set is known the frame size is 0, so MakeFSBuffer
  // fails and the mode stays off.
  if (!fsBuffer && !MakeFSBuffer()) return 0;
  fsbMode = 1;
  return 1;
}

// ---- overlay layer --------------------------------------------------------------------------

void CMDisplay::FreeOverlay() {
  // Ownership decides only the delete; the pointers are cleared either way.
  if (overlayOwned_) delete overlay;
  overlay = nullptr;
  overlayCells = nullptr;
  overlayOwned_ = false;
}

CBArray* CMDisplay::CreateOverlay() {
  // An attached layer is returned as it is, even one that is only shared.
  if (overlay) return overlay;
  if (!mapCells) return nullptr;
  auto* layer = new (std::nothrow) CBArray;
  if (!layer || !layer->Init(mapWidth, mapHeight, 2)) {
    delete layer;
    return nullptr;
  }
  overlay = layer;
  overlayCells = layer->data;
  overlayOwned_ = true;
  return overlay;
}

// Tile ID 0 clears the cell, so the map's tile shows there again.
int CMDisplay::SetOverlayCell(int mx, int my, uint16_t tileID) {
  if (!overlay || !overlay->data || !OnMap(mx, my) || mx >= overlay->width || my >= overlay->height) return 0;
  uint8_t* cell = overlay->data + (static_cast<size_t>(overlay->width) * static_cast<size_t>(my) + mx) * 2;
  cell[0] = static_cast<uint8_t>(tileID & 0xFF);
  cell[1] = static_cast<uint8_t>(tileID >> 8);
  return 1;
}

int CMDisplay::MoveOverlayCell(int x1, int y1, int x2, int y2) {
  if (!overlay || !overlay->data) return 0;
  auto inside = [&](int x, int y) { return OnMap(x, y) && x < overlay->width && y < overlay->height; };
  // Both ends are checked before anything is written, so a refused move changes nothing. An
  // accepted one overwrites the target's tile.
  if (!inside(x1, y1) || !inside(x2, y2)) return 0;
  // A move onto the same cell keeps its tile rather than clearing it.
  if (x1 == x2 && y1 == y2) return 1;
  uint8_t* from = overlay->data + (static_cast<size_t>(overlay->width) * static_cast<size_t>(y1) + x1) * 2;
  uint8_t* to = overlay->data + (static_cast<size_t>(overlay->width) * static_cast<size_t>(y2) + x2) * 2;
  to[0] = from[0];
  to[1] = from[1];
  from[0] = from[1] = 0;
  return 1;
}

int CMDisplay::SetOverlay(CBArray* layer, int owned) {
  if (layer && (!layer->data || layer->depth != 2)) return 0;
  // A layer of another size would be read past its end.
  if (layer && mapCells && (layer->width != mapWidth || layer->height != mapHeight)) return 0;
  // Attaching the current layer again must not free it; only its ownership is updated. A null
  // layer removes the current one.
  if (layer != overlay) FreeOverlay();
  overlay = layer;
  overlayCells = layer ? layer->data : nullptr;
  overlayOwned_ = layer && owned;
  return 1;
}

// Nothing is freed here, so the caller must already hold the pointer, for example from GetOverlay,
// and take over an owned layer.
int CMDisplay::DetachOverlay() {
  overlay = nullptr;
  overlayCells = nullptr;
  overlayOwned_ = false;
  return 1;
}
