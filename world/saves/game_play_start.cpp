// Starting play of a new or loaded game: the start map when none is loaded,
// the party's cell in the character's record, the map's start script and the
// turn script, the first redraw, the triggers of the party's cell, the death
// check and the creatures' turns left over from the save.
#include "data/characters/pc_object.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "framework/text/messages.h"
#include "world/game.h"

int CGame::BeginGamePlay() {
  if (!OHDisplay) {
    PrintMessage("ERROR: Map display undefined");
    return 0;
  }
  if (!MapObject) {
    ItemSecurityDue = 0;
    if (!LoadMap(StartMap)) return 0;
  }
  if (!SetViewPosition(PartyX, PartyY)) return 0;
  // Without a character there is no tile for the party, and its cell stays uncovered.
  MapShown = PartyTile != 0 ? 1 : 0;
  if (ActivePC && ActivePC->Creature) {
    ActivePC->Creature->X = static_cast<int16_t>(PartyX);
    ActivePC->Creature->Y = static_cast<int16_t>(PartyY);
    ActivePC->Creature->ObjFacing = Facing;
  }
  SetUIModeByDisplay();
  DrawStatusBar();
  PDispUpdate();
  if (MapGameData && MapGameData->StartScript) RunScriptByID(MapGameData->StartScript, 3);
  CheckRunTurnScript();
  if (!RedrawAll()) return 0;
  CheatMode = 0;
  GameInPlay = 1;
  if (ActivePC && ActivePC->Creature) {
    CGCreature* creature = ActivePC->Creature;
    CheckBMapTriggers(creature);
    CheckObjectTriggers(creature);
    CheckAllPosTriggers(creature);
  }
  // The party's own cell has been checked: its entry hold is over.
  MapEntryTurn = 0;
  if (Darkness) PrintMessage("IT'S DARK!");
  if (CheckActiveCharDead()) return 1;
  ResumeCreatureTurns();
  return 1;
}

int CGame::LoadMapByID(uint16_t map) {
  ItemSecurityDue = 0;
  if (!LoadMap(map)) return 0;
  if (MapGameData && MapGameData->StartScript) RunScriptByID(MapGameData->StartScript, 3);
  return RedrawAll() ? 1 : 0;
}
