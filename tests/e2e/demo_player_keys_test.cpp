// The demo's key map and the statistics, inventory and object state keys,
// run from the key script kept in demo/.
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

TEST(DemoPlayerKeys, TheKeyMapAndTheCharacterKeysAnswerOnTheField) {
  TempDir dir("demo-player-keys");
  HostRun run = testsupport::RunDemoKeys(dir, "player-keys.keys");
  // Nothing below is worth reading unless the run ended well, so a failure here stops the test.
  ASSERT_TRUE(testsupport::RanCleanly(run));
  EXPECT_TRUE(Has(SnapLines(run, "look"), "LOOK -- EAST -- Road")) << run.output;
  EXPECT_TRUE(Has(SnapLines(run, "yell"), "YELL WHAT?"));
  const auto list = SnapLines(run, "statslist");
  EXPECT_TRUE(Has(list, "Attributes: 22 22 22 20 20 20"));
  // The list keeps two decimals of the weight, where the statistics below show whole units.
  EXPECT_TRUE(Has(list, "Weight: 27.83/440"));
  const auto stats = SnapLines(run, "stats");
  EXPECT_TRUE(Has(stats, "HP: 20/20 CONDITION: GOOD"));
  // The fraction is cut, not rounded: 27.83 in the list reads 27 here, where rounding would give
  // 28.
  EXPECT_TRUE(Has(stats, "WEIGHT: 27/440"));
  EXPECT_TRUE(Has(SnapLines(run, "inventory"), "Wand of Sparks: 5 (W:0.5)"));
  EXPECT_TRUE(Has(SnapLines(run, "notmet"), "SHOW OBJECT STATE - NOT MET"));
  EXPECT_TRUE(Has(SnapLines(run, "allies"), "> ALLIES"));
  // The two checks for unwanted words read this snapshot alone, so it should stay the last one the
  // key script takes.
  const auto end = SnapLines(run, "end");
  EXPECT_FALSE(Has(end, "ERROR"));
  EXPECT_FALSE(Has(end, "ILLEGAL"));
}

}  // namespace
