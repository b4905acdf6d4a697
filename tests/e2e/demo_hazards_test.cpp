// The demo's hunter's post, walked by the key script kept in demo/: its
// script reads the field's encounter table and the zoom-fight setting.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/host_runner.h"

namespace {

using testsupport::Has;
using testsupport::HostRun;
using testsupport::RunHost;
using testsupport::SnapLines;
using testsupport::TempDir;

TEST(DemoHazards, TheHuntersPostReadsTheWoodsEncounters) {
  const std::filesystem::path demo = std::filesystem::path(DRELM_SOURCE_DIR) / "demo";
  TempDir dir("demo-hazards");
  std::filesystem::copy(demo / "DATA1", std::filesystem::path(dir.Path()) / "DATA1",
                        std::filesystem::copy_options::recursive);
  HostRun run = RunHost(dir, testsupport::ReadFile((demo / "hazards.keys").string()));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
  const std::vector<std::string> rows = SnapLines(run, "post");
  EXPECT_TRUE(Has(rows, "A hunter's post: 'Spiders in the woods!'"));
  EXPECT_TRUE(Has(rows, "'Fights here are fought where they start.'"));
  EXPECT_FALSE(Has(rows, "board blank"));
  EXPECT_FALSE(Has(rows, "ERROR"));
}

}  // namespace
