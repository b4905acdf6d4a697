// Stand-ins for services of subsystems not written yet that the game object's
// lifecycle and its configuration already call: the free routines of the
// party, the triggers, the buffered maps and the zoom-map encounters, and the
// first-person display's vector frame and tile sets. Each goes when its owner is written.
#pragma once

#include <cstdint>

class CMVDisplay;
class CVPIList;
class CVPList;
class CVPILinkedList;

// Deletes every member (each a player character), then the list.
void FreePartyList(CVPList* list);
// Delete the list; no trigger, zone or stored encounter can be made before
// their own loaders exist.
void FreeTriggerList(CVPIList* list);
void FreeTriggerZoneList(CVPList* list);
void FreeZMEncList(CVPILinkedList* list);

// The first-person display's vector tile set. Until that display exists no
// set can be taken from it.
CVPIList* GetFPDisplayVTileSet(CMVDisplay* display);
// Its vector frame set, likewise.
CVPIList* GetFPDisplayVFrameSet(CMVDisplay* display);
