// The demo's walk script through the host: steps and their prompts, the
// water that refuses a step, the woods, and the road into the town.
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

// One host run plays the whole script, and the checks then read its snapshots by name. An unclean
// run stops the test at once, because its rows would prove nothing about the walk.
TEST(DemoWalk, TheWalkScriptStepsRefusesAndCrossesIntoTheTown) {
  TempDir dir("demo-walk");
  HostRun run = testsupport::RunDemoKeys(dir, "walk.txt");
  ASSERT_TRUE(testsupport::RanCleanly(run));

  const std::vector<std::string> walked = SnapLines(run, "walked");
  ASSERT_GE(walked.size(), 4u);
  // The size check above keeps end() - 4 inside the vector. The four rows are three finished steps
  // and the bare prompt waiting for the next key, so a refused step or a message among them breaks
  // the match.
  const std::vector<std::string> steps(walked.end() - 4, walked.end());
  EXPECT_EQ(steps, (std::vector<std::string>{"CMD: WEST", "CMD: WEST", "CMD: WEST", "CMD:"}));
  EXPECT_FALSE(Has(walked, "ERROR"));

  const std::vector<std::string> wall = SnapLines(run, "wall");
  EXPECT_EQ(wall[wall.size() - 2], "CMD: WEST--INVALID MOVE!");
  EXPECT_EQ(wall.back(), "CMD:");

  EXPECT_TRUE(Has(SnapLines(run, "woods"), "CMD: SOUTH--SLOW MOVEMENT!"));
  const std::vector<std::string> asked = SnapLines(run, "asked");
  // The question is still open here, so it is the last row. Once answered, the same row ends in
  // YES, followed by the gate's message and a new prompt, which is why three rows are needed
  // below.
  EXPECT_EQ(asked.back(), "Are you sure you wish to exit?");
  const std::vector<std::string> town = SnapLines(run, "town");
  ASSERT_GE(town.size(), 3u);
  EXPECT_EQ(town[town.size() - 3], "Are you sure you wish to exit? YES");
  EXPECT_EQ(town[town.size() - 2], "The road leads in through the town gate.");
  EXPECT_EQ(town.back(), "CMD:");
  EXPECT_FALSE(Has(town, "ERROR"));
}

TEST(DemoWalk, TheDoorInTheTownsNorthWallLeadsDownIntoTheCellarInFirstPerson) {
  TempDir dir("demo-cellar");
  HostRun run = testsupport::RunDemoKeys(dir, "cellar.txt");
  ASSERT_TRUE(testsupport::RanCleanly(run));
  const std::vector<std::string> cellar = SnapLines(run, "cellar");
  ASSERT_GE(cellar.size(), 2u);
  // The walk crosses the field's swamp, whose poison may speak after the steps.
  EXPECT_TRUE(Has(cellar, "Steps lead down into the cellar."));
  EXPECT_EQ(cellar.back(), "CMD:");
  EXPECT_FALSE(Has(cellar, "ERROR"));
  // Only the pictures' existence is checked, not what they show.
  EXPECT_TRUE(testsupport::FileExists(run.outDir + "/cellar.png"));
  EXPECT_TRUE(testsupport::FileExists(run.outDir + "/ahead.png"));
}

TEST(DemoWalk, TheHutBehindTheTownsSouthDoorIsShownLockedAndWhole) {
  TempDir dir("demo-hut");
  HostRun run = testsupport::RunDemoKeys(dir, "hut.txt");
  ASSERT_TRUE(testsupport::RanCleanly(run));
  const std::vector<std::string> hut = SnapLines(run, "hut");
  ASSERT_GE(hut.size(), 2u);
  EXPECT_EQ(hut[hut.size() - 2], "You step into the hut.");
  const std::vector<std::string> stove = SnapLines(run, "stove");
  EXPECT_EQ(stove[stove.size() - 2], "CMD: NORTH--INVALID MOVE!");
  const std::vector<std::string> unlocked = SnapLines(run, "unlocked");
  // Counted from the end: the finished PASS, then the unlock message printed on the row of the
  // prompt that followed it, then one more row that is not compared.
  EXPECT_EQ(unlocked[unlocked.size() - 3], "CMD: PASS");
  EXPECT_EQ(unlocked[unlocked.size() - 2], "CMD: Screen unlocked");
  const std::vector<std::string> locked = SnapLines(run, "locked");
  EXPECT_EQ(locked[locked.size() - 2], "? MAP");  // the option's word on the question's line
  EXPECT_EQ(locked.back(), "CMD:");
  EXPECT_FALSE(Has(locked, "ERROR"));
  // Has searches the whole snapshot, so neither text may appear in any of its rows, not just the
  // last two.
  EXPECT_FALSE(Has(locked, "Not here"));
}

}  // namespace
