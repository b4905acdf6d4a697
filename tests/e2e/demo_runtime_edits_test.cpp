// The town painter of the demo, run from the key script kept in demo/: his
// easel's script paints a signboard, changes the step sound and renames the
// rat king, and all of it is undone when the party leaves the town, so that
// the easel works again on the way back.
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

TEST(DemoRuntimeEdits, ThePaintersWorkLastsUntilTheTownIsLeft) {
  TempDir dir("demo-runtime-edits");
  HostRun run = testsupport::RunDemoKeys(dir, "runtime-edits.keys");
  ASSERT_TRUE(testsupport::RanCleanly(run));
  for (const char* snap : {"painted", "field", "again"}) {
    const std::vector<std::string> rows = SnapLines(run, snap);
    EXPECT_FALSE(Has(rows, "ERROR")) << snap << "\n" << run.output;
  }
  // Each visit ends on the easel with the painter's line.
  for (const char* snap : {"painted", "again"}) {
    const std::vector<std::string> rows = SnapLines(run, snap);
    ASSERT_GE(rows.size(), 3u) << snap;
    EXPECT_TRUE(Has({rows.end() - 3, rows.end()}, "The painter paints your likeness on his signboard")) << snap;
  }
  EXPECT_TRUE(Has(SnapLines(run, "field"), "Are you sure you wish to exit? YES"));
}

}  // namespace
