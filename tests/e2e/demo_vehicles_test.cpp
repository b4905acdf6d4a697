// The demo's vehicles-and-places script through the host: the sign, the
// ship, the horse, the cave stairs and ladder, and the rope of the well.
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

// The command lines of a snapshot (what the field says between them left out).
std::vector<std::string> Commands(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines)
    if (line.rfind("CMD:", 0) == 0) out.push_back(line);
  return out;
}

// The last n lines of a snapshot.
std::vector<std::string> Last(const std::vector<std::string>& lines, size_t n) {
  return std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(std::min(n, lines.size())), lines.end());
}

TEST(DemoVehicles, TheScriptReadsTheSignSailsRidesAndClimbs) {
  TempDir dir("demo-vehicles");
  HostRun run = testsupport::RunDemoKeys(dir, "vehicles.txt");
  ASSERT_TRUE(testsupport::RanCleanly(run));

  EXPECT_EQ(Last(SnapLines(run, "sign"), 4),
            (std::vector<std::string>{"CMD: ENTER-The sign reads:", "West: the lake and its ship. East: the town.", "",
                                      "CMD:"}));
  EXPECT_TRUE(Has(SnapLines(run, "boarded"), "CMD: BOARD Ship"));
  // Aboard, the ship sails the lake it could not be walked onto.
  const std::vector<std::string> sailed = Last(Commands(SnapLines(run, "sailed")), 4);
  EXPECT_EQ(sailed, (std::vector<std::string>{"CMD: NORTH", "CMD: NORTH", "CMD: SOUTH", "CMD:"}));
  const std::vector<std::string> horse = SnapLines(run, "horse");
  EXPECT_TRUE(Has(horse, "CMD: X-IT"));
  EXPECT_TRUE(Has(horse, "CMD: BOARD Horse"));
  EXPECT_FALSE(Has(horse, "WHAT?"));
  EXPECT_FALSE(Has(horse, "INVALID MOVE"));

  EXPECT_TRUE(Has(SnapLines(run, "cave"), "CMD: DESCEND-Cave Stairs"));
  EXPECT_EQ(Last(SnapLines(run, "climbed"), 3),
            (std::vector<std::string>{"CMD: KLIMB-Ladder", "You climb back up into the light.", "CMD:"}));
  EXPECT_EQ(Last(Commands(SnapLines(run, "well")), 3),
            (std::vector<std::string>{"CMD: DESCEND-Rope", "CMD: KLIMB-Rope", "CMD:"}));
  EXPECT_FALSE(Has(SnapLines(run, "well"), "ERROR"));
}

}  // namespace
