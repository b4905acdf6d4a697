// Arbitrary bytes as "resistance.dat", its groups looked up, listed and freed.
#include <cstdint>

#include "data/characters/resistance_groups.h"
#include "framework/lists/fixed_array.h"
#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"

// Loads one list from the input, queries it for three fixed group numbers and frees it last, since
// both queries read the list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("resistance");
  fuzz_tree::WriteTree(data, size, {"DATA1/resistance.dat"});
  ClearPrintedLines();
  CVPList* list = LoadResistanceListDefault(1);
  // The input reaches a match only if it defines group 1, 2 or 3.
  for (uint16_t group : {1, 2, 3}) {
    FindResGroupEntry(list, group, 5);
    PrintResGroup(list, group);
  }
  FreeArrayVPList(list);
  ClearPrintedLines();
  return 0;
}
