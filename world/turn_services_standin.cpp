// Stand-in for the turn cycle's services that powers call: a pass of the end
// of the turn and the map's turn script do nothing yet; the prompt is the
// turn cycle's own.
#include "framework/messages.h"
#include "world/game.h"

int CGame::EndOfTurn() { return 1; }
int CGame::CheckRunTurnScript() { return 1; }

int CGame::CMDPrompt() {
  PrintMessageNNL("CMD: ");
  return 1;
}
