// Stand-in for the reputation with a creature group, as far as the item
// operations call it: it records its call. It goes when its own rules are
// built.
#include "world/item_services_standin.h"

#include <string>

#include "world/game.h"

ItemServiceRecord& RecordedItemServices() {
  static ItemServiceRecord record;
  return record;
}

int CGame::ChangeReputation(uint8_t group, int16_t delta) {
  RecordedItemServices().calls.emplace_back("ChangeReputation " + std::to_string(group) + " " + std::to_string(delta));
  return 1;
}
