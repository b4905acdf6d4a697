// The player's movement commands: the step in the overhead view, the turn and
// the step along the facing in the first-person view, the pass, their
// cheat-mode forms, and the scrolling and leaving of the view map.
#include "data/characters/pc_object.h"
#include "data/maps/placed_objects.h"
#include "display/m_display.h"
#include "display/mv_display.h"
#include "framework/text/messages.h"
#include "shell/game_services.h"
#include "world/game.h"
#include "world/rules.h"

namespace {

constexpr uint16_t kBlockedSound = 3;

void PrintPosition(const CGame* game) {
  PrintMessage("DBG: Position: %d %d, Facing: %s", game->PartyX, game->PartyY, GetDirName(game->Facing));
}

// With no active creature this is false, so the move or turn goes ahead.
bool LegsParalyzed(CGame* game) {
  CGCreature* creature = game->GetActiveCreature();
  return creature && creature->Cond2 != 0;
}

// The added 4 lifts the negative remainder that a left turn can give: facing 0 with delta -1
// leaves -1, which becomes 3. Facing 3 with delta 1 gives 4 % 4 = 0.
uint8_t TurnedFacing(uint8_t facing, int delta) { return static_cast<uint8_t>(((facing + delta) % 4 + 4) % 4); }

// Gives the first-person display the party's position with the new facing; on
// a refusal the old facing stays.
int FaceTo(CGame* game, uint8_t facing) {
  const uint8_t old = game->Facing;
  game->Facing = facing;
  // A missing first-person display counts as a refusal too, so the old facing comes back and the
  // turn fails with 0.
  if (game->FPDisplay && game->FPDisplay->SetViewPos(game->PartyX, game->PartyY, facing)) return 1;
  game->Facing = old;
  PrintMessage("ERROR: Display move failed");
  return 0;
}

}  // namespace

// The cheat-mode step goes around MovePartyStep: it plays no sound and ends no turn, and the map's
// edges wrap instead of stopping the party.
int FreeMoveCmd(CGame* game, int32_t dx, int32_t dy, const char* word) {
  if (!game) return 0;
  PrintMessage("%s", word ? word : "");
  int32_t x = game->PartyX + dx, y = game->PartyY + dy;
  // On a map 64 wide, x = -1 becomes 63 and x = 64 becomes 0. A longer overshoot lands on the same
  // edge cell, not further in.
  if (x < 0)
    x = game->MapWidth - 1;
  else if (x >= game->MapWidth)
    x = 0;
  if (y < 0)
    y = game->MapHeight - 1;
  else if (y >= game->MapHeight)
    y = 0;
  // While the screen is locked the view stays where it is and the party's cell inside it moves
  // instead. A cell outside 0 to the last column or row is refused before anything has been
  // stored.
  if (game->ScreenLocked) {
    const int cellX = static_cast<int8_t>(game->LockCellX + dx);
    const int cellY = static_cast<int8_t>(game->LockCellY + dy);
    if (cellX < 0 || cellX > game->LockLastColumn || cellY < 0 || cellY > game->LockLastRow) {
      PrintMessage("Blocked");
      PrintPosition(game);
      return 1;
    }
    game->LockCellX = static_cast<int8_t>(cellX);
    game->LockCellY = static_cast<int8_t>(cellY);
  } else if (!game->SetViewPosition(x, y)) {
    PrintMessage("ERROR: Display move failed");
    return 0;
  }
  // The position is stored only once the locked cell or the view has accepted the step, so an
  // earlier return leaves party and creature where they were.
  game->PartyX = x;
  game->PartyY = y;
  // The active creature holds its own copy of the position, in 16 bits, which has to follow the
  // party's.
  if (CGCreature* creature = game->GetActiveCreature()) {
    creature->X = static_cast<int16_t>(x);
    creature->Y = static_cast<int16_t>(y);
  }
  PrintPosition(game);
  return game->RedrawAll() ? 1 : 0;
}

int MoveCmd(CGame* game, int32_t dx, int32_t dy, const char* word) {
  if (!game) return 0;
  // Cheat mode is tested before GameInPlay, so the free step also works while no play is under
  // way.
  if (game->CheatMode) return FreeMoveCmd(game, dx, dy, word);
  if (!game->GameInPlay) return 1;
  PrintMessageNNL("%s", word ? word : "");
  if (LegsParalyzed(game)) {
    PrintNewLine();
    if (game->Verbosity >= 2) PrintMessage("Can't move (legs paralyzed)");
    game->PlaySoundEffect(kBlockedSound, 0);
    game->CMDPrompt();
    return 1;
  }
  // Only 0 is passed on as a failure. After a refusal or a step made the command returns 1,
  // whatever the prompt or the end of the turn gives back.
  switch (game->MovePartyStep(dx, dy)) {
    case 0: return 0;
    case 1: return 1;
    case 3:
      PrintMessage(game->DisplayMode == 2 ? "--BLOCKED!" : "--INVALID MOVE!");
      game->PlaySoundEffect(kBlockedSound, 0);
      game->CMDPrompt();
      return 1;
    default:
      PrintNewLine();
      game->PlaySoundEffect(game->MoveSound, 0);
      game->EndPlayerTurn();
      return 1;
  }
}

int FreeTurnCmd(CGame* game, int delta, const char* word) {
  if (!game) return 0;
  PrintMessage("%s", word ? word : "");
  if (!FaceTo(game, TurnedFacing(game->Facing, delta))) return 0;
  PrintPosition(game);
  return game->RedrawAll() ? 1 : 0;
}

int TurnCmd(CGame* game, int delta, const char* word) {
  if (!game) return 0;
  if (game->CheatMode) return FreeTurnCmd(game, delta, word);
  if (!game->GameInPlay) return 1;
  PrintMessage("%s", word ? word : "");
  if (LegsParalyzed(game)) {
    if (game->Verbosity >= 2) PrintMessage("Can't move (legs paralyzed)");
    game->PlaySoundEffect(kBlockedSound, 0);
    game->CMDPrompt();
    return 1;
  }
  if (!FaceTo(game, TurnedFacing(game->Facing, delta))) return 0;
  // Unless FPTurningFree is set, a turn on the spot costs the player's turn, and the redraw is
  // left pending for it. A free turn redraws at once and goes back to the prompt.
  if (!game->FPTurningFree) {
    game->RedrawPending = 1;
    game->EndPlayerTurn();
    return 1;
  }
  if (!game->RedrawAll()) return 0;
  game->CMDPrompt();
  return 1;
}

int AdvanceCmd(CGame* game, int step, const char* word) {
  if (!game) return 0;
  int32_t dx = 0, dy = 0;
  // The step's sign gives forward or back without changing the facing: with facing 1, step 1 gives
  // dx = 1 and step -1 gives dx = -1. Facing 0 lowers y.
  switch (game->Facing & 3) {
    case 0: dy = -step; break;
    case 1: dx = step; break;
    case 2: dy = step; break;
    default: dx = -step; break;
  }
  return MoveCmd(game, dx, dy, word);
}

int PassCmd(CGame* game) {
  if (!game) return 0;
  if (!game->GameInPlay) return 1;
  PrintMessage("PASS");
  game->LastMoveKind = 0;
  if (game->CheatMode) PrintPosition(game);
  game->EndPlayerTurn();
  return 1;
}

int ScrollViewMap(CGame* game, int dx, int dy) {
  if (!game || !game->VMDisplay) return 0;
  game->VMDisplay->ScrollView(dx, dy);
  return game->RedrawViewMap() ? 1 : 0;
}

int SetViewMapView(CGame* game, float fx, float fy) {
  if (!game || !game->VMDisplay) return 0;
  game->VMDisplay->SetViewFraction(fx, fy);
  return game->RedrawViewMap() ? 1 : 0;
}

// Outside cheat mode, leaving the view map costs the player's turn; in cheat mode it only redraws
// and prompts.
int ExitViewMapCmd(CGame* game) {
  if (!game || !game->CloseViewMap()) return 0;
  if (!game->CheatMode) {
    game->RedrawPending = 1;
    game->EndPlayerTurn();
    return 1;
  }
  // Mode 2 ends with the view map, while any other nonzero mode stays on.
  if (game->CheatMode == 2) game->CheatMode = 0;
  if (!game->RedrawAll()) return 0;
  game->CMDPrompt();
  return 1;
}
