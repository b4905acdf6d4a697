// Stand-ins for the loaders of the definition tables that are not written
// yet (classes, races and genders, stores, treasure). Each leaves its
// table null, which every user reads as "no
// definitions of this kind"; each goes when its own loader is written.
#pragma once

#include <cstdint>

class CVPList;
class CVPIList;
class CVPTList;

CVPIList* LoadClassList(uint16_t scenarioNum, const char* section);
void FreeClassDefList(CVPIList* list);

int LoadStoreDefsDefault(CVPTList** list, uint16_t scenarioNum);
void FreeStoreDefs(CVPTList* list);

int LoadTreasureDefsDefault(CVPList** list, uint16_t scenarioNum);
void FreeTreasureDefs(CVPList* list);

CVPList* LoadTreasureExFileDefault(uint16_t scenarioNum);
// FreeTreasureExDefs is the real one of data/treasure_ex_table.h.
