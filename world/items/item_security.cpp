// Item security: items the player left on a map or put into a container
// there carry a mark, and at the next build of the map each marked item is
// kept or lost by the map's and the container's security values.
#include "data/definitions/object_defs.h"
#include "data/items/container.h"
#include "data/keyword_tables.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/debug.h"
#include "framework/lists/vp_linked_list.h"
#include "framework/lists/vp_list.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/maps/q_map.h"

namespace {
// These Security values settle the matter without a roll: 101 keeps the item and 102 loses it.
// Lower values enter into the target number.
enum : uint8_t { kSafe = 101, kUnsafe = 102 };
const char* DefName(const CGItem* item) { return item && item->Def && item->Def->Name ? item->Def->Name : ""; }
}  // namespace

// Only asks for the check; ItemListCheckSecurity does it later. A map with kNoExitMapISC set calls
// it off, and without map data it is due.
int CGame::SetCheckItemSecurity() {
  ItemSecurityDue = MapGameData && (MapGameData->Flags & CMapGameData::kNoExitMapISC) ? 0 : 1;
  return 1;
}

// The request is cleared before the sweep, so each one is answered once, even when there is no
// item list.
int CGame::ItemListCheckSecurity() {
  if (!ItemSecurityDue) return 1;
  ItemSecurityDue = 0;
  if (!ItemList) return 1;
  // Positions start at 1. Removing an item empties its slot and moves no other, so the count can
  // run on.
  for (int32_t pos = 1; pos <= ItemList->GetSize(); ++pos) {
    CGItem* item = RecordAt<CGItem>(ItemList, pos);
    if (!item || !(item->ItemFlags & CGItem::kSecCheck)) continue;
    if (CheckItemSecurityByType(item) != 2) continue;
    DebugPrint("Security check indicated removing item %d (%s)", pos, DefName(item));
    // When its entry cannot go the item stays whole in its slot and cell.
    if (!RemoveItemFromMap(item)) {
      PrintMessage("ERROR (ItemListCheckSecurity): Could not remove item %d", pos);
      continue;
    }
    delete item;
  }
  return 1;
}

// A container item is never lost itself: its branch returns 0 or 1, and only what lies inside is
// rolled for.
int CGame::CheckItemSecurityByType(CGItem* item) {
  if (!item) return 0;
  if (item->Def && item->Def->Type == kItemTypeIContainer) return CheckContainerSecurity(item);
  return CheckItemSecurity(item, nullptr);
}

// Returns 1 for an item that is kept, with its mark cleared, and 2 for one that is lost, which the
// caller must remove and delete. The map's fixed values go before the container's, so a container
// set to 101 does not help on a map set to 102.
int CGame::CheckItemSecurity(CGItem* item, CGItem* container) {
  if (!item) return 0;
  const uint8_t map = MapGameData ? MapGameData->Security : 0;
  const uint8_t box = container && container->Def ? container->Def->Security : 0;
  auto keep = [item] {
    item->ItemFlags &= static_cast<uint8_t>(~CGItem::kSecCheck);
    return 1;
  };
  if (map == kSafe) return keep();
  if (map == kUnsafe) return 2;
  if (container && box == kSafe) return keep();
  if (container && box == kUnsafe) return 2;
  const int roll = RandomInt(1, 100);
  // A 1 keeps and a 100 loses the item whatever the target. Map and container together can pass
  // 100, and the item can still be lost then.
  if (roll == 1) return keep();
  if (roll == 100) return 2;
  int target = map;
  // A value of 0 stands for a default: 25 for the map here and 20 for the container below.
  if (map == 0) {
    target = 25;
  } else if (map > 100) {
    PrintMessage("WARNING (CheckItemSecurity): Invalid map target value %d, using 100", map);
    target = 100;
  }
  if (container) {
    int modifier = box;
    if (box == 0) {
      modifier = 20;
    } else if (box > 100) {
      PrintMessage("WARNING (CheckItemSecurity): Invalid container modifier %d, using 100", box);
      modifier = 100;
    }
    // With both defaults the target is 25 + 20 = 45: rolls of 1 to 44 keep the item and 45 to 100
    // lose it.
    target += modifier;
  }
  return roll >= target ? 2 : keep();
}

int CGame::CheckContainerSecurity(CGItem* container) {
  auto* box = container && container->ContentsKind == kItemTypeIContainer
                  ? static_cast<CIContainer*>(container->Contents)
                  : nullptr;
  if (!box || !box->Contents) return 0;
  // Counts the place of the current item among those still in the box. It stays put after a
  // removal, as the next item moves up: when the first of three goes, the second is then found at
  // 0.
  uint32_t k = 0;
  for (CVPLLNode* node = box->Contents->GetHead(); node;) {
    auto* item = static_cast<CGItem*>(node->item);
    // The next node is read before Remove can take the current one out of the list.
    node = node->next;
    if (!item || !(item->ItemFlags & CGItem::kSecCheck) || CheckItemSecurity(item, container) != 2) {
      ++k;
      continue;
    }
    CGItem* removed = box->Remove(k, 1);
    if (removed != item) {
      PrintMessage("ERROR (CheckContainerSecurity): Could not remove item %d", k);
      ++k;
      continue;
    }
    DebugPrint("Security check indicated removing container item %d (%s)", k, DefName(item));
    delete item;
  }
  // Kept items had their own marks cleared by CheckItemSecurity; this clears the container's.
  container->ItemFlags &= static_cast<uint8_t>(~CGItem::kSecCheck);
  return 1;
}
