// Screen locking: the overhead view stays fixed on the map while the party
// walks across the screen; the party's screen cell is kept in LockCellX/Y.
#include <algorithm>

#include "display/m_display.h"
#include "framework/text/messages.h"
#include "world/game.h"

namespace {

// The view on the party again: it stands at the centre cell.
int ViewBackToParty(CGame* game) {
  CMDisplay* d = game->OHDisplay;
  int cx = 0, cy = 0;
  if (!d->SetViewPos(game->PartyX, game->PartyY)) return 0;
  d->GetCentreCell(&cx, &cy);
  game->LockCellX = static_cast<int8_t>(cx);
  game->LockCellY = static_cast<int8_t>(cy);
  return 1;
}

// Stores the party's screen cell; 0 when the party is not on the screen.
int StorePartyCell(CGame* game) {
  int sx = 0, sy = 0;
  if (!game->OHDisplay->MapToScreenCell(&sx, &sy, game->PartyX, game->PartyY)) return 0;
  game->LockCellX = static_cast<int8_t>(sx);
  game->LockCellY = static_cast<int8_t>(sy);
  return 1;
}

// The view coordinate along one axis: the party as near the middle as the
// map's edges allow; a map no larger than the screen sits in its middle.
// The far bound is the view that puts the map's last cell in the screen's
// last cell; for an even screen that is one more than mapSize - 1 - half,
// which would leave the party off the screen at the map's far edge.
int32_t FitView(int32_t party, int32_t mapSize, int cells) {
  if (mapSize <= cells) return mapSize / 2;
  const int half = cells / 2;
  return std::clamp(party, static_cast<int32_t>(half), mapSize - cells + half);
}

}  // namespace

int CGame::SetScreenLockingByMap() {
  CMDisplay* d = OHDisplay;
  int across = 0, down = 0;
  // The view starts on the map's middle cell, as AdjustScreenLocking keeps
  // it for a small map: half the screen's size may lie off a small map,
  // which would refuse the lock, and would jump at the party's first step.
  if (!d || !d->GetCellCount(&across, &down) || across < 3 || down < 3 || across > 256 || down > 256 ||
      !d->SetViewPos(MapWidth / 2, MapHeight / 2)) {
    PrintMessage("ERROR (SetScreenLockingByMap): Failed");
    return 0;
  }
  if (!StorePartyCell(this) && !ViewBackToParty(this)) {
    PrintMessage("ERROR (SetScreenLockingByMap): Failed");
    return 0;
  }
  LockLastColumn = static_cast<uint8_t>(across - 1);
  LockLastRow = static_cast<uint8_t>(down - 1);
  ScreenLocked = 1;
  ScreenLockMode = 1;
  return 1;
}

int CGame::ClearScreenLocking() {
  ScreenLocked = 0;
  ScreenLockMode = 0;
  return 1;
}

int CGame::AdjustScreenLocking() {
  CMDisplay* d = OHDisplay;
  if (!ScreenLocked || !d) return 0;
  int across = 0, down = 0;
  d->GetCellCount(&across, &down);
  if (!d->SetViewPos(FitView(PartyX, MapWidth, across), FitView(PartyY, MapHeight, down))) return 0;
  if (StorePartyCell(this)) return 1;
  ViewBackToParty(this);
  return 0;
}
