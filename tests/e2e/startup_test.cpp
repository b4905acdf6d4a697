// The host program end to end: start, close, exit status and the exit snapshot.
#include <gtest/gtest.h>

#include "support/host_runner.h"

namespace {

using testsupport::RunHost;
using testsupport::TempDir;

TEST(Startup, HeadlessRunClosesCleanlyAndSnapsTheExit) {
  TempDir dir("startup");
  auto run = RunHost(dir, "# just close the window\nclose\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(testsupport::FileExists(run.outDir + "/exit.png"));
  EXPECT_TRUE(testsupport::FileExists(run.outDir + "/exit.txt"));
  std::string png = testsupport::ReadFile(run.outDir + "/exit.png");
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST(Startup, AnExhaustedScriptClosesTheWindow) {
  TempDir dir("startup");
  auto run = RunHost(dir, "wait 500\nsnap middle\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(testsupport::FileExists(run.outDir + "/middle.png"));
  EXPECT_TRUE(testsupport::FileExists(run.outDir + "/exit.png"));
}

TEST(Startup, ABadInputScriptFailsTheStartWithAClearError) {
  TempDir dir("startup");
  auto run = RunHost(dir, "press X\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("unknown event \"press\""), std::string::npos) << run.output;
}

}  // namespace
