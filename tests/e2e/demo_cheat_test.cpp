// The demo's cheat menu in play, run from the key script kept in demo/: the
// help, the map's creatures, a giant rat made, weighed and killed, a
// teleport and the game's variables.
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

TEST(DemoCheat, TheCheatScriptListsWeighsKillsTeleportsAndDumps) {
  TempDir dir("demo-cheat");
  // The names given to SnapLines below are set by snap lines in this key script, so the two must
  // be renamed together.
  HostRun run = testsupport::RunDemoKeys(dir, "cheat.keys");
  // ASSERT ends the test here, since after a failed run every check on a snapshot would only
  // repeat the same failure.
  ASSERT_TRUE(testsupport::RanCleanly(run));
  auto help = SnapLines(run, "help");
  EXPECT_TRUE(Has(help, "> HELP/MENU")) << run.output;
  EXPECT_TRUE(Has(help, "IN: Invinsible PC"));
  EXPECT_TRUE(Has(help, "(Return to exit)"));
  auto creatures = SnapLines(run, "creatures");
  EXPECT_TRUE(Has(creatures, "> LIST CREATURES"));
  EXPECT_TRUE(Has(creatures, "1 at 6 14: Giant Rat (enemy)"));
  // This total and the rat's cell above depend on the demo's map and the keys played so far, so an
  // edit to either can change them.
  EXPECT_TRUE(Has(creatures, "Total: 8"));
  auto balance = SnapLines(run, "balance");
  EXPECT_TRUE(Has(balance, "BALANCE -- HERE -- Giant Rat"));
  EXPECT_TRUE(Has(balance, "Chance for Giant Rat to hit per round: 70%"));
  // The forecast is not held at zero: 4 hit points less 23 gives -19.
  EXPECT_TRUE(Has(balance, "HP for Giant Rat: 4 -> -19"));
  auto killed = SnapLines(run, "killed");
  EXPECT_TRUE(Has(killed, "KILL -- HERE -- Giant Rat"));
  EXPECT_TRUE(Has(killed, "Giant Rat KILLED!"));
  EXPECT_TRUE(Has(SnapLines(run, "teleport"), "> TELEPORT"));
  auto variables = SnapLines(run, "variables");
  EXPECT_TRUE(Has(variables, "> VARIABLES"));
  EXPECT_TRUE(Has(variables, "Food: timer=0, rate=4, base rate=4"));
  EXPECT_TRUE(Has(variables, "Exit: None"));
  // The rows checked above could all be there beside a script's error, so every snapshot is
  // searched for one too; a new snapshot has to be added to this list by hand.
  for (const char* snap : {"help", "creatures", "balance", "killed", "teleport", "variables"})
    EXPECT_FALSE(Has(SnapLines(run, snap), "ERROR")) << snap;
}

}  // namespace
