// Stand-in for the services of the inventory, items and vehicles that
// treasure, talk, stores and powers call: small forms of each that keep the
// active character's stacks (with the resistances of what is added), lay
// items on the party's cell and board a vehicle by taking it, and the check
// of a custom inventory order (every order passes). Each goes when its own
// real service is written.
#include <algorithm>
#include <climits>
#include <new>

#include "data/inventory.h"
#include "data/object_defs.h"
#include "data/pc_object.h"
#include "data/pc_res_list.h"
#include "data/placed_objects.h"
#include "framework/messages.h"
#include "framework/vp_list.h"
#include "world/game.h"
#include "world/q_map.h"

namespace {

CGItemDef* ItemDefAt(CVPList* defs, uint16_t id) {
  if (!defs || id < 1 || id > defs->GetSize()) return nullptr;
  return static_cast<CGItemDef*>(defs->GetList()[id - 1]);
}

}  // namespace

CGItem* CGame::GetInvItemObj(uint16_t defID) {
  CGInventory* inv = ActivePC ? ActivePC->Inventory : nullptr;
  CGItemDef* def = ItemDefAt(ItemDefs, defID);
  if (!inv || !def) {
    PrintMessage("ERROR (GetInvItemObj): Could not get item: %d", defID);
    return nullptr;
  }
  if (!inv->Items) {
    inv->Items = new (std::nothrow) CVPList;
    if (!inv->Items || !inv->Items->Init(0)) return nullptr;
  }
  if (defID > inv->Items->GetSize() && !inv->Items->Resize(defID)) return nullptr;
  auto* item = static_cast<CGItem*>(inv->Items->GetList()[defID - 1]);
  if (item) return item;
  item = new (std::nothrow) CGItem;
  if (!item || !item->Init(defID, def)) {
    delete item;
    PrintMessage("ERROR (GetInvItemObj): Could not get item: %d", defID);
    return nullptr;
  }
  item->Quantity = 0;
  inv->Items->Set(defID, item);
  return item;
}

int32_t CGame::OverMaxInvItem(CGItem* item, int32_t count) {
  if (!item) {
    PrintMessage("ERROR (OverMaxInvItem): Missing item object parameter");
    return 0;
  }
  if (count < 1) {
    PrintMessage("ERROR (OverMaxInvItem): Quantity parameter out of range (%d)", count);
    return 0;
  }
  const char* name = item->Def && item->Def->Name ? item->Def->Name : "";
  int64_t over = 0;
  if (item->Def && item->Def->Max) {
    const int64_t excess = static_cast<int64_t>(item->Quantity) - item->Def->Max + count;
    if (excess > 0) {
      PrintMessage("Could not get %d %s (already have %d of %d)", static_cast<int>(excess), name, item->Quantity,
                   static_cast<int>(item->Def->Max));
      over = excess;
    }
  }
  if (EncumbranceOn && ActivePC && item->Def && item->Def->Weight) {
    const int64_t fit = (static_cast<int64_t>(ActivePC->MaxWeight) - ActivePC->Weight) / item->Def->Weight;
    if (fit < count) {
      const int64_t heavy = count - fit;
      PrintMessage("Could not get %d %s (too heavy)", static_cast<int>(heavy), name);
      over = std::max(over, heavy);
    }
  }
  return static_cast<int32_t>(std::min<int64_t>(over, count));
}

CGItem* CGame::ApplyIncInvItem(CGItem* item, int32_t count, int16_t, CGVehicle*) {
  if (!item || count < 1) return nullptr;
  if (ActivePC) CheckAddItemPCRes(&ActivePC->Resistances, item, ResistanceGroups);
  item->Quantity = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(item->Quantity) + count, INT32_MAX));
  if (EncumbranceOn && ActivePC && item->Def)
    ActivePC->Weight = static_cast<int32_t>(ActivePC->Weight + static_cast<int64_t>(item->Def->Weight) * count);
  return item;
}

int CGame::DecInvItemQty(CGItem* item, int32_t count) {
  if (!item || item->Quantity < count) return 0;
  item->Quantity -= count;
  if (EncumbranceOn && ActivePC && item->Def) {
    ActivePC->Weight = static_cast<int32_t>(ActivePC->Weight - static_cast<int64_t>(item->Def->Weight) * count);
    VerifyWeight();
  }
  return 1;
}

int CGame::GiveInvItem(uint16_t defID, int32_t count) {
  CGItem* stack = GetInvItemObj(defID);
  if (!stack) return 0;
  const int32_t over = OverMaxInvItem(stack, count);
  if (over > 0) {
    if (!CreateGroundItem(defID, over)) {
      PrintMessage("ERROR (GiveInvItem): Could not create ground item %s", stack->Def->Name ? stack->Def->Name : "");
      return 0;
    }
    count -= over;
  }
  if (count >= 1) ApplyIncInvItem(stack, count, 0, nullptr);
  return 1;
}

CGItem* CGame::CreateItem(uint16_t defID) {
  CGItemDef* def = ItemDefAt(ItemDefs, defID);
  auto* item = def ? new (std::nothrow) CGItem : nullptr;
  if (!item || !item->Init(0, def)) {
    delete item;
    PrintMessage("ERROR (CreateItem): Could not create item %d", defID);
    return nullptr;
  }
  return item;
}

int CGame::CreateGroundItem(uint16_t defID, int32_t quantity) {
  CGItem* item = CreateItem(defID);
  if (!item) return 0;
  item->Quantity = quantity;
  item->X = static_cast<int16_t>(PartyX);
  item->Y = static_cast<int16_t>(PartyY);
  int32_t pos = 0;
  if (!ItemList || !ItemList->AddGrow(&pos, item, 16)) {
    delete item;
    return 0;
  }
  item->ObjID = static_cast<uint16_t>(pos);
  if (QMap) PlaceObjectOnMap(PartyX, PartyY, item->Def->Tile, item->Def->VTile, kQMItem, item->ObjID);
  return 1;
}

int CGame::PlaceOverflowItem(CGItemDef* def, int32_t count) {
  return def && count > 0 ? CreateGroundItem(def->DefID, count) : 0;
}

int CGame::GiveItemByGID(uint16_t itemType, int32_t count) {
  CGItem* item = ActivePC && ActivePC->Inventory ? ActivePC->Inventory->FindByType(itemType) : nullptr;
  if (!item) return 0;
  return ApplyIncInvItem(item, count, 0, nullptr) ? 1 : 0;
}

CGVehicle* CGame::CreateVehicle(uint16_t defID) {
  CGVehicleDef* def = VehicleDefs && defID >= 1 && defID <= VehicleDefs->GetSize()
                          ? static_cast<CGVehicleDef*>(VehicleDefs->GetList()[defID - 1])
                          : nullptr;
  auto* vehicle = def ? new (std::nothrow) CGVehicle : nullptr;
  if (!vehicle || !vehicle->Init(0, def)) {
    delete vehicle;
    PrintMessage("ERROR (CreateVehicle): Could not create vehicle object");
    return nullptr;
  }
  return vehicle;
}

int CGame::BoardVehicle(CGVehicle* vehicle) {
  if (!vehicle || !ActivePC || ActivePC->Vehicle) return 0;
  ActivePC->Vehicle = vehicle;
  return 1;
}

int CGame::CheckInvOrderList() { return 1; }
