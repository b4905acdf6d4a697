// The developer tools and consoles, run from the key script kept in demo/:
// the special options menu's six tools on the demo's own files, then the
// script console and the conversation count in a game.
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

namespace fs = std::filesystem;

TEST(DemoTools, EveryToolAndConsoleRunsOnTheDemosFiles) {
  const fs::path demo = fs::path(DRELM_SOURCE_DIR) / "demo";
  TempDir dir("demo-tools");
  const fs::path root(dir.Path());
  fs::copy(demo / "DATA1", root / "DATA1", fs::copy_options::recursive);
  fs::copy_file(demo / "DFStrip.cfg", root / "DFStrip.cfg");
  fs::copy_file(demo / "sign.bmp", root / "sign.bmp");
  fs::create_directory(root / "stripped");
  HostRun run = RunHost(dir, testsupport::ReadFile((demo / "tools.keys").string()));
  ASSERT_TRUE(testsupport::RanCleanly(run));

  // The corridor fits the tool's picture: no drawing fails.
  auto vframes = SnapLines(run, "vframes");
  EXPECT_TRUE(Has(vframes, "Displaying"));
  EXPECT_FALSE(Has(vframes, "ERROR"));

  auto sound = SnapLines(run, "sound");
  ASSERT_GE(sound.size(), 2u);
  EXPECT_EQ(sound[sound.size() - 2], "Playing...");
  EXPECT_EQ(sound.back(), "Done");

  // The bitmap becomes the very frame the signpost is drawn with.
  EXPECT_TRUE(Has(SnapLines(run, "convert"), "Converting bitmap ... DONE"));
  EXPECT_EQ(testsupport::ReadFile((root / "sign.til").string()),
            testsupport::ReadFile((demo / "DATA1" / "46.til").string()));
  EXPECT_FALSE(Has(SnapLines(run, "viewer"), "ERROR"));

  // Comments go, keywords stay.
  auto strip = SnapLines(run, "strip");
  EXPECT_TRUE(Has(strip, "Done (")) << run.output;
  const std::string scenario = testsupport::ReadFile((root / "stripped" / "scenario.dat").string());
  EXPECT_NE(scenario.find("CFSAVE: 1\nCHEAT\n"), std::string::npos) << scenario;
  EXPECT_EQ(scenario.find("\n#"), std::string::npos);
  EXPECT_EQ(scenario.find("/*"), std::string::npos);
  EXPECT_FALSE(testsupport::FileExists((root / "stripped" / "main.cfg").string()));  // only data files

  auto combine = SnapLines(run, "combine");
  EXPECT_TRUE(Has(combine, "Destination: stripped.cf"));
  EXPECT_TRUE(Has(combine, "Done"));
  EXPECT_TRUE(testsupport::FileExists((root / "stripped.cf").string()));

  auto console = SnapLines(run, "console");
  ASSERT_GE(console.size(), 3u);
  EXPECT_EQ(console[console.size() - 3], "> Message \"The console speaks.\"");
  EXPECT_EQ(console[console.size() - 2], "The console speaks.");

  // The conversations of the creatures on the start map, one each.
  auto count = SnapLines(run, "convcount");
  EXPECT_TRUE(Has(count, "Conv list:"));
  EXPECT_TRUE(Has(count, "3: 1"));
  EXPECT_TRUE(Has(count, "4: 1"));
}

}  // namespace
