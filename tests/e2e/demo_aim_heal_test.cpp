// The demo's healing fountain and spark rod played from the key script kept
// in demo/: a drink when already well, the rod taken, aimed and cancelled,
// then fired at a cell.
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

TEST(DemoAimHeal, TheFountainAndTheSparkRodInTown) {
  TempDir dir("demo-aim-heal");
  HostRun run = testsupport::RunDemoKeys(dir, "aim-heal.keys");
  ASSERT_TRUE(testsupport::RanCleanly(run));
  const std::vector<std::string> fountain = SnapLines(run, "fountain");
  EXPECT_TRUE(Has(fountain, "You drink from the fountain.")) << run.output;
  EXPECT_TRUE(Has(fountain, "You look well already."));
  EXPECT_TRUE(Has(SnapLines(run, "rod"), "GET 1 Spark Rod"));
  const std::vector<std::string> cancel = SnapLines(run, "cancel");
  EXPECT_TRUE(Has(cancel, "1: Spark Rod (C:3/3)"));
  const std::vector<std::string> spark = SnapLines(run, "spark");
  EXPECT_TRUE(Has(spark, "1: Spark Rod (C:3/3)"));  // the cancel spent nothing
  EXPECT_TRUE(Has(spark, "--MISS"));
  for (const char* snap : {"fountain", "rod", "cancel", "spark"})
    EXPECT_FALSE(Has(SnapLines(run, snap), "ERROR")) << snap;
}

}  // namespace
