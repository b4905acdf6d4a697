// Arbitrary bytes as "TerrainInfo.dat", its capabilities asked for and the table freed.
#include <cstdint>

#include "data/maps/terrain_info.h"
#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("terrain-info");
  fuzz_tree::WriteTree(data, size, {"DATA1/TerrainInfo.dat"});
  ClearPrintedLines();
  CGTerrainInfo* info = LoadTerrainGroupInfo(1);
  if (info)
    for (uint16_t group : {0, 1000, 1001})
      for (uint16_t capability : {0, 100, 150}) info->GetCapability(group, capability);
  delete info;
  ClearPrintedLines();
  return 0;
}
