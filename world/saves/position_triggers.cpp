// The triggers of the cell a character ends its turn on: the terrain effect
// of its tile and the marked object on top of it.
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/maps/q_map.h"

void CGame::CheckBMapTriggers(CGCreature* creature) {
  if (!creature) return;
  if (MapEntryTurn && MapEntryMode == 1) return;
  const int32_t x = creature->X, y = creature->Y;
  if (x < 0 || y < 0) {
    PrintMessage("ERROR (CheckBMapTriggers): Invalid position less than 0");
    return;
  }
  // A cell beyond the map has no tile of its own to trigger.
  if (x >= MapWidth || y >= MapHeight) return;
  const uint16_t effect = GetCellEffectID(x, y);
  if (effect == 0) {
    if (TerrainEffect == 0) return;
    TerrainEffect = 0;
    TerrainDelayPoints = 0;
    if (TerrainRateBase != 0) {
      TerrainRatePoints = 0;
      ClearTerrainRateDelay();
    }
    return;
  }
  QMapEntry* top = GetQMapEntry(x, y, 0, 0);
  if (top && top->Kind == kQMLocation) {
    auto* location = RecordAt<CGLocation>(LocationList, top->ID);
    if (location && location->Def && (location->Def->LocFlags & CGLocationDef::kNoBaseTile)) return;
  }
  if (!DoTerrainEffect(effect, nullptr, creature)) PrintMessage("ERROR (CheckBMapTriggers): Effect %d failed", effect);
}

void CGame::CheckObjectTriggers(CGCreature* creature) {
  if (!creature) return;
  if (MapEntryTurn && (MapEntryMode == 0 || MapEntryMode == 3)) return;
  QMapEntry* top = GetQMapEntry(creature->X, creature->Y, 0, 0);
  if (!top || !top->Mark) return;
  if (top->Kind == kQMCreature) {
    if (!RunCreatureTrigger()) PrintMessage("ERROR: Creature trigger failure");
  } else if (top->Kind == kQMLocation) {
    if (!UseLocationTrigger()) PrintMessage("ERROR: Location trigger failure");
  }
}
