// The items of the current map: made, placed, found and named; the cells
// that take no item; items that did not fit laid into cargo or on the
// ground; and items handed out by type.
#include <new>

#include "data/characters/class_def.h"
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/container.h"
#include "data/items/inventory.h"
#include "data/keyword_tables.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/maps/q_map.h"

namespace {
const char* DefName(const CGItemDef* def) { return def && def->Name ? def->Name : ""; }
}  // namespace

// Ties an item to its definition. On failure the item is not freed here; that is left to the
// caller, as CreateItem and CreateApplyItem do.
int CGame::SetUpItem(CGItem* item, uint16_t defID) {
  if (!ItemDefs) {
    PrintMessage("ERROR (SetUpItem): Undefined item definition list");
    return 0;
  }
  CGItemDef* def = RecordAt<CGItemDef>(ItemDefs, defID);
  if (!def) {
    PrintMessage("ERROR (SetUpItem): Could not get definition %d", defID);
    return 0;
  }
  if (!item || !item->Init(0, def)) {
    PrintMessage("ERROR (SetUpItem): Init failed");
    return 0;
  }
  return 1;
}

// The new item is in no list and no cell, and belongs to the caller until it is handed on, for
// example to a container.
CGItem* CGame::CreateItem(uint16_t defID) {
  auto* item = new (std::nothrow) CGItem;
  if (!item) {
    PrintMessage("ERROR (CreateItem): Could not create item object");
    return nullptr;
  }
  if (!SetUpItem(item, defID)) {
    delete item;
    return nullptr;
  }
  return item;
}

// Makes an item and places it on the map: definition first, then a slot in ItemList, then the
// entry in the cell. Each failure undoes the steps before it, so null means that nothing was left
// behind.
CGItem* CGame::CreateApplyItem(uint16_t defID, int16_t x, int16_t y) {
  auto* item = new (std::nothrow) CGItem;
  if (!item) {
    PrintMessage("ERROR (CreateItem): Could not create item object");
    return nullptr;
  }
  item->X = x;
  item->Y = y;
  if (!SetUpItem(item, defID)) {
    delete item;
    return nullptr;
  }
  if (!ItemList) {
    PrintMessage("ERROR (CreateApplyItem): Undefined item list");
    delete item;
    return nullptr;
  }
  // The list keeps the size its file gave it: a full list takes no item.
  int32_t pos = 0;
  if (!ItemList->Add(&pos, item)) {
    PrintMessage("ERROR (CreateApplyItem): Could not add item to list");
    delete item;
    return nullptr;
  }
  // The cell entry stores this ID and lookups go from it to the list slot, so it must be set
  // before the item is pushed.
  item->ObjID = static_cast<uint16_t>(pos);
  if (!PushItemToMap(item)) {
    PrintMessage("ERROR (CreateApplyItem): Could not push item to map");
    // The slot is emptied before the item is deleted, or the list would keep a pointer to freed
    // memory.
    ItemList->Set(pos, nullptr);
    delete item;
    return nullptr;
  }
  return item;
}

// Puts the entry into the cell and, only if that worked, shows the item's tile there. X, Y and
// ObjID must be set beforehand; ItemList is not touched.
int CGame::PushItemToMap(CGItem* item) {
  if (!item || !item->Def || !QMap) return 0;
  const uint16_t tile = GetVisibleObjTile(item->Def->Tile, item->Def->VTile);
  if (!QMap->Add(item->X, item->Y, kQMItem, item->ObjID)) return 0;
  SetOverlayTileByView(item->X, item->Y, tile, tile);
  return 1;
}

// Takes the item out of its cell and its slot but does not delete it: after a 1 the caller owns
// it. On 0 the slot still holds what it held.
int CGame::RemoveItemFromMap(CGItem* item) {
  // The slot must hold this very item; otherwise clearing it by ObjID would drop another one.
  if (!item || !ItemList || RecordAt<CGItem>(ItemList, item->ObjID) != item) return 0;
  // For a State of 1 no cell entry is looked for and only the list slot is emptied.
  if (item->State != 1) {
    int depth = -1;
    if (!QMap || !QMap->RemoveTypeID(&depth, item->X, item->Y, kQMItem, item->ObjID, 1)) return 0;
    // The cell shows what now lies on top; a display that cannot show it
    // changes nothing of the lists.
    if (depth == 0) RefreshOverlayCell(item->X, item->Y);
  }
  ItemList->Set(item->ObjID, nullptr);
  return 1;
}

CGItem* CGame::GetItemAt(int32_t x, int32_t y, uint8_t offMapCheck) {
  return GetItemByQMapEntry(GetQMapEntry(x, y, 0, offMapCheck));
}

// The entry's ID is the item's position in ItemList. An entry of another kind gives null, since
// its ID belongs to a different list.
CGItem* CGame::GetItemByQMapEntry(const QMapEntry* entry) {
  if (!entry || entry->Kind != kQMItem) return nullptr;
  return RecordAt<CGItem>(ItemList, entry->ID);
}

// Finds the n-th matching definition in ID order, with n starting at 1. Empty slots are not
// counted, so kind 7 and n 2 give the second definition with the kArmor flag, whatever its ID.
CGItemDef* CGame::GetItemDefByKind(uint8_t kind, int32_t n) {
  if (!ItemDefs || n < 1) return nullptr;
  int32_t seen = 0;
  for (int32_t id = 1; id <= ItemDefs->GetSize(); ++id) {
    auto* def = RecordAt<CGItemDef>(ItemDefs, id);
    if (!def) continue;
    bool match;
    switch (kind) {
      case 0: match = true; break;
      // Weapons and armor are told by flag, not by Type; 20 gathers weapons, shields and
      // ammunition. Other kinds are compared with Type directly.
      case 6: match = def->IFlags & CGItemDef::kWeapon; break;
      case 7: match = def->IFlags & CGItemDef::kArmor; break;
      case 20:
        match = (def->IFlags & CGItemDef::kWeapon) || def->Type == kItemTypeShield || def->Type == kItemTypeAmmo;
        break;
      default: match = def->Type == kind; break;
    }
    if (match && ++seen == n) return def;
  }
  return nullptr;
}

const char* CGame::GetEquipSlotName(uint8_t slot, CPCObject* character) {
  CPCObject* pc = character ? character : ActivePC;
  uint16_t id = 0;
  const char* empty = "None";
  if (pc) {
    switch (slot) {
      case 6:
        id = pc->Weapon;
        empty = "Hands";
        break;
      case 7:
        id = pc->Armor;
        empty = "Skin";
        break;
      case 8: id = pc->Shield; break;
      case 9: id = pc->Ammo; break;
      case 10: id = pc->ReadySpell; break;
      default: break;
    }
  } else if (slot == 6) {
    empty = "Hands";
  } else if (slot == 7) {
    empty = "Skin";
  }
  CGItemDef* def = id ? RecordAt<CGItemDef>(ItemDefs, id) : nullptr;
  return def && def->Name ? def->Name : empty;
}

// ID 0, an unknown ID and a nameless definition all give None, so the result can go straight into
// a message.
const char* CGame::GetItemDefName(uint16_t defID) {
  CGItemDef* def = defID ? RecordAt<CGItemDef>(ItemDefs, defID) : nullptr;
  return def && def->Name ? def->Name : "None";
}

// Lays the items in the party's cell without testing whether that cell can take them;
// PlaceOverflowItem makes such a test first.
int CGame::CreateGroundItem(uint16_t defID, int32_t quantity) {
  CGItem* item = CreateApplyItem(defID, static_cast<int16_t>(PartyX), static_cast<int16_t>(PartyY));
  if (!item) return 0;
  item->Quantity = quantity;
  return 1;
}

// Returns 1 where nothing can be put down. When the cell has an entry, the kind of the top one
// alone decides and the terrain is not looked at.
int CGame::ItemPlaceBlocked(int32_t x, int32_t y) {
  // No item is put down off the map.
  if (x < 0 || y < 0 || x >= MapWidth || y >= MapHeight) return 1;
  if (QMapEntry* top = QMap ? QMap->GetTop(x, y, 0) : nullptr)
    return top->Kind >= kQMCreature && top->Kind <= kQMLocation ? 1 : 0;
  // A terrain setting of 0 falls back to what the active character's creature can move over.
  uint16_t moveType = ItemTerrainCap;
  if (moveType == 0 && ActivePC && ActivePC->Creature && ActivePC->Creature->Def)
    moveType = ActivePC->Creature->Def->TCap;
  return IsTerrainBlocked(GetTileTerrain(GetMapTile(x, y)), moveType) ? 1 : 0;
}

// Finds a place for items that did not fit: cargo first, then the ground. Returns 1 once they are
// dealt with, even when they are lost, and 0 on an error.
int CGame::PlaceOverflowItem(CGItemDef* def, int32_t count) {
  if (!def) {
    PrintMessage("ERROR (PlaceOverflowItem): Missing param(s)");
    return 0;
  }
  // The character's own vehicle goes before one that stands in the party's cell.
  CGVehicle* vehicle = ActivePC && ActivePC->Vehicle ? ActivePC->Vehicle : GetVehicleAt(PartyX, PartyY, 0);
  if (vehicle && vehicle->Def && vehicle->Def->CargoCap >= 1) {
    CIContainer* cargo = GetVehicleContainer(vehicle);
    if (!cargo) {
      PrintMessage("ERROR (PlaceOverflowItem): Could not create container object");
      return 0;
    }
    // With 10 to place and an excess of 4, 6 go into cargo and 4 go on to the ground; a negative
    // excess counts as none.
    int32_t excess = cargo->GetExcess(def, count, vehicle->Def->CargoCap);
    if (excess < 0) excess = 0;
    if (excess < count) {
      const int32_t stored = count - excess;
      if (!CreateContainerItem(cargo, vehicle->Def->CargoCap, def->DefID, stored)) {
        PrintMessage("ERROR (PlaceOverflowItem): Could not create container item");
        return 0;
      }
      PrintMessage("%d %s placed in cargo", stored, DefName(def));
      if (excess == 0) return 1;
      count = excess;
    }
  }
  uint16_t moveType = ActivePC && ActivePC->Creature && ActivePC->Creature->Def ? ActivePC->Creature->Def->TCap : 0;
  // Terrain or objects that the character could not move onto take no items either, so the rest is
  // gone, and the player is told.
  if (IsMoveBlocked(moveType, PartyX, PartyY)) {
    PrintMessage("%d %s have been lost", count, DefName(def));
    return 1;
  }
  if (!CreateGroundItem(def->DefID, count)) {
    PrintMessage("ERROR (PlaceOverflowItem): Could not create ground item %s", DefName(def));
    return 0;
  }
  PrintMessage("%d %s placed on the ground", count, DefName(def));
  return 1;
}

// Adds to a stack the character already has, found by type; unlike GiveInvItem it fails when there
// is none. What does not fit is laid on the ground first, so a failure there leaves the stack
// unchanged. A count of 0 is accepted.
int CGame::GiveItemByGID(uint16_t itemType, int32_t count) {
  CGItem* item = ActivePC && ActivePC->Inventory ? ActivePC->Inventory->FindByType(itemType) : nullptr;
  if (count < 0 || !item) {
    PrintMessage("ERROR (GiveItemByGID): Failed");
    return 0;
  }
  const int32_t over = count >= 1 ? OverMaxInvItem(item, count) : 0;
  if (over > 0) {
    if (!CreateGroundItem(item->DefID, over)) {
      PrintMessage("ERROR (GiveItemByGID): Could not create ground item %s", DefName(item->Def));
      PrintMessage("ERROR (GiveItemByGID): Failed");
      return 0;
    }
    count -= over;
  }
  if (count >= 1) ApplyIncInvItem(item, count, 0, nullptr);
  // Runs after the stack has changed, so that the status bar is given the new state.
  UpdateSBItemField(item);
  return 1;
}
