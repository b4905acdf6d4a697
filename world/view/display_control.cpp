// The game object's control of the display engines: the full redraw and its
// layers, view moves, darkness, overlay tiles, animation, the view map, images
// and sounds.
#include <cmath>

#include "data/maps/g_map.h"
#include "display/ba_display.h"
#include "display/m_display.h"
#include "display/mv_display.h"
#include "framework/files/data_path.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/media/sound_set.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "world/game.h"
#include "world/game_ui_control.h"

namespace {

// Passes the game's drawing calls to the engine that DisplayMode selects: 2 means FPDisplay, while
// other modes generally fall to OHDisplay. RedrawAll builds the overhead frame in layers and
// clears RedrawPending only once the frame is shown. The view map and pictures first clear the
// active view and then take its place. UIMode in UIControl follows what is on screen, and
// SetUIModeByDisplay returns it to the mode of the normal view.
int RedrawFailed() {
  PrintMessage("ERROR: Could not redraw");
  return 0;
}

// The party's tile at its map position, or through the screen cell of that
// position when the display cannot take it directly; a further failure is let go.
void DrawAtMapPos(CMDisplay* display, int32_t x, int32_t y, uint16_t tile) {
  if (display->SetCellAtMapPos(x, y, tile)) return;
  int sx = 0, sy = 0;
  if (display->MapToScreenCell(&sx, &sy, x, y)) display->SetCell(sx, sy, tile);
}

}  // namespace

int CGame::RedrawAll() {
  if (RedrawDebug) PrintMessage("RedrawAll");
  // A switched-off display counts as success, but RedrawPending stays as it was.
  if (!DisplayOn) return 1;
  if (DisplayMode == 2) {
    if (!FPDisplay || !FPDisplay->FullRedraw()) return RedrawFailed();
    RedrawPending = 0;
    return 1;
  }
  CMDisplay* d = OHDisplay;
  if (!d || !d->CreateSTMap()) return RedrawFailed();
  // Drawn before PartyTile, so where both use the same cell the party's own tile is written last.
  if (PartySplit && !DrawPartyTiles()) return RedrawFailed();
  if (MapShown) {
    if (ScreenLockMode == 1)
      DrawAtMapPos(d, PartyX, PartyY, PartyTile);
    else if (!d->SetCellAtOffset(0, 0, PartyTile))
      return RedrawFailed();
  }
  if (!d->CreateSFMap()) return RedrawFailed();
  if (Visibility && !CheatMode) {
    int ok = 1;
    // Under a screen lock the party may stand away from the centre, so sight starts from the
    // screen cell that SetViewPosScreenLock keeps.
    if (ScreenLocked) {
      ok = d->ApplyLOSFrom(LockCellX, LockCellY);
    } else {
      ok = d->ApplyLOS();
    }
    if (!ok) return RedrawFailed();
  }
  if (!d->RenderFSBuffer() || !d->Display()) return RedrawFailed();
  RedrawPending = 0;
  return 1;
}

// Clears the active engine's display and draws nothing new, which makes room for a picture or the
// view map. Mode 0 is treated as 1.
int CGame::DisplayActiveView() {
  if (!DisplayOn) return 1;
  switch (DisplayMode == 0 ? 1 : DisplayMode) {
    case 1: return OHDisplay && OHDisplay->ClearDisplay() ? 1 : 0;
    case 2: return FPDisplay && FPDisplay->ClearDisplay() ? 1 : 0;
    case 3: return VMDisplay && VMDisplay->ClearDisplay() ? 1 : 0;
    default: return 0;
  }
}

void CGame::ApplyAnimate(uint8_t on) {
  // The argument can only hold animation back; it cannot start it while the Animate setting is
  // off. The view map needs VMAnimate as well.
  const int animate = on && Animate ? 1 : 0;
  if (OHDisplay) OHDisplay->SetAnimate(animate);
  if (FPDisplay) FPDisplay->SetAnimate(static_cast<uint8_t>(animate));
  if (VMDisplay) VMDisplay->SetAnimate(animate && VMAnimate ? 1 : 0);
}

void CGame::ShowConfiguredAnimation() {
  if (OHDisplay && animateKeyRead) OHDisplay->SetAnimate(Animate);
}

int CGame::SetDisplayEnabled(uint8_t on) {
  if (on) {
    if (DisplayOn) return 1;
    // Must be set before the redraw, because RedrawAll returns at once while DisplayOn is 0.
    DisplayOn = 1;
    return RedrawAll();
  }
  if (!DisplayOn) return 1;
  // The view is cleared while DisplayOn is still set; with the flag already dropped,
  // DisplayActiveView would do nothing.
  int result = DisplayActiveView();
  DisplayOn = 0;
  return result;
}

void CGame::RestoreTextPause() {
  if (TextPause && !CheatMode && MainTextDisplay) MainTextDisplay->SetAutoPause(1);
}

int CGame::SetUIModeByDisplay() {
  if (UIControl) UIControl->UIMode = DisplayMode == 2 ? kUIModeFirstPerson : kUIModeOverhead;
  return 1;
}

int CGame::SetViewPosition(int32_t x, int32_t y) {
  if (DisplayMode == 2) return FPDisplay && FPDisplay->SetViewPos(x, y, Facing) ? 1 : 0;
  return OHDisplay && OHDisplay->SetViewPos(x, y) ? 1 : 0;
}

int CGame::SetViewPosScreenLock(int32_t x, int32_t y) {
  if (!ScreenLocked) return SetViewPosition(x, y);
  int sx = 0, sy = 0;
  // While the position is still on screen the view stays put and only the remembered cell moves.
  // Off screen, a split party is left to AdjustScreenLocking, and otherwise the view is moved to
  // the position.
  if (OHDisplay && OHDisplay->MapToScreenCell(&sx, &sy, x, y)) {
    LockCellX = static_cast<int8_t>(sx);
    LockCellY = static_cast<int8_t>(sy);
    return 1;
  }
  if (PartySplit) return AdjustScreenLocking();
  if (!SetViewPosition(x, y)) return 0;
  // The party stands at the centre cell again.
  int cx = 0, cy = 0;
  if (OHDisplay) OHDisplay->GetCentreCell(&cx, &cy);
  LockCellX = static_cast<int8_t>(cx);
  LockCellY = static_cast<int8_t>(cy);
  return 1;
}

int CGame::SetDisplayMap(CGMap* map) {
  int ok = DisplayMode == 2 ? (FPDisplay && FPDisplay->SetMap(map)) : (OHDisplay && OHDisplay->SetMap(map));
  if (!ok) return 0;
  Darkness = 0;
  return 1;
}

int CGame::CreateDisplayOverlay() {
  if (DisplayMode == 2) return FPDisplay && FPDisplay->CreateOverlay() ? 1 : 0;
  return OHDisplay && OHDisplay->CreateOverlay() ? 1 : 0;
}

int CGame::SetDisplayDarkness(uint8_t on) {
  // Recorded before the engine is asked, so the flag changes even when the call returns 0.
  Darkness = on;
  if (DisplayMode == 2) return FPDisplay ? FPDisplay->SetDarkness(static_cast<uint8_t>(on)) : 0;
  return OHDisplay ? OHDisplay->SetDarkness(on) : 0;
}

int CGame::SetOverlayTileByView(int32_t x, int32_t y, uint16_t ohTile, uint16_t fpTile) {
  if (DisplayMode == 2) return FPDisplay && FPDisplay->SetOverlayCell(x, y, fpTile) ? 1 : 0;
  return OHDisplay && OHDisplay->SetOverlayCell(x, y, ohTile) ? 1 : 0;
}

int CGame::SetOverlayTile(int32_t x, int32_t y, uint16_t tile) { return SetOverlayTileByView(x, y, tile, tile); }

int CGame::MoveOverlayTile(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (DisplayMode == 2) return FPDisplay && FPDisplay->MoveOverlayCell(x1, y1, x2, y2) ? 1 : 0;
  return OHDisplay && OHDisplay->MoveOverlayCell(x1, y1, x2, y2) ? 1 : 0;
}

int CGame::IsViewMapAvailable() {
  if (!VMDisplay) return 0;
  // Type 2 serves only the first-person view and type 1 serves both. Type 0 always serves the
  // overhead view, but first person only with VMAltTileSet.
  if (DisplayMode == 2) return (VMType == 1 || VMType == 2 || VMAltTileSet) ? 1 : 0;
  return VMType == 2 ? 0 : 1;
}

int CGame::OpenViewMap() {
  if (!VMDisplay) return 0;
  CBArray* overlay = DisplayMode == 2 ? (FPDisplay ? FPDisplay->GetOverlay() : nullptr)
                                      : (OHDisplay ? OHDisplay->GetOverlay() : nullptr);
  // The active engine keeps owning its overlay; the view map only borrows it.
  bool ok = MapObject && VMDisplay->SetMap(MapObject) && VMDisplay->SetViewFraction(0.5, 0.5) &&
            VMDisplay->SetOverlay(overlay, 0);
  // The active view is cleared only after the view map has accepted its map, fraction and overlay.
  if (ok) ok = DisplayActiveView() && RedrawViewMap();
  if (ok) {
    if (UIControl) UIControl->UIMode = kUIModeViewMap;
    return 1;
  }
  VMDisplay->DetachOverlay();
  VMDisplay->ClearDisplay();
  SetUIModeByDisplay();
  // The active view may already have been cleared when the failure came, so it has to be drawn
  // again.
  RedrawPending = 1;
  return 0;
}

int CGame::RedrawViewMap() {
  CMDisplay* d = VMDisplay;
  if (!d) return 0;
  if (!d->CreateSTMap()) return RedrawFailed();
  // A VMCharTile of 0 leaves the party unmarked. Cheat mode marks it even when MapShown is off.
  if (VMCharTile && (MapShown || CheatMode)) DrawAtMapPos(d, PartyX, PartyY, VMCharTile);
  if (!d->CreateSFMap()) return RedrawFailed();
  if (!d->GetFSBMode()) return d->DisplayCells() ? 1 : RedrawFailed();
  if (!d->RenderFSBuffer()) return RedrawFailed();
  return d->DisplayFSBuffer() ? 1 : 0;
}

// Neither redraws nor sets RedrawPending, so bringing the normal view back is up to the caller.
int CGame::CloseViewMap() {
  if (VMDisplay) {
    VMDisplay->DetachOverlay();
    VMDisplay->ClearDisplay();
  }
  SetUIModeByDisplay();
  return 1;
}

int CGame::ShowImageFile(const char* fileName, CBArray* image) {
  if (!ImageDisplay || !image) return 0;
  char path[1024];
  if (!fileName || !BuildDataPath(path, sizeof(path), ScenarioNum, fileName)) return 0;
  if (!image->Load(path)) return 0;
  int columns = 0, rows = 0, fw = 0, fh = 0, depth = 0;
  if (OHDisplay) OHDisplay->GetCellCount(&columns, &rows);
  if (OHDisplay && OHDisplay->GetFrameSet()) OHDisplay->GetFrameSet()->GetDims(&fw, &fh, &depth);
  // Centred over the map area, never placed left of or above it.
  double fx = std::floor((static_cast<double>(columns) * fw - image->width) * 0.5);
  double fy = std::floor((static_cast<double>(rows) * fh - image->height) * 0.5);
  // With 20 columns of 32 pixels, a picture 320 wide starts at 160; one 700 wide gives -30 and
  // starts at 0. Without OHDisplay the area counts as 0 by 0, so the picture starts at the corner.
  int x = fx > 0 ? static_cast<int>(fx) : 0;
  int y = fy > 0 ? static_cast<int>(fy) : 0;
  // Comes after the load, so a file that cannot be read leaves the view standing.
  if (!DisplayActiveView()) return 0;
  if (!ImageDisplay->SetCellPosition(x, y) || !ImageDisplay->SetImage(image) || !ImageDisplay->Display()) return 0;
  if (UIControl) UIControl->UIMode = kUIModeImage;
  return 1;
}

int CGame::SetNormalDisplay(CBArray* image) {
  if (image && image->data) image->Fill(0);
  // Without a picture there is nothing to clear off the view.
  if (ImageDisplay && image) {
    ImageDisplay->SetImage(image);
    if (!ImageDisplay->Display()) return 0;
  }
  SetUIModeByDisplay();
  RedrawAll();
  return 1;
}

int CGame::PlaySoundEffect(uint16_t sound, uint8_t mode) {
  // Silence has to count as success, because BoardVehicle and ExitVehicle treat a 0 for the
  // running sound as their own failure.
  if (!SoundOn) return 1;
  return PlaySoundByID(SoundSet, sound, mode);
}

// ExitVehicle calls this to replace the move sound that BoardVehicle took from the craft.
void CGame::ResetMoveSound() { MoveSound = DisplayMode == 2 ? 0 : 2; }
