// The four object lists of the current map: loading them from their sources
// and putting their objects on the map (overlay tile and quality-map entry).
#include "data/definitions/object_defs.h"
#include "data/items/container.h"
#include "data/keyword_tables.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "world/creatures/creature_attitude.h"
#include "world/game.h"
#include "world/maps/q_map.h"

namespace {

// Loads the creature, location, vehicle and item lists of the current map and puts their objects
// on it. Each create method replaces its list, and the matching apply method ties every usable
// entry to its definition, then sets the overlay tile and adds a quality-map entry. List positions
// start at 1 and serve as the object's ID in the quality map, so empty slots are skipped and never
// closed up. An object with State 1 is off the map and gets neither tile nor entry. A bad entry is
// reported and skipped without failing the whole list.
constexpr uint8_t kInvisible = 0x01;  // CrFlags2: the definition has no visible tile

}  // namespace

// A null creature counts as not peaceful.
int CGame::IsCreaturePeaceful(const CGCreature* creature) { return creature ? IsPeacefulAIMode(creature->AIMode) : 0; }

int CGame::CreateCreatureList() {
  FreeCreatureList(CreatureList);
  // Cleared before loading, so a failed load does not leave a pointer to the freed list.
  CreatureList = nullptr;
  return LoadSavedObjectList(&CreatureList, 'C');
}

int CGame::ApplyNPCDef(CGCreature* creature) {
  // Definition 0 means the creature is no NPC, which is a success; an ID that cannot be found is a
  // failure.
  if (!creature || creature->NPCDefID == 0) return 1;
  auto* npc = RecordAt<CGNPCDef>(NPCDefs, creature->NPCDefID);
  if (!npc) {
    PrintMessage("ERROR (ApplyNPCDef): Could not get definition %d", creature->NPCDefID);
    return 0;
  }
  creature->NPCDef = npc;
  // The creature's own AI mode wins: with 3 in the NPC definition, a creature at 0 gets 3 and one
  // at 5 keeps 5.
  if (npc->AIMode != 0 && creature->AIMode == 0) creature->AIMode = npc->AIMode;
  return 1;
}

int CGame::ApplyCreatureListEntry(CGCreature* c, CGCreatureDef* def, int32_t position) {
  // Has to come before the peaceful test below, which reads the AI mode that the NPC definition
  // may supply.
  if (!ApplyNPCDef(c)) return 0;
  c->Init(c->ObjID, def);
  // Only a creature without target flags gets this default; flags already set, for example from a
  // saved game, are kept.
  if (c->TargetFlags == 0 && !IsCreaturePeaceful(c)) c->TargetFlags |= 0x02;
  uint16_t tile = GetVisibleObjTile(def->Tile, def->VTile);
  // Marked before the State test, so a creature that is off the map carries the flag too.
  if (tile == 0) c->CrFlags2 |= kInvisible;
  // The 0 here means not placed rather than an error, which is why no message is printed.
  if (c->State == 1) return 0;
  if (!SetOverlayTileByView(c->X, c->Y, tile, tile)) {
    PrintMessage("ERROR (ApplyCreatureList): Could not add game object %d to overlay map at %d,%d", position, c->X,
                 c->Y);
    return 0;
  }
  // The entry holds the list position and not ObjID, because later lookups use it as an index into
  // CreatureList.
  QMapEntry* entry = QMap ? QMap->Add(c->X, c->Y, kQMCreature, static_cast<uint16_t>(position)) : nullptr;
  if (!entry) {
    PrintMessage("ERROR (ApplyCreatureList): Could not add game object %d to qmap at %d,%d", position, c->X, c->Y);
    return 0;
  }
  if (def->CFlags & CGCreatureDef::kMoveEffect) entry->Mark = 1;
  return 1;
}

int CGame::ApplyCreatureList() {
  if (!CreatureList || !CreatureDefs) return 1;
  for (int32_t pos = 1; pos <= CreatureList->GetSize(); ++pos) {
    auto* c = RecordAt<CGCreature>(CreatureList, pos);
    if (!c) continue;
    // These creatures are taken off the map before any definition lookup, and their list slot
    // stays in use.
    if (c->CrFlags2 & CGCreature::kTempDef) {
      c->State = 1;
      continue;
    }
    auto* def = RecordAt<CGCreatureDef>(CreatureDefs, c->DefID);
    if (!def) {
      PrintMessage("ERROR (ApplyCreatureList): Could not get definition %d", c->DefID);
      continue;
    }
    ApplyCreatureListEntry(c, def, pos);
  }
  return 1;
}

int CGame::CreateLocationList() {
  FreeLocationList(LocationList);
  LocationList = nullptr;
  // Locations come straight from the map's data; unlike the other three lists, they are not looked
  // up in the buffer or the saved game.
  return LoadMapObjectList(&LocationList, 'L');
}

int CGame::ApplyLocationList() {
  if (!LocationList) return 1;
  for (int32_t pos = 1; pos <= LocationList->GetSize(); ++pos) {
    auto* l = RecordAt<CGLocation>(LocationList, pos);
    if (!l) continue;
    auto* def = RecordAt<CGLocationDef>(LocationDefs, l->DefID);
    if (!def) {
      PrintMessage("ERROR (ApplyLocationList): Could not get definition %d", l->DefID);
      continue;
    }
    l->Init(l->ObjID, def);
    // Tested after Init, so a location that is off the map still has its definition when
    // RestoreMapObject brings it back.
    if (l->State == 1) continue;
    uint16_t tile = GetVisibleObjTile(def->Tile, def->VTile);
    if (!SetOverlayTileByView(l->X, l->Y, tile, tile)) {
      PrintMessage("ERROR (ApplyLocationList): Could not add game object %d to overlay map at %d,%d", pos, l->X, l->Y);
      continue;
    }
    QMapEntry* entry = QMap ? QMap->Add(l->X, l->Y, kQMLocation, static_cast<uint16_t>(pos)) : nullptr;
    if (!entry) {
      PrintMessage("ERROR (ApplyLocationList): Could not add game object %d to qmap at %d,%d", pos, l->X, l->Y);
      continue;
    }
    entry->Mark = def->TriggerMark;
  }
  return 1;
}

int CGame::CreateVehicleList() {
  FreeVehicleList(VehicleList);
  VehicleList = nullptr;
  return LoadSavedObjectList(&VehicleList, 'V');
}

int CGame::ApplyVehicleList() {
  if (!VehicleList) return 1;
  for (int32_t pos = 1; pos <= VehicleList->GetSize(); ++pos) {
    auto* v = RecordAt<CGVehicle>(VehicleList, pos);
    if (!v) continue;
    auto* def = RecordAt<CGVehicleDef>(VehicleDefs, v->DefID);
    if (!def) {
      PrintMessage("ERROR (ApplyVehicleList): Could not get definition %d", v->DefID);
      continue;
    }
    v->Init(v->ObjID, def);
    // The cargo is prepared before the State test, so a vehicle off the map has usable contents as
    // well. A vehicle whose cargo cannot be prepared is not placed.
    if (def->CargoCap > 0 && v->Cargo) {
      if (!v->Cargo->Contents) {
        PrintMessage("ERROR (ApplyVehicleList, item %d): Container object missing item list", pos);
        continue;
      }
      if (!InitLLInv(v->Cargo->Contents, ItemDefs, VehicleDefs)) {
        PrintMessage("ERROR (ApplyVehicleList, item %d): Could not init container item", pos);
        continue;
      }
    }
    if (v->State == 1) continue;
    uint16_t tile = GetVisibleObjTile(def->Tile, def->VTile);
    if (!SetOverlayTileByView(v->X, v->Y, tile, tile)) {
      PrintMessage("ERROR (ApplyVehicleList): Could not add game object %d to overlay map at %d,%d", pos, v->X, v->Y);
      continue;
    }
    if (!QMap || !QMap->Add(v->X, v->Y, kQMVehicle, static_cast<uint16_t>(pos)))
      PrintMessage("ERROR (ApplyVehicleList): Could not add game object %d to qmap at %d,%d", pos, v->X, v->Y);
  }
  return 1;
}

int CGame::CreateItemList() {
  FreeItemList(ItemList);
  ItemList = nullptr;
  return LoadSavedObjectList(&ItemList, 'I');
}

int CGame::ApplyItemList() {
  if (!ItemList || !ItemDefs) return 1;
  for (int32_t pos = 1; pos <= ItemList->GetSize(); ++pos) {
    auto* i = RecordAt<CGItem>(ItemList, pos);
    if (!i) continue;
    auto* def = RecordAt<CGItemDef>(ItemDefs, i->DefID);
    if (!def) {
      PrintMessage("ERROR (ApplyItemList): Could not get definition %d", i->DefID);
      continue;
    }
    i->Init(i->ObjID, def);
    // Contents is cast by kind, so the definition's type and the stored ContentsKind must both say
    // vehicle before the cast is allowed.
    if (def->Type == kItemTypeVehicle && i->ContentsKind == kItemTypeVehicle && i->Contents) {
      auto* v = static_cast<CGVehicle*>(i->Contents);
      if (!VehicleDefs) {
        PrintMessage("ERROR (ApplyItemList): Could not apply vehicle - no definitions");
        continue;
      }
      auto* vdef = RecordAt<CGVehicleDef>(VehicleDefs, v->DefID);
      if (!vdef) {
        PrintMessage("ERROR (ApplyItemList, item %d): Could not apply vehicle item - no definition for %d", pos,
                     v->DefID);
        continue;
      }
      // The carried vehicle only gets its definition; it has no tile or quality-map entry of its
      // own while it is inside the item.
      v->Def = vdef;
    }
    // The same double check guards the cast to a container, whose contents need their definitions
    // before anything uses them.
    if (def->Type == kItemTypeIContainer && i->ContentsKind == kItemTypeIContainer && i->Contents) {
      auto* box = static_cast<CIContainer*>(i->Contents);
      if (!box->Contents) {
        PrintMessage("ERROR (ApplyItemList, item %d): Container object missing item list", pos);
        continue;
      }
      if (!InitLLInv(box->Contents, ItemDefs, VehicleDefs)) {
        PrintMessage("ERROR (ApplyItemList, item %d): Could not init container item", pos);
        continue;
      }
    }
    // Items off the map leave here with definition and contents ready, lacking only the tile and
    // the entry.
    if (i->State == 1) continue;
    uint16_t tile = GetVisibleObjTile(def->Tile, def->VTile);
    if (!SetOverlayTileByView(i->X, i->Y, tile, tile)) {
      PrintMessage("ERROR (ApplyItemList): Could not add game object %d to overlay map at %d,%d", pos, i->X, i->Y);
      continue;
    }
    if (!QMap || !QMap->Add(i->X, i->Y, kQMItem, static_cast<uint16_t>(pos)))
      PrintMessage("ERROR (ApplyItemList): Could not add game object %d to qmap at %d,%d", pos, i->X, i->Y);
  }
  return 1;
}
