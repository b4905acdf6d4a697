// A text console in a fresh working directory, for the file tools of the
// special options menu: keys are queued, the tool runs, and what it printed
// and wrote is looked at.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/debug.h"
#include "framework/text/messages.h"
#include "framework/text_console_fixture.h"
#include "support/temp_dir.h"

class FileToolTest : public TextConsoleTest {
 protected:
  void SetUp() override {
    TextConsoleTest::SetUp();
    gDebugOn = 0;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(temp_.Path());
    display = MakeDisplay(80, 30, 200);
    MakeCurrent(display.get());
    ClearPrintedLines();
  }
  void TearDown() override {
    TextConsoleTest::TearDown();
    std::filesystem::current_path(previous_);
  }

  // Runs a tool with the keys queued (see Keys) and gives what it printed.
  template <typename Tool>
  std::vector<std::string> Run(Tool tool, const std::string& keys) {
    Keys(keys);
    EXPECT_EQ(tool(), 1);
    return PrintedLines();
  }

  static void Write(const std::string& path, const std::string& content) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

  std::unique_ptr<CTextDisplay> display;

 private:
  testsupport::TempDir temp_{"file-tool"};
  std::filesystem::path previous_;
};
