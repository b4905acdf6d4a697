// Choosing the zoom-map definition of a fight.
#pragma once

#include <cstdint>

class CVPList;
struct CZoomMapDef;

// The first definition whose nonzero match fields all equal the fight's
// values; one marked EBMCOL needs that flag in flags, and one with a chance
// matches only when its percent roll succeeds (rolled only for entries that
// match otherwise). Null when none matches.
const CZoomMapDef* FindZoomMapDef(const CVPList* list, uint16_t pTerrain, uint16_t eTerrain, uint16_t pTile,
                                  uint16_t eTile, uint16_t tTile, uint16_t eDef, uint8_t vType, uint8_t eType,
                                  uint8_t flags);
