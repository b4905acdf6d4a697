// The demo's plug-in and party cells, played by the key script kept in
// demo/: the sample plug-in allowed by the input file, its fortune, the
// hireling, the spring, the fletcher and the notice board.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/demo_run.h"
#include "support/host_runner.h"

namespace {

using testsupport::Has;
using testsupport::HostRun;
using testsupport::RunHost;
using testsupport::SnapLines;
using testsupport::TempDir;

TEST(DemoPlugInsAndParty, ThePlayerAllowsThePlugInAndVisitsTheCells) {
  const std::filesystem::path demo = testsupport::DemoDir();
  namespace fs = std::filesystem;
  TempDir dir("demo-plugins");
  testsupport::CopyDemo(dir);
  fs::create_directories(fs::path(dir.Path()) / "DATA1" / "plugins");
  fs::copy_file(std::string(DRELM_PLUGIN_DIR) + "/sample.so", fs::path(dir.Path()) / "DATA1" / "plugins" / "sample.so",
                fs::copy_options::overwrite_existing);
  // A configuration directory of its own that allows nothing: the input file
  // allows the plug-in, nobody is asked and the player's list stays as it was.
  const std::string config = dir.Path() + "/fresh-config";
  // Under the sanitizers the leak checker's own tracer has crashed at the
  // end of this run on a loaded machine (it reports no leak): the run goes
  // without it; the in-process tests of the same commands keep it.
  HostRun run = RunHost(dir, testsupport::ReadFile((demo / "plugins-and-party.keys").string()), {},
                        {{"XDG_CONFIG_HOME", config}, {"ASAN_OPTIONS", "detect_leaks=0"}});
  ASSERT_TRUE(testsupport::RanCleanly(run));
  auto started = SnapLines(run, "started");
  EXPECT_FALSE(Has(started, "Allow plug-in")) << run.output;
  EXPECT_TRUE(Has(started, "APIAppTest"));
  EXPECT_TRUE(Has(started, "pong"));
  EXPECT_FALSE(Has(started, "ERROR"));
  EXPECT_FALSE(testsupport::FileExists(config + "/drelm/plugins.allowed"));

  auto fortune = SnapLines(run, "fortune");
  EXPECT_TRUE(Has(fortune, "An old woman by the road reads your fortune:"));
  EXPECT_TRUE(Has(fortune, "A quiet road brings a loud reward.") || Has(fortune, "The well remembers every coin.") ||
              Has(fortune, "Trust the one who counts the pelts twice."));
  EXPECT_TRUE(Has(SnapLines(run, "hireling"), "Dag the hireling joins you for a share of the road."));
  auto spring = SnapLines(run, "spring");
  EXPECT_TRUE(Has(spring, "Aldric drinks and feels refreshed."));
  EXPECT_TRUE(Has(spring, "Dag drinks and feels refreshed."));
  auto fletcher = SnapLines(run, "fletcher");
  EXPECT_TRUE(Has(fletcher, "1: 5 Arrow for 4 gold"));
  EXPECT_TRUE(Has(fletcher, "The fletcher counts out your coins."));
  auto board = SnapLines(run, "board");
  EXPECT_TRUE(Has(board, "2: A lost cart"));
  EXPECT_TRUE(Has(board, "A cart lost its wheel on the road east; its driver asks for help."));
  EXPECT_FALSE(Has(board, "ERROR"));
}

}  // namespace
