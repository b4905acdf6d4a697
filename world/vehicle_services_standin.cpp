// Stand-in for the services of the party that the vehicle and place
// commands call: splitting and gathering the party (no party is formed yet:
// nothing to split, always gathered, nobody unable to move). Each records its
// call and goes when its own rules are built.
#include "world/vehicle_services_standin.h"

#include <string>

#include "world/game.h"

VehicleServiceRecord& RecordedVehicleServices() {
  static VehicleServiceRecord record;
  return record;
}

int CGame::SplitParty(uint8_t direction) {
  RecordedVehicleServices().calls.emplace_back("SplitParty " + std::to_string(direction));
  return 1;
}

int CGame::UnsplitPartyValid() { return 1; }
CPCObject* CGame::FindPartyMember(uint8_t) { return nullptr; }
int CGame::UnwaitParty() { return 1; }
