// The second executor's argument reader and SkipToNextOption.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/text/messages.h"
#include "script/script_arg_reader.h"
#include "script/script_command.h"
#include "support/engine_globals.h"

namespace {

// The caller owns the returned record and must keep it alive while a reader or SkipToNextOption
// works through the raw pointer it is handed. Slot 0 takes the first text, so in these tests index
// 0 is the option word itself and not the command name.
std::unique_ptr<CScriptCommand> Line(const std::vector<std::string>& args) {
  auto line = std::make_unique<CScriptCommand>();
  line->Init(static_cast<int16_t>(args.size()));
  for (size_t i = 0; i < args.size(); ++i) line->CopyArg(static_cast<int>(i), args[i].c_str());
  return line;
}

// Reading also clears, so each call returns just what was printed since the last one. One empty
// entry at the end is dropped, so a line break after the last message does not count as a message.
std::vector<std::string> Printed() {
  std::vector<std::string> lines = PrintedLines();
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  ClearPrintedLines();
  return lines;
}

class ScriptArgReader : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    ClearPrintedLines();
  }
};

TEST_F(ScriptArgReader, ReadsTheValuesAfterAnOption) {
  auto line = Line({"-SIZE", "12x", "word", "-7"});
  int index = 0;
  CScriptArgReader reader;
  EXPECT_EQ(reader.CommandName, nullptr);
  EXPECT_EQ(reader.Index, nullptr);
  EXPECT_EQ(reader.Init("CreateFrame", line->ArgCount, line.get(), &index), 1);
  int32_t number = -1;
  const char* text = nullptr;
  // The index moves before the read: from 0, on the option word, to 1, on "12x". The number ends
  // at the first character that is not a digit, which gives 12.
  EXPECT_EQ(reader.GetNextInt("-SIZE", &number), 1);
  EXPECT_EQ(number, 12);
  EXPECT_EQ(reader.GetNextString("-SIZE", &text), 1);
  EXPECT_STREQ(text, "word");
  EXPECT_EQ(index, 2);
  // The index on the last argument: the next read fails one past it.
  EXPECT_EQ(reader.GetNextIntNoCheck(), -7);
  // The index stands on 3, the last of four arguments. The failing read still moves it to 4, which
  // equals the count, and the message is built from the command name given to Init and the option
  // word given here.
  EXPECT_EQ(reader.GetNextString("-SIZE", &text), 0);
  EXPECT_EQ(index, 4);
  EXPECT_EQ(Printed(), std::vector<std::string>{"SCRIPT ERROR (CreateFrame -SIZE): Argument underrun"});
  // Missing option word or out place: 0 without a word, the index unmoved.
  index = 0;
  EXPECT_EQ(reader.GetNextString(nullptr, &text), 0);
  EXPECT_EQ(reader.GetNextString("-SIZE", nullptr), 0);
  EXPECT_EQ(reader.GetNextInt("-SIZE", nullptr), 0);
  EXPECT_EQ(index, 0);
  EXPECT_TRUE(Printed().empty());
}

TEST_F(ScriptArgReader, ChecksHowManyValuesFollow) {
  auto line = Line({"-RGB", "1", "2", "3"});
  int index = 0;
  CScriptArgReader reader;
  reader.Init("EditFrame", line->ArgCount, line.get(), &index);
  // CheckArgs looks ahead without moving the index: 0 of four arguments leaves 3, enough for the
  // three reads below.
  EXPECT_EQ(reader.CheckArgs("-RGB", 3), 1);  // exactly three follow
  EXPECT_EQ(index, 0);
  // A sum is compared because C++ does not fix the order in which the three calls run, though each
  // one moves the index.
  EXPECT_EQ(reader.GetNextIntNoCheck() + reader.GetNextIntNoCheck() + reader.GetNextIntNoCheck(), 6);
  index = 1;  // two follow
  EXPECT_EQ(reader.CheckArgs("-RGB", 3), 0);
  EXPECT_EQ(Printed(), std::vector<std::string>{"SCRIPT ERROR (EditFrame -RGB): Argument underrun"});
  // A count of 0 and a null option word are refused without a message, unlike a real underrun.
  EXPECT_EQ(reader.CheckArgs("-RGB", 0), 0);
  EXPECT_EQ(reader.CheckArgs(nullptr, 1), 0);
  EXPECT_TRUE(Printed().empty());
}

TEST_F(ScriptArgReader, SkipsToTheLastValueBeforeTheNextOption) {
  struct Case {
    std::vector<std::string> args;
    int from, to;
  };
  const Case kCases[] = {
      {{"-A", "1", "-B"}, 0, 1},      // one plain value, then an option
      {{"-A", "1", "-B"}, 1, 1},      // already on that value
      {{"-A", "1", "2", "3"}, 0, 3},  // no option word after: the last argument
      {{"-A", "-B", "1"}, 0, 0},      // the next one is an option
      {{"-A", "x", "y", "-B", "z"}, 0, 2}, {{"-A"}, 0, 0},
  };
  for (const Case& c : kCases) {
    auto line = Line(c.args);
    int index = c.from;
    // The index stops on the last value, not on the option after it, so one further step lands on
    // that option. In {"-A", "x", "y", "-B", "z"} it goes from 0 to 2, and 3 is "-B".
    SkipToNextOption(line.get(), line->ArgCount, &index);
    EXPECT_EQ(index, c.to) << c.args.size() << " from " << c.from;
  }
  auto line = Line({"-A", "1"});
  SkipToNextOption(line.get(), line->ArgCount, nullptr);  // nothing to move
}

}  // namespace
