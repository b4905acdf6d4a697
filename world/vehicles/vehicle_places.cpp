// Vehicles put back on the current map and found on its cells.
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/lists/vp_list.h"
#include "world/game.h"
#include "world/maps/q_map.h"

// Puts a craft into the vehicle list and onto the map, and leads back from a cell to the craft
// through the slot number held by its map entry.
int CGame::PlaceVehicle(CGVehicle* vehicle, int32_t x, int32_t y) {
  int32_t slot = 0;
  if (!ReserveVehicleSlot(vehicle, &slot)) return 0;
  return PlaceVehicleInSlot(vehicle, slot, x, y);
}

CGVehicle* CGame::GetVehicleAt(int32_t x, int32_t y, uint8_t offMapCheck) {
  return GetVehicleByQMapEntry(GetQMapEntry(x, y, 0, offMapCheck));
}

CGVehicle* CGame::GetVehicleByQMapEntry(const QMapEntry* entry) {
  // The ID is used as a VehicleList slot only after the kind matches.
  if (!entry || entry->Kind != kQMVehicle) return nullptr;
  return RecordAt<CGVehicle>(VehicleList, entry->ID);
}
