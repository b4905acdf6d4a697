// The effects table "effects.dat": a CVPList whose 1-based position is the
// effect ID, holding CGEffect records the list does not own.
#pragma once

#include <cstdint>

class CVPList;

// 1 and a new list in *list, or 0 with nothing handed over.
int LoadEffectTable(CVPList** list, const char* path, uint16_t scenarioNum);
int LoadEffectTableDefault(CVPList** list, uint16_t scenarioNum);
// Deletes every effect and the list.
void FreeEffectTable(CVPList* list);
