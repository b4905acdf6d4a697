// Stand-ins for the services of later rules that the item operations and
// commands call, and the record through which the tests see them.
#pragma once

#include <string>
#include <vector>

struct ItemServiceRecord {
  std::vector<std::string> calls;  // "ChangeReputation 2 -1", ...
};
ItemServiceRecord& RecordedItemServices();
