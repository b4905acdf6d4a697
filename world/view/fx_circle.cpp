// Circles of visual effects round a map cell: every cell of the rings out to
// the radius that the centre can see (the first ring always) shows a tile, or
// the standard effect picture, while the sound plays; then the map is drawn
// as it was.
#include <memory>
#include <new>
#include <vector>

#include "display/m_display.h"
#include "display/std_fx.h"
#include "framework/lists/b_array.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/scripts/circle_iterator.h"
#include "world/view/fx_def.h"

namespace {

constexpr int kMaxCircleCells = 255;

// A counted cell: its screen cell when it is on the screen.
struct CircleCell {
  int sx = 0, sy = 0;
  bool onScreen = false;
};

int32_t Clamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }

}  // namespace

// The cells of the circle round (x, y) that count, ring by ring; 0 with the
// iterator's error line.
static int CollectCircleCells(CGame* game, int32_t x, int32_t y, int32_t radius, std::vector<CircleCell>* cells) {
  std::unique_ptr<CCircleIterator> it(new (std::nothrow) CCircleIterator);
  if (!it) {
    PrintMessage("ERROR (FXCircleIterator): Could not create iterator object");
    return 0;
  }
  if (!it->Init(1, radius)) {
    PrintMessage("ERROR (FXCircleIterator): Could not init iterator");
    return 0;
  }
  it->SetOrigin(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
  CMDisplay* d = game->OHDisplay;
  while (static_cast<int>(cells->size()) < kMaxCircleCells) {
    int32_t cx = 0, cy = 0;
    const int r = it->Next(&cx, &cy);
    if (r == 3) break;
    if (r != 1) {
      PrintMessage("ERROR (FXCircleIterator): Error in iterator");
      return 0;
    }
    int32_t mx = cx, my = cy;
    const bool onMap = cx >= 0 && cy >= 0 && cx < game->MapWidth && cy < game->MapHeight;
    if (!onMap && game->ResolveBorderCellXY(&mx, &my, nullptr) != 0) continue;  // no real cell there
    if (it->GetRadius() >= 2) {
      // The sight line ends at the map's edge for a cell beyond it.
      uint8_t seen = 0;
      const int32_t tx = Clamp(cx, 0, game->MapWidth - 1), ty = Clamp(cy, 0, game->MapHeight - 1);
      if (!game->CheckLOS(&seen, x, y, tx, ty) || seen != 1) continue;
    }
    CircleCell cell;
    cell.onScreen = d && (d->MapToScreenCell(&cell.sx, &cell.sy, cx, cy) ||
                          (!onMap && d->MapToScreenCell(&cell.sx, &cell.sy, mx, my)));
    cells->push_back(cell);
  }
  return 1;
}

// The circle shows while its sound plays, or for FXDelay without one (or
// with sound off), as the flashes do.
static void HoldCircle(CGame* game, uint16_t sound) {
  if (sound && game->SoundOn)
    game->PlaySoundEffect(sound, 0);
  else
    ASleep(game->FXDelay);
}

// Without the overhead map on the screen a circle is only its sound.
static bool CircleShown(const CGame* game) { return game->DisplayOn && game->OHDisplay && game->DisplayMode == 1; }

int CGame::FXCircleIterator(int32_t x, int32_t y, int32_t radius, uint8_t withCentre, uint16_t tileID, uint16_t sound) {
  if (!CircleShown(this)) {
    if (sound) PlaySoundEffect(sound, 0);
    return 1;
  }
  std::vector<CircleCell> cells;
  if (!CollectCircleCells(this, x, y, radius, &cells)) return 0;
  CMDisplay* d = OHDisplay;
  for (const CircleCell& c : cells)
    if (c.onScreen) d->SetCell(c.sx, c.sy, tileID);
  int sx = 0, sy = 0;
  if (withCentre && d->MapToScreenCell(&sx, &sy, x, y)) d->SetCell(sx, sy, tileID);
  if (!d->RedrawFrames()) {
    PrintMessage("ERROR (FXCircleIterator): Could not redraw (apply temporary changes)");
    RedrawAll();
    return 0;
  }
  HoldCircle(this, sound);
  if (!RedrawAll()) {
    PrintMessage("ERROR (FXCircleIterator): Could not redraw (restore without changes)");
    return 0;
  }
  return 1;
}

int CGame::FXCircleIteratorStdFX(int32_t x, int32_t y, int32_t radius, uint8_t withCentre, const FXDef* fx) {
  if (!fx) {
    PrintMessage("ERROR (FXCircleIterator): FX definition param missing");
    return 0;
  }
  if (fx->Mode != 1) return FXCircleIterator(x, y, radius, withCentre, fx->Value, fx->Sound);
  if (!CircleShown(this)) {
    if (fx->Sound) PlaySoundEffect(fx->Sound, 0);
    return 1;
  }
  std::unique_ptr<CStdFX> std(new (std::nothrow) CStdFX);
  if (!std) {
    PrintMessage("ERROR (FXCircleIterator): Could not create standard FX object");
    return 0;
  }
  if (!std->Init(OHDisplay)) {
    PrintMessage("ERROR (FXCircleIterator): Could not init standard FX object");
    return 0;
  }
  std->SetType(fx->Kind);
  std->SetColor(fx->Red, fx->Green, fx->Blue);
  std->SetValue(fx->Value);
  std->SetPostMode(fx->PostMode);
  std::vector<CircleCell> cells;
  if (!CollectCircleCells(this, x, y, radius, &cells)) {
    std->Restore();
    return 0;
  }
  CircleCell centre;
  centre.onScreen = withCentre && OHDisplay->MapToScreenCell(&centre.sx, &centre.sy, x, y);
  if (centre.onScreen) cells.push_back(centre);
  for (const CircleCell& c : cells) {
    if (c.onScreen && !std->DrawAt(c.sx, c.sy)) {
      PrintMessage("ERROR (FXCircleIterator): Error in draw function for pos %d %d", c.sx, c.sy);
      RedrawAll();
      std->Restore();
      return 0;
    }
  }
  HoldCircle(this, fx->Sound);
  const int redrawn = RedrawAll();
  std->Restore();
  return redrawn ? 1 : 0;
}
