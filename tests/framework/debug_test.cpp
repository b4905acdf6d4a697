// The debug switch and the routines that print only while it is on.
#include "framework/debug.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/text/messages.h"

namespace {

class DebugTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gDebugOn = 0;
    ClearPrintedLines();
  }
  void TearDown() override { gDebugOn = 0; }
};

TEST_F(DebugTest, ToggleFlipsAndReturnsTheNewValue) {
  EXPECT_EQ(ToggleDebugOutput(), 1);
  EXPECT_EQ(gDebugOn, 1);
  EXPECT_EQ(ToggleDebugOutput(), 0);
  EXPECT_EQ(gDebugOn, 0);
}

TEST_F(DebugTest, PrintsNothingWhileOff) {
  EXPECT_EQ(DebugPrint("a %d", 1), 1);
  EXPECT_EQ(DebugPrintNoPrefix("b"), 1);
  EXPECT_EQ(DebugPrintNoNewLine("c"), 1);
  EXPECT_EQ(DebugNewLine(), 1);
  EXPECT_TRUE(PrintedLines().empty());
}

TEST_F(DebugTest, PrintsThePrefixedAndPlainFormsWhileOn) {
  gDebugOn = 1;
  DebugPrint("Loading %s (%d)", "map1.dat", 3);
  DebugPrintNoPrefix("plain %d", 7);
  DebugPrintNoNewLine("part ");
  DebugPrintNoNewLine("%s", "two");
  DebugNewLine();
  DebugPrint("%s", "100% sure");
  EXPECT_EQ(PrintedLines(),
            (std::vector<std::string>{"DBG: Loading map1.dat (3)", "plain 7", "part two", "DBG: 100% sure"}));
}

TEST_F(DebugTest, ReadsArgumentsThatLiveInTheMessageBuffer) {
  // A caller may pass text it got from the message buffer; formatting the
  // debug line must not overwrite it before it is read.
  gDebugOn = 1;
  snprintf(gMessageBuffer, sizeof(gMessageBuffer), "%s", "kept text");
  DebugPrint("%s and %s", gMessageBuffer, gMessageBuffer);
  EXPECT_EQ(PrintedLines(), std::vector<std::string>{"DBG: kept text and kept text"});
}

TEST_F(DebugTest, CutsTheWholeLineToTheMessageBuffer) {
  gDebugOn = 1;
  std::string longText(600, 'x');
  DebugPrint("%s", longText.c_str());
  std::vector<std::string> lines = PrintedLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "DBG: " + std::string(511 - 5, 'x'));
}

}  // namespace
