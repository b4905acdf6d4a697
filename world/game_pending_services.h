// Stand-ins for services of subsystems not written yet that the game object's
// lifecycle and its configuration already call: the free routines of the
// party, the triggers, the buffered maps and the zoom-map encounters, and the
// display engines' getters and switches. Each goes when its owner is written.
#pragma once

#include <cstdint>

class CGMap;
class CMDisplay;
class CMVDisplay;
class CTileSet;
class CBArraySet;
class CVPIList;
class CVPList;
class CVPILinkedList;

// Deletes every member (each a player character), then the list.
void FreePartyList(CVPList* list);
// Delete the list; no trigger, zone, buffered map or stored encounter can be
// made before their own loaders exist.
void FreeTriggerList(CVPIList* list);
void FreeTriggerZoneList(CVPList* list);
void FreeMapBufferList(CVPIList* list);
void FreeZMEncList(CVPILinkedList* list);
// Deletes a map object; none can be made before the maps are written.
void DeleteMap(CGMap* map);

// The display engines' sets and animation switches. Until the engines exist
// no set can be taken from them and there is nothing to switch.
CTileSet* GetDisplayTileSet(CMDisplay* display);
CBArraySet* GetDisplayFrameSet(CMDisplay* display);
void SetDisplayAnimate(CMDisplay* display, uint8_t on);
CVPIList* GetFPDisplayVTileSet(CMVDisplay* display);
