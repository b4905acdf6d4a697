// Arbitrary bytes as "treasure.dat" and "treasureex.dat", both tables loaded and freed.
#include <cstdint>

#include "data/items/treasure_ex_table.h"
#include "data/items/treasure_table.h"
#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"

// Loads and frees the two tables one after the other, so they are never held together.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("treasure");
  fuzz_tree::WriteTree(data, size, {"DATA1/treasure.dat", "DATA1/treasureex.dat"});
  ClearPrintedLines();
  CVPList* list = nullptr;
  // This table comes back through the pointer argument and is freed only when the load reports
  // success.
  if (LoadTreasureDefsDefault(&list, 1)) FreeTreasureDefs(list);
  FreeTreasureExDefs(LoadTreasureExFileDefault(1));
  ClearPrintedLines();
  return 0;
}
