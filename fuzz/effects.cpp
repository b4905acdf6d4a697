// Arbitrary bytes as "effects.dat", its table loaded and freed.
#include <cstdint>

#include "data/characters/effects_table.h"
#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"

// Loads one input as an effect table and frees it only when the load reports success.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("effects");
  // With one name given, bytes from the first separator on are dropped.
  fuzz_tree::WriteTree(data, size, {"DATA1/effects.dat"});
  ClearPrintedLines();
  CVPList* table = nullptr;
  if (LoadEffectTableDefault(&table, 1)) FreeEffectTable(table);
  ClearPrintedLines();
  return 0;
}
