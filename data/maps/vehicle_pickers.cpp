// The vehicle pickers of the scripts.
#include "data/maps/vehicle_pickers.h"

#include <cstdlib>

#include "data/definitions/object_defs.h"
#include "data/items/container.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"

namespace {

// Shows a numbered list of vehicles and turns the number typed by the player back into a vehicle.
// Printing and picking both go through Walk, which applies this filter and counts what passes, so
// a number means the same vehicle in both as long as the list and the mode are unchanged.
bool Listed(const CGVehicle* vehicle, uint8_t mode) {
  if (!vehicle) return false;
  if (mode == 1) return vehicle->Def && vehicle->Def->HP != 0;
  if (mode == 2) return vehicle->Def && vehicle->Def->CargoCap != 0;
  return true;
}

// Numbers count listed vehicles, not list positions: if the second of three is filtered out, the
// third gets number 2. The walk ends early when visit returns false.
template <typename Visit>
void Walk(CVPList* vehicles, uint8_t mode, Visit visit) {
  if (!vehicles) return;
  int32_t n = 0;
  for (int32_t pos = 1; pos <= vehicles->GetSize(); ++pos) {
    auto* vehicle = static_cast<CGVehicle*>(static_cast<const CVPList*>(vehicles)->GetList()[pos - 1]);
    if (!Listed(vehicle, mode)) continue;
    if (!visit(vehicle, ++n)) return;
  }
}

}  // namespace

int ListVehicles(CVPList* vehicles, uint8_t mode, int16_t x, int16_t y) {
  int32_t listed = 0;
  Walk(vehicles, mode, [&](CGVehicle* v, int32_t n) {
    listed = n;
    const int dx = v->X - x, dy = v->Y - y;
    // An offset of 0 falls to W or N. From x 10, a vehicle at 7 shows as 3W.
    const char ew = dx > 0 ? 'E' : 'W', ns = dy > 0 ? 'S' : 'N';
    const char* name = v->GetName();
    if (!name) name = "";
    if (mode == 1) {
      // Def is used unchecked here and for mode 2 because Listed has already required it for both.
      PrintMessage("%d: %s %d/%d (%d%c %d%c)", n, name, v->CurHP, v->Def->HP, std::abs(dx), ew, std::abs(dy), ns);
    } else if (mode == 2) {
      const double load = v->Cargo ? v->Cargo->Weight * 0.001 : 0.0;
      PrintMessage("%d: %s %g/%g (%d%c %d%c)", n, name, load, v->Def->CargoCap * 0.001, std::abs(dx), ew, std::abs(dy),
                   ns);
    } else {
      PrintMessage("%d: %s (%d%c %d%c)", n, name, std::abs(dx), ew, std::abs(dy), ns);
    }
    return true;
  });
  return listed;
}

CGVehicle* GetListedVehicle(CVPList* vehicles, uint8_t mode, int32_t number) {
  CGVehicle* found = nullptr;
  Walk(vehicles, mode, [&](CGVehicle* v, int32_t n) {
    // A number below 1 or beyond the last one matches nothing, and the result stays null.
    if (n != number) return true;
    found = v;
    return false;
  });
  return found;
}

CGVehicle* ChooseVehicle(CVPList* vehicles, uint8_t mode, int16_t x, int16_t y) {
  if (ListVehicles(vehicles, mode, x, y) == 0) {
    PrintMessage("You have no vehicles here!");
    return nullptr;
  }
  PrintMessageNNL("Which? ");
  int32_t number = 0;
  if (!InputInt(&number)) return nullptr;
  return GetListedVehicle(vehicles, mode, number);
}
