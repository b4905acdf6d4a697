// Stand-in for creature groups and reputation, as far as the item operations
// call them: each records its call. Each goes when its own rules are built.
#include "world/item_services_standin.h"

#include <string>

#include "world/game.h"

ItemServiceRecord& RecordedItemServices() {
  static ItemServiceRecord record;
  return record;
}

int CGame::AngerCreatureGroup(uint8_t group, uint8_t) {
  RecordedItemServices().calls.emplace_back("AngerCreatureGroup " + std::to_string(group));
  return 1;
}

int CGame::ChangeReputation(uint8_t group, int16_t delta) {
  RecordedItemServices().calls.emplace_back("ChangeReputation " + std::to_string(group) + " " + std::to_string(delta));
  return 1;
}
