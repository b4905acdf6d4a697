// CMDisplay building and showing: the screen tile map with its borders, the screen frame map, line of sight, drawing,
// the tick and the effect rectangle.
#include <cstring>

#include "data/maps/g_map.h"
#include "display/m_display.h"
#include "display/tile.h"
#include "display/tile_set.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/media/os_window.h"

namespace {
// Turns the map around the viewer into a picture in three stages. CreateSTMap writes a tile ID for
// each screen cell, CreateSFMap turns those IDs into frame pointers and tile pointers, and the
// showing methods draw the frames cell by cell or through one buffer. Line of sight works on the
// finished maps, so it has to run after CreateSFMap. It also zeroes the IDs of hidden cells, which
// keeps them hidden when an animation tick rebuilds the frames. A new CreateSTMap brings them
// back, so sight must then be applied again.
constexpr int kAnimationSteps = 24;

int Sign(int v) { return (v > 0) - (v < 0); }
}  // namespace

// ---- screen tile map ---------------------------------------------------------------

int CMDisplay::CreateSTMap() {
  if (!mapCells || !stCells) return 0;
  const int cells = cellsAcross * cellsDown;
  // In darkness each ID becomes 0, which CreateSFMap shows as the blank frame; the map is not
  // read.
  if (dark) {
    memset(stCells, 0, static_cast<size_t>(cells) * 2);
    return 1;
  }
  for (int r = 0; r < cellsDown; ++r) {
    const int my = viewY - centreY + r;
    for (int c = 0; c < cellsAcross; ++c) {
      // The viewer's map cell lands on screen column centreX. With viewX 10 and centreX 4, column
      // 0 shows map column 6 and column 4 shows map column 10.
      const int mx = viewX - centreX + c;
      uint16_t tile;
      if (OnMap(mx, my)) {
        tile = OverlayOrMapTile(mx, my);
      } else {
        const uint8_t side = CGMap::SideOf(mx, my, mapWidth, mapHeight);
        tile = GetBorderTile(mx, my, Border(side), side);
      }
      PutST(r * cellsAcross + c, tile);
    }
  }
  return 1;
}

// Gives the tile for a cell off the map, by the border of the side it lies on. Wrapping reads the
// overlay as well as the map, while echoing repeats the nearest edge cell of the map alone. A
// missing border gives 0, the empty cell.
uint16_t CMDisplay::GetBorderTile(int mx, int my, const CGMapBorder* border, int side) const {
  if (!border || !mapCells || mapWidth < 1 || mapHeight < 1) return 0;
  switch (border->OutsideMode) {
    case kOutsideFill: return border->FillTile;
    case kOutsideWrap: return OverlayOrMapTile(WrapCoordinate(mx, mapWidth), WrapCoordinate(my, mapHeight));
    case kOutsideEcho: {
      int x = mx, y = my;
      switch (side) {
        case kSideN: y = 0; break;
        case kSideE: x = mapWidth - 1; break;
        case kSideS: y = mapHeight - 1; break;
        case kSideW: x = 0; break;
        default: return 0;  // the corners echo nothing
      }
      return OnMap(x, y) ? MapTile(x, y) : 0;
    }
    default: return 0;
  }
}

// ---- screen frame map ----------------------------------------------------------------

int CMDisplay::CreateSFMap() {
  if (!stCells || !sfMap || !tileMap) return 0;
  const int cells = cellsAcross * cellsDown;
  // Without both sets no ID can be resolved, so the maps are blanked and 0 reports it;
  // RedrawFrames and AnimationTick ignore that result and still show the blank cells.
  if (!tileSet || !frameSet) {
    ShowBlankEverywhere();
    return 0;
  }
  // The index has to match the current frame set before the Find calls below use it.
  frameIndex_.Sync(frameSet);
  for (int i = 0; i < cells; ++i) {
    const uint16_t id = GetST(i);
    if (id == 0) {
      sfMap[i] = blankData;
      tileMap[i] = nullptr;
      continue;
    }
    CTile* tile = tileSet->Get(id);
    uint16_t frameID = 0;
    uint8_t* frame = nullptr;
    if (tile && tile->GetFrame(animStep, &frameID)) frame = frameIndex_.Find(frameID);
    sfMap[i] = frame ? frame : blankData;
    // The tile is kept even when its frame is missing: such a cell looks blank but can still block
    // sight.
    tileMap[i] = tile;
  }
  return 1;
}

// ---- line of sight --------------------------------------------------------------------

int CMDisplay::BlankCells(int x1, int y1, int x2, int y2) {
  if (!HasScreenMaps()) return 0;
  // A rectangle whose edges have crossed is empty.
  if (x1 < 0) x1 = 0;
  // Only the low edges are raised and the high edges lowered, so a rectangle wholly off the screen
  // stays crossed. A blocker in the last column gives x1 = cellsAcross, and the loop does not run.
  if (y1 < 0) y1 = 0;
  if (x2 > cellsAcross - 1) x2 = cellsAcross - 1;
  if (y2 > cellsDown - 1) y2 = cellsDown - 1;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      const int i = CellIndex(x, y);
      // All three maps change together: the ID so that a rebuild stays blank, the tile so that the
      // cell no longer blocks later walks, and the frame for what is shown now.
      PutST(i, 0);
      tileMap[i] = nullptr;
      sfMap[i] = blankData;
    }
  }
  return 1;
}

// Walks the cells of a rectangle from its first corner to its last, both included, and blanks what
// lies behind each blocking tile. Corners are clamped first, since they index tileMap directly.
int CMDisplay::BlankBehind(int x1, int y1, int x2, int y2) {
  if (!HasScreenMaps()) return 0;
  auto clampX = [&](int x) { return x < 0 ? 0 : (x >= cellsAcross ? cellsAcross - 1 : x); };
  auto clampY = [&](int y) { return y < 0 ? 0 : (y >= cellsDown ? cellsDown - 1 : y); };
  x1 = clampX(x1);
  x2 = clampX(x2);
  y1 = clampY(y1);
  y2 = clampY(y2);
  // The walk's direction is that of its first cell seen from the cell the
  // walks start around, so a walk of one cell still has one.
  const int dx = Sign(x1 - losX_), dy = Sign(y1 - losY_);
  const int stepX = x2 >= x1 ? 1 : -1, stepY = y2 >= y1 ? 1 : -1;
  int left = 0, top = 0, right = cellsAcross - 1, bottom = cellsDown - 1;
  for (int y = y1;; y += stepY) {
    for (int x = x1;; x += stepX) {
      const CTile* tile = tileMap[CellIndex(x, y)];
      if (tile && tile->blocking == kTileBlocked) {
        // The blocker itself stays visible, as blanking starts one cell past it. With dx 1 and dy
        // -1, a blocker at (6, 3) blanks columns 7 and up in rows 0 to 2. With dy 0 the rows are
        // not limited, so the columns past it go over the full height.
        if (dx > 0) left = x + 1;
        if (dx < 0) right = x - 1;
        if (dy > 0) top = y + 1;
        if (dy < 0) bottom = y - 1;
        BlankCells(left, top, right, bottom);
      }
      // The end is tested after the cell is handled, so either direction works and a walk of one
      // cell still looks at it.
      if (x == x2) break;
    }
    if (y == y2) break;
  }
  return 1;
}

// Runs eight walks outward from the display's centre, clockwise from straight up. Each one blanks
// in place, so a cell hidden by an earlier walk no longer blocks in a later one.
int CMDisplay::ApplyLOS() {
  if (!HasScreenMaps()) return 0;
  const int cx = centreX, cy = centreY, w = cellsAcross, h = cellsDown;
  losX_ = cx;
  losY_ = cy;
  // The outer ring never blocks: a walk is run only when its first cell lies
  // inside it (its last always does).
  const int walks[8][4] = {
      {cx, cy - 1, cx, 1},     {cx + 1, cy - 1, w - 2, 1}, {cx + 1, cy, w - 2, cy}, {cx + 1, cy + 1, w - 2, h - 2},
      {cx, cy + 1, cx, h - 2}, {cx - 1, cy + 1, 1, h - 2}, {cx - 1, cy, 1, cy},     {cx - 1, cy - 1, 1, 1},
  };
  for (const auto& walk : walks) {
    if (walk[0] < 1 || walk[0] > w - 2 || walk[1] < 1 || walk[1] > h - 2) continue;
    BlankBehind(walk[0], walk[1], walk[2], walk[3]);
  }
  return 1;
}

// Does the same from another screen cell, but its walks reach the screen's edge. From row 1 the
// upward walks are skipped, because a blocker in row 0 has no row behind it; column 1 is treated
// alike.
int CMDisplay::ApplyLOSFrom(int sx, int sy) {
  if (!HasScreenMaps() || !OnScreen(sx, sy)) return 0;
  const int w = cellsAcross, h = cellsDown;
  losX_ = sx;
  losY_ = sy;
  if (sy > 1) BlankBehind(sx, sy - 1, sx, 0);
  if (sx < w - 1) {
    if (sy > 1) BlankBehind(sx + 1, sy - 1, w - 1, 0);
    BlankBehind(sx + 1, sy, w - 1, sy);
    if (sy < h - 1) BlankBehind(sx + 1, sy + 1, w - 1, h - 1);
  }
  if (sy < h - 1) BlankBehind(sx, sy + 1, sx, h - 1);
  if (sx >= 2) {
    if (sy < h - 1) BlankBehind(sx - 1, sy + 1, 0, h - 1);
    BlankBehind(sx - 1, sy, 0, sy);
    if (sy >= 2) BlankBehind(sx - 1, sy - 1, 0, 0);
  }
  // BlankBehind takes its direction from these fields, so they go back to the centre for later
  // callers.
  losX_ = centreX;
  losY_ = centreY;
  return 1;
}

// ---- showing ------------------------------------------------------------------------------

int CMDisplay::DisplayCells() {
  if (!sfMap || frameWidth < 1) return 0;
  int result = 1;
  const int stepX = frameWidth * scale, stepY = frameHeight * scale;
  for (int r = 0; r < cellsDown; ++r) {
    for (int c = 0; c < cellsAcross; ++c) {
      const uint8_t* frame = sfMap[CellIndex(c, r)];
      if (!frame) frame = blankData;
      // A failed cell turns the result to 0, but the remaining cells are still drawn.
      if (!frame ||
          !DisplayScaledBitmap(frame, frameWidth, frameHeight, screenX + c * stepX, screenY + r * stepY, scale, scale))
        result = 0;
    }
  }
  return result;
}

// Copies the cells' frames into the one buffer, and succeeds without work when buffer mode is off.
// With 9 rows of 32-pixel cells, screen row 0 starts at buffer row 256. Frame rows keep their
// order within the band.
int CMDisplay::RenderFSBuffer() {
  if (!fsbMode) return 1;
  if (!fsData || !sfMap || frameWidth < 1) return 0;
  const size_t rowBytes = static_cast<size_t>(frameWidth) * static_cast<size_t>(frameDepth);
  const size_t bufferRow = rowBytes * static_cast<size_t>(cellsAcross);
  for (int r = 0; r < cellsDown; ++r) {
    // The buffer is shown with its row 0 at the bottom: the top screen row
    // of cells takes its last frameHeight rows.
    uint8_t* band = fsData + static_cast<size_t>(cellsDown - 1 - r) * static_cast<size_t>(frameHeight) * bufferRow;
    uint8_t* const* cells = &sfMap[CellIndex(0, r)];
    // Row by row of the buffer, so that the writes run straight along it.
    for (int k = 0; k < frameHeight; ++k) {
      uint8_t* out = band + static_cast<size_t>(k) * bufferRow;
      const size_t offset = static_cast<size_t>(k) * rowBytes;
      for (int c = 0; c < cellsAcross; ++c, out += rowBytes) {
        const uint8_t* frame = cells[c] ? cells[c] : blankData;
        if (frame)
          memcpy(out, frame + offset, rowBytes);
        else
          memset(out, 0, rowBytes);
      }
    }
  }
  return 1;
}

int CMDisplay::DisplayFSBuffer() {
  if (!fsData) return 0;
  return DisplayScaledBitmap(fsData, fsBuffer->width, fsBuffer->height, screenX, screenY, scale, scale);
}

int CMDisplay::Display() {
  if (fsbMode) return RenderFSBuffer() && DisplayFSBuffer() ? 1 : 0;
  return DisplayCells();
}

// The tile IDs stay, so RedrawFrames brings the picture back. In buffer mode sfMap stays too, and
// the next Display already shows the old frames.
int CMDisplay::ClearDisplay() {
  if (fsbMode) {
    if (!fsBuffer) return 0;
    if (blankData)
      fsBuffer->FillPattern(blankData, frameDepth);
    else
      fsBuffer->Fill(0);
    return DisplayFSBuffer();
  }
  if (!sfMap) return 0;
  for (int i = 0; i < cellsAcross * cellsDown; ++i) sfMap[i] = blankData;
  return DisplayCells();
}

int CMDisplay::RedrawFrames() {
  CreateSFMap();
  if (fsbMode) return RenderFSBuffer() && DisplayFSBuffer() ? 1 : 0;
  return DisplayCells();
}

int CMDisplay::AnimationTick(int tick) {
  // The zero test comes before the remainder, which would otherwise divide by zero. At a rate of 4
  // the ticks 0, 4 and 8 advance the step; the others succeed without drawing.
  if (!animate || animRate == 0 || tick % static_cast<int>(animRate) != 0) return 1;
  animStep = (animStep + 1) % kAnimationSteps;
  CreateSFMap();
  // The effect is laid on after each rebuild, because CreateSFMap has just overwritten its cells.
  if (fxTiles) DrawFXTileRect();
  if (fsbMode) return RenderFSBuffer() && DisplayFSBuffer() ? 1 : 0;
  return DisplayCells();
}

// ---- effect rectangle ----------------------------------------------------------------------

int CMDisplay::SetFXTileRect(CTile** tiles, int x1, int y1, int x2, int y2, CBArraySet* frames) {
  if (!tiles) {
    fxTiles = nullptr;
    fxFrameSet = nullptr;
    fxFrameIndex_.Reset();
    return 1;
  }
  if (!OnScreen(x1, y1) || !OnScreen(x2, y2) || x1 > x2 || y1 > y2) return 0;
  CBArraySet* set = frames ? frames : frameSet;
  // The effect's frames are shown in the display's cells, so they must have
  // the display's frame size.
  if (!set || set->width != frameWidth || set->height != frameHeight || set->depth != frameDepth) return 0;
  fxTiles = tiles;
  fxX1 = static_cast<int16_t>(x1);
  fxY1 = static_cast<int16_t>(y1);
  fxX2 = static_cast<int16_t>(x2);
  fxY2 = static_cast<int16_t>(y2);
  fxFrameSet = set;
  return 1;
}

int CMDisplay::DrawFXTileRect() {
  if (!fxTiles || !fxFrameSet || !HasScreenMaps()) return 0;
  // An effect with its own frame set uses a separate index, so the display's index need not be
  // synced back and forth between two sets.
  CFrameIndex& index = fxFrameSet == frameSet ? frameIndex_ : fxFrameIndex_;
  index.Sync(fxFrameSet);
  int next = 0;
  for (int y = fxY1; y <= fxY2; ++y) {
    for (int x = fxX1; x <= fxX2; ++x) {
      // The entry is taken before any test, so a skipped cell still uses up its place and later
      // tiles stay aligned. Where a cell is skipped, the map's own frame remains visible.
      const CTile* tile = fxTiles[next++];
      if (!tile || !OnScreen(x, y)) continue;
      uint16_t frameID = 0;
      if (!tile->GetFrame(animStep, &frameID)) continue;
      uint8_t* frame = index.Find(frameID);
      if (!frame) continue;
      const int i = CellIndex(x, y);
      sfMap[i] = frame;
      // A tile of kind kTileFXBlank leaves no tile behind, so sight passes through its cell.
      tileMap[i] = tile->blocking == kTileFXBlank ? nullptr : const_cast<CTile*>(tile);
    }
  }
  return 1;
}
