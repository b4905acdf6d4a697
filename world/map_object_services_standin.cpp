// Stand-in for the services of items on maps that the scripts' map-object
// commands call: an item made and put on the map. It goes when the items on
// maps are built.
#include <new>

#include "data/object_defs.h"
#include "data/placed_objects.h"
#include "data/record_list.h"
#include "framework/messages.h"
#include "framework/vp_list.h"
#include "world/game.h"
#include "world/q_map.h"

int CGame::PushItemToMap(CGItem* item) {
  if (!item || !item->Def || !QMap) return 0;
  const uint16_t tile = GetVisibleObjTile(item->Def->Tile, item->Def->VTile);
  if (!SetOverlayTileByView(item->X, item->Y, tile, tile)) return 0;
  if (!QMap->Add(item->X, item->Y, kQMItem, item->ObjID)) {
    // Leave no tile without its entry.
    RefreshOverlayCell(item->X, item->Y);
    return 0;
  }
  return 1;
}

CGItem* CGame::CreateApplyItem(uint16_t defID, int16_t x, int16_t y) {
  auto* item = new (std::nothrow) CGItem;
  if (!item) {
    PrintMessage("ERROR (CreateItem): Could not create item object");
    return nullptr;
  }
  item->X = x;
  item->Y = y;
  int32_t slot = 0;
  auto fail = [&](const char* message) -> CGItem* {
    if (message) PrintMessage("%s", message);
    if (slot > 0) ItemList->Set(slot, nullptr);
    delete item;
    return nullptr;
  };
  if (!ItemDefs) return fail("ERROR (SetUpItem): Undefined item definition list");
  auto* def = RecordAt<CGItemDef>(ItemDefs, defID);
  if (!def) {
    PrintMessage("ERROR (SetUpItem): Could not get definition %d", defID);
    return fail(nullptr);
  }
  if (!item->Init(0, def)) return fail("ERROR (SetUpItem): Init failed");
  if (!ItemList) return fail("ERROR (CreateApplyItem): Undefined item list");
  // The list does not grow: a full list refuses the item.
  if (!ItemList->Add(&slot, item)) {
    slot = 0;
    return fail("ERROR (CreateApplyItem): Could not add item to list");
  }
  item->ObjID = static_cast<uint16_t>(slot);
  if (!PushItemToMap(item)) return fail("ERROR (CreateApplyItem): Could not push item to map");
  return item;
}
