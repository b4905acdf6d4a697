// Scripts run on a game with a text display and keyboard input (for the
// questions and menus) and, where the test makes one, a party.
#pragma once

#include <string>
#include <vector>

#include "party_fixture.h"
#include "support/text_match.h"

class ScriptPartyTest : public PartyTest {
 protected:
  // DATA1\script<id>.dat of the lines.
  void Script(int id, const std::vector<std::string>& lines) {
    std::string text = "SCRIPT: " + std::to_string(lines.size()) + "\n";
    for (const std::string& line : lines) text += line + "\n";
    dir.Write("script" + std::to_string(id) + ".dat", text + "END\n");
  }
  // Runs script 1 of the lines: RunScriptByID's result; the lines printed
  // during the run are in Lines().
  int Run(const std::vector<std::string>& lines) {
    Script(1, lines);
    ClearPrintedLines();
    return game->RunScriptByID(1, 0);
  }
  // What was printed since the last clear, without an empty row in progress.
  static std::vector<std::string> Lines() {
    std::vector<std::string> lines = PrintedLines();
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }
  static std::vector<std::string> Failed(const std::string& line, int slot) {
    return {line, "SCRIPT ERROR: Line " + std::to_string(slot), "ERROR (RunScript): Could not run script"};
  }
};
