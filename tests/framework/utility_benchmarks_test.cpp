// UtilityBenchmarks: its prompts, refusals and the histogram of the draws.
#include "framework/utility_benchmarks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/debug.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "platform/win.h"
#include "text_console_fixture.h"

namespace {

// Drives the benchmark menu from scripted input and checks the lines it prints. SetUp makes a
// display current and empties the printed lines; Run then turns the answers into a headless input
// script, loads it, calls UtilityBenchmarks and returns what was printed. A test that depends on
// the values drawn seeds the generator before Run.
class UtilityBenchmarksTest : public TextConsoleTest {
 protected:
  void SetUp() override {
    TextConsoleTest::SetUp();
    gDebugOn = 0;
    display = MakeDisplay(80, 30, 200);
    MakeCurrent(display.get());
    ClearPrintedLines();
  }
  // Runs the test with the typed answers (each ended with Return) and the
  // keys after them, and gives what was printed.
  std::vector<std::string> Run(const std::vector<std::string>& answers, const std::string& keys = "") {
    std::string script;
    for (const std::string& answer : answers) {
      // An empty answer becomes a bare Return with nothing typed before it.
      if (!answer.empty()) script += "type " + answer + "\n";
      script += "key RETURN\n";
    }
    script += keys;
    EXPECT_TRUE(win::headless::LoadScript(script));
    // The result is 1 after a refusal or an empty answer too, so only the printed lines tell the
    // outcomes apart.
    EXPECT_EQ(UtilityBenchmarks(), 1);
    return PrintedLines();
  }
  std::unique_ptr<CTextDisplay> display;
};

const std::vector<std::string> kHeader = {"*** Utility Benchmarks ***", "1) Random number generator"};

std::vector<std::string> WithHeader(std::vector<std::string> lines) {
  lines.insert(lines.begin(), kHeader.begin(), kHeader.end());
  return lines;
}

TEST_F(UtilityBenchmarksTest, CountsTheDrawsOfEachValue) {
  // After SeedRandom(1) the draws are 41, 18467, 6334, 26500, 19169, then
  // 15724, 11478, 29358, 26962, 24464; mod 3 plus 1: 3 3 2 2 3, then 2 1 1 2 3.
  SeedRandom(1);
  // Y repeats the round with the same settings and no new seed, so it takes draws six to ten.
  // Lowest and Highest are of the values drawn, not the bounds: round one has no 1, so its lowest
  // is 2.
  std::vector<std::string> lines = Run({"1", "5", "1", "3"}, "key Y\nkey N\n");
  EXPECT_EQ(lines, WithHeader({"Choice: 1", "Iterations? 5", "Min roll? 1", "Max roll? 3",
                               "Results:", "1: 0  2: 2  3: 3", "Lowest: 2, Highest: 3", "Again? YES",
                               "Results:", "1: 2  2: 2  3: 1", "Lowest: 1, Highest: 3", "Again? NO"}));
}

TEST_F(UtilityBenchmarksTest, ShowsACountPast32767AsNegative) {
  SeedRandom(1);
  std::vector<std::string> lines = Run({"1", "70000", "0", "1"}, "key N\n");
  // The row is third from the end, and a shorter result would make the unsigned index below wrap.
  ASSERT_GE(lines.size(), 4u);
  // About 35000 draws of each value, each count read as a signed 16-bit number.
  const std::string row = lines[lines.size() - 3];
  int zeros = 0, ones = 0;
  ASSERT_EQ(sscanf(row.c_str(), "0: %d  1: %d", &zeros, &ones), 2) << row;
  // A count of 35000 prints as 35000 - 65536 = -30536, and the cast gives 35000 back. The sum is
  // done in int, so 70000 is not cut to 16 bits.
  EXPECT_EQ(static_cast<uint16_t>(zeros) + static_cast<uint16_t>(ones), 70000);
  EXPECT_LT(zeros, 0);
  EXPECT_LT(ones, 0);
  EXPECT_EQ(lines.back(), "Again? NO");
}

TEST_F(UtilityBenchmarksTest, RefusesBadAnswersAndEndsOnAnEmptyOne) {
  struct Case {
    std::vector<std::string> answers;
    std::vector<std::string> printed;
  };
  const Case kCases[] = {
      {{"2"}, {"Choice: 2"}},
      {{""}, {"Choice:"}},
      {{"1", ""}, {"Choice: 1", "Iterations?"}},
      {{"1", "0"}, {"Choice: 1", "Iterations? 0", "Out of range"}},
      {{"1", "10", "-1"}, {"Choice: 1", "Iterations? 10", "Min roll? -1", "Out of range"}},
      {{"1", "10", ""}, {"Choice: 1", "Iterations? 10", "Min roll?"}},
      {{"1", "10", "4", "4"},
       {"Choice: 1", "Iterations? 10", "Min roll? 4", "Max roll? 4", "Max must be greater than min"}},
      {{"1", "10", "4", ""}, {"Choice: 1", "Iterations? 10", "Min roll? 4", "Max roll?"}},
      // More values than one draw can give (32768) are refused.
      {{"1", "10", "0", "32768"}, {"Choice: 1", "Iterations? 10", "Min roll? 0", "Max roll? 32768", "Out of range"}},
      {{"1", "10", "0", "2000000000"},
       {"Choice: 1", "Iterations? 10", "Min roll? 0", "Max roll? 2000000000", "Out of range"}},
  };
  for (const Case& c : kCases) {
    // The comparison is of the whole output, so lines left from the case before would break it.
    ClearPrintedLines();
    EXPECT_EQ(Run(c.answers), WithHeader(c.printed)) << c.answers.size() << " answers, last " << c.answers.back();
  }
}

}  // namespace
