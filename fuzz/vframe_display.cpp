// Arbitrary bytes as "VFDisplay.cfg" and the "VFSET.dat" it draws from, drawn by the vector frame display tool.
#include <cstdint>
#include <cstdlib>

#include "commands/vector_frame_display.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"
#include "platform/win.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The headless clock: the tool's pauses between frames cost no time; the
  // pictures are shown on a headless window.
  win::headless::ResetForTest();
  if (!ACreateMainWindow(0, 0, 320, 200)) abort();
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
