// Starting play of a new or loaded game: the start map, the party's view, the
// first redraw and status bar, the death check and the creatures' turns left
// over from the save.
#include "world/game.h"

int CGame::BeginGamePlay() {
  if (!MapObject && !ChangeMap(StartMap, -1, -1, 1)) return 0;
  if (!SetViewPosition(PartyX, PartyY)) return 0;
  GameInPlay = 1;
  // Without a character there is no tile for the party, and its cell stays uncovered.
  MapShown = PartyTile != 0 ? 1 : 0;
  SetUIModeByDisplay();
  if (!RedrawAll()) return 0;
  DrawStatusBar();
  CheckPCDeath();
  if (!GameInPlay) return 1;
  return ResumeCreatureTurns();
}
