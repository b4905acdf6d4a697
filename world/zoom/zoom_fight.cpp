// The zoom-map fight: entering a fixed or a generated zoom map from an
// attack on the outer map, the enemy group it holds, and leaving it again
// through victory or retreat.
#include "world/zoom/zoom_fight.h"

#include <new>
#include <vector>

#include "data/characters/e_group.h"
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/g_map.h"
#include "data/maps/map_game_data.h"
#include "data/maps/map_set.h"
#include "data/maps/placed_objects.h"
#include "data/maps/zm_enc_list.h"
#include "data/maps/zoom_map_defs.h"
#include "data/record_list.h"
#include "framework/debug.h"
#include "framework/lists/vp_list.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/zoom/dyn_map_gen.h"
#include "world/zoom/zm_placement.h"
#include "world/zoom/zoom_map_def_match.h"

namespace {

// Runs a fight on a separate small map and brings the party back afterwards. EnterZoomMap picks a
// fixed or a generated map by DisplayMode; either way the outer position is pushed, the outer map
// left, the new map built, the enemies created and StartZoomFight called. The record of an earlier
// fight is taken while the outer map is still current, and its enemies are used in place of a
// fresh group. Once the outer map has been left, a failure must go through RestoreOuterMap, which
// uses the pushed position to return.
constexpr uint8_t kPartySplitAlways = 3;

}  // namespace

// Succeeds only if MapObject is null at the end, so that InstallMap finds no map in place.
int CGame::LeaveOuterMap() {
  GroupBuffered = 1;
  if (!LeaveMap(0)) return 0;
  // The fight keeps the outer map in memory whatever its buffering keys:
  // rebuilt from its files it would lose what happened on it.
  if (MapObject && !BufferMap(1)) return 0;
  return MapObject ? 0 : 1;
}

// Takes over the map on every path. If InstallMap fails without having stored it, it is deleted
// here; otherwise the game holds it, and callers must not delete it after a 0.
int CGame::BuildZoomMap(CGMap* map) {
  MapFlags |= 1;
  int ok = InstallMap(map);
  if (!ok && MapObject != map) delete map;
  if (ok) ok = BuildMap();
  MapFlags &= static_cast<uint8_t>(~2);
  if (!ok) return 0;
  OnZoomMap = 1;
  return (RuleFlags & kRuleZMScreenLock) ? SetScreenLockingByMap() : SetViewPosition(PartyX, PartyY);
}

// Undoes a half-finished entry and uses up the taken record, which is either freed or stored
// again. It relies on ZMEncKey still holding the key the record was taken under.
int CGame::RestoreOuterMap(ZMEncInfo* taken, uint8_t facing) {
  GroupBuffered = 0;
  Facing = facing;  // the zoom map's build turned the party
  EncGroup = 0;
  ZMFacing = 255;
  if (!ExitZoomMap()) {
    FreeZMEncInfo(taken);
    return 0;
  }
  // The record goes back into the outer map's own list.
  return StoreZMEncInfo(taken);
}

int CGame::EnterZoomMap(int32_t x, int32_t y, CGCreature* creature, uint8_t mode) {
  if (!creature) return 0;
  // Set before either path runs, since TakeZMEncInfo looks up the leftovers of an earlier fight
  // with this creature by this key.
  ZMEncKey = creature->ObjID;
  const uint8_t type = creature->Def ? creature->Def->CType[0] : 0;
  if (DisplayMode != 2) return DoStaticZoomMap(x, y, creature->DefID, type, mode, 0, nullptr);
  return EnterDynamicZoomMap(x, y, creature->DefID, mode);
}

int CGame::EnterDynamicZoomMap(int32_t x, int32_t y, uint16_t enemyDef, uint8_t mode) {
  int direction = 0;
  // Rows are compared first, so a diagonal enemy counts as above or below. The same cell gives
  // direction 0.
  if (y < PartyY)
    direction = 0;
  else if (y > PartyY)
    direction = 2;
  else if (x > PartyX)
    direction = 1;
  else if (x < PartyX)
    direction = 3;
  // Turns the compass direction into a side as the party sees it: facing 1 with the enemy at
  // direction 0 gives (0 - 1 + 4) % 4 = 3, the left side.
  const uint8_t enemySide = static_cast<uint8_t>((direction - Facing % 4 + 4) % 4);
  // The party starts at the bottom, unless the enemy comes from there; then it takes the top.
  const uint8_t partySide = enemySide == 2 ? 0 : 2;
  // Mode 2 builds the map around the party's own cell. This has to follow the direction test,
  // which needs the enemy's cell.
  if (mode == 2) {
    x = PartyX;
    y = PartyY;
  }
  return DoDynamicZoomMap(x, y, enemyDef, partySide, enemySide, nullptr);
}

int CGame::DoStaticZoomMap(int32_t x, int32_t y, uint16_t enemyDef, uint8_t enemyType, uint8_t mode, uint16_t fileNum,
                           const StaticZMOpts* opts) {
  CVPList* defs = nullptr;
  ZMEncInfo* taken = nullptr;
  const uint8_t facing = Facing;
  bool left = false;
  // Cleans up according to how far the entry got: once left is set, the outer map must be brought
  // back and the record returned to it. Pointers are nulled after being freed or used up so that
  // this can run at any point.
  auto fail = [&]() {
    FreeZoomMapDefs(defs);
    if (left) {
      RestoreOuterMap(taken, facing);
    } else {
      FreeZMEncInfo(taken);
    }
    PrintMessage("ERROR (DoStaticZoomMap): Failed to create map");
    return 1;
  };
  // Copied now because the outer map's game data is needed after that map has been left.
  const uint8_t egTable = MapGameData ? MapGameData->EGTable : 0;
  const uint16_t zmStart = MapGameData ? MapGameData->ZMStartScript : 0;
  // Runs before the party's cell is read, so a script that moves the party also changes which
  // terrain is looked up.
  if (MapGameData && MapGameData->ExitScript) RunScriptByID(MapGameData->ExitScript, 4);
  if (!ForceBoard()) return fail();

  uint16_t pTile = GetMapTile(PartyX, PartyY);
  uint16_t pTerrain = pTile ? GetTileTerrain(pTile) : 0;
  const CGVehicle* vehicle = ActivePC ? ActivePC->Vehicle : nullptr;
  const uint8_t vType = vehicle && vehicle->Def ? static_cast<uint8_t>(vehicle->Def->VType) : 0;
  uint8_t flags = 0;
  uint16_t eTile = 0, eTerrain = 0;
  if (enemyDef) {
    eTile = GetMapTile(x, y);
    eTerrain = eTile ? GetTileTerrain(eTile) : 0;
    auto* def = RecordAt<CGCreatureDef>(CreatureDefs, enemyDef);
    if (!def) return fail();
    // Notes that the enemy stands on terrain its own TCap does not allow, as a further key for the
    // definition search.
    if (IsTerrainBlocked(eTerrain, def->TCap)) flags |= kZMDefEBMCol;
  }
  if (opts && opts->ETerrain) eTerrain = opts->ETerrain;
  defs = LoadZoomMapDefs(ScenarioNum, fileNum);
  if (!defs) return fail();

  // The fight's tile: where the fight stands, a cell the party may enter.
  const uint16_t mt = GetPartyMoveType();
  uint16_t tTile = pTile;
  // If no passable neighbour is found, the tiles and terrain keep their former values.
  auto nearest = [&]() {
    uint16_t tile = 0, terrain = 0;
    if (FindAdjacentPassableCell(PartyX, PartyY, mt, &tile, &terrain)) {
      pTile = tTile = tile;
      pTerrain = terrain;
    }
  };
  const bool partyBlocked = IsTerrainBlocked(pTerrain, mt);
  const bool enemyBlocked = IsTerrainBlocked(eTerrain, mt);
  // Mode 1 prefers the enemy's cell as the fight's tile and falls back to the party's, or a
  // passable neighbour, when the party could not enter it. In the other modes the party's tile
  // stays unless its terrain is blocked.
  if (mode == 1) {
    if (enemyBlocked) {
      tTile = pTile;
      if (partyBlocked) nearest();
    } else {
      tTile = eTile;
      // The party's own tile is unusable too, so the search below sees the enemy's tile and
      // terrain for both.
      if (partyBlocked) {
        pTile = eTile;
        pTerrain = eTerrain;
      }
    }
  } else if (eTerrain && partyBlocked) {
    if (enemyBlocked) {
      nearest();
    } else {
      tTile = pTile = eTile;
      pTerrain = eTerrain;
    }
  }
  const CZoomMapDef* entry =
      FindZoomMapDef(defs, pTerrain, eTerrain, pTile, eTile, tTile, enemyDef, vType, enemyType, flags);
  // Checked while the outer map is still loaded, so a fight without a matching map fails without
  // leaving it.
  if (!entry || entry->Map == 0) return fail();
  const uint16_t zoomMap = entry->Map;
  const uint16_t defender = entry->DEDef ? entry->DEDef : enemyDef;

  int32_t total = 0;
  taken = TakeZMEncInfo(&total);
  const uint16_t outer = CurrentMapID();
  // The return position is pushed before leaving, because ExitZoomMap finds its way back by it. If
  // leaving fails, it has to be popped again.
  PushReturnMap(outer, static_cast<int16_t>(PartyX), static_cast<int16_t>(PartyY));
  if (!LeaveOuterMap()) {
    PopReturnMap();
    return fail();
  }
  left = true;
  CGMap* made = nullptr;
  if (!LoadCreateMap(&made, ScenarioNum, zoomMap) || !made) return fail();
  // The party starts at side 2, the bottom, which matches side 0 for the enemies below.
  if (!PrepareStaticZoomMap(made, 2)) {
    delete made;
    return fail();
  }
  if (!BuildZoomMap(made)) return fail();
  if (enemyDef && !CreateZMEnemyGroup(defender, egTable, 0, taken, nullptr)) return fail();
  ZMContext context{pTerrain, eTerrain, tTile};
  // The context holds copied numbers, so the definitions are no longer needed.
  FreeZoomMapDefs(defs);
  defs = nullptr;
  FreeZMEncInfo(taken);
  taken = nullptr;
  return StartZoomFight(&context, opts ? opts->NoRedraw : 0, 0, zmStart) ? 1 : 0;
}

int CGame::DoDynamicZoomMap(int32_t x, int32_t y, uint16_t enemyDef, uint8_t partySide, uint8_t enemySide,
                            const uint8_t* noRedraw) {
  CDynMapDefs* defs = nullptr;
  ZMEncInfo* taken = nullptr;
  CDynMapGen gen;
  const uint8_t facing = Facing;
  bool left = false;
  auto fail = [&]() {
    FreeDynMapDefs(defs);
    if (left) {
      RestoreOuterMap(taken, facing);
    } else {
      FreeZMEncInfo(taken);
    }
    PrintMessage("ERROR (DoDynamicZoomMap): Failed to create map");
    return 0;
  };
  const uint8_t egTable = MapGameData ? MapGameData->EGTable : 0;
  const uint16_t zmStart = MapGameData ? MapGameData->ZMStartScript : 0;
  defs = LoadDynamicMapDefs(ScenarioNum, 0);
  if (!defs) return fail();
  // The outer map's own floor and wall replace the loaded defaults. This must happen before
  // Generate, which reads both from defs.
  if (MapGameData && MapGameData->ZMFloor) defs->Floor = MapGameData->ZMFloor;
  if (MapGameData && MapGameData->ZMWall) defs->Wall = MapGameData->ZMWall;
  if (!MapObject || !gen.Init(defs, ScenarioNum, MapObject) || !gen.Generate(x, y, Facing)) return fail();
  int ps = partySide, es = enemySide;
  // The party moves first, measured against the enemy's side, then the enemy against the party's
  // new side. With top and bottom blocked, party 2 and enemy 0 become party 1 and enemy 3, again
  // opposite each other.
  DynamicZMAdjustPos(&gen, &ps, es, enemyDef ? 1 : 0);
  if (enemyDef) DynamicZMAdjustPos(&gen, &es, ps, 1);
  if (!gen.Finish(ps)) return fail();
  ZMContext context;
  // Must be read before the outer map is left, since the generator looks at that map directly.
  context.TTile = gen.GetOuterTile(x, y);
  // From here gen no longer frees the map, so the failure of LeaveOuterMap below needs its own
  // delete.
  CGMap* made = gen.TakeMap();
  if (!made) return fail();
  made->ViewMode = MapObject->ViewMode;
  if (DisplayMode == 2) ZMFacing = Facing;

  int32_t total = 0;
  taken = TakeZMEncInfo(&total);
  PushReturnMap(CurrentMapID(), static_cast<int16_t>(PartyX), static_cast<int16_t>(PartyY));
  if (!LeaveOuterMap()) {
    delete made;
    PopReturnMap();
    ZMFacing = 255;
    return fail();
  }
  left = true;
  // From here the game may hold the map: it frees it when the outer map
  // comes back.
  if (!BuildZoomMap(made)) return fail();
  if (enemyDef && !CreateZMEnemyGroup(enemyDef, egTable, static_cast<uint8_t>(es), taken, nullptr)) return fail();
  // gen still points at these definitions, so nothing that reads them may be called on it after
  // this.
  FreeDynMapDefs(defs);
  defs = nullptr;
  FreeZMEncInfo(taken);
  taken = nullptr;
  // The split direction points from the party's side across the map: a party at the bottom (2)
  // gets 0, the top.
  const uint8_t direction = static_cast<uint8_t>((ps + 2) % 4);
  return StartZoomFight(&context, noRedraw ? *noRedraw : 0, direction, zmStart) ? 1 : 0;
}

int CGame::StartZoomFight(ZMContext* context, uint8_t noRedraw, uint8_t splitDirection, uint16_t zmStartScript) {
  if (ActivePC && ActivePC->Vehicle) {
    CGVehicle* vehicle = ActivePC->Vehicle;
    // The vehicle is remembered so that ExitZoomMap can put the party back aboard.
    ZMVehicle = vehicle;
    if (!ExitVehicle()) return 0;
    if (vehicle->CurHP > 0)
      if (CGCreature* me = GetActiveCreature()) UpdateSBField(1, me->CurHP);
  }
  RedrawPending = noRedraw ? 0 : 1;
  // DoSplitParty stands first in the condition so that the split happens even when no redraw is
  // wanted.
  const bool flash = DoSplitParty(splitDirection) == 1 && RedrawPending;
  if (MapGameData) MapGameData->PartySplit = kPartySplitAlways;
  // The context is a local of the caller, so the script object may point at it only while the two
  // start scripts run and is cleared right after.
  ScriptObject.Set(ScriptObjectKind::ZoomMapEntry, context);
  if (MapGameData && MapGameData->StartScript) RunScriptByID(MapGameData->StartScript, 3);
  if (zmStartScript) RunScriptByID(zmStartScript, 3);
  ScriptObject.Clear();
  if (RedrawPending) RedrawAll();
  if (flash) FlashActiveChar();
  return 1;
}

int CGame::CreateZMEnemyGroup(uint16_t defId, uint8_t groupFile, uint8_t side, ZMEncInfo* taken,
                              const ZMPattern* pattern) {
  if (defId == 0) return 1;
  auto* def = RecordAt<CGCreatureDef>(CreatureDefs, defId);
  if (!def || !CreatureList) return 0;
  CVPList* specs = nullptr;
  int64_t total = 0;
  if (taken && taken->SpecList) {
    specs = taken->SpecList;
    // Detached from the record because this method frees the list at its end; left in place, it
    // would be freed a second time with the record.
    taken->SpecList = nullptr;
    for (int32_t i = 1; i <= specs->GetSize(); ++i)
      if (auto* pair = RecordAt<CSpecPair>(specs, i)) total += pair->amount;
  } else if (def->EGroup) {
    CEGroup* group = LoadEGroup(ScenarioNum, groupFile, def->EGroup, 0);
    if (!group) return 0;
    uint16_t sum = 0;
    const int ok = ProcessEGroup(&specs, &sum, group, defId);
    FreeEGroup(group);
    if (!ok) return 0;
    total = sum;
  } else {
    total = DiceRoll(ZoomEnemies[1], ZoomEnemies[2], ZoomEnemies[0]);
    // A roll below 1 still gives one enemy, as PlaceZMFormation refuses a count below 1.
    if (total < 1) total = 1;
  }
  if (total > INT32_MAX) total = INT32_MAX;
  // The slots free before placing: the new creatures are those found there.
  const int32_t before = CreatureList->GetSize();
  // Indexed by one-based position, so entry 0 is unused. Added creatures may fill gaps as well as
  // extend the list, so the old size alone would not tell them apart.
  std::vector<bool> wasFree(static_cast<size_t>(before) + 1, false);
  for (int32_t pos = 1; pos <= before; ++pos) wasFree[pos] = CreatureList->GetList()[pos - 1] == nullptr;
  int32_t placed = 0;
  int ok = 0;
  if (pattern) {
    const int32_t count = total > pattern->count ? pattern->count : static_cast<int32_t>(total);
    ok = PlaceZMPattern(CreatureList, MapWidth, MapHeight, pattern, count, defId, specs, side, &placed);
  } else {
    ZMFormationOpts formation;
    formation.back = MapGameData && (MapGameData->Flags & CMapGameData::kZMCBack) ? 1 : 0;
    formation.widen = MapGameData ? MapGameData->ZMCWOS : 0;
    ok = PlaceZMFormation(CreatureList, MapWidth, MapHeight, static_cast<int32_t>(total), defId, specs, side,
                          &formation, &placed);
  }
  if (ok) {
    for (int32_t pos = 1; pos <= CreatureList->GetSize(); ++pos) {
      // Creatures that were there before keep their state; filled gaps and positions past the old
      // end are set up from their definitions.
      if (pos <= before && !wasFree[pos]) continue;
      auto* c = RecordAt<CGCreature>(CreatureList, pos);
      auto* cdef = c ? RecordAt<CGCreatureDef>(CreatureDefs, c->DefID) : nullptr;
      if (cdef) ApplyCreatureListEntry(c, cdef, pos);
    }
    // Counts the creatures really placed, which can be fewer than total when cells fall off the
    // map.
    ok = SetZMEncounterState(placed, specs, taken, def);
  }
  FreeSpecList(specs);
  return ok;
}

int CGame::SetZMEncounterState(int32_t total, CVPList* specList, ZMEncInfo* holder, CGCreatureDef* def) {
  auto clamp16 = [](int64_t v) { return static_cast<uint16_t>(v < 0 ? 0 : v > UINT16_MAX ? UINT16_MAX : v); };
  EncGroup = clamp16(total);
  AttackStateOn = 1;
  const int32_t longer = MapWidth > MapHeight ? MapWidth : MapHeight;
  // The longest straight distance on the map: 7 x 5 gives a range of 6.
  EncRange = clamp16(longer - 1);
  const int32_t kinds = specList ? CountSpecs(specList) : 0;
  EncCount = kinds > 0 ? clamp16(kinds) : 1;
  // A resumed fight keeps the total of its first round. With 3 of 10 enemies left, the retreat
  // threshold is still worked out from 10.
  ZMOrigTotal = holder ? holder->ZMOrigTotal : EncGroup;
  MoraleThreshold = def && (def->CombatFlags & CGCreatureDef::kFearless) ? 0 : CalcRetreatThreshold(ZMOrigTotal);
  return 1;
}

int CGame::ExitZoomMap() {
  // Kept across LoadMap, so the party looks the way it did when it left the fight, or the way
  // RestoreOuterMap set it just before.
  const uint8_t facing = Facing;
  if (PartySplit) ReturnPartyToMap();
  ClearPartyWaiting();
  uint16_t map = 0;
  int16_t x = 0, y = 0;
  GetReturnMap(&map, &x, &y);
  // A map of 0 means there is no place to return to; the call stops before popping or loading
  // anything.
  if (map == 0) return 0;
  PopReturnMap();
  ItemSecurityDue = 0;
  if (!LoadMap(map)) return 0;
  // Set after LoadMap so that the pushed cell, not a start position of the loaded map, is where
  // the party ends up.
  PartyX = x;
  PartyY = y;
  Facing = facing;
  SetViewPosition(PartyX, PartyY);
  RedrawPending = 1;
  if (ZMVehicle) {
    CGVehicle* vehicle = ZMVehicle;
    // Cleared before boarding so that the fight's reference does not outlast a vehicle that could
    // not be boarded and is deleted.
    ZMVehicle = nullptr;
    if (!BoardVehicle(vehicle)) delete vehicle;
  }
  MapFlags |= 8;
  if (MapGameData && (MapGameData->Flags & CMapGameData::kDoTriggers)) MapEntryMode = 4;
  DelayTurns = 0;
  SlowMoveTurns = 0;
  return 1;
}

// Moves the items to the party's cell and uses up the list on every path; the caller must not use
// it afterwards. If there is no target list or the cell takes no items, they are freed with it.
int CGame::TransferItemList(CVPList* items) {
  if (!items) return 1;
  if (!ItemList || !ItemDefs) {
    DebugPrint("WARNING (TransferItemList): Target item list undefined");
    FreeItemList(items);
    return 1;
  }
  if (!ItemPlaceBlocked(PartyX, PartyY)) {
    for (int32_t pos = 1; pos <= items->GetSize(); ++pos) {
      auto* item = RecordAt<CGItem>(items, pos);
      if (!item) continue;
      // Taken out of the old list first, so FreeItemList at the end does not free an item that now
      // belongs to ItemList.
      items->Set(pos, nullptr);
      int32_t at = 0;
      if (!ItemList->Add(&at, item)) {
        PrintMessage("ERROR (TransferItemList): Could not add item %d to current list", pos);
        delete item;
        continue;
      }
      // The ID has to match the item's slot in the new list, as its old number belonged to the
      // other list.
      item->ObjID = static_cast<uint16_t>(at);
      item->X = static_cast<int16_t>(PartyX);
      item->Y = static_cast<int16_t>(PartyY);
      item->State = 0;
      if (!PushItemToMap(item)) PrintMessage("ERROR (TransferItemList): Could not push item %d to map", pos);
    }
  }
  FreeItemList(items);
  return 1;
}
