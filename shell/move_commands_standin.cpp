// Stand-in for the movement commands until they are built with the other
// commands: the overhead step and the pass, without their cheat-mode forms.
#include "data/pc_object.h"
#include "data/placed_objects.h"
#include "framework/messages.h"
#include "shell/game_services.h"
#include "world/game.h"
#include "world/rules.h"

// Runs one overhead step or a pass for the player and settles what follows it. Without a game both
// commands return 0, and with no play under way they return 1 and print nothing. A refused step
// goes back to the prompt, while a step made, like a pass, ends the turn and returns that call's
// result.
int MoveCmd(CGame* game, int32_t dx, int32_t dy, const char* word) {
  if (!game) return 0;
  if (!game->GameInPlay) return 1;
  PrintMessageNNL("%s", word ? word : "");
  CGCreature* creature = game->GetActiveCreature();
  if (creature && creature->Cond2 != 0) {
    PrintNewLine();
    if (game->Verbosity >= 2) PrintMessage("Can't move (legs paralyzed)");
    game->PlaySoundEffect(3, 0);
    return game->CMDPrompt();
  }
  // Results 0 and 1 go straight back to the caller with no sound, prompt or end of turn; 3 is a
  // refused step, and any other value counts as a step made.
  switch (game->MovePartyStep(dx, dy)) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 3:
      PrintMessage(game->DisplayMode == 2 ? "--BLOCKED!" : "--INVALID MOVE!");
      game->PlaySoundEffect(3, 0);
      return game->CMDPrompt();
    default:
      PrintNewLine();
      game->PlaySoundEffect(game->MoveSound, 0);
      return game->EndPlayerTurn();
  }
}

int PassCmd(CGame* game) {
  if (!game) return 0;
  if (!game->GameInPlay) return 1;
  PrintMessage("PASS");
  game->LastMoveKind = 0;
  if (game->CheatMode)
    PrintMessage("DBG: Position: %d %d, Facing: %s", game->PartyX, game->PartyY, GetDirName(game->Facing));
  return game->EndPlayerTurn();
}
