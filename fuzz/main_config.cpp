// Arbitrary bytes as "main.cfg" and the one file it may include, read into a fresh shell.
#include <cstdint>

#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"
#include "shell/game_ui.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("main-config");
  fuzz_tree::WriteTree(data, size, {"DATA1/main.cfg", "DATA1/inc.cfg"});
  ClearPrintedLines();
  {
    CGameUI shell;
    shell.ReadMainCfg(nullptr);
  }
  ClearPrintedLines();
  return 0;
}
