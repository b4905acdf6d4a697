// Arbitrary bytes as "space.dat", its locations looked up and freed.
#include <cstdint>

#include "data/maps/space_locations.h"
#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("space");
  fuzz_tree::WriteTree(data, size, {"DATA1/space.dat"});
  ClearPrintedLines();
  CVPList* list = LoadSpaceLocs(1);
  if (list) {
    FindSpaceLocByID(list, 1);
    FindSpaceLocByPos(list, 0, 0, 0);
    FreeSpaceLocs(list);
  }
  ClearPrintedLines();
  return 0;
}
