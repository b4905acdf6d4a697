// Arbitrary bytes as "classes.dat": its classes, races and genders loaded, looked up and freed.
#include <cstdint>

#include "data/characters/class_def.h"
#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("classes");
  fuzz_tree::WriteTree(data, size, {"DATA1/classes.dat"});
  ClearPrintedLines();
  for (const char* section : {static_cast<const char*>(nullptr), "RACES", "GENDER"}) {
    CVPIList* list = LoadClassList(1, section);
    if (!list) continue;
    for (uint16_t id : {0, 1, 2, 3}) GetClassDefName(list, id);
    FindClassDefID(list, "Fi", 2);
    FreeClassDefList(list);
  }
  ClearPrintedLines();
  return 0;
}
