// The loading of maps from "MAPSET.dat" and lone grid files, and the saving of a map's grid into the save directory.
#pragma once

#include <cstddef>
#include <cstdint>

class CGMap;

// The map set first, then the lone grid "DATA%d\%d.map". 1 and a new map, or 0.
int LoadCreateMap(CGMap** map, uint16_t dataSet, uint16_t mapNumber);
// The map's block of "DATA%d\MAPSET.dat"; 0 (with only a debug line) when the
// file cannot be opened, 0 after a failed load. A grid saved in the save
// directory is taken before the scenario's.
int LoadCreateMapMS(CGMap** map, uint16_t dataSet, uint16_t mapNumber);
// A map with the number and the grid "DATA%d\%d.map" and nothing else.
int LoadCreateMapSingle(CGMap** map, uint16_t dataSet, uint16_t mapNumber);
// Writes the map's grid to its saved-map path.
int SaveMap(const CGMap* map, uint16_t dataSet);
// "save\Default%d\%d.map" into out (outSize bytes); 0 and an empty out when it does not fit.
int GetSavedMapPath(char* out, size_t outSize, uint16_t dataSet, uint16_t mapNumber);
