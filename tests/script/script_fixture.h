// A headless console (display and keyboard input) with a scenario directory
// for script tests: writes a script file, loads it, runs it on an engine.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/text/messages.h"
#include "framework/text_console_fixture.h"
#include "script/script_engine.h"
#include "script/script_file.h"
#include "support/scenario_dir.h"

class ScriptTest : public TextConsoleTest {
 protected:
  void SetUp() override {
    TextConsoleTest::SetUp();
    dir = std::make_unique<testsupport::ScenarioDir>(1);
    td = MakeDisplay(80, 25, 400);
    MakeCurrent(td.get());
    ClearPrintedLines();
  }
  void TearDown() override {
    engine.Reset();
    FreeScript(script);
    script = nullptr;
    dir.reset();
    td.reset();
    TextConsoleTest::TearDown();
  }

  // Prints into memory instead of the display, where no line wraps (the
  // keyboard input stays).
  static void PrintIntoMemory() {
    SetCurrentTD(nullptr);
    ClearPrintedLines();
  }

  // Writes DATA1\<name> and loads it.
  CLoadedScript* Load(const std::string& text, const std::string& name = "script1.dat") {
    dir->Write(name, text);
    return LoadScriptFP(("DATA1\\" + name).c_str(), 1);
  }
  // Loads the script and sets it on a fresh engine.
  void Start(const std::string& text) {
    engine.Reset();
    FreeScript(script);
    script = Load(text);
    ASSERT_NE(script, nullptr) << text;
    engine.SetScript(script);
  }
  // Steps the engine until it is done (or the quit is requested, where a
  // runner stops); returns the lines handed back for the executors.
  std::vector<CScriptCommand*> Run(int maxSteps = 1000000) {
    std::vector<CScriptCommand*> handedBack;
    for (int i = 0; i < maxSteps && !engine.IsDone() && !AIsQuitting(); ++i) {
      if (CScriptCommand* line = engine.Step()) handedBack.push_back(line);
    }
    return handedBack;
  }
  // Start and Run; the printed lines.
  std::vector<std::string> RunScript(const std::string& text) {
    Start(text);
    ClearPrintedLines();
    Run();
    return Printed();
  }
  // What was printed since the last clear, without an empty row in progress.
  static std::vector<std::string> Printed() {
    std::vector<std::string> lines = PrintedLines();
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }

  std::unique_ptr<testsupport::ScenarioDir> dir;
  std::unique_ptr<CTextDisplay> td;
  CLoadedScript* script = nullptr;
  CScriptEngine engine;
};
