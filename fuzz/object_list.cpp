// Arbitrary bytes as a map data file "map1.dat": each kind's object list loaded, saved to a fresh file and loaded
// again, and freed.
#include <cstdint>

#include "data/maps/object_list_file.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"

namespace {

void FreeKind(CVPList* list, char kind) {
  switch (kind) {
    case 'C': FreeCreatureList(list); break;
    case 'L': FreeLocationList(list); break;
    case 'V': FreeVehicleList(list); break;
    default: FreeItemList(list); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("object-list");
  fuzz_tree::WriteTree(data, size, {"DATA1/map1.dat"});
  ClearPrintedLines();
  for (char kind : {'C', 'L', 'V', 'I'}) {
    CVPList* list = nullptr;
    if (!LoadObjectListDataMap(&list, kind, 1, 1)) continue;
    if (CreateOLSaveFile("save\\again.dat") && SaveObjectList(list, kind, "save\\again.dat")) {
      CVPList* again = nullptr;
      if (LoadObjectList(&again, kind, "save\\again.dat")) FreeKind(again, kind);
    }
    FreeKind(list, kind);
  }
  ClearPrintedLines();
  return 0;
}
