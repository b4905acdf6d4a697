// The demo's party through the host: three characters gathered at the start
// menu, split in the town, a step each, joined, saved, and loaded again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/demo_run.h"
#include "support/host_runner.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Has;
using testsupport::HostRun;
using testsupport::ReadFile;
using testsupport::RunHost;
using testsupport::SnapLines;
using testsupport::TempDir;

// The lines from the last one that starts with `first` to the end.
std::vector<std::string> From(const std::vector<std::string>& lines, const std::string& first) {
  for (size_t i = lines.size(); i-- > 0;)
    if (lines[i].find(first) != std::string::npos) return std::vector<std::string>(lines.begin() + i, lines.end());
  return {};
}

TEST(DemoParty, GatherSplitWalkJoinSaveAndLoadAgain) {
  TempDir dir("demo-party");
  HostRun run = testsupport::RunDemoKeys(dir, "party.keys");
  ASSERT_TRUE(testsupport::RanCleanly(run));

  const std::vector<std::string> gathered = SnapLines(run, "gathered");
  EXPECT_TRUE(Has(gathered, "Allowed: 3"));
  EXPECT_EQ(From(gathered, "1: Ann"),
            (std::vector<std::string>{"1: Ann", "2: Bob", "3: Cyd", "", "[Press any key to continue]"}));
  EXPECT_TRUE(Has(SnapLines(run, "town"), "The road leads in through the town gate."));
  EXPECT_EQ(SnapLines(run, "split").back(), "CMD:");
  EXPECT_TRUE(Has(SnapLines(run, "split"), "CMD: PARTY -- SPLIT -- EAST"));
  // Each member takes its own step, and the turn passes on.
  EXPECT_EQ(From(SnapLines(run, "cyd"), "PARTY -- SPLIT -- EAST"),
            (std::vector<std::string>{"CMD: PARTY -- SPLIT -- EAST", "CMD: EAST", "TURN: Bob", "CMD: EAST", "TURN: Cyd",
                                      "CMD: EAST", "TURN: Ann", "CMD:"}));
  EXPECT_EQ(From(SnapLines(run, "joined"), "UNSPLIT"), (std::vector<std::string>{"CMD: PARTY -- UNSPLIT", "CMD:"}));
  EXPECT_FALSE(Has(SnapLines(run, "field"), "ERROR"));

  // The save holds the party with Ann active, back on the field.
  const std::string save = dir.Path() + "/save/Default1/";
  EXPECT_EQ(ReadFile(save + "party.dat"), "QUORVELDAN1987 DATA V1\n\nLIST: 4\nPC: 1\nACTIVE\nPC: 2\nPC: 3\n");
  const std::string ann = ReadFile(save + "pc.dat"), bob = ReadFile(save + "pc2.dat"), cyd = ReadFile(save + "pc3.dat");
  EXPECT_NE(ann.find("NAME: Ann\n"), std::string::npos);
  EXPECT_NE(bob.find("NAME: Bob\n"), std::string::npos);
  EXPECT_NE(cyd.find("NAME: Cyd\n"), std::string::npos);
  EXPECT_NE(ann.find("POS: 1 31 12 1\n"), std::string::npos) << ann;

  // Loaded again from the start menu: the same members, Ann active.
  HostRun again = RunHost(dir, "key 3\nwait 1000\nkey SPACE\nkey P\nkey L\nsnap list\nkey P\nkey P\nsnap who\n");
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(From(SnapLines(again, "list"), "PARTY -- LIST"),
            (std::vector<std::string>{"CMD: PARTY -- LIST", "Active: Ann", "Party: (unsplit)", "1: Ann  HP 20/20",
                                      "2: Bob  HP 18/18", "3: Cyd  HP 16/16", "CMD:"}));
  EXPECT_EQ(From(SnapLines(again, "who"), "PARTY -- Ann"), (std::vector<std::string>{"CMD: PARTY -- Ann", "CMD:"}));
}

}  // namespace
