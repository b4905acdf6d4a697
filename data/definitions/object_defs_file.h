// The object definitions file "objdefs.dat": one section per kind of
// definition, read into a definition list.
#pragma once

#include <cstdint>

class CVPList;

// Reads the section of the kind letter (C, N, L, V or I) of
// "DATA%d\objdefs.dat" into a new list whose positions are the definition
// IDs, stored at *list: 1. On failure 0 and nothing is stored.
int LoadCreateDefs(CVPList** list, char kind, uint16_t scenarioNum);

// The five sections C, N, L, V and I of "DATA%d\objdefs.dat", each stored as
// its own LoadCreateDefs would store it (with the same messages, in the same
// order), the file being read once for all five.
void LoadCreateAllDefs(CVPList** creatures, CVPList** npcs, CVPList** locations, CVPList** vehicles, CVPList** items,
                       uint16_t scenarioNum);

// The same as LoadCreateDefs for a file given by its engine path (the loader above and the
// tools that read another file of the same format).
int LoadCreateDefsFile(CVPList** list, char kind, const char* path);
