// Arbitrary bytes as encounter-group files "egroup1.dat" and "egroup2.dat" (one may name the other): groups loaded,
// their kind lists built and freed.
#include <cstdint>

#include "data/characters/e_group.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("egroup");
  fuzz_tree::WriteTree(data, size, {"DATA1/egroup1.dat", "DATA1/egroup2.dat"});
  ClearPrintedLines();
  SeedRandom(1);
  for (uint16_t id : {1, 2, 3}) {
    CEGroup* group = LoadEGroup(1, 1, id, 0);
    if (!group) continue;
    CVPList* specs = nullptr;
    uint16_t total = 0;
    if (ProcessEGroup(&specs, &total, group, 1)) {
      FindSpec(specs, 1);
      CountSpecs(specs);
      DumpSpecList(specs);
      FreeSpecList(specs);
    }
    FreeEGroup(group);
  }
  ClearPrintedLines();
  return 0;
}
