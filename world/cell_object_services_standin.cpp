// Stand-in for the look-ups of the map's items by their cells and
// quality-map entries, the item drop test and the random
// free cell, until the map-object services of the world are written.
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

namespace {

// A creature of the move type could step into the cell: no blocking object
// (a creature blocks too), no blocking terrain when it is empty, no party.
bool FreeFor(CGame& game, int32_t x, int32_t y, uint16_t moveType) {
  if (x == game.PartyX && y == game.PartyY) return false;
  uint8_t empty = 1;
  if (game.CheckObjectBlocks(&empty, x, y, moveType, 1, nullptr)) return false;
  return !empty || !game.IsCellTerrainBlocked(x, y, moveType, nullptr);
}

}  // namespace

int CGame::GetRandomFreePos(int32_t* x, int32_t* y, uint16_t moveType) {
  if (MapWidth < 1 || MapHeight < 1) return 0;
  if (moveType == 0) moveType = 4;  // kept out of every cell with an object
  const int64_t n = static_cast<int64_t>(MapWidth) * MapHeight - 1;
  int32_t cx = 0, cy = 0;
  for (int64_t tries = 0; tries < (n < 10 ? n : 10); ++tries) {
    cx = RandomInt(0, MapWidth - 1);
    cy = RandomInt(0, MapHeight - 1);
    if (FreeFor(*this, cx, cy, moveType)) {
      *x = cx;
      *y = cy;
      return 1;
    }
  }
  for (int64_t step = 0; step < n; ++step) {
    if (++cx >= MapWidth) {
      cx = 0;
      if (++cy >= MapHeight) cy = 0;
    }
    if (FreeFor(*this, cx, cy, moveType)) {
      *x = cx;
      *y = cy;
      return 1;
    }
  }
  return 0;
}
