// Arbitrary bytes as "keymap.dat": the key map loaded, split into its override and unused lists, and freed.
#include <cstdint>

#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"
#include "shell/keymap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("keymap");
  fuzz_tree::WriteTree(data, size, {"DATA1/keymap.dat"});
  ClearPrintedLines();
  CVPList* keymap = LoadKeymapFile(1);
  if (keymap) {
    CVPList* unused = nullptr;
    CVPList* overrides = nullptr;
    if (CreateKMLists(keymap, &unused, &overrides)) {
      for (uint8_t key : {'A', 'z', '1'}) {
        FindKMDef(unused, key, nullptr);
        FindKMDef(overrides, key, nullptr);
      }
      DeleteKeymap(unused);
      DeleteKeymap(overrides);
    }
    DeleteKeymap(keymap);
  }
  ClearPrintedLines();
  return 0;
}
