// Arbitrary bytes as a map set file and its grids, each map of it built as a game builds its current map.
#include <cstdint>

#include "data/maps/g_map.h"
#include "data/maps/map_set.h"
#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("map-set");
  fuzz_tree::WriteTree(data, size,
                       {"DATA1/MAPSET.dat", "DATA1/1.map", "DATA1/2.map", "DATA1/field.map", "DATA1/town.map"});
  ClearPrintedLines();
  for (uint16_t number : {1, 2, 3}) {
    CGMap* map = nullptr;
    if (LoadCreateMap(&map, 1, number)) delete map;
  }
  ClearPrintedLines();
  return 0;
}
