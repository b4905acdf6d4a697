// Line of sight over the map's cells and over the overhead screen's cells,
// and the flight of a missile along such a line.
#include <cmath>
#include <cstdlib>
#include <memory>

#include "data/maps/g_map.h"
#include "display/m_display.h"
#include "display/tile.h"
#include "display/tile_ol_fx.h"
#include "display/tile_set.h"
#include "framework/media/os_window.h"
#include "world/game.h"

namespace {

// The straight walk between two map cells, the short way across wrapping
// sides.
struct MapWalk {
  // fx and fy are the unrounded position in cells and sx and sy the move per step; n is the number
  // of steps from start to target.
  float fx = 0, fy = 0, sx = 0, sy = 0;
  int32_t n = 0;
  bool wrapN = false, wrapE = false, wrapS = false, wrapW = false;
  int32_t w = 0, h = 0;

  // One step: false when the line left the map.
  bool Step(bool* leftInY) {
    // Leaving in x is only noted at first, so that a step that leaves on both axes still reports
    // leftInY.
    bool leftX = false;
    fx += sx;
    // The half matches the rounding in Cell: on a map 100 wide, 99.5 would round to column 100, so
    // it already counts as past the edge. Wrapped it becomes -0.5, which Cell turns into column 0.
    if (fx >= 0 && fx + 0.5f >= static_cast<float>(w)) {
      if (wrapE)
        fx -= static_cast<float>(w);
      else
        leftX = true;
    } else if (fx < 0) {
      if (wrapW)
        fx += static_cast<float>(w);
      else
        leftX = true;
    }
    fy += sy;
    if (fy >= 0 && fy + 0.5f >= static_cast<float>(h)) {
      if (wrapS) {
        fy -= static_cast<float>(h);
      } else {
        *leftInY = true;
        return false;
      }
    } else if (fy < 0) {
      if (wrapN) {
        fy += static_cast<float>(h);
      } else {
        *leftInY = true;
        return false;
      }
    }
    return !leftX;
  }
  // The rounded cell, brought back into the map after a wrap: a position just
  // short of a wrapped edge rounds onto the column (row) past it, which is
  // the first one.
  void Cell(int32_t* x, int32_t* y) const {
    int32_t cx = static_cast<int32_t>(fx + 0.5f), cy = static_cast<int32_t>(fy + 0.5f);
    if (cx >= w) cx -= w;
    if (cy >= h) cy -= h;
    if (cx < 0) cx += w;
    if (cy < 0) cy += h;
    *x = cx;
    *y = cy;
  }
};

// The longer axis moves one whole cell per step and the shorter one a fraction, so no cell of the
// longer axis is skipped. Sides are numbered north, east, south, west from 0.
MapWalk MakeWalk(CGame& game, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  MapWalk walk;
  walk.w = game.MapWidth;
  walk.h = game.MapHeight;
  auto wraps = [&](uint8_t side) {
    // A side without a border record does not wrap.
    const CGMapBorder* b = game.GetSideBorder(side);
    return b && b->OutsideMode == kOutsideWrap;
  };
  walk.wrapN = wraps(0);
  walk.wrapE = wraps(1);
  walk.wrapS = wraps(2);
  walk.wrapW = wraps(3);
  int32_t dx = x2 - x1, dy = y2 - y1;
  const int32_t hw = walk.w / 2, hh = walk.h / 2;
  float sx = 0, sy = 0;
  if (dx > 0) {
    sx = 1;
    // On a map 100 wide that wraps on both sides, going from 5 to 90 gives dx = 85. That is at
    // least half the width, so dx becomes -15 and the walk takes 15 steps west.
    if (dx >= hw && walk.wrapE) {
      dx -= walk.w;
      sx = -1;
    }
  } else if (dx < 0) {
    sx = -1;
    if (dx <= -hw && walk.wrapW) {
      dx += walk.w;
      sx = 1;
    }
  }
  if (dy > 0) {
    sy = 1;
    if (dy >= hh && walk.wrapS) {
      dy -= walk.h;
      sy = -1;
    }
  } else if (dy < 0) {
    sy = -1;
    if (dy <= -hh && walk.wrapN) {
      dy += walk.h;
      sy = 1;
    }
  }
  const int32_t ax = std::abs(dx), ay = std::abs(dy);
  // The distances are absolute and sx and sy carry the signs. With ax = 4 and ay = 8 there are 8
  // steps of half a column each.
  if (ax < ay) {
    walk.n = ay;
    sx = static_cast<float>(ax) / static_cast<float>(ay) * sx;
  } else {
    walk.n = ax;
    // ax is 0 here only if ay is 0 too; the test avoids dividing 0 by 0, and the walk has no
    // steps.
    if (ax > 0) sy = static_cast<float>(ay) / static_cast<float>(ax) * sy;
  }
  walk.sx = sx;
  walk.sy = sy;
  walk.fx = static_cast<float>(x1);
  walk.fy = static_cast<float>(y1);
  return walk;
}

// A missing tile does not block.
bool TileBlocks(CTile* tile) { return tile && tile->blocking == kTileBlocked; }

}  // namespace

// Stores 1 in result for a clear line and 2 for a blocked one. The return value is always 1 and
// says nothing about the sight.
int CGame::CheckLOS(uint8_t* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  uint8_t r = 1;
  if ((x1 != x2 || y1 != y2) && MapWidth > 0 && MapHeight > 0) {
    MapWalk walk = MakeWalk(*this, x1, y1, x2, y2);
    const uint16_t* cells = MapCells;
    const int32_t width = MapWidth;
    CTileSet* set = OHTileSet;
    // Neighbouring cells mostly show the same tile: its blocking is looked
    // up once for the run of cells that show it.
    uint16_t lastTile = 0;
    bool lastBlocks = false;
    // Steps 1 to n - 1 leave out both ends: a blocking tile under the viewer or the target does
    // not matter, and neighbouring cells always see each other.
    for (int32_t i = 1; i < walk.n; ++i) {
      bool leftInY = false;
      // A line that runs off the map counts as blocked.
      if (!walk.Step(&leftInY)) {
        r = 2;
        break;
      }
      int32_t cx = 0, cy = 0;
      walk.Cell(&cx, &cy);
      const uint16_t tile = cells ? cells[cy * width + cx] : 0;
      // Cells without a tile are clear. Skipping them also means that the initial lastTile of 0
      // can never match a real tile.
      if (tile == 0) continue;
      if (tile != lastTile) {
        lastTile = tile;
        lastBlocks = set && TileBlocks(set->Get(tile));
      }
      if (lastBlocks) {
        r = 2;
        break;
      }
    }
  }
  if (result) *result = r;
  return 1;
}

// Same results as CheckLOS, but over the cells of the overhead display and without wrapping.
int CGame::CheckViewLOS(uint8_t* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  uint8_t r = 1;
  if (x1 != x2 || y1 != y2) {
    const int32_t ax = std::abs(x2 - x1), ay = std::abs(y2 - y1);
    float sx = 0, sy = 0;
    int32_t n = 0;
    if (ay > ax) {
      n = ay;
      sy = y1 >= y2 ? -1.0f : 1.0f;
      sx = static_cast<float>(ax) / static_cast<float>(ay);
      if (x1 > x2) sx = -sx;
    } else {
      n = ax;
      sx = x1 >= x2 ? -1.0f : 1.0f;
      sy = static_cast<float>(ay) / static_cast<float>(ax);
      if (y1 > y2) sy = -sy;
    }
    // Starts one step along the line, since the loop tests a cell first and moves afterwards.
    float fx = static_cast<float>(x1) + sx, fy = static_cast<float>(y1) + sy;
    for (int32_t i = 1; i < n; ++i) {
      const int cx = static_cast<int>(fx + 0.5f), cy = static_cast<int>(fy + 0.5f);
      if (OHDisplay && TileBlocks(OHDisplay->GetCellTile(cx, cy))) {
        r = 2;
        break;
      }
      fx += sx;
      fy += sy;
    }
  }
  if (result) *result = r;
  return 1;
}

// Shows the missile in each visible cell, start and target included, then restores the screen.
// Returns 0 only if redrawing or drawing fails.
int CGame::AnimateMissile(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t code) {
  if (!DisplayOn) return 1;
  if (RedrawPending && !RedrawAll()) return 0;
  if (code == 0) code = 3;
  if ((x1 == x2 && y1 == y2) || !OHDisplay || MapWidth < 1 || MapHeight < 1) return 1;
  MapWalk walk = MakeWalk(*this, x1, y1, x2, y2);
  std::unique_ptr<CTileOLFX> overlay;
  for (int32_t i = 0; i <= walk.n; ++i) {
    int32_t cx = 0, cy = 0;
    walk.Cell(&cx, &cy);
    int sx = 0, sy = 0;
    // Cells off the screen are passed without drawing or pausing, and the overlay is not made
    // before the first visible cell.
    if (OHDisplay->MapToScreenCell(&sx, &sy, cx, cy)) {
      if (!overlay) {
        overlay = std::make_unique<CTileOLFX>();
        if (!overlay->Init(OHDisplay)) return 0;
      }
      if (!overlay->Draw(sx, sy, code, nullptr)) {
        // The screen is put back before the failure is reported, so no missile stays behind.
        overlay->Restore();
        return 0;
      }
      ASleep(100);
    }
    // Leaves after the target cell was drawn, before a step could go beyond it.
    if (i == walk.n) break;
    bool leftInY = false;
    if (!walk.Step(&leftInY)) break;
  }
  if (overlay) overlay->Restore();
  return 1;
}
