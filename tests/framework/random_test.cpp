// The random generator against the standard C sequence, and RandomInt's ranges and texts.
#include "framework/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "framework/debug.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "platform/win.h"

namespace {

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gDebugOn = 0;
    ClearPrintedLines();
  }
  void TearDown() override { gDebugOn = 0; }
};

std::vector<int> Draws(uint32_t seed, int n) {
  SeedRandom(seed);
  std::vector<int> values;
  for (int i = 0; i < n; ++i) values.push_back(RandomInt(0, 32767));
  return values;
}

TEST_F(RandomTest, FollowsTheStandardCSequence) {
  // The first values of the common C library's rand() after srand(1) and srand(0).
  EXPECT_EQ(Draws(1, 10), (std::vector<int>{41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}));
  EXPECT_EQ(Draws(0, 5), (std::vector<int>{38, 7719, 21238, 2437, 8855}));
  // A state past 2^31 still yields bits 16-30 only.
  for (int v : Draws(0xFFFFFFFFu, 1000)) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 32767);
  }
}

TEST_F(RandomTest, MapsADrawOntoTheRange) {
  struct Case {
    int min, max, expected;  // first result after SeedRandom(1), whose draw is 41
  };
  const Case kCases[] = {
      {5, 5, 5},
      {0, 9, 1},
      {-10, -1, -9},
      {1, 100, 42},
      {0, 40, 0},
      {100, 32867, 141},
      // Wider than the generator: the top part is never reached.
      {0, 1000000, 41},
      {INT_MIN, INT_MAX, INT_MIN + 41},
  };
  for (const Case& c : kCases) {
    SeedRandom(1);
    EXPECT_EQ(RandomInt(c.min, c.max), c.expected) << c.min << ".." << c.max;
  }
  EXPECT_TRUE(PrintedLines().empty());
}

TEST_F(RandomTest, StaysInsideBothEnds) {
  SeedRandom(12345);
  std::set<int> seen;
  for (int i = 0; i < 20000; ++i) {
    int v = RandomInt(1, 100);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 100);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 100u);
}

TEST_F(RandomTest, MinAboveMaxIsAnErrorWithoutADraw) {
  SeedRandom(1);
  EXPECT_EQ(RandomInt(6, 1), 0);
  EXPECT_EQ(PrintedLines(), std::vector<std::string>{"ERROR (RandomInt): Min 6 > Max 1"});
  EXPECT_EQ(RandomInt(0, 32767), 41);
}

TEST_F(RandomTest, DiceSumsHoldAtTheEndsOfInt) {
  SeedRandom(7);
  // 50 dice of the largest sides would wrap a 32-bit sum.
  EXPECT_EQ(DiceRoll(50, INT_MAX, INT_MAX), INT_MAX);
  EXPECT_GT(DiceRoll(50, INT_MAX, 0), 0);
  EXPECT_EQ(DiceRoll(1, 1, INT_MIN), INT_MIN + 1);
  EXPECT_EQ(DiceRoll(0, 6, -3), -3);
  EXPECT_TRUE(PrintedLines().empty());
}

TEST_F(RandomTest, WritesEachResultAsADebugLine) {
  SeedRandom(1);
  RandomInt(0, 32767);
  EXPECT_TRUE(PrintedLines().empty());
  gDebugOn = 1;
  RandomInt(0, 32767);
  RandomInt(-10, -10);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"DBG: Modified random number = 18467",
                                                      "DBG: Modified random number = 4294967286"}));
}

TEST_F(RandomTest, TheStartTimeFixesTheSequence) {
  // The headless start time (DRELM_TIME) gives the seed second x millisecond.
  win::headless::ResetForTest("10:20:07.250");
  const uint32_t seed = AGetTimeSeed();
  EXPECT_EQ(seed, 7u * 250u);
  std::vector<int> first = Draws(seed, 50);
  win::headless::ResetForTest("10:20:07.250");
  EXPECT_EQ(Draws(AGetTimeSeed(), 50), first);
  win::headless::ResetForTest("10:20:07.251");
  EXPECT_NE(Draws(AGetTimeSeed(), 50), first);
}

}  // namespace
