// The vector-tile set file (VTSET.dat), the loading of a data set's two first-person sets, and the free routines of
// tile sets.
#pragma once

#include <cstdint>

class CVPIList;

// Reads "directory\fileName": the set, or null (silently when the file cannot
// be opened, else after "ERROR (LoadCreateVTileSet): Failed" with the set
// made so far freed).
CVPIList* LoadCreateVTileSet(const char* directory, const char* fileName);
// "VFSET.dat" and then "VTSET.dat" of "DATA%d"; 1 with both stored, else 0
// with neither (the frame set is freed when the tile set fails).
int LoadCreateVFVTSets(CVPIList** tileSet, CVPIList** frameSet, int dataNumber);
// Deletes every tile (each a CVTile) and the set; null is ignored.
void FreeVTileSet(CVPIList* set);
// Takes the tile of the ID out of the set and deletes it; 0 for a null set,
// ID 0 or an ID no tile has.
int RemoveVTile(CVPIList* set, uint16_t tileID);
