// The game object's operations on the objects of the current map: the quality
// map and the overlay tiles kept in step, cells across the edges, blocking by
// objects, and the tiles of the display mode.
#include <new>

#include "data/definitions/object_defs.h"
#include "data/maps/g_map.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "display/tile.h"
#include "display/tile_set.h"
#include "display/v_tile.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/text/messages.h"
#include "world/direction_keys.h"
#include "world/game.h"
#include "world/maps/q_map.h"

namespace {

// Keeps the quality map, which records the objects in each cell, in step with the overlay, which
// shows the tile of the top one. Adding or restoring an object writes both, and removing the top
// object makes RefreshOverlayCell choose the tile again from what is left. Objects are named by
// kind and list position, from which their definition and tiles are found. Tile lookups follow
// DisplayMode, using the first-person set in mode 2 and the overhead set otherwise. Detached items
// are held here until they are freed together.
CGObjectDef* DefOf(CVPList* list, CVPList* defs, uint16_t kind, uint16_t id) {
  if (kind == kQMItem) {
    auto* item = RecordAt<CGItem>(list, id);
    if (!item) return nullptr;
    // The definition tied by the apply step is preferred; the lookup by DefID serves objects that
    // have none tied yet.
    return item->Def ? item->Def : RecordAt<CGItemDef>(defs, item->DefID);
  }
  auto* object = RecordAt<CGObject>(list, id);
  if (!object) return nullptr;
  switch (kind) {
    case kQMCreature: {
      auto* c = static_cast<CGCreature*>(object);
      return c->Def ? c->Def : RecordAt<CGCreatureDef>(defs, c->DefID);
    }
    case kQMVehicle: {
      auto* v = static_cast<CGVehicle*>(object);
      return v->Def ? v->Def : RecordAt<CGVehicleDef>(defs, v->DefID);
    }
    // Every remaining kind is read as a location, so callers must have limited the kind to 1 to 4.
    default: {
      auto* l = static_cast<CGLocation*>(object);
      return l->Def ? l->Def : RecordAt<CGLocationDef>(defs, l->DefID);
    }
  }
}

}  // namespace

int CGame::CreateQMap() {
  delete QMap;
  QMap = nullptr;
  auto* q = new (std::nothrow) CQMap;
  if (!q) return 0;
  // The quality map takes 16-bit sizes. A width of 32768 would turn negative in the cast, so
  // anything above 32767 is refused.
  if (MapWidth < 1 || MapHeight < 1 || MapWidth > INT16_MAX || MapHeight > INT16_MAX ||
      !q->Init(static_cast<int16_t>(MapWidth), static_cast<int16_t>(MapHeight), QMapEntrySlots)) {
    delete q;
    return 0;
  }
  // Assigned only after Init succeeds; after a failure QMap is null, as the old one is already
  // gone.
  QMap = q;
  return 1;
}

int CGame::PlaceObjectOnMap(int32_t x, int32_t y, uint16_t ohTile, uint16_t fpTile, uint16_t kind, uint16_t id) {
  if (!QMap || !SetOverlayTileByView(x, y, ohTile, fpTile)) return 0;
  return QMap->Add(x, y, kind, id) ? 1 : 0;
}

int CGame::RestoreMapObject(uint16_t kind, uint16_t id) {
  // Kinds outside 1 to 4 name no map object, so there is nothing to restore and this counts as
  // success.
  if (kind < 1 || kind > 4) return 1;
  uint8_t* state = nullptr;
  int16_t x = 0, y = 0;
  uint8_t mark = 0;
  switch (kind) {
    case kQMCreature: {
      auto* c = RecordAt<CGCreature>(CreatureList, id);
      if (!c) return 0;
      state = &c->State;
      x = c->X;
      y = c->Y;
      // The entry is made anew, so its mark is worked out again by the same rule as in
      // ApplyCreatureListEntry.
      mark = c->Def && (c->Def->CFlags & CGCreatureDef::kMoveEffect) ? 1 : 0;
      break;
    }
    case kQMItem: {
      auto* i = RecordAt<CGItem>(ItemList, id);
      if (!i) return 0;
      state = &i->State;
      x = i->X;
      y = i->Y;
      break;
    }
    default: {
      auto* o = RecordAt<CGObject>(kind == kQMVehicle ? VehicleList : LocationList, id);
      if (!o) return 0;
      state = &o->State;
      x = o->X;
      y = o->Y;
      if (kind == kQMLocation) {
        auto* l = static_cast<CGLocation*>(o);
        mark = l->Def ? l->Def->TriggerMark : 0;
      }
      break;
    }
  }
  // An object already on the map keeps its one entry.
  if (*state != 1) return 1;
  uint16_t oh = 0, fp = 0;
  if (!GetObjectTiles(&oh, &fp, kind, id)) return 0;
  const uint16_t tile = GetVisibleObjTile(oh, fp);
  if (!QMap || !SetOverlayTileByView(x, y, tile, tile)) return 0;
  QMapEntry* entry = QMap->Add(x, y, kind, id);
  if (!entry) {
    // Without an entry the tile just set would show an object the quality map does not know, so
    // the cell is drawn again from its real top.
    RefreshOverlayCell(x, y);
    return 0;
  }
  // State changes only after tile and entry are in place, so a failed restore leaves the object
  // off the map and can be tried again.
  entry->Mark = mark;
  *state = 0;
  return 1;
}

// With deleteFlag the object is destroyed and its slot emptied; without it the object stays in its
// list with State 1, and RestoreMapObject can bring it back.
int CGame::RemoveGameObject(uint16_t kind, uint16_t id, uint8_t deleteFlag) {
  CVPList* list = kind == kQMCreature   ? CreatureList
                  : kind == kQMVehicle  ? VehicleList
                  : kind == kQMLocation ? LocationList
                  : kind == kQMItem     ? ItemList
                                        : nullptr;
  // Read through the const view, which keeps the list's search hint.
  void* record = RecordAt<void>(list, id);
  if (!record) return 0;
  // Position and state are read before the object may be deleted, as the map is updated only
  // afterwards.
  int16_t x = 0, y = 0;
  uint8_t* state = nullptr;
  if (kind == kQMItem) {
    auto* item = static_cast<CGItem*>(record);
    x = item->X;
    y = item->Y;
    state = &item->State;
  } else {
    auto* object = static_cast<CGObject*>(record);
    x = object->X;
    y = object->Y;
    state = &object->State;
  }
  // An object already off the map has no entry to take.
  const bool onMap = *state != 1;
  if (deleteFlag) {
    // The slot is set to null rather than removed, so the other objects keep their positions and
    // their quality-map IDs stay valid.
    if (!list->Set(id, nullptr)) return 0;
    // No field of the script may name what is destroyed here.
    switch (kind) {
      case kQMCreature:
        if (ScriptTarget == record) ScriptTarget = nullptr;
        delete static_cast<CGCreature*>(record);
        break;
      case kQMItem:
        if (ScriptObject.Get<CGItem>(ScriptObjectKind::Item) == record) ScriptObject.Clear();
        delete static_cast<CGItem*>(record);
        break;
      case kQMVehicle: delete static_cast<CGVehicle*>(record); break;
      default: delete static_cast<CGLocation*>(record); break;
    }
  } else {
    *state = 1;
  }
  // The cell is refreshed after the entry is gone, so the overlay picks its tile from the
  // remaining objects.
  return onMap ? RemoveObjectFromMap(x, y, kind, id) : 1;
}

// The game takes ownership of the item here; it must not be deleted elsewhere before
// FreeDetachedItems runs.
void CGame::HoldDetachedItem(CGItem* item) {
  if (item) detachedItems.push_back(item);
}

void CGame::FreeDetachedItems() {
  for (CGItem* item : detachedItems) {
    // A script object that names this item is cleared first, or it would point to freed memory.
    if (ScriptObject.Get<CGItem>(ScriptObjectKind::Item) == item) ScriptObject.Clear();
    delete item;
  }
  detachedItems.clear();
}

int CGame::RemoveTopObjectAt(int32_t x, int32_t y) {
  if (!QMap || !QMap->RemoveTop(x, y)) return 0;
  return RefreshOverlayCell(x, y);
}

int CGame::RemoveQMapEntryAt(int32_t x, int32_t y, QMapEntry* entry) {
  if (!QMap) return 0;
  int depth = -1;
  if (!QMap->RemoveEntry(&depth, x, y, entry, 1)) return 0;
  // Depth 0 is the top entry, the only one the overlay shows. Taking an entry from depth 2 leaves
  // the visible tile right, so no refresh is needed.
  return depth == 0 ? RefreshOverlayCell(x, y) : 1;
}

int CGame::RemoveObjectFromMap(int32_t x, int32_t y, uint16_t kind, uint16_t id) {
  if (!QMap) return 0;
  int depth = -1;
  if (!QMap->RemoveTypeID(&depth, x, y, kind, id, 1)) return 0;
  // The same rule as in RemoveQMapEntryAt, with the entry found by kind and ID.
  return depth == 0 ? RefreshOverlayCell(x, y) : 1;
}

int CGame::RefreshOverlayCell(int32_t x, int32_t y) {
  QMapEntry* top = QMap ? QMap->GetTop(x, y, 0) : nullptr;
  // An empty cell gets tile 0, which clears its overlay.
  if (!top) return SetOverlayTileByView(x, y, 0, 0);
  uint16_t oh = 0, fp = 0;
  if (!GetObjectTiles(&oh, &fp, top->Kind, top->ID)) return 0;
  uint16_t tile = GetVisibleObjTile(oh, fp);
  return SetOverlayTileByView(x, y, tile, tile);
}

QMapEntry* CGame::GetQMapEntry(int32_t x, int32_t y, uint16_t kind, uint8_t offMapCheck) {
  if (!QMap) return nullptr;
  if (offMapCheck && (x < 0 || y < 0 || x >= MapWidth || y >= MapHeight)) {
    // The call may rewrite x and y. Any result but 0 ends the search, and otherwise the lookup
    // goes on with the new coordinates.
    if (ResolveBorderCellXY(&x, &y, nullptr) != 0) return nullptr;
  }
  return QMap->GetTop(x, y, kind);
}

// Only the top object of the cell is judged. The outputs are optional, and terrain is written only
// when the object's tile is examined, so callers should set it beforehand.
int CGame::CheckObjectBlocks(uint8_t* empty, int32_t x, int32_t y, uint16_t moveType, uint8_t creaturesBlock,
                             uint16_t* terrain) {
  QMapEntry* top = QMap ? QMap->GetTop(x, y, 0) : nullptr;
  if (!top) {
    if (empty) *empty = 1;
    return 0;
  }
  if (empty) *empty = 0;
  // Move type 4 is blocked by any object, whatever its tile.
  if (moveType == 4) return 1;
  if (creaturesBlock && top->Kind == kQMCreature) return 1;
  uint16_t tile = 0;
  // An object without a tile in the current mode does not block.
  if (!GetObjectTileByMode(&tile, top->Kind, top->ID) || tile == 0) return 0;
  uint16_t t = GetTileTerrain(tile);
  if (terrain) *terrain = t;
  return IsTerrainBlocked(t, moveType);
}

uint16_t CGame::GetMapTile(int32_t x, int32_t y) { return MapObject ? MapObject->GetCell(x, y) : 0; }

uint16_t CGame::GetMapTileEx(int32_t x, int32_t y) {
  // Stays 0 if the lookup across the border supplies no tile.
  uint16_t tile = 0;
  ResolveBorderCellXY(&x, &y, &tile);
  return tile;
}

void CGame::GetBorderAt(CGMapBorder** record, uint8_t* side, int32_t* x, int32_t* y) {
  if (!MapObject) {
    if (record) *record = nullptr;
    if (side) *side = 0;
    // Without a map, x and y are left as they were.
    return;
  }
  MapObject->GetBorderAt(record, side, x, y);
}

CGMapBorder* CGame::GetSideBorder(uint8_t side) {
  static const uint8_t kSides[4] = {kSideN, kSideE, kSideS, kSideW};
  if (!MapObject || side > 3) return nullptr;
  // Sides 0 to 3 run north, east, south, west, while the kSide constants count from 1. Side 1
  // therefore reads Borders[kSideE - 1].
  return MapObject->Borders[kSides[side] - 1];
}

namespace {

// The tile of the overhead set with exactly that ID (the set hands out its
// default tile for an ID it lacks).
CTile* OHTile(CTileSet* set, uint16_t tile) { return set ? set->GetExact(tile) : nullptr; }

// The vector tile of the first-person set with exactly that ID.
const CVTile* FPTile(CVPIList* set, uint16_t tile) {
  return set ? static_cast<const CVTile*>(set->GetByID(tile)) : nullptr;
}

}  // namespace

const char* CGame::GetTileName(uint16_t tile) {
  if (DisplayMode == 2) {
    const CVTile* v = FPTile(FPTileSet, tile);
    return v ? v->GetName() : nullptr;
  }
  CTile* t = OHTile(OHTileSet, tile);
  return t ? t->name : nullptr;
}

uint16_t CGame::GetTileTerrain(uint16_t tile) {
  if (DisplayMode == 2) {
    const CVTile* v = FPTile(FPTileSet, tile);
    return v ? v->terrainCode : 0;
  }
  CTile* t = OHTile(OHTileSet, tile);
  return t ? t->terrain : 0;
}

// A tile's number is its effect: the terrain effect of the cells that show it.
uint16_t CGame::GetTileEffectID(uint16_t tile) {
  if (DisplayMode == 2) {
    const CVTile* v = FPTile(FPTileSet, tile);
    return v ? v->number : 0;
  }
  CTile* t = OHTile(OHTileSet, tile);
  return t ? t->number : 0;
}

// The meaning of the result depends on the mode: the view code of a first-person tile, or the
// blocking value of an overhead one. Compare it only with constants of the same mode.
uint8_t CGame::GetTileViewType(uint16_t tile) {
  if (DisplayMode == 2) {
    const CVTile* v = FPTile(FPTileSet, tile);
    return v ? v->viewCode : 0;
  }
  CTile* t = OHTile(OHTileSet, tile);
  return t ? t->blocking : 0;
}

int CGame::GetTileInfo(uint16_t tile, TileInfo* info) {
  if (!info) return 0;
  if (DisplayMode == 2) {
    const CVTile* v = FPTile(FPTileSet, tile);
    // An unknown tile returns 0 and leaves info untouched.
    if (!v) return 0;
    info->Name = v->GetName();
    info->ViewType = v->viewCode;
    info->Terrain = v->terrainCode;
    info->EffectID = v->number;
    return 1;
  }
  CTile* t = OHTile(OHTileSet, tile);
  if (!t) return 0;
  info->Name = t->name;
  info->ViewType = t->blocking;
  info->Terrain = t->terrain;
  info->EffectID = t->number;
  return 1;
}

uint16_t CGame::ChooseOHFPTile(uint16_t ohTile, uint16_t fpTile) { return DisplayMode == 2 ? fpTile : ohTile; }

// Turns a tile that the mode's set marks as clear into 0, so the overlay shows nothing for it. If
// tile 12 is clear the result is 0; if the set lacks tile 12, the result is still 12.
uint16_t CGame::GetVisibleObjTile(uint16_t ohTile, uint16_t fpTile) {
  uint16_t tile = ChooseOHFPTile(ohTile, fpTile);
  if (DisplayMode == 2) {
    const CVTile* v = FPTile(FPTileSet, tile);
    return v && v->viewCode == kVTClear ? 0 : tile;
  }
  CTile* t = OHTile(OHTileSet, tile);
  if (!t) return tile;
  return t->blocking == kTileClear ? 0 : tile;
}

int CGame::GetObjectTiles(uint16_t* ohTile, uint16_t* fpTile, uint16_t kind, uint16_t id) {
  // An unknown kind succeeds with both tiles 0, while a known kind without a definition fails and
  // leaves the outputs alone.
  if (kind < 1 || kind > 4) {
    if (ohTile) *ohTile = 0;
    if (fpTile) *fpTile = 0;
    return 1;
  }
  CVPList* list = kind == kQMCreature   ? CreatureList
                  : kind == kQMVehicle  ? VehicleList
                  : kind == kQMLocation ? LocationList
                                        : ItemList;
  CVPList* defs = kind == kQMCreature   ? CreatureDefs
                  : kind == kQMVehicle  ? VehicleDefs
                  : kind == kQMLocation ? LocationDefs
                                        : ItemDefs;
  CGObjectDef* def = DefOf(list, defs, kind, id);
  if (!def) return 0;
  if (ohTile) *ohTile = def->Tile;
  if (fpTile) *fpTile = def->VTile;
  return 1;
}

int CGame::GetObjectTileByMode(uint16_t* tile, uint16_t kind, uint16_t id) {
  uint16_t oh = 0, fp = 0;
  if (!GetObjectTiles(&oh, &fp, kind, id)) return 0;
  // Unlike GetVisibleObjTile, this keeps the number of a clear tile, so CheckObjectBlocks can
  // still read the terrain of an object nobody sees.
  if (tile) *tile = DisplayMode == 2 ? fp : oh;
  return 1;
}

// The first-person mode takes the cell ahead without asking; the overhead mode asks for a
// direction. x and y are written only on success.
int CGame::PromptDirectionPos(int32_t* x, int32_t* y) {
  int32_t dx = 0, dy = 0;
  if (DisplayMode == 2) {
    GetForwardOffset(&dx, &dy, 1);
  } else {
    PrintMessageNNL("-");
    uint8_t cancel = 0;
    PromptDirection(&dx, &dy, &cancel, 0);
    if (cancel) return 0;
  }
  int32_t tx = PartyX + dx, ty = PartyY + dy;
  if (tx < 0 || ty < 0 || tx >= MapWidth || ty >= MapHeight) {
    // At PartyX 49 on a map 50 wide, a step east gives 50, which is off the map. The border may
    // change the coordinates, so they are tested again before the cell is refused.
    GetBorderAt(nullptr, nullptr, &tx, &ty);
    if (tx < 0 || ty < 0 || tx >= MapWidth || ty >= MapHeight) {
      PrintMessage("NOT HERE!");
      return 0;
    }
  }
  if (x) *x = tx;
  if (y) *y = ty;
  return 1;
}
