// A game object on a scenario directory for the tests of the script runners
// and executors: script files written by the test, printed lines in memory,
// and handlers of the test's own in the game's command table.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/debug.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "script/script_file.h"
#include "script/script_words.h"
#include "support/engine_globals.h"
#include "support/scenario_dir.h"
#include "world/game.h"

class ScriptGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    gDebugOn = 0;
    game = std::make_unique<CGame>();
    game->ScenarioNum = 1;
    ClearPrintedLines();
  }
  void TearDown() override { game.reset(); }

  // DATA1\<name>: a script of the given lines, its buffer sized to them.
  void WriteScript(const std::string& name, const std::vector<std::string>& lines) const {
    std::string text = "SCRIPT: " + std::to_string(lines.size()) + "\n";
    for (const std::string& line : lines) text += line + "\n";
    dir.Write(name, text + "END\n");
  }
  // DATA1\script<id>.dat.
  void Script(int id, const std::vector<std::string>& lines) const {
    WriteScript("script" + std::to_string(id) + ".dat", lines);
  }
  // What was printed since the last call (or the clear), without the empty
  // row in progress; clears it.
  static std::vector<std::string> Printed() {
    std::vector<std::string> lines = PrintedLines();
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    ClearPrintedLines();
    return lines;
  }
  // A parsed line of the word (or of a code given as a number) and arguments.
  static std::unique_ptr<CScriptCommand> Line(const std::string& word, const std::vector<std::string>& args = {}) {
    auto line = std::make_unique<CScriptCommand>();
    line->Init(static_cast<int16_t>(args.size()));
    for (size_t i = 0; i < args.size(); ++i) line->CopyArg(static_cast<int>(i), args[i].c_str());
    line->Code = GetScriptCommandCode(word.c_str());
    return line;
  }
  static std::unique_ptr<CScriptCommand> CodeLine(uint16_t code, const std::vector<std::string>& args = {}) {
    auto line = Line("", args);
    line->Code = code;
    return line;
  }

  testsupport::ScenarioDir dir;
  std::unique_ptr<CGame> game;
};
