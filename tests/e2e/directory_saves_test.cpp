// Named saves kept as directories (CFSAVE 0): saved under a name, then after a
// restart loaded through the start menu's 4 and through the advanced menu's
// conversion, each from the save under "save", not from a directory of the
// same name beside the data.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/host_runner.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Has;
using testsupport::HostRun;
using testsupport::ReadFile;
using testsupport::RunHost;
using testsupport::SnapLines;
using testsupport::TempDir;
using testsupport::WriteFile;

// The demo with its named saves kept as directories.
void CopyDemo(const std::string& to) {
  const fs::path demo = fs::path(DRELM_SOURCE_DIR) / "demo";
  fs::copy(demo / "DATA1", fs::path(to) / "DATA1", fs::copy_options::recursive);
  const std::string scenario = to + "/DATA1/scenario.dat";
  std::string text = ReadFile(scenario);
  const size_t at = text.find("CFSAVE: 1");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 9, "CFSAVE: 0");
  WriteFile(scenario, text);
}

// A new game alone, a step east and back, one west and one north onto the
// brass button; saved there as "mysave"; three steps east, and quit with the
// current save written there.
const char kSaveAndWalkOn[] =
    "key 1\nkey Y\nkey SPACE\n"
    "key RIGHT\nkey LEFT\nkey LEFT\nkey UP\n"
    "key F3\ntype mysave\nkey ENTER\nsnap saved\n"
    "key RIGHT\nkey RIGHT\nkey RIGHT\n"
    "key Q\nkey Y\nkey Y\n";

// From the button's cell a step south and two west are road, the third west
// is the lake; from where the current save stands all three are road.
void ExpectOnTheButtonsCell(const HostRun& run, const std::string& snap) {
  auto where = SnapLines(run, snap);
  ASSERT_GE(where.size(), 3u) << run.output;
  EXPECT_EQ(where[where.size() - 3], "CMD: WEST");
  EXPECT_EQ(where[where.size() - 2], "CMD: WEST--INVALID MOVE!");
  EXPECT_FALSE(Has(where, "ERROR")) << run.output;
}

TEST(DirectorySaves, ANamedSaveLoadsThroughTheStartMenuAndTheAdvancedMenu) {
  TempDir dir("dirsaves");
  CopyDemo(dir);
  HostRun first = RunHost(dir, kSaveAndWalkOn);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_TRUE(Has(SnapLines(first, "saved"), "Please enter save name: mysave"));
  ASSERT_TRUE(fs::is_directory(dir.Path() + "/save/mysave"));
  EXPECT_FALSE(fs::exists(dir.Path() + "/save/mysave.cf"));
  EXPECT_EQ(ReadFile(dir.Path() + "/save/game.dat"), "QUORVELDAN1987 DATA V1\n\nLOADNAME: mysave\n");

  // The advanced menu's run gets a tree of its own, as the first run left it.
  TempDir other("dirsaves");
  fs::copy(dir.Path(), other.Path(), fs::copy_options::recursive);

  // A directory of the typed name beside DATA1 is not the save.
  fs::create_directories(dir.Path() + "/mysave");
  WriteFile(dir.Path() + "/mysave/decoy.txt", "not a save\n");
  HostRun start = RunHost(dir,
                          "key 4\nsnap offered\nkey ENTER\nwait 500\nsnap loaded\n"
                          "key SPACE\nkey DOWN\nkey LEFT\nkey LEFT\nkey LEFT\nsnap where\n");
  ASSERT_EQ(start.exitCode, 0) << start.output;
  auto offered = SnapLines(start, "offered");
  ASSERT_FALSE(offered.empty());
  EXPECT_NE(offered.back().find("Please enter save name: mysave"), std::string::npos) << offered.back();
  EXPECT_FALSE(Has(SnapLines(start, "loaded"), "ERROR: Failed to load saved game")) << start.output;
  ExpectOnTheButtonsCell(start, "where");
  EXPECT_FALSE(fs::exists(dir.Path() + "/save/Default1/decoy.txt"));

  // The advanced menu converts a save of an older version into the current
  // save and loads that: the scenario is now at 2.0 and maps 1.0 to it.
  WriteFile(other.Path() + "/DATA1/version.dat", "QUORVELDAN1987 DATA V1\nSAVE: 2.0\n");
  WriteFile(other.Path() + "/DATA1/saveconv.dat", "QUORVELDAN1987 DATA V1\nDEF: 1 1.0 2.0\nTYPE TRIG 1\n");
  HostRun advanced = RunHost(other,
                             "key A\nkey 1\nsnap offered\nkey ENTER\nsnap convert\nkey Y\nkey Y\nwait 500\n"
                             "key SPACE\nkey DOWN\nkey LEFT\nkey LEFT\nkey LEFT\nsnap where\n");
  ASSERT_EQ(advanced.exitCode, 0) << advanced.output;
  auto advancedOffer = SnapLines(advanced, "offered");
  ASSERT_FALSE(advancedOffer.empty());
  EXPECT_NE(advancedOffer.back().find("Please enter save name: mysave"), std::string::npos)
      << advancedOffer.back();
  auto convert = SnapLines(advanced, "convert");
  EXPECT_TRUE(Has(convert, "Version of save (source): 1.0")) << advanced.output;
  EXPECT_TRUE(Has(convert, "Save: save\\mysave"));
  ExpectOnTheButtonsCell(advanced, "where");
}

}  // namespace
