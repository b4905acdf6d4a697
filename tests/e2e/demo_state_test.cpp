// The demo's grass north of the road, walked by the key script kept in
// demo/: the net trap that knows it was sprung, the donation box that keeps
// its count with the hero, the hermit's spell lesson refused, and the
// trader who loads the raft's hold and buys part of it back, and the lever
// that lays the planks' trigger once.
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

TEST(DemoState, TheNetTheDonationBoxTheHermitTheTraderAndTheLever) {
  TempDir dir("demo-state");
  HostRun run = testsupport::RunDemoKeys(dir, "state-cargo.keys");
  ASSERT_TRUE(testsupport::RanCleanly(run));
  struct Step {
    const char* snap;
    const char* line;
  };
  const Step steps[] = {
      {"net", "A net drops over you! You struggle free after a while."},
      {"net2", "The torn net lies in the grass."},
      {"donation", "A donation box for the chapel. How many coins? 12"},
      {"donation", "A voice blesses your generosity."},
      {"donation2", "You give nothing."},
      {"hermit", "The hermit cannot teach you (reason 2)."},
      {"trader", "Which? 1"},
      {"trader", "1: 5 Fuel Cell"},
      {"trader", "How many (you have 5)? 3"},
      {"trader", "The trader pays 2 a cell: 3 for 6 gold. Deal? YES"},
      {"lever", "You pull the lever: planks swing down to the east."},
      {"planks", "The planks creak under your boots."},
      {"lever2", "The lever is down already."},
  };
  for (const Step& s : steps) {
    const std::vector<std::string> rows = SnapLines(run, s.snap);
    EXPECT_TRUE(Has(rows, s.line)) << s.snap << ": " << s.line;
    EXPECT_FALSE(Has(rows, "ERROR")) << s.snap;
  }
}

}  // namespace
