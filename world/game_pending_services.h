// Stand-ins for services of subsystems not written yet that the game object's
// lifecycle and its configuration already call: the free routines of the
// party, the buffered maps and the zoom-map encounters. Each goes when its
// owner is written.
#pragma once

#include <cstdint>

class CVPIList;
class CVPList;
class CVPILinkedList;

// Deletes every member (each a player character), then the list.
void FreePartyList(CVPList* list);
// Delete the list; no stored encounter can be made before its loader exists.
void FreeZMEncList(CVPILinkedList* list);
