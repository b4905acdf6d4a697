// The demo's cells south of the start, walked by the key script kept in
// demo/: the mirror, the shrine, the lever, the well into the town and back,
// and the altar whose stone's script runs once.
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

TEST(DemoCells, EachCellsScriptRunsWhenTheHeroStepsOnIt) {
  TempDir dir("demo-cells");
  HostRun run = testsupport::RunDemoKeys(dir, "cells.keys");
  ASSERT_TRUE(testsupport::RanCleanly(run));
  struct Step {
    const char* snap;
    const char* line;
  };
  const Step steps[] = {
      {"mirror", "In the mirror a giant rat looks back at you."},
      {"base", "You are yourself again."},
      {"shrine", "Aldric kneels at the shrine, facing EAST."},
      {"lever", "With a rumble the rocks in the south slide away."},
      {"well", "You climb down the rope into the well..."},
      {"rope", "You climb the rope back up to the field."},
      {"altar", "The altar stone glows under Aldric's hand."},
      {"altar", "The altar's light fades."},
      {"altar2", "The altar is cold now."},
  };
  for (const Step& s : steps) {
    const std::vector<std::string> rows = SnapLines(run, s.snap);
    EXPECT_TRUE(Has(rows, s.line)) << s.snap << ": " << s.line;
    EXPECT_FALSE(Has(rows, "ERROR")) << s.snap;
  }
}

}  // namespace
