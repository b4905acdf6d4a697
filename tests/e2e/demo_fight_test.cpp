// The demo's fight script: the rat attacks the character who comes next to
// it, M readies the wand, C answers for the demo's complex spells, and A
// kills the rat with its treasure given.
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

TEST(DemoFight, TheFightScriptKillsTheRat) {
  TempDir dir("demo-fight");
  HostRun run = testsupport::RunDemoKeys(dir, "fight.keys");
  ASSERT_TRUE(testsupport::RanCleanly(run));

  const std::vector<std::string> near = SnapLines(run, "near");
  ASSERT_GE(near.size(), 3u);
  EXPECT_EQ(near[near.size() - 3], "CMD: SOUTH");
  EXPECT_EQ(near[near.size() - 2].rfind("Giant Rat ATTACKS--", 0), 0u) << near[near.size() - 2];

  const std::vector<std::string> ready = SnapLines(run, "ready");
  EXPECT_TRUE(Has(ready, "CMD: MAGIC SPELL READY #: 2"));
  EXPECT_TRUE(Has(ready, "SPELL READY => Wand of Sparks"));

  const std::vector<std::string> cast = SnapLines(run, "cast");
  ASSERT_GE(cast.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(cast.end() - 3, cast.end()),
            (std::vector<std::string>{"CMD: CAST:", "You do not know any spells!", "CMD:"}));

  const std::vector<std::string> fought = SnapLines(run, "fought");
  EXPECT_TRUE(Has(fought, "CMD: ATTACK--SOUTH--HIT!!!"));
  EXPECT_TRUE(Has(fought, "Giant Rat KILLED!"));
  EXPECT_TRUE(Has(fought, "You gain: Gold Coin"));
  EXPECT_TRUE(Has(fought, "CMD: ATTACK--SOUTH--MISS"));
  EXPECT_FALSE(Has(fought, "ERROR"));
  EXPECT_FALSE(Has(fought, "Error"));
}

}  // namespace
