// CMDisplay::UIBenchmark: the cheat menu's timing of each drawing stage.
#include "display/m_display.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"

namespace {

// Runs one stage the given number of times; 0 when the full-screen-buffer
// test could not be set up (its message printed).
int RunStage(CMDisplay* display, int choice, int32_t iterations) {
  switch (choice) {
    case 1:
      // The results of the timed calls are ignored, and a count of zero or less runs nothing.
      for (int32_t i = 0; i < iterations; ++i) display->CreateSTMap();
      return 1;
    case 2:
      for (int32_t i = 0; i < iterations; ++i) display->CreateSFMap();
      return 1;
    case 3:
      for (int32_t i = 0; i < iterations; ++i) display->Display();
      return 1;
    case 4:
      for (int32_t i = 0; i < iterations; ++i) display->RenderFSBuffer();
      return 1;
    // UIBenchmark lets through only 1 to 5, so this is choice 5, the buffer test below.
    default: break;
  }
  const int animate = display->GetAnimate(), fsb = display->GetFSBMode();
  int result = 0;
  display->SetAnimate(0);
  if (!display->SetFSBMode(1)) {
    PrintMessage("ERROR (UIBenchmark): SetFSBMode failed");
  } else if (!display->RenderFSBuffer()) {
    // The buffer is rendered once beforehand, so the loop repeats only the showing of it.
    PrintMessage("ERROR (UIBenchmark): RenderFSBuffer failed");
  } else {
    for (int32_t i = 0; i < iterations; ++i) display->DisplayFSBuffer();
    result = 1;
  }
  // Both settings are put back on failure too; if the mode was off, this also frees the buffer.
  display->SetFSBMode(fsb);
  display->SetAnimate(animate);
  return result;
}

}  // namespace

int CMDisplay::UIBenchmark() {
  for (;;) {
    PrintMessage("*** CMDisplay Benchmarks ***");
    PrintMessage("1) CreateSTMap");
    PrintMessage("2) CreateSFMap");
    PrintMessage("3) Display");
    PrintMessage("4) FS buffer");
    PrintMessage("5) FSB display test");
    PrintMessageNNL("Choice: ");
    int32_t choice = 0;
    // Failed input or a number outside the menu is the way out of the loop.
    if (!InputInt(&choice) || choice < 1 || choice > 5) return 1;
    PrintMessageNNL("Iterations: ");
    int32_t iterations = 0;
    if (!InputInt(&iterations)) return 1;
    char start[64], end[64];
    AFormatLocalTime(start);
    const int ran = RunStage(this, choice, iterations);
    // Taken before any result is printed, so that output stays out of the span. For choice 5 the
    // span includes setting up and restoring the mode.
    AFormatLocalTime(end);
    // RunStage has already printed the reason.
    if (!ran) return 1;
    PrintMessage("Start time: %s", start);
    PrintMessage("End time: %s", end);
  }
}
