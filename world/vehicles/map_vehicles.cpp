// Vehicles made from their definitions, made during play and put on the
// current map, placed on the map, found on a cell, and the readied ammunition
// of a vehicle's weapon.
#include <new>
#include <vector>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/container.h"
#include "data/keyword_tables.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/lists/vp_linked_list.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/maps/q_map.h"

// Turns a numbered definition into a vehicle, registers it for play and lets the player choose
// ammunition from the craft's cargo. Both creators allocate a bare object and send it through
// SetUpVehicle, which reports a failure but leaves the object to its caller to delete.
// CreateVehicle returns a craft that is in neither the vehicle list nor the map.
// CreateApplyVehicle takes a list slot first, because the map entry refers to the craft by that
// number.
int CGame::SetUpVehicle(CGVehicle* vehicle, uint16_t defID) {
  if (!VehicleDefs) {
    PrintMessage("ERROR (SetUpVehicle): Undefined vehicle definition list");
    return 0;
  }
  CGVehicleDef* def = RecordAt<CGVehicleDef>(VehicleDefs, defID);
  if (!def) {
    PrintMessage("ERROR (SetUpVehicle): Could not get definition %d", defID);
    return 0;
  }
  if (!vehicle || !vehicle->Init(0, def)) {
    PrintMessage("ERROR (SetUpVehicle): Init failed");
    return 0;
  }
  return 1;
}

CGVehicle* CGame::CreateVehicle(uint16_t defID) {
  auto* vehicle = new (std::nothrow) CGVehicle;
  if (!vehicle) {
    PrintMessage("ERROR (CreateVehicle): Could not create vehicle object");
    return nullptr;
  }
  if (!SetUpVehicle(vehicle, defID)) {
    delete vehicle;
    return nullptr;
  }
  return vehicle;
}

CGVehicle* CGame::CreateApplyVehicle(uint16_t defID, int16_t x, int16_t y) {
  auto* vehicle = new (std::nothrow) CGVehicle;
  if (!vehicle) {
    PrintMessage("ERROR (CreateApplyVehicle): Could not create vehicle object");
    return nullptr;
  }
  auto fail = [&](const char* message, int32_t slot) -> CGVehicle* {
    if (message) PrintMessage("%s", message);
    // Slot 0 means the craft never entered the list, which also covers a null VehicleList. A
    // positive slot must be emptied before the delete, or the list would keep a dangling pointer.
    if (slot > 0) VehicleList->Set(slot, nullptr);
    delete vehicle;
    return nullptr;
  };
  if (!SetUpVehicle(vehicle, defID)) return fail(nullptr, 0);
  if (!VehicleList) return fail("ERROR (CreateApplyVehicle): Undefined vehicle list", 0);
  int32_t slot = 0;
  // The list keeps the capacity its object-list file declared.
  if (!VehicleList->Add(&slot, vehicle))
    return fail("ERROR (CreateApplyVehicle): Could not add vehicle to list", 0);
  // Set before the map call, which passes ObjID on as the entry's link back to this list slot.
  vehicle->ObjID = static_cast<uint16_t>(slot);
  vehicle->X = x;
  vehicle->Y = y;
  if (!PlaceObjectOnMap(x, y, vehicle->Def->Tile, vehicle->Def->VTile, kQMVehicle, vehicle->ObjID))
    return fail("ERROR (CreateApplyVehicle): Could not push vehicle to map", slot);
  return vehicle;
}

// Returns 0 only when the chosen ammunition has no definition. Missing cargo, a failed read or a
// number out of range returns 1 and leaves Ammo as it was.
int CGame::ReadyVehicleAmmo() {
  CGVehicle* vehicle = ActivePC ? ActivePC->Vehicle : nullptr;
  CIContainer* cargo = vehicle ? vehicle->Cargo : nullptr;
  if (!cargo || !cargo->Contents || !cargo->Contents->GetHead()) {
    PrintMessage("You have no cargo");
    return 1;
  }
  std::vector<uint16_t> matches;
  PrintMessage("0: Unready");
  for (CVPLLNode* node = cargo->Contents->GetHead(); node; node = node->next) {
    auto* item = static_cast<CGItem*>(node->item);
    if (!item || !item->Def || item->Def->Type != kItemTypeAmmo) continue;
    bool seen = false;
    // Several stacks of one definition give one choice: DefIDs 7, 9, 7 are listed as 1 for 7 and 2
    // for 9.
    for (uint16_t id : matches) seen = seen || id == item->DefID;
    if (seen) continue;
    matches.push_back(item->DefID);
    PrintMessage("%d: %s", static_cast<int>(matches.size()), item->Def->Name ? item->Def->Name : "");
  }
  PrintMessageNNL("? ");
  int32_t number = 0;
  if (!InputInt(&number) || number < 0 || number > static_cast<int32_t>(matches.size())) return 1;
  if (number == 0) {
    vehicle->Ammo = 0;
    PrintMessage("%s ready.", "No ammo");
    return 1;
  }
  // Choices count from 1, so answer 2 reads matches[1].
  const uint16_t id = matches[static_cast<size_t>(number - 1)];
  CGItemDef* def = RecordAt<CGItemDef>(ItemDefs, id);
  if (!def) {
    PrintMessage("ERROR (ReadyVehicleAmmo): Could not get def %d", id);
    return 0;
  }
  vehicle->Ammo = id;
  PrintMessage("%s ready.", def->Name ? def->Name : "");
  return 1;
}
