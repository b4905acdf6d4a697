// The game's operations on the active character's inventory: giving, taking
// and counting items within the largest stack and the weight limit, vehicles
// carried as items, and the containers made for items and cargo.
#include <algorithm>
#include <new>

#include "data/characters/pc_object.h"
#include "data/characters/pc_res_list.h"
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

// Sums are made in 64 bits and brought back here, so a result out of range stops at the limit
// instead of wrapping round.
int32_t ClampI32(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v); }

}  // namespace

// One message covers both a missing character or inventory and a failed lookup, so callers need
// only test for null.
CGItem* CGame::GetInvItemObj(uint16_t defID) {
  CGItem* item = ActivePC && ActivePC->Inventory ? ActivePC->Inventory->GetOrCreate(defID, defID) : nullptr;
  if (!item) PrintMessage("ERROR (GetInvItemObj): Could not get item: %d", defID);
  return item;
}

// Adds the whole count or refuses it. Callers that want to give what fits first ask OverMaxInvItem
// and lower the count. A count below 1, or a missing definition or character, gives null without a
// message.
CGItem* CGame::ApplyIncInvItem(CGItem* item, int32_t count, int16_t charges, CGVehicle* vehicle) {
  if (!item) {
    PrintMessage("ERROR (ApplyIncInvItem): Item object param may not be empty");
    return nullptr;
  }
  CGItemDef* def = item->Def;
  CPCObject* pc = ActivePC;
  if (!def || !pc || count < 1) return nullptr;
  // A Max of 0 means no stack limit. With 8 held, a Max of 10 and a count of 5 the message names 3
  // pieces, yet none of the 5 is added.
  if (def->Max != 0 && static_cast<int64_t>(item->Quantity) + count > def->Max) {
    PrintMessage("Could not get %d %s (already have %d of %d)",
                 ClampI32(static_cast<int64_t>(item->Quantity) + count - def->Max), DefName(def), item->Quantity,
                 static_cast<int32_t>(def->Max));
    return nullptr;
  }
  if (EncumbranceOn && static_cast<int64_t>(pc->Weight) + static_cast<int64_t>(def->Weight) * count > pc->MaxWeight) {
    PrintMessage("Too heavy!");
    return nullptr;
  }
  if (def->Type == kItemTypeVehicle) {
    const bool holds = item->ContentsKind == kItemTypeVehicle && item->Contents;
    if (vehicle) {
      // A stack holds one vehicle object; a second would be lost.
      if (holds) {
        PrintMessage("ERROR (ApplyIncInvItem): Item already holds a vehicle");
        return nullptr;
      }
      item->SetContents(kItemTypeVehicle, vehicle);
    } else if (!holds) {
      // A vehicle item that comes without its vehicle, as from GiveInvItem, gets a new one made
      // from the definition's RefID, unless the stack already holds one.
      CGVehicle* made = CreateVehicle(def->RefID);
      if (!made) {
        PrintMessage("ERROR (Inventory): Could not create vehicle: %d", def->RefID);
        return nullptr;
      }
      item->SetContents(kItemTypeVehicle, made);
    }
  }
  // Takes the address of count and may change it, so it has to run before the quantity and the
  // weight are updated.
  if (!CombineItemCharges(&count, item, charges)) return nullptr;
  // Resistances are added only when an empty stack gets its first pieces, so the test must come
  // before the quantity changes. SubInvItemQty takes them off again when the stack runs out.
  if (item->Quantity < 1) CheckAddItemPCRes(&pc->Resistances, item, ResistanceGroups);
  item->Quantity = ClampI32(static_cast<int64_t>(item->Quantity) + count);
  // The weight of the pieces really added: the charge merge may have joined
  // two partly used pieces into one.
  if (EncumbranceOn)
    pc->Weight = ClampI32(static_cast<int64_t>(pc->Weight) + static_cast<int64_t>(def->Weight) * count);
  return item;
}

// Tells how many of count cannot be taken, from 0 up to count, and changes nothing itself. Without
// a definition none can be taken; a missing item or a count below 1 gives 0 and an error message.
int32_t CGame::OverMaxInvItem(CGItem* item, int32_t count) {
  if (!item) {
    PrintMessage("ERROR (OverMaxInvItem): Missing item object parameter");
    return 0;
  }
  if (count < 1) {
    PrintMessage("ERROR (OverMaxInvItem): Quantity parameter out of range (%d)", count);
    return 0;
  }
  CGItemDef* def = item->Def;
  if (!def) return count;
  int64_t over = 0;
  // With 8 held, a Max of 10 and a count of 5 the excess is 3. With 12 already held it would be 7,
  // which is cut to the 5 asked for.
  const int64_t excess = static_cast<int64_t>(item->Quantity) - def->Max + count;
  if (def->Max != 0 && excess > 0) {
    over = std::min<int64_t>(excess, count);
    PrintMessage("Could not get %d %s (already have %d of %d)", static_cast<int32_t>(over), DefName(def),
                 item->Quantity, static_cast<int32_t>(def->Max));
  }
  if (EncumbranceOn && def->Weight != 0 && ActivePC) {
    // Room for 25 and a piece weight of 10 let 2 pieces fit, so 3 of 5 are too heavy. The larger
    // of the two shortfalls is kept, not their sum, since one piece can break both limits.
    const int64_t room = static_cast<int64_t>(ActivePC->MaxWeight) - ActivePC->Weight;
    const int64_t fit = room < 0 ? 0 : room / def->Weight;
    if (fit < count) {
      const int64_t heavy = count - fit;
      PrintMessage("Could not get %d %s (too heavy)", static_cast<int32_t>(heavy), DefName(def));
      over = std::max(over, heavy);
    }
  }
  return static_cast<int32_t>(over);
}

// Takes the whole count or nothing: 0 means that too few are held or the count is negative.
int CGame::DecInvItemQty(CGItem* item, int32_t count) {
  if (!item || item->Quantity < count || count < 0) return 0;
  SubInvItemQty(item, count);
  return 1;
}

// Takes one piece without the quantity test of DecInvItemQty.
void CGame::DecInvItem(CGItem* item) { SubInvItemQty(item, 1); }

// Keeps quantity, weight and resistances in step. It does not test that enough pieces are held, so
// callers do that first where it matters. An emptied stack is not deleted here; it stays with a
// quantity of 0.
void CGame::SubInvItemQty(CGItem* item, int32_t count) {
  if (!item) return;
  item->Quantity -= count;
  if (EncumbranceOn && ActivePC && item->Def) {
    ActivePC->Weight =
        ClampI32(static_cast<int64_t>(ActivePC->Weight) - static_cast<int64_t>(item->Def->Weight) * count);
    VerifyWeight();
  }
  if (item->Quantity < 1 && ActivePC) RemoveItemPCRes(ActivePC->Resistances, item);
}

// Works like DecInvItem but leaves the character's resistances alone, even when the last piece
// goes.
void CGame::DecInvItemNoRes(CGItem* item) {
  if (!item) return;
  --item->Quantity;
  if (EncumbranceOn && ActivePC && item->Def) {
    ActivePC->Weight -= static_cast<int32_t>(item->Def->Weight);
    VerifyWeight();
  }
}

// Acts only on a negative weight, which means that the running total no longer matches the
// inventory. The weight is then counted anew, and a count above MaxWeight is replaced by 0.
void CGame::VerifyWeight() {
  CPCObject* pc = ActivePC;
  if (!pc || pc->Weight >= 0) return;
  PrintMessage("ERROR (VerifyWeight): Inventory weight has attempted to drop to %d; recalculating", pc->Weight);
  pc->Weight = GetInvWeight(pc->Inventory);
  if (pc->Weight > pc->MaxWeight) {
    PrintMessage("ERROR (VerifyWeight): Inventory weight %d greater than maximum of %d; using 0", pc->Weight,
                 pc->MaxWeight);
    pc->Weight = 0;
  }
}

// Moves a vehicle from the map into an inventory stack. The stack takes it first, as that step can
// be refused for count or weight; only then does it leave its cell and its list slot. Only a
// finished move ends the player's turn.
int CGame::GetVehicleAsItem(CGVehicle* vehicle) {
  if (!vehicle) return 0;
  // An ItemDef of 0 means that this vehicle has no item form to carry.
  if (!vehicle->Def || vehicle->Def->ItemDef == 0) {
    PrintMessage("WHAT?");
    return CMDPrompt();
  }
  const char* name = vehicle->GetName() ? vehicle->GetName() : "";
  PrintMessage("%s", name);
  CGItem* stack = GetInvItemObj(vehicle->Def->ItemDef);
  if (!stack) {
    PrintMessage("Could not get %s", name);
    return CMDPrompt();
  }
  // ObjID is used below to clear a cell entry and a list slot, so the slot must really hold this
  // vehicle.
  if (RecordAt<CGVehicle>(VehicleList, vehicle->ObjID) != vehicle) return 0;
  if (!ApplyIncInvItem(stack, 1, 0, vehicle)) return CMDPrompt();
  // The vehicle's own entry leaves its cell, whatever lies above it; when it
  // cannot, the stack gives the vehicle back so that the map keeps it.
  if (!RemoveObjectFromMap(vehicle->X, vehicle->Y, kQMVehicle, vehicle->ObjID)) {
    // The vehicle is detached before the piece is taken back, so that the list of the map alone
    // holds it again.
    stack->Contents = nullptr;
    stack->ContentsKind = 0;
    SubInvItemQty(stack, 1);
    return 0;
  }
  // The slot is emptied without deleting the object, which now lives on as the contents of the
  // stack.
  VehicleList->Set(vehicle->ObjID, nullptr);
  RedrawPending = 1;
  return EndPlayerTurn();
}

// Gives what fits and lays the rest on the ground at the party's place. With 5 given and 3 over, 3
// are laid down and 2 go to the stack. A count below 1 gives nothing and still returns 1.
int CGame::GiveInvItem(uint16_t defID, int32_t count) {
  CGItem* stack = GetInvItemObj(defID);
  if (!stack) return 0;
  const int32_t over = count >= 1 ? OverMaxInvItem(stack, count) : 0;
  if (over > 0) {
    // The ground part comes first, so a failure here leaves the inventory as it was.
    if (!CreateGroundItem(stack->DefID, over)) {
      PrintMessage("ERROR (GiveInvItem): Could not create ground item %s", DefName(stack->Def));
      return 0;
    }
    count -= over;
  }
  if (count >= 1) ApplyIncInvItem(stack, count, 0, nullptr);
  return 1;
}

int CGame::ListPCInvItems(uint8_t style, uint8_t filterClass) {
  return ListInvItems(ActivePC ? ActivePC->Inventory : nullptr, style, filterClass, InvOrderList);
}

// Uses the same inventory and InvOrderList as ListPCInvItems, so a number picked from that list
// belongs with the filterClass it was listed under.
CGItem* CGame::GetPCInvListItem(uint8_t filterClass, int32_t number) {
  return GetInvListItem(ActivePC ? ActivePC->Inventory : nullptr, filterClass, number, InvOrderList);
}

// Makes a stack and hands it to the container. The callers here only test the result for null.
CGItem* CGame::CreateContainerItem(CIContainer* container, int32_t capacity, uint16_t defID, int32_t count) {
  if (!container) {
    PrintMessage("ERROR (CreateContainerItem): Missing container object");
    return nullptr;
  }
  CGItem* stack = CreateItem(defID);
  if (!stack) return nullptr;
  stack->Quantity = count;
  // A stack that the container refuses still belongs to this method and has to be deleted.
  if (!container->Add(stack, capacity)) {
    PrintMessage("ERROR (CreateContainerItem): Failed to create %d %s", count, DefName(stack->Def));
    delete stack;
    return nullptr;
  }
  return stack;
}

// Cargo space is made on first demand. It is attached to the vehicle only after Create succeeds,
// so a vehicle never holds a half-made container from here.
CIContainer* CGame::GetVehicleContainer(CGVehicle* vehicle) {
  if (!vehicle) return nullptr;
  if (vehicle->Cargo) return vehicle->Cargo;
  auto* cargo = new (std::nothrow) CIContainer;
  if (!cargo) {
    PrintMessage("ERROR (GetVehicleContainer): Could not create container object");
    return nullptr;
  }
  if (!cargo->Create()) {
    PrintMessage("ERROR (GetVehicleContainer): Could not init container object");
    delete cargo;
    return nullptr;
  }
  vehicle->Cargo = cargo;
  return cargo;
}

// Loads the whole count or nothing: 1 when stored, 2 when there is too little room, 0 on an error.
// PlaceOverflowItem is the one that splits a count.
int CGame::GiveCargo(CGVehicle* vehicle, uint16_t defID, int32_t count) {
  CGItemDef* def = RecordAt<CGItemDef>(ItemDefs, defID);
  if (!def || !vehicle || !vehicle->Def) {
    PrintMessage("ERROR (GiveCargo): Failed");
    return 0;
  }
  CIContainer* cargo = GetVehicleContainer(vehicle);
  if (!cargo) return 0;
  if (cargo->GetExcess(def, count, vehicle->Def->CargoCap) > 0) {
    PrintMessage("There is not enough room");
    return 2;
  }
  if (!CreateContainerItem(cargo, vehicle->Def->CargoCap, defID, count)) {
    PrintMessage("ERROR (GiveCargo): Failed");
    return 0;
  }
  return 1;
}
