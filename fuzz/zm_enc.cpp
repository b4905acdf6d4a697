// Arbitrary bytes as a saved zoom-map encounter list "egsave1.dat": loaded, listed, written back and loaded again.
#include <cstdint>

#include "data/maps/zm_enc_list.h"
#include "framework/lists/vpi_linked_list.h"
#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("zm-enc");
  fuzz_tree::WriteTree(data, size, {"save/Default1/egsave1.dat"});
  ClearPrintedLines();
  CVPILinkedList* list = LoadZMEncList(1, 1);
  if (list) {
    DumpZMEncList(list);
    if (SaveZMEncListFile("save/again.dat", list)) FreeZMEncList(LoadZMEncListFile("save/again.dat"));
    RemoveZMEncInfo(list, 1);
    FreeZMEncList(list);
  }
  ClearPrintedLines();
  return 0;
}
