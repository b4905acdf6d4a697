// Starting play of a new or loaded game: the start map, the party's view and
// the first redraw.
#include "world/game.h"

int CGame::BeginGamePlay() {
  if (!MapObject && !ChangeMap(StartMap, -1, -1, 1)) return 0;
  if (!SetViewPosition(PartyX, PartyY)) return 0;
  GameInPlay = 1;
  // The party's tile comes from its character, which is made by the party's
  // own code; until a character gives one the start cell stays uncovered.
  MapShown = PartyTile != 0 ? 1 : 0;
  SetUIModeByDisplay();
  return RedrawAll();
}
