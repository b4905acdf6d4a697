// The demo's start map greets a new game through its start script, and its
// turn script speaks on the turns it is due, run from the key script kept in
// demo/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/demo_run.h"
#include "support/host_runner.h"

namespace {

using testsupport::Has;
using testsupport::HostRun;
using testsupport::RunHost;
using testsupport::SnapLines;
using testsupport::TempDir;

// The rows of a snapshot where the field's turn script spoke.
int FieldLines(const std::vector<std::string>& rows) {
  int count = 0;
  for (const std::string& row : rows) {
    count += row.find("A cold wind blows in from the sea.") != std::string::npos ||
             row.find("Gulls cry somewhere above the waves.") != std::string::npos;
  }
  return count;
}

TEST(DemoGreeting, ANewGameShowsTheGreetingAndTheFieldSpeaksOnItsTurns) {
  TempDir dir("demo-greeting");
  HostRun run = testsupport::RunDemoKeys(dir, "greeting.keys");
  ASSERT_TRUE(testsupport::RanCleanly(run));
  auto greeting = SnapLines(run, "greeting");
  EXPECT_TRUE(Has(greeting, "Salt and grass: you stand on a field by the sea.")) << run.output;
  EXPECT_TRUE(Has(greeting, "A road leads east to the town, where Old Marta sells her bread."));
  EXPECT_TRUE(Has(greeting, "[Press any key to continue]"));
  auto field = SnapLines(run, "field");
  EXPECT_FALSE(Has(field, "ERROR"));
  EXPECT_FALSE(Has(field, "[Press any key to continue]"));
  EXPECT_EQ(FieldLines(field), 0);
  // The start of play runs the turn script once; then the field is quiet
  // for four turns, speaks on the fifth and on every fifth after it.
  EXPECT_EQ(FieldLines(SnapLines(run, "turn5")), 1);
  EXPECT_EQ(FieldLines(SnapLines(run, "turn6")), 1);
  EXPECT_EQ(FieldLines(SnapLines(run, "turn10")), 2);
  auto turn11 = SnapLines(run, "turn11");
  EXPECT_EQ(FieldLines(turn11), 2);
  EXPECT_FALSE(Has(turn11, "ERROR"));
}

}  // namespace
