// The compound lines of a vehicle ("V:", "VNAME:") and of a container's
// contents ("INV:", "INVEX:" and the continuation lines of its items, up to
// "END"), read from a data file and written to an open file.
#pragma once

#include <cstdio>

class CDataFileReader;
class CGVehicle;
class CIContainer;

// The rest of the "V:" line ("%hu %hu %hu %hu %hu": ID, definition ID, x, y,
// hit points) as a new vehicle in *vehicle; the line break stays unread.
// 0 for an empty rest or a definition ID of 0.
int LoadVehicleEntry(CDataFileReader* reader, CGVehicle** vehicle);
// "V: %d %d %d %d %d" and, when it has its own name, "VNAME: "%s"".
int SaveVehicleEntry(FILE* file, const CGVehicle* vehicle);
int SaveVehicleName(FILE* file, const CGVehicle* vehicle);

// After the "INV:" key: the weight, the entries of the rest of the line and
// the lines up to "END", as a new container in *container. 0 (nothing
// handed out) on any error.
int LoadContainerEntries(CDataFileReader* reader, CIContainer** container);
// "INV: %d" with the weight, the items, then "END".
int SaveContainerEntries(FILE* file, const CIContainer* container);
