// Reading and writing the vehicle line and the vehicle's own name.
#include "data/maps/vehicle_line.h"

#include <new>

#include "data/maps/placed_objects.h"
#include "framework/text/field_readers.h"
#include "framework/text/messages.h"
#include "framework/text/text_scan.h"

// Converts vehicles to and from their text lines, with the five numbers in the same order both
// ways. Reading starts behind the keyword, which the caller has already consumed, while writing
// puts the keyword out itself. On success the caller receives the new vehicle through the pointer.
int LoadVehicleEntry(FILE* file, CGVehicle** vehicle) {
  if (vehicle) *vehicle = nullptr;
  if (!file || !vehicle) return 0;
  const char* rest = ReadRestOfLine(file);
  if (!rest) return 0;
  int64_t v[5] = {0, 0, 0, 0, 0};
  ParseNumbers(rest, v, 5);
  // Tested before anything is allocated, and in the 16-bit form that is stored as DefID.
  if (ToU16(v[1]) == 0) {
    PrintMessage("ERROR: Must define type ID");
    return 0;
  }
  auto* made = new (std::nothrow) CGVehicle;
  if (!made) return 0;
  made->ObjID = ToU16(v[0]);
  made->DefID = ToU16(v[1]);
  made->X = ToS16(v[2]);
  made->Y = ToS16(v[3]);
  made->CurHP = ToU16(v[4]);
  *vehicle = made;
  return 1;
}

int SaveVehicleEntry(FILE* file, const CGVehicle* vehicle) {
  if (!file || !vehicle) return 0;
  return fprintf(file, "V: %d %d %d %d %d\n", vehicle->ObjID, vehicle->DefID, vehicle->X, vehicle->Y, vehicle->CurHP) >
                 0
             ? 1
             : 0;
}

int SaveVehicleName(FILE* file, const CGVehicle* vehicle) {
  if (!file || !vehicle) return 0;
  // Having no own name is not an error, so nothing is written and the answer is still 1.
  if (!vehicle->VName) return 1;
  return fprintf(file, "VNAME: \"%s\"\n", vehicle->VName) > 0 ? 1 : 0;
}
