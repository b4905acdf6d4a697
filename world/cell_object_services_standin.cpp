// Stand-in for the look-ups of the map's items by their cells and
// quality-map entries, and the item drop test, until the map-object services of the world are written.
#include "data/placed_objects.h"
#include "data/record_list.h"
#include "framework/random.h"
#include "world/game.h"
#include "world/q_map.h"

CGItem* CGame::GetItemAt(int32_t x, int32_t y, uint8_t offMapCheck) {
  return GetItemByQMapEntry(GetQMapEntry(x, y, 0, offMapCheck));
}

CGItem* CGame::GetItemByQMapEntry(const QMapEntry* entry) {
  if (!entry || entry->Kind != kQMItem) return nullptr;
  return RecordAt<CGItem>(ItemList, entry->ID);
}

int CGame::ItemPlaceBlocked(int32_t x, int32_t y) {
  // No item is put down off the map.
  if (x < 0 || y < 0 || x >= MapWidth || y >= MapHeight) return 1;
  if (const QMapEntry* top = QMap ? QMap->GetTop(x, y, 0) : nullptr) return top->Kind != kQMItem;
  return IsCellTerrainBlocked(x, y, ItemTerrainCap ? ItemTerrainCap : GetPartyMoveType(), nullptr) ? 1 : 0;
}
