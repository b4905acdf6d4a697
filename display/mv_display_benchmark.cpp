// CMVDisplay::Benchmark: the cheat menu's timing of one frame's draw and of the whole render.
#include "display/mv_display.h"
#include "display/vf_renderer.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"

// Repeats a draw as often as the user asks and prints the local time before and after. The draw is
// either one frame at row 0's origin and full scale, or a whole Render of the view arrays as last
// built. Unreadable input or another choice ends the loop with 1, while a missing renderer or
// failed draw ends it with 0. Zero or negative iterations draw nothing.
int CMVDisplay::Benchmark() {
  for (;;) {
    PrintMessage("*** CMVDisplay Benchmarks ***");
    PrintMessage("1) Render frame");
    PrintMessage("2) Full render");
    PrintMessageNNL("Choice: ");
    int32_t choice = 0;
    if (!InputInt(&choice) || (choice != 1 && choice != 2)) return 1;
    uint16_t frameID = 0;
    if (choice == 1) {
      PrintMessageNNL("Frame? ");
      if (!InputWord(&frameID)) return 1;
    }
    PrintMessageNNL("Iterations? ");
    int32_t iterations = 0;
    if (!InputInt(&iterations)) return 1;
    char start[64], end[64];
    AFormatLocalTime(start);
    bool failed = !renderer;
    for (int32_t i = 0; i < iterations && !failed; ++i) {
      if (choice == 1)
        failed = !renderer->DrawVFrameByID(frameID, rowOffsetX, rowOffsetY, 1.0f, 1.0f);
      else
        failed = !Render();
    }
    AFormatLocalTime(end);
    if (failed) {
      PrintMessage("ERROR (Benchmark)");
      return 0;
    }
    PrintMessage("Start time: %s", start);
    PrintMessage("End time: %s", end);
  }
}
