// Arbitrary bytes as "saveconv.dat" and an old save's "trigsave1.dat" and "trigsave2.dat": the block for the save's
// version loaded and the save converted into a fresh directory.
#include <cstdint>

#include "data/saves/save_conversion.h"
#include "framework/files/os_files.h"
#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("save-conversion");
  fuzz_tree::WriteTree(data, size, {"DATA1/saveconv.dat", "save/old/trigsave1.dat", "save/old/trigsave2.dat"});
  ClearPrintedLines();
  for (const char* version : {"0", "1"}) {
    CVPList* list = LoadSaveConvList(version, 1);
    if (!list) continue;
    ConvertSave(list, "save\\old", "save\\new", "2");
    ADeleteDir("save\\new");
    FreeSaveConvList(list);
  }
  ClearPrintedLines();
  return 0;
}
