// Arbitrary bytes as "VConfig.dat", read into a fresh first-person display that is then made.
#include <cstdint>

#include "display/mv_display.h"
#include "display/vm_display_config.h"
#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("vconfig");
  fuzz_tree::WriteTree(data, size, {"DATA1/VConfig.dat"});
  ClearPrintedLines();
  {
    // A new game makes the view with whatever the file left, as here.
    CMVDisplay display;
    LoadCVMDisplayConfig(&display, 1);
    display.Init(0, 0, 1);
  }
  ClearPrintedLines();
  return 0;
}
