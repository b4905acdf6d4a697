// The demo's start map greets a new game through its start script, run from
// the key script kept in demo/.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/host_runner.h"

namespace {

using testsupport::Has;
using testsupport::HostRun;
using testsupport::RunHost;
using testsupport::SnapLines;
using testsupport::TempDir;

TEST(DemoGreeting, ANewGameShowsTheGreeting) {
  const std::filesystem::path demo = std::filesystem::path(DRELM_SOURCE_DIR) / "demo";
  TempDir dir("demo-greeting");
  std::filesystem::copy(demo / "DATA1", std::filesystem::path(dir.Path()) / "DATA1",
                        std::filesystem::copy_options::recursive);
  HostRun run = RunHost(dir, testsupport::ReadFile((demo / "greeting.keys").string()));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
  auto greeting = SnapLines(run, "greeting");
  EXPECT_TRUE(Has(greeting, "Salt and grass: you stand on a field by the sea.")) << run.output;
  EXPECT_TRUE(Has(greeting, "A road leads east to the town, where Old Marta sells her bread."));
  EXPECT_TRUE(Has(greeting, "[Press any key to continue]"));
  auto field = SnapLines(run, "field");
  EXPECT_FALSE(Has(field, "ERROR"));
  EXPECT_FALSE(Has(field, "[Press any key to continue]"));
  EXPECT_FALSE(Has(SnapLines(run, "turns"), "ERROR"));
}

}  // namespace
