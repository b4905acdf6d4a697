// Small key commands of the map views.
#include "commands/small_commands.h"

#include "display/m_display.h"
#include "display/mv_display.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "world/game.h"
#include "world/rules.h"

namespace {

// The routine the test key runs: a place to try things out during
// development; it does nothing.
int TestRoutine() { return 1; }

}  // namespace

int TestKeyCmd(CGame* game) {
  if (!game) return 0;
  TestRoutine();
  return game->CMDPrompt();
}

// The view steps in each condition run left to right and stop at the first failure, so a later
// step never works on a view that an earlier one left unprepared. Mode 2 steps FPDisplay; every
// other mode steps OHDisplay, which builds its map before rendering.
int AdjustAnimationFrame(CGame* game, int step) {
  if (!game) return 0;
  // Being switched off is not a failure: the key is ignored with 1, and no prompt is printed.
  if (!game->CheatMode || !game->DisplayOn) return 1;
  int shown = 0;
  if (game->DisplayMode == 2) {
    CMVDisplay* display = game->FPDisplay;
    if (!display || !display->AdvanceAnimationStep(step) || !display->Render() || !display->Display()) return 0;
    shown = display->GetAnimationStep();
  } else {
    CMDisplay* display = game->OHDisplay;
    if (!display || !display->AdvanceAnimationStep(step) || !display->CreateSFMap() || !display->RenderFSBuffer() ||
        !display->Display())
      return 0;
    shown = display->GetAnimationStep();
  }
  PrintMessage("ADJUST ANIMATION FRAME: %d", shown);
  return game->CMDPrompt();
}

int ToggleCheatMode(CGame* game) {
  if (!game) return 0;
  if (!game->CheatAllowed) return 1;
  // The temporary mode 2 ends as well.
  game->CheatMode = game->CheatMode == 0 ? 1 : 0;
  if (game->CheatMode) {
    PrintMessage("Cheat mode on");
    PrintMessage("DBG: Position: %d %d, Facing: %s", game->PartyX, game->PartyY, GetDirName(game->Facing));
    // MapShown moves opposite to cheat mode: 0 while it is on, 1 once it is off.
    game->MapShown = 0;
    if (game->MainTextDisplay) game->MainTextDisplay->SetAutoPause(0);
  } else {
    PrintMessage("Cheat mode off");
    game->MapShown = 1;
    // CheatMode must already be 0 here, because paging is held off for as long as cheat mode is
    // on.
    game->RestoreTextPause();
    PrintMessageNNL("CMD: ");
    if (game->MainTextDisplay) game->MainTextDisplay->ResetPauseCount();
  }
  // A failed redraw makes the whole command return 0, although the mode has already changed.
  return game->RedrawAll();
}

int ToggleSound(CGame* game) {
  if (!game) return 0;
  game->SoundOn = game->SoundOn ? 0 : 1;
  PrintMessage("Sound %s", game->SoundOn ? "on" : "off");
  return 1;
}

int ToggleTextPause(CGame* game) {
  if (!game) return 0;
  // The setting changes before the display is touched, so RestoreTextPause works from the new
  // value.
  game->TextPause = game->TextPause ? 0 : 1;
  if (game->TextPause) {
    game->RestoreTextPause();  // paging stays off while cheat mode is on
    PrintMessage("Text pause on");
  } else {
    if (game->MainTextDisplay) game->MainTextDisplay->SetAutoPause(0);
    PrintMessage("Text pause off");
  }
  return 1;
}

int ToggleRedrawDebug(CGame* game) {
  if (!game) return 0;
  game->RedrawDebug = game->RedrawDebug ? 0 : 1;
  PrintMessage("Redraw debug %s", game->RedrawDebug ? "on" : "off");
  return 1;
}
