// Arbitrary bytes as "zoommapdef1.dat" and "dynmapdef1.dat", both loaded, looked up and freed.
#include <cstdint>

#include "data/maps/zoom_map_defs.h"
#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"

// Takes the two files in turn: the first is loaded and freed at once, the second is also searched
// by tile number before it is freed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("zoom-map-defs");
  fuzz_tree::WriteTree(data, size, {"DATA1/zoommapdef1.dat", "DATA1/dynmapdef1.dat"});
  ClearPrintedLines();
  FreeZoomMapDefs(LoadZoomMapDefs(1, 1));
  CDynMapDefs* dynamic = LoadDynamicMapDefs(1, 1);
  if (dynamic) {
    // Three adjacent low numbers and a distant one, looked up while the definitions are still
    // held.
    for (uint16_t tile : {0, 1, 2, 100}) FindDynMapEntry(dynamic, tile);
    FreeDynMapDefs(dynamic);
  }
  ClearPrintedLines();
  return 0;
}
