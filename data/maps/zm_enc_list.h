// The encounters a zoom-map fight left behind, kept per map under the list
// ID of the outer creature, and their save file "egsave<map>.dat".
#pragma once

#include <cstdint>

class CVPList;
class CVPILinkedList;

struct ZMEncInfo {
  CVPList* SpecList = nullptr;  // owned kind list (CSpecPair), may be null
  uint16_t ZMOrigTotal = 0;     // the group's total when the fight began
};

// Writes the list to the file; a null list writes nothing and answers 1.
// 0 (printed) when the file cannot be opened or written.
int SaveZMEncListFile(const char* path, const CVPILinkedList* list);
// The save directory's "egsave<map>.dat" of the data set.
int GetZMEncSavePath(char* out, unsigned outSize, uint16_t dataSet, uint16_t map);
int SaveZMEncList(uint16_t dataSet, uint16_t map, const CVPILinkedList* list);
// The list read back, or null (a missing file, or any error: printed).
CVPILinkedList* LoadZMEncListFile(const char* path);
CVPILinkedList* LoadZMEncList(uint16_t dataSet, uint16_t map);
// Deletes every record with its kind list, the nodes and the list.
void FreeZMEncList(CVPILinkedList* list);
void FreeZMEncInfo(ZMEncInfo* info);
// Removes and deletes the record of that ID (nothing when there is none).
void RemoveZMEncInfo(CVPILinkedList* list, uint16_t id);
void DumpZMEncList(const CVPILinkedList* list);
