// Matching the fight's situation against the zoom-map definitions.
#include "world/zoom/zoom_map_def_match.h"

#include "data/maps/zoom_map_defs.h"
#include "framework/lists/vp_list.h"
#include "world/rules.h"

namespace {

// Picks a definition by scanning the list in order, where a zero field accepts any value and the
// first full match wins, so specific entries must stand before general ones.
bool Fits(uint32_t field, uint32_t value) { return field == 0 || field == value; }

}  // namespace

const CZoomMapDef* FindZoomMapDef(const CVPList* list, uint16_t pTerrain, uint16_t eTerrain, uint16_t pTile,
                                  uint16_t eTile, uint16_t tTile, uint16_t eDef, uint8_t vType, uint8_t eType,
                                  uint8_t flags) {
  if (!list) return nullptr;
  void* const* items = list->GetList();
  const int32_t n = list->GetSize();
  for (int32_t i = 0; i < n; ++i) {
    const auto* d = static_cast<const CZoomMapDef*>(items[i]);
    if (!d) continue;
    // The tiles differ between entries most often: they go first.
    if (!Fits(d->PTile, pTile) || !Fits(d->ETile, eTile) || !Fits(d->TTile, tTile) || !Fits(d->EDef, eDef) ||
        !Fits(d->PTerrain, pTerrain) || !Fits(d->ETerrain, eTerrain) || !Fits(d->VType, vType) ||
        !Fits(d->EType, eType))
      continue;
    // The test is one-way: a fight with the flag can still take an unmarked definition.
    if ((d->Flags & kZMDefEBMCol) && !(flags & kZMDefEBMCol)) continue;
    // A failed roll moves on to later entries; Chance 0 matches without rolling.
    if (d->Chance && !PercentRoll(d->Chance)) continue;
    return d;
  }
  return nullptr;
}
