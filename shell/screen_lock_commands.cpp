// The screen-locking commands of the overhead view: F8 switches the lock on
// and off, Ctrl+F8 offers centring, the map's own lock and the fit.

#include "display/m_display.h"
#include "framework/text/messages.h"
#include "shell/game_services.h"
#include "world/game.h"

namespace {

// Ends a command with the prompt and reports 1. A refusal such as "NOT HERE!" therefore counts as
// handled, while a 0 from the commands below means that a step failed.
int Prompt(CGame* game) {
  game->CMDPrompt();
  return 1;
}

}  // namespace

// Unlocking recentres the view on the party; locking records the current centre cell and the last
// column and row of the view. Every check for locking comes before the first field is written, so
// a 0 from there leaves the lock as it was.
int ToggleScreenLock(CGame* game) {
  if (!game) return 0;
  if (game->DisplayMode == 2) {
    PrintMessage("NOT HERE!");
    return Prompt(game);
  }
  if (game->ScreenLocked) {
    // The lock is cleared before the view is moved, so it stays off even if SetViewPosition fails
    // and the command returns 0.
    game->ScreenLocked = 0;
    game->ScreenLockMode = 0;
    if (!game->SetViewPosition(game->PartyX, game->PartyY)) return 0;
    game->RedrawAll();
    PrintMessage("Screen unlocked");
    return Prompt(game);
  }
  CMDisplay* d = game->OHDisplay;
  int cx = 0, cy = 0, across = 0, down = 0;
  if (!d || !d->GetCentreCell(&cx, &cy) || !d->GetCellCount(&across, &down)) return 0;
  // The fields below hold last indexes, not counts: a view 11 cells across has 10 as its last
  // column. Requiring two cells each way keeps both indexes at 1 or more.
  if (across < 2 || down < 2) return 0;
  game->LockCellX = static_cast<int8_t>(cx);
  game->LockCellY = static_cast<int8_t>(cy);
  game->LockLastColumn = static_cast<uint8_t>(across - 1);
  game->LockLastRow = static_cast<uint8_t>(down - 1);
  game->ScreenLocked = 1;
  game->ScreenLockMode = 1;
  PrintMessage("Screen locked");
  return Prompt(game);
}

// Asks for one key and runs that option. Centring and fitting need an active lock, but the map
// option does not ask for one. An unavailable option prints its reason and still ends at the
// prompt with 1.
int ScreenLockOptions(CGame* game) {
  if (!game) return 0;
  if (game->DisplayMode == 2) {
    PrintMessage("NOT HERE!");
    return Prompt(game);
  }
  PrintMessage("Screen locking options");
  PrintMessage("C: Center");
  PrintMessage("M: Set/reset map default position");
  PrintMessage("F: Fit by map and position");
  PrintMessageNNL("? ");
  // The answer's word follows the question on its line.
  const int key = WaitInputKey();
  CMDisplay* d = game->OHDisplay;
  switch (key) {
    case 'C': {
      PrintMessage("CENTER");
      if (!game->ScreenLocked) {
        PrintMessage("Screen locking not active");
        break;
      }
      int cx = 0, cy = 0;
      // The view is moved to the party before the centre cell is read, so the cell stored for the
      // lock belongs to the new position.
      if (!d || !d->SetViewPos(game->PartyX, game->PartyY) || !d->GetCentreCell(&cx, &cy)) return 0;
      game->LockCellX = static_cast<int8_t>(cx);
      game->LockCellY = static_cast<int8_t>(cy);
      if (!game->RedrawAll()) return 0;
      break;
    }
    case 'F':
      PrintMessage("FIT");
      if (!game->ScreenLocked) {
        PrintMessage("Screen locking not active");
        break;
      }
      if (!game->AdjustScreenLocking() || !game->RedrawAll()) return 0;
      break;
    case 'M': {
      PrintMessage("MAP");
      int across = 0, down = 0;
      // The map's own lock is offered only where the view covers the whole map: a view of 11 by 11
      // cells accepts a map of 11 by 9 but not one of 12 by 9. A missing display gets the same
      // "Not here".
      if (d && d->GetCellCount(&across, &down) && across >= game->MapWidth && down >= game->MapHeight) {
        if (!game->SetScreenLockingByMap() || !game->RedrawAll()) return 0;
      } else {
        PrintMessage("Not here");
      }
      break;
    }
    default: PrintMessage("NONE!"); break;
  }
  return Prompt(game);
}
