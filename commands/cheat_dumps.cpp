// The cheat menu's read-only dumps: what the game holds about the party's
// cell, its timers and counters, and the object and trigger lists of the
// current map.
#include <cstdint>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/enc_table.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "display/m_display.h"
#include "display/mv_display.h"
#include "display/tile.h"
#include "display/tile_set.h"
#include "display/v_tile.h"
#include "framework/lists/b_array.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/maps/q_map.h"
#include "world/rules.h"
#include "world/saves/g_trigger.h"

namespace {

// Prints game state as text messages and leaves that state unchanged. The tile and state dumps
// read the fields of CGame directly, while the list commands walk record lists from index 1, pass
// over empty slots and end with a total of the records shown. A line is often built from several
// PrintMessageNNL calls, so each path through a loop has to end it with PrintMessage or
// PrintNewLine. A missing object list gives 0, which the menu shows as a failed command, but a
// missing trigger list just prints None.
constexpr uint8_t kAllyFlag = 0x08, kEnemyFlag = 0x02;

// Names can be null, and a null pointer for %s is undefined in printf-style formatting, so an
// empty string is printed in its place.
const char* Text(const char* text) { return text ? text : ""; }

// "(offmap X Y)" or "at X Y", without a newline.
template <class Object>
void PrintWhere(const Object& object) {
  // State 1 marks an object as off the map; its stored X and Y are printed all the same.
  if (object.State == 1)
    PrintMessageNNL("(offmap %d %d)", object.X, object.Y);
  else
    PrintMessageNNL("at %d %d", object.X, object.Y);
}

void PrintReturnPoint(const char* label, const CMapReturnPoint& point) {
  PrintMessage("%s: %d %d %d", label, point.Map, point.X, point.Y);
}

}  // namespace

// Looks up the tile under the party in the tile set of the current display mode, then the overlay
// tile on the same cell. Tile 0 has no details but the overlay is still checked; a tile missing
// from its set ends the dump before the overlay.
int CGame::CheatTileInfo() {
  const uint16_t tile = GetMapTile(PartyX, PartyY);
  PrintMessage("Tile ID: %d", tile);
  if (tile != 0) {
    if (DisplayMode == 2) {
      const auto* vtile = FPTileSet ? static_cast<const CVTile*>(FPTileSet->GetByID(tile)) : nullptr;
      if (!vtile) {
        PrintMessage("Tile object undefined");
        return 1;
      }
      PrintMessage("Name: %s, View: %s, Terrain: %d", Text(vtile->GetName()), GetBlockName(vtile->viewCode),
                   vtile->terrainCode);
    } else {
      const CTile* ohTile = OHTileSet ? OHTileSet->Get(tile) : nullptr;
      if (!ohTile) {
        PrintMessage("Tile object undefined");
        return 1;
      }
      PrintMessage("Name: %s, View: %s, Terrain: %d", Text(ohTile->name), GetBlockName(ohTile->blocking),
                   ohTile->terrain);
    }
  }
  const CBArray* overlay = nullptr;
  if (DisplayMode == 2)
    overlay = FPDisplay ? FPDisplay->GetOverlay() : nullptr;
  else
    overlay = OHDisplay ? OHDisplay->GetOverlay() : nullptr;
  // Negative coordinates are turned away here, before they can become an index in front of the
  // array.
  if (overlay && overlay->data && PartyX >= 0 && PartyY >= 0) {
    // The overlay is stored row by row: on a map 40 cells wide, the party at 3, 2 reads index 40 *
    // 2 + 3 = 83.
    const int64_t index = static_cast<int64_t>(MapWidth) * PartyY + PartyX;
    // The whole 16-bit entry must lie inside the array, so index 83 needs at least 84 * 2 = 168
    // bytes.
    if (static_cast<uint64_t>(index + 1) * 2 <= overlay->GetByteSize()) {
      const uint16_t value = reinterpret_cast<const uint16_t*>(overlay->data)[index];
      if (value != 0) PrintMessage("OL tile ID: %d", value);
    }
  }
  return 1;
}

// The light, poison and terrain lines appear only when one of the values tested for them is not 0,
// so a missing line itself tells that the effect is idle.
int CGame::CheatGameStateDump() {
  PrintMessage("Border dir: %d", BorderDir);
  PrintMessage("Light: points=%d power=%d", LightPoints, LightPower);
  if (LightRate != 0)
    PrintMessage("timer=%d, rate=%d, base rate=%d, amount=%d", LightTimer, LightRateNow, LightBaseRate, LightAmount);
  PrintMessage("Food: timer=%d, rate=%d, base rate=%d", FoodTimer, FoodRate, GetBaseFoodRate());
  if (PoisonRate != 0) {
    const CGCreature* creature = GetActiveCreature();
    // The timer is kept by the creature and the rates by the game, so without an active creature
    // the timer reads 0 while the rates still show.
    PrintMessage("Poison: timer=%d, PC rate=%d, base rate=%d, damage mult=%d", creature ? creature->Poison : 0,
                 PoisonPCRate, PoisonBaseRate, PoisonDamageMult);
  }
  if (TerrainDelay != 0 || TerrainDelayPoints != 0 || TerrainEffect != 0)
    PrintMessage("Terrain delay: delay=%d, points=%d, effect=%d", TerrainDelay, TerrainDelayPoints, TerrainEffect);
  if (TerrainRatePoints != 0 || TerrainPRate != 0)
    PrintMessage("Terrain rate delay: points=%d, rate=%d, base rate=%d, prate=%d", TerrainRatePoints, TerrainRate,
                 TerrainBaseRate, TerrainPRate);
  PrintMessage("Extra turns: %d  Delay turns: %d", ExtraTurns, DelayTurns);
  // Map 0 means an unused return point. The first one decides for all three: when it is unused the
  // dump prints None without looking at the other two.
  if (ExitMap1.Map != 0) {
    PrintReturnPoint("Exit", ExitMap1);
    if (ExitMap2.Map != 0) PrintReturnPoint("Exit2", ExitMap2);
    if (ExitMap3.Map != 0) PrintReturnPoint("Exit3", ExitMap3);
  } else {
    PrintMessage("Exit: None");
  }
  PrintMessage("ETable: %d  EGroup: %d", MapGameData ? MapGameData->EncTable : 0,
               MapGameData ? MapGameData->EGTable : 0);
  if (EncTable) PrintMessage("Encounter count: %d/%d", EncTable->GetCount(), EncTable->Cap);
  return 1;
}

// The number in front is the slot in CreatureList, not a running count, so numbers can have gaps
// and the total can be lower than the last one.
int CGame::CheatListCreatures() {
  if (!CreatureList) return 0;
  PrintMessage("List:");
  int32_t total = 0;
  const int32_t size = CreatureList->GetSize();
  for (int32_t i = 1; i <= size; ++i) {
    const auto* creature = RecordAt<CGCreature>(CreatureList, i);
    if (!creature) continue;
    PrintMessageNNL("%d ", i);
    PrintWhere(*creature);
    PrintMessageNNL(": %s", Text(creature->GetRealName()));
    // The ally bit is tested first, so a creature with both bits (0x0A) is listed as an ally.
    if (creature->TargetFlags & kAllyFlag)
      PrintMessage(" (ally)");
    else if (creature->TargetFlags & kEnemyFlag)
      PrintMessage(" (enemy)");
    else
      PrintNewLine();
    ++total;
  }
  PrintMessage("Total: %d", total);
  return 1;
}

int CGame::CheatListLocations() {
  if (!LocationList) return 0;
  PrintMessage("List:");
  int32_t total = 0;
  const int32_t size = LocationList->GetSize();
  for (int32_t i = 1; i <= size; ++i) {
    const auto* location = RecordAt<CGLocation>(LocationList, i);
    if (!location) continue;
    PrintMessageNNL("%d at %d %d: %s", i, location->X, location->Y, Text(location->GetName()));
    // The off-map mark follows the name here, and both branches end the line begun above.
    if (location->State == 1)
      PrintMessage(" (offmap)");
    else
      PrintNewLine();
    ++total;
  }
  PrintMessage("Total: %d", total);
  return 1;
}

int CGame::CheatListVehicles() {
  if (!VehicleList) return 0;
  PrintMessage("List:");
  int32_t total = 0;
  const int32_t size = VehicleList->GetSize();
  for (int32_t i = 1; i <= size; ++i) {
    const auto* vehicle = RecordAt<CGVehicle>(VehicleList, i);
    if (!vehicle) continue;
    // No state is looked at for vehicles; X and Y are printed as they stand.
    PrintMessage("%d at %d %d: %s", i, vehicle->X, vehicle->Y, Text(vehicle->GetName()));
    ++total;
  }
  PrintMessage("Total: %d", total);
  return 1;
}

int CGame::CheatListItems() {
  if (!ItemList) return 0;
  PrintMessage("List:");
  int32_t total = 0;
  const int32_t size = ItemList->GetSize();
  for (int32_t i = 1; i <= size; ++i) {
    const auto* item = RecordAt<CGItem>(ItemList, i);
    if (!item) continue;
    PrintMessageNNL("%d ", i);
    PrintWhere(*item);
    // An item without a definition gets an empty name, and its DefID still tells which definition
    // it asked for.
    PrintMessage(": %s (%d)", Text(item->Def ? item->Def->Name : nullptr), item->DefID);
    ++total;
  }
  PrintMessage("Total: %d", total);
  return 1;
}

// Goes through two sources, the map's cells and then the trigger zones, and looks up each ID with
// FindTrigger. A trigger set on three cells is listed and counted three times. Entries that end in
// an error line are left out of the total, and without a QMap only the zones are listed.
int CGame::CheatListTriggers() {
  if (!TriggerList) {
    PrintMessage("None");
    return 1;
  }
  PrintMessage("List:");
  int32_t total = 0;
  if (QMap) {
    for (int32_t y = 0; y < MapHeight; ++y) {
      for (int32_t x = 0; x < MapWidth; ++x) {
        const uint16_t id = QMap->GetTrigger(x, y);
        if (id == 0) continue;
        PrintMessageNNL("%d at %d %d", id, x, y);
        const auto* trigger = FindTrigger(id);
        if (!trigger) {
          PrintMessage("  !ERROR: Missing from list");
          continue;
        }
        if (trigger->TrigFlags & CGTrigger::kOnce) PrintMessageNNL(" (ONCE)");
        if (trigger->TrigFlags & CGTrigger::kDone) PrintMessageNNL(" (DONE)");
        PrintNewLine();
        ++total;
      }
    }
  }
  const int32_t zones = ZoneTriggers ? ZoneTriggers->GetSize() : 0;
  for (int32_t i = 1; i <= zones; ++i) {
    const auto* zone = RecordAt<CGTriggerZone>(ZoneTriggers, i);
    if (!zone) continue;
    // The casts show the corners as signed 16-bit numbers, so 65535 prints as -1.
    PrintMessageNNL("%d at zone %d %d %d %d", zone->TriggerID, static_cast<int16_t>(zone->X1),
                    static_cast<int16_t>(zone->Y1), static_cast<int16_t>(zone->X2), static_cast<int16_t>(zone->Y2));
    // Checked after the corners are printed, so the error stands beside the zone it belongs to.
    if (zone->TriggerID == 0) {
      PrintMessage("  !ERROR: Missing ID");
      continue;
    }
    const auto* trigger = FindTrigger(zone->TriggerID);
    if (!trigger) {
      PrintMessage("  !ERROR: Missing from list");
      continue;
    }
    if (trigger->TrigFlags & CGTrigger::kOnce) PrintMessageNNL("  ONCE");
    if (trigger->TrigFlags & CGTrigger::kDone) PrintMessageNNL("  DONE");
    PrintNewLine();
    ++total;
  }
  PrintMessage("Total: %d", total);
  return 1;
}
