// The demo's items in play, run from the key script kept in demo/: chests
// opened by key and through a trap, a bag emptied in its menu, arms readied
// and worn, a torch lit, a scroll read, a choice between two items and a drop.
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

TEST(DemoItems, TheItemsScriptGetsReadiesWearsIgnitesUsesAndDrops) {
  TempDir dir("demo-items");
  HostRun run = testsupport::RunDemoKeys(dir, "items.keys");
  ASSERT_TRUE(testsupport::RanCleanly(run));
  auto chest = SnapLines(run, "chest");
  EXPECT_TRUE(Has(chest, "CMD: GET Chest")) << run.output;
  EXPECT_TRUE(Has(chest, "Locked!  Unlocked with Iron Key"));
  auto bag = SnapLines(run, "bag");
  EXPECT_TRUE(Has(bag, "CMD: GET from Leather Bag"));
  EXPECT_TRUE(Has(bag, "1: 1 Battle Axe"));
  EXPECT_TRUE(Has(bag, "2: 1 Old Scroll"));
  EXPECT_TRUE(Has(SnapLines(run, "axe"), "Battle Axe ready."));
  EXPECT_TRUE(Has(SnapLines(run, "armor"), "Leather Armor worn."));
  EXPECT_TRUE(Has(SnapLines(run, "torch"), "CMD: IGNITE A Torch"));
  auto scroll = SnapLines(run, "scroll");
  EXPECT_TRUE(Has(scroll, "1: Old Scroll (C:2/2)"));
  EXPECT_TRUE(Has(scroll, "The key opens what the spikes guard."));
  // Two items north of the cellar stairs: a choice; the one left is taken at once.
  auto stairs = SnapLines(run, "stairs");
  EXPECT_TRUE(Has(stairs, "1: Wooden Shield"));
  EXPECT_TRUE(Has(stairs, "2: 12 Arrow"));
  EXPECT_TRUE(Has(stairs, "GET 12 Arrow"));
  EXPECT_TRUE(Has(stairs, "GET 1 Wooden Shield"));
  EXPECT_TRUE(Has(SnapLines(run, "shield"), "Wooden Shield ready."));
  // The drop list follows the scenario's display order, every item the
  // order left out put after it when the game was loaded.
  auto dropped = SnapLines(run, "dropped");
  EXPECT_TRUE(Has(dropped, "1: Iron Key (1)"));
  EXPECT_TRUE(Has(dropped, "2: Arrow (32)"));
  EXPECT_TRUE(Has(dropped, "15: Old Scroll (1)"));
  EXPECT_TRUE(Has(dropped, "Area security: Completely unsafe"));
  EXPECT_TRUE(Has(dropped, "You own 32; drop how many? 5"));
  for (const char* snap : {"chest", "trapped", "bag", "scroll", "stairs", "dropped"})
    EXPECT_FALSE(Has(SnapLines(run, snap), "ERROR")) << snap;
}

}  // namespace
