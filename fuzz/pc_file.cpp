// Arbitrary bytes as a character file "pc.dat": loaded into a fresh character, saved and loaded again.
#include <cstdint>

#include "data/characters/pc_file.h"
#include "data/characters/pc_object.h"
#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("pc-file");
  fuzz_tree::WriteTree(data, size, {"DATA1/pc.dat"});
  ClearPrintedLines();
  {
    CPCObject pc;
    if (pc.Init() && LoadPC(&pc, "DATA1\\pc.dat", nullptr) && SavePC(&pc, "save\\pc.dat", "fuzz")) {
      CPCObject again;
      if (again.Init()) LoadPC(&again, "save\\pc.dat", nullptr);
    }
  }
  ClearPrintedLines();
  return 0;
}
