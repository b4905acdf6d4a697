// Moving the party one cell: the wind, the border, the objects and terrain of
// the target cell, screen locking and slow terrain; the free flight step; and
// the passability of a cell.
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "data/maps/terrain_info.h"
#include "display/m_display.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/maps/q_map.h"
#include "world/rules.h"

namespace {

// Carries out one step of the party. MovePartyStep tests the wind, hands a target beyond the edge
// to BorderMove, tests objects and terrain, and moves the view; the party's position is stored
// only after these succeed, and the delay of slow ground is added last. Its own results are 3 for
// a refused step, 2 for a completed one, 1 for a view shift and 0 for a failure. MovePartyFree
// shares the border handling but leaves out wind, passability and delay.
constexpr uint8_t kWindCalm = 5;

// The border side of a target beyond the edge: west, east, north, south (in
// this order of precedence), coded 3, 1, 0, 2; 255 on the map.
uint8_t StepSide(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (x < 0) return 3;
  if (x >= width) return 1;
  if (y < 0) return 0;
  if (y >= height) return 2;
  return 255;
}

// Held at the top of the byte: 250 + 10 gives 255, where a plain cast would wrap to 4.
uint8_t AddTurns(uint8_t turns, int add) {
  const int sum = turns + add;
  return static_cast<uint8_t>(sum > 255 ? 255 : sum);
}

}  // namespace

CGCreature* CGame::GetActiveCreature() { return ActivePC ? ActivePC->Creature : nullptr; }

// Without a creature or its definition the type is 0, which IsTerrainBlocked stops on any terrain.
uint16_t CGame::GetPartyMoveType() {
  CGCreature* creature = GetActiveCreature();
  return creature && creature->Def ? creature->Def->TCap : 0;
}

int CGame::IsCellTerrainBlocked(int32_t x, int32_t y, uint16_t moveType, uint16_t* terrain) {
  const uint16_t tile = GetMapTile(x, y);
  // A cell without a tile is open in display mode 2 or to move type 3, and closed otherwise;
  // terrain is then left unwritten.
  if (tile == 0) return DisplayMode == 2 || moveType == 3 ? 0 : 1;
  TileInfo info;
  if (!GetTileInfo(tile, &info)) return 1;
  if (terrain) *terrain = info.Terrain;
  return IsTerrainBlocked(info.Terrain, moveType);
}

int CGame::IsMoveBlocked(uint16_t moveType, int32_t x, int32_t y) {
  uint8_t empty = 1;
  if (CheckObjectBlocks(&empty, x, y, moveType, 0, nullptr)) return 1;
  // An object that lets the mover through decides for the whole cell, so the ground is not asked.
  if (!empty) return 0;
  return IsCellTerrainBlocked(x, y, moveType, nullptr);
}

// Wind holds a facing plus 1, or 5 for calm, so a type 2 vehicle with facing 2 is stopped by Wind
// 3. Types 1 and 3 are stopped only by a calm; the facing that matches Wind costs them a delay
// turn through GetWindDelay instead.
int CGame::IsAgainstWind(uint8_t windType, uint8_t facing) {
  if (windType == 1 || windType == 3) return Wind == kWindCalm ? 1 : 0;
  if (windType == 2) return Wind == kWindCalm || facing + 1 == Wind ? 1 : 0;
  return 0;
}

int CGame::GetWindDelay(uint8_t windType, uint8_t facing) {
  if (windType == 1 || windType == 3) return facing + 1 == Wind ? 1 : 0;
  return 0;
}

int CGame::MovePartyStep(int32_t dx, int32_t dy) {
  int32_t x = PartyX + dx, y = PartyY + dy;
  const uint8_t facing = DeltaToFacing(dx, dy);

  int windDelay = 0;
  CGVehicle* vehicle = ActivePC ? ActivePC->Vehicle : nullptr;
  if (vehicle && Wind != 0 && vehicle->Def && vehicle->Def->Wind != 0) {
    if (IsAgainstWind(vehicle->Def->Wind, facing)) return 3;
    windDelay = GetWindDelay(vehicle->Def->Wind, facing);
  }
  // Set before BorderMove, which may turn it round when the party goes back to the return map.
  if (facing != 255) BorderDir = facing;

  const uint8_t side = StepSide(x, y, MapWidth, MapHeight);
  if (side != 255) {
    const int result = BorderMove(&x, &y, GetSideBorder(side), side, 1);
    if (result != 2) return result;
    // Only a wrap goes on here, and it lands on the map; anything else is refused.
    if (StepSide(x, y, MapWidth, MapHeight) != 255) return 3;
  }

  const uint16_t moveType = GetPartyMoveType();
  uint8_t empty = 1;
  uint16_t objectTerrain = 0, mapTerrain = 0;
  bool mapTerrainFound = false;
  bool blocked = CheckObjectBlocks(&empty, x, y, moveType, 0, &objectTerrain) != 0;
  if (!blocked && empty) {
    blocked = IsCellTerrainBlocked(x, y, moveType, &mapTerrain) != 0;
    // Marks that mapTerrain was looked up. When an object decided the cell, the lookup is made
    // further down, because the delay needs the ground as well.
    mapTerrainFound = true;
  }
  if (!blocked && PartySplit && IsPMAtPos(x, y)) blocked = true;

  if (ScreenLocked) {
    // Worked out as int, so a step off the left or top edge gives -1 and is caught before the
    // narrowing to int8_t.
    const int cellX = LockCellX + dx, cellY = LockCellY + dy;
    const bool xInside = cellX >= 0 && cellX <= LockLastColumn;
    const bool yInside = cellY >= 0 && cellY <= LockLastRow;
    if (xInside && yInside) {
      // The refusal applies only inside the window. At its edge the view shifts whatever the
      // target cell holds, since the party does not move.
      if (blocked) return 3;
      LockCellX = static_cast<int8_t>(cellX);
      LockCellY = static_cast<int8_t>(cellY);
    } else {
      // The window's edge: the view shifts and the party stays.
      int viewX = 0, viewY = 0, centreX = 0, centreY = 0;
      if (OHDisplay) {
        OHDisplay->GetViewPos(&viewX, &viewY);
        OHDisplay->GetCentreCell(&centreX, &centreY);
      }
      // The view centres on the target column or row, which leaves the party one cell short of the
      // centre: with centreX 5 and dx 1 it stands in column 4.
      int32_t toX = viewX, toY = viewY;
      if (!xInside) {
        toX = x;
        LockCellX = static_cast<int8_t>(centreX - dx);
      } else {
        toY = y;
        LockCellY = static_cast<int8_t>(centreY - dy);
      }
      if (!OHDisplay || !SetViewPosition(toX, toY)) {
        PrintMessage("ERROR: Display move failed");
        return 0;
      }
      PrintMessage(" VIEW SHIFT");
      if (!RedrawAll()) return 0;
      CMDPrompt();
      return 1;
    }
  } else {
    if (blocked) return 3;
    if (!SetViewPosition(x, y)) {
      PrintMessage("ERROR: Display move failed");
      return 0;
    }
  }

  PartyX = x;
  PartyY = y;
  LastMoveKind = static_cast<uint8_t>(facing + 1);
  RedrawPending = 1;

  int delay = windDelay;
  if (TerrainInfo) {
    if (!mapTerrainFound) mapTerrain = GetTileTerrain(GetMapTile(x, y));
    const uint8_t v = TerrainInfo->GetCapability(moveType, mapTerrain);
    // The larger of the two values counts, unless the object is a location flagged kNoBaseTile:
    // ground 2 and object 1 give 2, but 1 with that flag.
    uint8_t taken = v;
    if (objectTerrain != 0) {
      const uint8_t w = TerrainInfo->GetCapability(moveType, objectTerrain);
      if (w >= v) {
        taken = w;
      } else {
        // A location drawn without the ground beneath it stands for the cell.
        QMapEntry* top = QMap ? QMap->GetTop(x, y, kQMLocation) : nullptr;
        auto* location = top && LocationList && top->ID >= 1 && top->ID <= LocationList->GetSize()
                             ? static_cast<CGLocation*>(LocationList->Get(top->ID))
                             : nullptr;
        if (location && location->Def && (location->Def->LocFlags & CGLocationDef::kNoBaseTile)) taken = w;
      }
    }
    delay += taken;
  }
  if (delay > 0) {
    // EndPlayerTurn spends one of each per added world turn, and SlowMoveTurns gives those turns
    // the shorter pause.
    DelayTurns = AddTurns(DelayTurns, delay);
    SlowMoveTurns = AddTurns(SlowMoveTurns, delay);
    PrintMessageNNL("--SLOW MOVEMENT!");
  }
  FoldTerrainDelay();
  return 2;
}

// With partyStep 0, BorderMove neither asks before a map change nor shifts the party off a blocked
// arrival cell.
int CGame::MovePartyFree(int32_t dx, int32_t dy) {
  int32_t x = PartyX + dx, y = PartyY + dy;
  const uint8_t side = StepSide(x, y, MapWidth, MapHeight);
  if (side != 255) {
    const int result = BorderMove(&x, &y, GetSideBorder(side), side, 0);
    if (result != 2) return result;
  }
  if (!SetViewPosition(x, y)) {
    PrintMessage("ERROR: Display move failed");
    return 0;
  }
  PartyX = x;
  PartyY = y;
  return RedrawAll();
}
