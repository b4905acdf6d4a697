// The demo's hunter's post, walked by the key script kept in demo/: its
// script reads the field's encounter table and the zoom-fight setting.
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

TEST(DemoHazards, TheHuntersPostReadsTheWoodsEncounters) {
  TempDir dir("demo-hazards");
  HostRun run = testsupport::RunDemoKeys(dir, "hazards.keys");
  ASSERT_TRUE(testsupport::RanCleanly(run));
  const std::vector<std::string> rows = SnapLines(run, "post");
  EXPECT_TRUE(Has(rows, "A hunter's post: 'Spiders in the woods!'"));
  EXPECT_TRUE(Has(rows, "'Fights here are fought where they start.'"));
  EXPECT_FALSE(Has(rows, "board blank"));
  EXPECT_FALSE(Has(rows, "ERROR"));
}

}  // namespace
