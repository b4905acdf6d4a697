// The text-display benchmark of the start screen's special menu.
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "shell/game_ui.h"

// Measures text output by printing a chosen number of lines between two local time stamps, then
// asks again until the user leaves. Choice 1 prints a fixed line and choice 2 formats a number
// into each.
int TextDisplayBenchmarks() {
  for (;;) {
    PrintMessage("*** Benchmarks ***");
    PrintMessage("0: Exit");
    PrintMessage("1) TextDisplay");
    PrintMessage("2) TD");
    PrintMessageNNL("Choice: ");
    int choice = 0;
    if (!InputInt(&choice) || choice == 0 || AIsQuitting()) return 1;
    PrintMessageNNL("Iterations: ");
    int iterations = 0;
    InputInt(&iterations);
    char start[64], end[64];
    AFormatLocalTime(start);
    // Quitting is tested before each line, so a long run can be broken off. A count of 0 or less
    // prints no lines.
    for (int i = 0; i < iterations && !AIsQuitting(); ++i) {
      if (choice == 1)
        PrintMessage("TEST LINE");
      else if (choice == 2)
        PrintMessage("TEST LINE %d", i);
    }
    AFormatLocalTime(end);
    PrintMessage("Start time: %s", start);
    PrintMessage("End time: %s", end);
  }
}
