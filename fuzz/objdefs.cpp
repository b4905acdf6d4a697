// Arbitrary bytes as "objdefs.dat", every kind of definition loaded from it and freed.
#include <cstdint>

#include "data/definitions/object_defs.h"
#include "data/definitions/object_defs_file.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"

// One load call fills five separate lists from the same file, and each list then goes to the free
// function of its own kind.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("objdefs");
  fuzz_tree::WriteTree(data, size, {"DATA1/objdefs.dat"});
  ClearPrintedLines();
  // The load's result is not looked at, so a list it leaves unset must reach its free function as
  // null, not as an indeterminate pointer.
  CVPList *creatures = nullptr, *npcs = nullptr, *locations = nullptr, *vehicles = nullptr, *items = nullptr;
  LoadCreateAllDefs(&creatures, &npcs, &locations, &vehicles, &items, 1);
  FreeCreatureDefList(creatures);
  FreeNPCDefList(npcs);
  FreeLocationDefList(locations);
  FreeVehicleDefList(vehicles);
  FreeItemDefList(items);
  ClearPrintedLines();
  return 0;
}
