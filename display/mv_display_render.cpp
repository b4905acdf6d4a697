// CMVDisplay: rendering the view (border, side columns, centre column), the full redraw, showing the image and the
// animation tick.
#include "display/mv_display.h"

#include "display/ba_display.h"
#include "display/v_tile.h"
#include "display/vf_renderer.h"
#include "framework/lists/b_array.h"
#include "framework/media/colors.h"
#include "framework/text/messages.h"

namespace {
// Paints the view into the off-screen image from back to front: the border, the two side columns,
// then the centre column, each from the farthest row to the nearest, so nearer cells cover farther
// ones. FullRedraw rebuilds the view arrays first, while AnimationTick only advances the step and
// paints the arrays again. A move therefore shows only after a rebuild.
constexpr int32_t kSteps = 24;

// An empty cell or an ID that finds no tile does not block.
bool Blocks(const CVTile* tile) { return tile && tile->viewCode > kVTUnblocked; }
}  // namespace

// Frame 0 counts as drawn. The distance must be from 0 to rows - 1, as it indexes the row tables
// made by Init.
int CMVDisplay::DrawAtDistance(uint16_t frameID, int32_t distance) {
  if (frameID == 0) return 1;
  const size_t r = static_cast<size_t>(distance);
  return renderer->DrawVFrameByID(frameID, rowX_[r], rowY_[r], rowScale_[r], rowScale_[r]);
}

int CMVDisplay::DrawBorder() {
  const int32_t w = image->width, h = image->height;
  switch (borderStyle) {
    case 0: {
      uint8_t white[4], left[4], right[4];
      PackRGB(white, 255, 255, 255);
      PackRGB(left, 31, 191, 0);
      PackRGB(right, 159, 0, 255);
      if (!image->DrawLine(white, 0, 0, w - 1, 0) || !image->DrawLine(white, 0, h - 1, w - 1, h - 1)) return 0;
      // An image of fewer than three rows has no column between them.
      if (h >= 3 && (!image->DrawLine(left, 0, 1, 0, h - 2) || !image->DrawLine(right, w - 1, 1, w - 1, h - 2)))
        return 0;
      return 1;
    }
    case 2:
      // Frame 0 is nothing to draw, as in the view cells.
      return borderID == 0 ? 1 : renderer->DrawVFrameByID(borderID, 0, 0, 1.0f, 1.0f);
    case 3: {
      const CVTile* tile = FindTile(borderID);
      if (!tile) return 1;
      uint16_t frame = 0;
      // The tile is asked for its centre view at distance 0 with the current step, so an animated
      // border moves with the view.
      if (!tile->GetViewFrame(&frame, step, 0, 0, facing)) return 0;
      return frame == 0 ? 1 : renderer->DrawVFrameByID(frame, 0, 0, 1.0f, 1.0f);
    }
    default: return 1;
  }
}

// Draws one side column. At each row the tile one row farther is drawn first through farSlot,
// unless the near tile blocks it, then the near tile through ownSlot. Its frontSlot frame follows
// only where the farther tile does not block.
int CMVDisplay::DrawSide(int32_t column, int32_t ownSlot, int32_t farSlot, int32_t frontSlot, int32_t last,
                         bool farBlocked, bool ownBlocked) {
  for (int32_t r = last; r >= 0; --r) {
    const CVTile* own = FindTile(GetViewTile(column, r));
    // The row beyond the last drawn one is not looked at.
    const CVTile* farther = r < last ? FindTile(GetViewTile(column, r + 1)) : nullptr;
    uint16_t ownFrame = 0;
    // The side cell's own frames are left out beside a blocking centre cell, both at the end of
    // the view and at the viewer's own row.
    const bool dropped = (r == last && farBlocked) || (r == 0 && ownBlocked);
    if (own && !dropped && !own->GetViewFrame(&ownFrame, step, ownSlot, r, facing)) return 0;
    if (!Blocks(own) && farther) {
      uint16_t frame = 0;
      if (!farther->GetViewFrame(&frame, step, farSlot, r, facing) || !DrawAtDistance(frame, r)) return 0;
    }
    if (ownFrame == 0) continue;
    if (!DrawAtDistance(ownFrame, r)) return 0;
    if (!Blocks(farther)) {
      uint16_t frame = 0;
      if (!own->GetViewFrame(&frame, step, frontSlot, r, facing) || !DrawAtDistance(frame, r)) return 0;
    }
  }
  return 1;
}

int CMVDisplay::Render() {
  if (!cells || !image || !image->data || !renderer || !viewTiles) return 0;
  image->Fill(0);
  if (!DrawBorder()) return 0;
  if (dark) return 1;

  // The view ends at the first cell of the centre column that blocks.
  const int32_t c = centreColumn;
  const bool ownBlocked = Blocks(FindTile(GetViewTile(c, 0)));
  int32_t last = rows - 1;
  bool farBlocked = false;
  // The viewer's own cell is not searched, or standing in a blocking cell would end the view at
  // once. If row 4 is the first to block, last is 4 and rows 5 and up are not drawn.
  for (int32_t r = 1; r < rows; ++r) {
    if (Blocks(FindTile(GetViewTile(c, r)))) {
      last = r;
      farBlocked = true;
      break;
    }
  }

  if (!DrawSide(c - 1, 1, 3, 5, last, farBlocked, ownBlocked)) return 0;
  if (!DrawSide(c + 1, 2, 4, 6, last, farBlocked, ownBlocked)) return 0;
  for (int32_t r = last; r >= 0; --r) {
    // The overlay ID comes second, so its tile lies over the map's tile in the same cell.
    const uint16_t ids[2] = {GetViewTile(c, r), GetViewOverlay(c, r)};
    for (uint16_t id : ids) {
      const CVTile* tile = FindTile(id);
      if (!tile) continue;
      uint16_t frame = 0;
      if (!tile->GetViewFrame(&frame, step, 0, r, facing) || !DrawAtDistance(frame, r)) return 0;
    }
  }
  return 1;
}

int CMVDisplay::FullRedraw() {
  if (!CreateViewArrays()) {
    PrintMessage("ERROR (FullRedraw vector): Create screen tile map failed");
    return 0;
  }
  if (!Render()) {
    PrintMessage("ERROR (FullRedraw vector): Render failed");
    return 0;
  }
  if (!Display()) {
    PrintMessage("ERROR (FullRedraw vector): Display function failed");
    return 0;
  }
  return 1;
}

int CMVDisplay::Display() { return image ? DisplayCBArray(image.get(), screenX, screenY, scale) : 0; }

// The view arrays are kept, so the next Render brings the picture back.
int CMVDisplay::ClearDisplay() {
  if (!image || !image->data) return 0;
  image->Fill(0);
  return Display();
}

int CMVDisplay::AnimationTick(int32_t count) {
  // SetAnimationDivisor refuses 0, which this remainder relies on. With a divisor of 3, counts 0,
  // 3 and 6 advance the step.
  if (!animate || count % divisor != 0) return 1;
  step = (step + 1) % kSteps;
  return Render() && Display() ? 1 : 0;
}
