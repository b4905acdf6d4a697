// Arbitrary bytes as "Terrain.dat", its groups looked up and freed.
#include <cstdint>

#include "data/maps/terrain_groups.h"
#include "framework/lists/fixed_array.h"
#include "framework/lists/vpi_list.h"
#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"

// Loads the groups into one list, asks it for three fixed IDs and drops the answers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("terrain");
  fuzz_tree::WriteTree(data, size, {"DATA1/Terrain.dat"});
  ClearPrintedLines();
  CVPIList* groups = LoadTerrainGroupsDefault(1);
  // The check covers only the look-ups, which need an object to call; the free below also runs
  // when the load returned null.
  if (groups)
    for (uint16_t id : {1000, 1001, 1002}) groups->GetByID(id);
  FreeArrayVPIList(groups);
  ClearPrintedLines();
  return 0;
}
