// The demo's flights through the host: the balloon flown by its key script
// on the virtual clock (turned once, landed), and the star rocket's climb,
// hyperwarp and landing, the keys reaching the engine while it flies.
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

// The lines of a snapshot after the last one that starts with `from`.
std::vector<std::string> After(const std::vector<std::string>& lines, const std::string& from) {
  size_t start = 0;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind(from, 0) == 0) start = i;
  return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(start), lines.end());
}

TEST(DemoFlights, TheScriptFliesTheBalloonAndTheStarRocket) {
  TempDir dir("demo-flights");
  HostRun run = testsupport::RunDemoKeys(dir, "flights.keys");
  ASSERT_TRUE(testsupport::RanCleanly(run));
  EXPECT_EQ(run.output.find("limit"), std::string::npos) << run.output;

  // The launch waits for no key: the balloon is in the air when the script goes on.
  const std::vector<std::string> launched = SnapLines(run, "launched");
  ASSERT_GE(launched.size(), 2u);
  EXPECT_EQ(launched[launched.size() - 2], "CMD: LAUNCH--Balloon");
  EXPECT_EQ(launched.back(), "CMD:");
  const std::vector<std::string> balloon = After(SnapLines(run, "landed"), "CMD: LAUNCH--Balloon");
  EXPECT_EQ(balloon, (std::vector<std::string>{"CMD: LAUNCH--Balloon", "CMD: EAST", "CMD: LAND Balloon.", "CMD:"}));

  const std::vector<std::string> rocket = After(SnapLines(run, "down"), "CMD: LAUNCH--Star Rocket");
  const std::vector<std::string> expected = {"CMD: LAUNCH--Star Rocket",
                                             "PREPARE FOR LAUNCH!",
                                             "HYPERWARP ENGAGED!",
                                             "YOU ARE ORBITTING Terra.",
                                             "CMD: CLIMB",
                                             "CMD: HYPERWARP TO:",
                                             "XENO=10",
                                             "YAKO=20",
                                             "ZABO=30",
                                             "PREPARE FOR HYPERWARP!",
                                             "HYPERWARP ENGAGED!",
                                             "YOU ARE ORBITTING Verdant.",
                                             "CMD: LAND",
                                             "CMD: LAND Star Rocket.",
                                             "CMD:"};
  EXPECT_EQ(rocket, expected);
}

}  // namespace
