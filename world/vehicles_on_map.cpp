// Vehicles made during play and put on the current map.
#include <new>

#include "data/object_defs.h"
#include "data/placed_objects.h"
#include "data/record_list.h"
#include "framework/messages.h"
#include "framework/vp_list.h"
#include "world/game.h"
#include "world/q_map.h"

// Makes a vehicle, gives it a list slot and puts it on the map as one step, deleting it and
// returning null if any stage after the allocation fails.
CGVehicle* CGame::CreateApplyVehicle(uint16_t defID, int16_t x, int16_t y) {
  auto* vehicle = new (std::nothrow) CGVehicle;
  if (!vehicle) {
    PrintMessage("ERROR (CreateApplyVehicle): Could not create vehicle object");
    return nullptr;
  }
  auto fail = [&](const char* message, int32_t slot) -> CGVehicle* {
    PrintMessage("%s", message);
    // A positive slot means the list already holds the craft, so the slot is emptied before the
    // object goes.
    if (slot > 0) VehicleList->Set(slot, nullptr);
    delete vehicle;
    return nullptr;
  };
  if (!VehicleDefs) return fail("ERROR (SetUpVehicle): Undefined vehicle definition list", 0);
  auto* def = RecordAt<CGVehicleDef>(VehicleDefs, defID);
  if (!def) {
    // This message needs the definition number, which the lambda cannot format, so the craft is
    // deleted here directly.
    PrintMessage("ERROR (SetUpVehicle): Could not get definition %d", defID);
    delete vehicle;
    return nullptr;
  }
  if (!vehicle->Init(0, def)) return fail("ERROR (SetUpVehicle): Init failed", 0);
  if (!VehicleList) return fail("ERROR (CreateApplyVehicle): Undefined vehicle list", 0);
  int32_t slot = 0;
  if (!VehicleList->AddGrow(&slot, vehicle, 10))
    return fail("ERROR (CreateApplyVehicle): Could not add vehicle to list", 0);
  // The map entry is made with this number, so it must be set first.
  vehicle->ObjID = static_cast<uint16_t>(slot);
  vehicle->X = x;
  vehicle->Y = y;
  if (!PlaceObjectOnMap(x, y, def->Tile, def->VTile, kQMVehicle, vehicle->ObjID))
    return fail("ERROR (CreateApplyVehicle): Could not push vehicle to map", slot);
  return vehicle;
}
