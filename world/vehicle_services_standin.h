// The record kept by the stand-ins of vehicle_services_standin.cpp, through
// which tests see which of the party's and groups' services were asked for.
#pragma once

#include <string>
#include <vector>

struct VehicleServiceRecord {
  std::vector<std::string> calls;  // "ChangeReputation 3 -1", one per call
};

VehicleServiceRecord& RecordedVehicleServices();
