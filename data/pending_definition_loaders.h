// Stand-ins for the loaders of the definition tables that are not written
// yet (effects, classes, races and genders, complex spells). Each leaves its
// table null, which every user reads as "no definitions of this kind"; each
// goes when its own loader is written.
#pragma once

#include <cstdint>

class CVPList;
class CVPIList;

int LoadEffectTableDefault(CVPList** list, uint16_t scenarioNum);
void FreeEffectTable(CVPList* list);

CVPIList* LoadClassList(uint16_t scenarioNum, const char* section);
void FreeClassDefList(CVPIList* list);

CVPList* LoadCSpellList(uint16_t scenarioNum);
void FreeCSpellList(CVPList* list);
