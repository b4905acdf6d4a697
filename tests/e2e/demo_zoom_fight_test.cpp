// The demo's orc camp script: the trail leads into the camp, attacking the
// orc moves the fight onto the arena, and walking off the arena's edge asks,
// rolls and brings the party back with the band chasing it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/demo_run.h"
#include "support/host_runner.h"

namespace {

using testsupport::Has;
using testsupport::HostRun;
using testsupport::ReadFile;
using testsupport::RunHost;
using testsupport::SnapLines;
using testsupport::TempDir;

TEST(DemoZoomFight, TheCampScriptFleesTheOrcBand) {
  TempDir dir("demo-zoom");
  HostRun run = testsupport::RunDemoKeys(dir, "zoom.keys");
  ASSERT_TRUE(testsupport::RanCleanly(run));

  EXPECT_TRUE(Has(SnapLines(run, "trail"), "CMD: ENTER-Wooden Door"));
  const std::vector<std::string> arena = SnapLines(run, "arena");
  ASSERT_FALSE(arena.empty());
  EXPECT_TRUE(Has(arena, "CMD: ATTACK--EAST--Orc"));
  const std::vector<std::string> fled = SnapLines(run, "fled");
  ASSERT_GE(fled.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(fled.end() - 4, fled.end()),
            (std::vector<std::string>{"Are you sure you wish to retreat? YES", "You find an escape route",
                                      "The orc group chases you!", "CMD:"}));
  EXPECT_FALSE(Has(fled, "ERROR"));
}

}  // namespace
