// Stand-ins for the services of later Parts that the item operations and
// commands call, and the record through which the tests see them.
#pragma once

#include <string>
#include <vector>

class CGItem;
class CPCResList;
class CVPList;

struct ItemServiceRecord {
  std::vector<std::string> calls;  // "EndPlayerTurn", "GiveTreasure 3 0 3 0", ...
};
ItemServiceRecord& RecordedItemServices();

// The resistances a held item gives its carrier: added before its first
// piece arrives, removed when its last piece leaves.
int CheckAddItemPCRes(CPCResList** list, CGItem* item, CVPList* resistanceGroups);
CGItem* RemoveItemPCRes(CPCResList* list, CGItem* item);
