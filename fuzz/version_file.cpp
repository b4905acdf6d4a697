// Arbitrary bytes as a save's "version.dat", read, written back and read again.
#include <cstdint>

#include "data/saves/save_dirs.h"
#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("version");
  fuzz_tree::WriteTree(data, size, {"save/Default1/version.dat"});
  ClearPrintedLines();
  char* version = nullptr;
  LoadVersionFile("save\\Default1", &version);
  if (version && SaveVersionFileDir("save", version)) {
    char* again = nullptr;
    LoadVersionFile("save", &again);
    delete[] again;
  }
  delete[] version;
  ClearPrintedLines();
  return 0;
}
