// The demo field's triggers and the saves, run from the key script kept in
// demo/: the signpost greets once, the button is found once, a named save
// and its load put the character back, the cart ruts answer a move but not a
// rest, the bakery smell reaches the road, the town refuses Q's save; and a
// restart offers the named save under "4" and loads it.
#include <gtest/gtest.h>

#include <algorithm>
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

int Count(const std::vector<std::string>& rows, const std::string& text) {
  return static_cast<int>(
      std::count_if(rows.begin(), rows.end(), [&](const std::string& r) { return r.find(text) != std::string::npos; }));
}

// The rows after the last one holding text (all of them without it).
std::vector<std::string> After(const std::vector<std::string>& rows, const std::string& text) {
  for (size_t i = rows.size(); i-- > 0;)
    if (rows[i].find(text) != std::string::npos) return {rows.begin() + static_cast<long>(i) + 1, rows.end()};
  return rows;
}

const char kSignpost[] = "A weathered signpost: 'Coast road. Town to the east.'";
const char kButton[] = "Something glints in the dust: a brass button.";
const char kRuts[] = "Deep cart ruts cross the road here.";

TEST(DemoSaves, TriggersFireAsMarkedAndANamedSaveLoadsBackAfterARestart) {
  TempDir dir("demo-saves");
  HostRun run = testsupport::RunDemoKeys(dir, "saves.keys");
  ASSERT_TRUE(testsupport::RanCleanly(run));

  auto signpost = SnapLines(run, "signpost");
  ASSERT_GE(signpost.size(), 3u);
  EXPECT_EQ(signpost[signpost.size() - 3], "CMD: EAST");
  EXPECT_EQ(signpost[signpost.size() - 2], kSignpost);
  EXPECT_EQ(Count(SnapLines(run, "again"), kSignpost), 1);  // ONCE: silent the second time
  EXPECT_EQ(Count(SnapLines(run, "button"), kButton), 1);
  EXPECT_EQ(Count(SnapLines(run, "gone"), kButton), 1);  // REMOVE: the cell lost it

  auto saved = SnapLines(run, "saved");
  EXPECT_TRUE(Has(saved, "Please enter save name: demo1")) << run.output;
  EXPECT_FALSE(Has(saved, "NOT HERE!"));
  EXPECT_TRUE(testsupport::FileExists(dir.Path() + "/save/demo1.cf"));
  EXPECT_EQ(testsupport::ReadFile(dir.Path() + "/save/game.dat"),
            "QUORVELDAN1987 DATA V1\n\nLOADNAME: demo1\n");

  // F4 offers the named save; loaded, the character stands on the button's
  // cell again: a step south, two west along the road, the next the lake.
  auto back = SnapLines(run, "back");
  EXPECT_TRUE(Has(back, "Please enter save name: demo1"));
  EXPECT_TRUE(Has(back, "Welcome back."));
  ASSERT_GE(back.size(), 3u);
  EXPECT_EQ(back[back.size() - 3], "CMD: WEST");
  EXPECT_EQ(back[back.size() - 2], "CMD: WEST--INVALID MOVE!");
  EXPECT_FALSE(Has(back, "ERROR"));

  // The walk east after the load passes the signpost and the button's cell
  // in silence: the save kept them fired and removed.
  auto ruts = SnapLines(run, "ruts");
  auto afterLoad = After(ruts, "Load Game");
  EXPECT_FALSE(Has(afterLoad, kSignpost));
  EXPECT_FALSE(Has(afterLoad, kButton));
  EXPECT_EQ(ruts[ruts.size() - 2], kRuts);
  // MOVEONLY: the rest on the ruts says nothing, the step back on does.
  auto ruts2 = After(SnapLines(run, "ruts2"), "CMD: PASS");
  EXPECT_EQ(Count(ruts2, kRuts), 1);
  EXPECT_EQ(ruts2[ruts2.size() - 2], kRuts);
  EXPECT_TRUE(Has(SnapLines(run, "bakery"), "The smell of fresh bread drifts out from the town."));

  auto town = After(SnapLines(run, "town"), "QUIT AND SAVE");
  EXPECT_TRUE(Has(town, "SAVE: NOT HERE!"));
  EXPECT_FALSE(Has(town, "Do you wish to save the game?"));

  // A restart: "4" offers the named save of game.dat and loads it.
  HostRun again = RunHost(
      dir, "allow plugins\nkey 4\nsnap offered\nkey ENTER\nwait 500\nkey SPACE\nkey DOWN\nkey LEFT\nkey LEFT\nkey LEFT\nsnap where\n");
  ASSERT_EQ(again.exitCode, 0) << again.output;
  auto offered = SnapLines(again, "offered");
  ASSERT_FALSE(offered.empty());
  EXPECT_NE(offered.back().find("Please enter save name: demo1"), std::string::npos) << offered.back();
  auto where = SnapLines(again, "where");
  ASSERT_GE(where.size(), 3u);
  EXPECT_EQ(where[where.size() - 3], "CMD: WEST");
  EXPECT_EQ(where[where.size() - 2], "CMD: WEST--INVALID MOVE!");
  EXPECT_FALSE(Has(where, "ERROR"));
}

}  // namespace
