// The trigger-list file "DATA%d\triglist%d.dat" with its loader and free
// routines, and the trigger save "trigsave%d.dat" of a save directory.
#pragma once

#include <cstddef>
#include <cstdint>

class CQMap;
class CVPIList;
class CVPList;

// Reads "DATA%d\triglist%d.dat" through LoadTriggerListFile.
CVPIList* LoadTriggerList(uint16_t scenario, uint16_t number, CQMap* qmap, CVPList** zones);
// One trigger-list file: the new list (null when the file holds none or on
// failure); the zone list goes to *zones when a place is given (null when the
// file has none). Cell triggers are marked in qmap.
CVPIList* LoadTriggerListFile(const char* path, uint16_t scenario, CQMap* qmap, CVPList** zones);
// Each deletes every element (a trigger with its script), then the list.
void FreeTriggerList(CVPIList* list);
void FreeTriggerZoneList(CVPList* list);

// "%s\trigsave%d.dat" of the slot's save directory; 0 and an empty out when
// it does not fit.
int GetTrigSavePath(char* out, size_t outSize, uint16_t slot, uint16_t number);
// Writes the trigger save of the list into the slot's save directory; 1, or
// 0 when the list or the map is missing or the file cannot be written. A
// list number of 0 writes nothing.
int SaveTriggerList(uint16_t slot, uint16_t number, CVPIList* list, CQMap* qmap);
// The same into a file at path (the save's writer stages its files).
int SaveTriggerListFile(const char* path, CVPIList* list, CQMap* qmap);
// Applies the slot's trigger save to a list freshly loaded from the
// scenario. A missing file is no error. The whole file is checked before
// the list or the map is touched, so a refused save leaves both as loaded.
int LoadSavedTriggerList(uint16_t slot, uint16_t number, CVPIList* list, CQMap* qmap);
int LoadSavedTriggerListFile(const char* path, CVPIList* list, CQMap* qmap);
