// Stand-ins for the loaders of the definition tables that are not written
// yet (classes, races and genders). Each leaves its table null, which every
// user reads as "no definitions of this kind"; each goes when its own loader
// is written.
#pragma once

#include <cstdint>

class CVPList;
class CVPIList;

CVPIList* LoadClassList(uint16_t scenarioNum, const char* section);
void FreeClassDefList(CVPIList* list);
