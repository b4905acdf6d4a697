// Arbitrary bytes as "stores.dat", its stores loaded and freed.
#include <cstdint>

#include "data/items/store.h"
#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("stores");
  fuzz_tree::WriteTree(data, size, {"DATA1/stores.dat"});
  ClearPrintedLines();
  CVPTList* list = nullptr;
  if (LoadStoreDefsDefault(&list, 1)) FreeStoreDefs(list);
  ClearPrintedLines();
  return 0;
}
