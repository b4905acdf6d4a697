// The vehicle line of the object lists and the PC file ("V:" with its
// numbers) and the vehicle's own name line ("VNAME:").
#pragma once

#include <cstdio>

class CGVehicle;

// A new vehicle from the rest of the line: object ID, definition ID, X, Y and
// hull points. 0 (nothing made) for an empty rest of line or definition ID
// 0 ("ERROR: Must define type ID").
int LoadVehicleEntry(FILE* file, CGVehicle** vehicle);
// "V: %d %d %d %d %d" and the line end.
int SaveVehicleEntry(FILE* file, const CGVehicle* vehicle);
// "VNAME: "name"" and the line end, when the vehicle has its own name.
int SaveVehicleName(FILE* file, const CGVehicle* vehicle);
