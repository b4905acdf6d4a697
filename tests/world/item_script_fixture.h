// The item fixture with scripts: lines run as script 90, a command's branch
// read from the messages around it, and the lines printed since the last look.
#pragma once

#include <string>
#include <vector>

#include "item_fixture.h"

class ItemScriptTest : public ItemTest {
 protected:
  // Runs the lines as script 90: the run's result.
  int Run(const std::vector<std::string>& lines) {
    std::string text = "SCRIPT: " + std::to_string(lines.size() + 1) + "\n";
    for (const std::string& line : lines) text += line + "\n";
    dir.Write("script90.dat", text + "END\n");
    game->ScriptRedraw = 0;
    return game->RunScriptByID(90, 0);
  }
  // A command between messages, its jump to 9: "yes" when it jumped, "no"
  // when it went on, else the last line printed.
  std::string Branch(const std::string& test) {
    ClearPrintedLines();
    Run({"1 " + test, "2 M \"no\"", "3 GOTO 0", "9 M \"yes\""});
    std::vector<std::string> lines = Out();
    return lines.empty() ? "" : lines.back();
  }
  // The lines printed since the last look, without a trailing empty one.
  static std::vector<std::string> Out() {
    std::vector<std::string> lines = PrintedLines();
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    ClearPrintedLines();
    return lines;
  }
};
