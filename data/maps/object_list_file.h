// The object lists of map data files (creatures C, locations L, vehicles V,
// items I): reading one kind's list, creating a save or buffer file and
// appending a list to it.
#pragma once

#include <cstdint>

class CVPList;

// Reads the list of one kind from the file at path into a new list in *list.
// 0 (nothing handed out) when the file or its list header is missing or the
// list cannot be read.
int LoadObjectList(CVPList** list, char kind, const char* path);
// DATA<n>\map<map>.dat, DATA<n>\<name>.dat, save\Default<slot>\map<map>.dat,
// save\Buffer<group>\map<map>.dat.
int LoadObjectListDataMap(CVPList** list, char kind, uint16_t dataSet, uint16_t map);
int LoadObjectListDataNamed(CVPList** list, char kind, uint16_t dataSet, const char* name);
int LoadObjectListSaveMap(CVPList** list, char kind, uint16_t slot, uint16_t map);
int LoadObjectListBufferMap(CVPList** list, char kind, uint16_t group, uint16_t map);

// Creates (truncates) the file with the data-file header line.
int CreateOLSaveFile(const char* path);
int CreateOLBufferFile(uint16_t group, uint16_t map);

// Appends the list of the kind to the file; a null list writes nothing.
int SaveObjectList(const CVPList* list, char kind, const char* path);
int SaveObjectListSaveMap(const CVPList* list, char kind, uint16_t slot, uint16_t map);
int SaveObjectListBufferMap(const CVPList* list, char kind, uint16_t group, uint16_t map);
