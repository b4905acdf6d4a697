// Arbitrary bytes as "VFDisplay.cfg" and the "VFSET.dat" it draws from, drawn by the vector frame display tool.
#include <cstdint>

#include "commands/vector_frame_display.h"
#include "framework/messages.h"
#include "fuzz/fuzz_tree.h"
#include "platform/win.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The headless clock: the tool's pauses between frames cost no time.
  win::headless::ResetForTest();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("vframe-display");
  fuzz_tree::WriteTree(data, size, {"DATA1/VFDisplay.cfg", "DATA1/VFSET.dat"});
  ClearPrintedLines();
  for (int32_t shift : {0, 3, -2}) {
    VFDisplaySettings settings;
    RenderVFDisplay(&settings, 1, shift);
    ClearVFDisplay(&settings);
  }
  ClearPrintedLines();
  return 0;
}
