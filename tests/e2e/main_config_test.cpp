// main.cfg end to end: what its keys change in the window the player sees.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/host_runner.h"

namespace {

using testsupport::Has;
using testsupport::HostRun;
using testsupport::RunHost;
using testsupport::SnapLines;
using testsupport::TempDir;
using testsupport::WriteFile;

// Runs the host on a fresh directory holding just the main.cfg under test and judges the result
// from outside: by the size of the snapshot's picture, by the text on its rows, or by the exit
// code and output when no screen may come up. Scenario writes the configuration, RunHost plays a
// short key script, and PictureSize, TitlePlace or SnapLines read back what it left in the run's
// output directory. Each case makes its own directory and run, so the cases share no state and can
// be reordered. Tests that measure pixels or cells fix the display size through DRELM_SCREEN.
TempDir Scenario(const std::string& mainCfg) {
  TempDir dir("maincfg");
  mkdir((dir.Path() + "/DATA1").c_str(), 0777);
  WriteFile(dir.Path() + "/DATA1/main.cfg", mainCfg);
  return dir;
}

// The width and height of a snapshot's picture (its PNG header).
std::pair<int, int> PictureSize(const HostRun& run, const std::string& name) {
  std::string png = testsupport::ReadFile(run.outDir + "/" + name + ".png");
  // The height ends at byte 24 of a PNG, so a shorter file gives 0 x 0, which matches no expected
  // size.
  if (png.size() < 24) return {0, 0};
  auto be32 = [&png](size_t at) {
    // PNG numbers are big-endian. Each byte passes through uint8_t first because a signed char
    // would extend its sign: 640 is stored as 00 00 02 80, and the 80 must add 128, not a negative
    // number.
    return (static_cast<uint32_t>(static_cast<uint8_t>(png[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(png[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(png[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<uint8_t>(png[at + 3]));
  };
  return {static_cast<int>(be32(16)), static_cast<int>(be32(20))};
}

// The row and column where "Drelm Engine" stands.
std::pair<int, int> TitlePlace(const std::vector<std::string>& lines) {
  for (size_t row = 0; row < lines.size(); ++row) {
    size_t column = lines[row].find("Drelm Engine");
    if (column != std::string::npos) return {static_cast<int>(row), static_cast<int>(column)};
  }
  // No title gives a place off the screen, so a comparison with a real place fails instead of
  // matching row 0.
  return {-1, -1};
}

TEST(MainConfigScreen, AFullScreenWindowTakesTheScreen) {
  TempDir dir = Scenario("WINDOW: FULL\nWINDOWSIZE: 300 200\n");
  // The 300 x 200 of the configuration must lose against WINDOW: FULL; the picture has the size of
  // the display.
  HostRun run = RunHost(dir, "snap shown\n", {}, {{"DRELM_SCREEN", "640x480"}});
  EXPECT_EQ(PictureSize(run, "shown"), std::make_pair(640, 480));
}

TEST(MainConfigScreen, AFramedWindowHasTheGivenOuterSize) {
  // A width of -1 is not taken while the 500 beside it is. RELWINDOWSIZE 0.5 of the 1000 pixel
  // display gives 500 and overrides the 700, and its 0 leaves the height alone. WINDOW:FULL
  // without the blank after the colon does not count as full screen, or the picture would be 1000
  // x 800.
  struct Case {
    const char* cfg;
    int outerW, outerH;
  } cases[] = {
      {"", 800, 650},
      {"WINDOWSIZE: 700 500\n", 700, 500},
      {"WINDOWSIZE: -1 500\n", 800, 500},
      {"WINDOWSIZE: 700 500\nRELWINDOWSIZE: 0.5 0\n", 500, 500},
      {"WINDOW:FULL\nWINDOWSIZE: 640 480\n", 640, 480},
  };
  for (const Case& c : cases) {
    TempDir dir = Scenario(c.cfg);
    HostRun run = RunHost(dir, "snap shown\n", {}, {{"DRELM_SCREEN", "1000x800"}});
    auto [w, h] = PictureSize(run, "shown");
    // The client is the outer size less the frame and caption.
    EXPECT_LE(w, c.outerW) << c.cfg;
    // The frame's exact size is left open: for an outer size of 700 x 500 a width of 681 to 700
    // and a height of 461 to 500 pass.
    EXPECT_GT(w, c.outerW - 20) << c.cfg;
    EXPECT_LE(h, c.outerH) << c.cfg;
    EXPECT_GT(h, c.outerH - 40) << c.cfg;
  }
}

struct PlaceCase {
  const char* cfg;
  int row, column;
};

TEST(MainConfigScreen, TheStartScreenIsPlacedOnTheFullScreenDisplay) {
  // 640 x 480 with 8 x 15 cells: 80 columns and 32 rows, so the screen starts
  // at row (32 - 18) / 4 = 3 and "Drelm Engine" at column (80 - 12) / 2 = 34.
  const PlaceCase cases[] = {
      {"FSFONTSIZE: 1\n", 3, 34},
      {"FSFONTSIZE: 0\n", 3, 34},  // a scale of 0 counts as 1
      {"FSFONTSIZE: -2\n", 3, 34},
      {"FSFONTSIZE: 1\n/*\nFSFONTSIZE: 2\n*/\n", 3, 34},
  };
  for (const PlaceCase& c : cases) {
    TempDir dir = Scenario(std::string("WINDOW: FULL\n") + c.cfg);
    HostRun run = RunHost(dir, "snap shown\n", {}, {{"DRELM_SCREEN", "640x480"}});
    EXPECT_EQ(TitlePlace(SnapLines(run, "shown")), std::make_pair(c.row, c.column)) << c.cfg;
  }
  // A larger scale gives fewer, wider cells.
  TempDir dir = Scenario("WINDOW: FULL\nFSFONTSIZE: 2\n");
  HostRun run = RunHost(dir, "snap shown\n", {}, {{"DRELM_SCREEN", "640x480"}});
  auto [row, column] = TitlePlace(SnapLines(run, "shown"));
  EXPECT_EQ(row, 0);  // 16 rows leave no room above
  EXPECT_GT(column, 0);
  // With cells twice as wide there would be 40 columns and the title at (40 - 12) / 2 = 14; the
  // test asks only for a column left of the 34 of scale 1.
  EXPECT_LT(column, 34);
}

TEST(MainConfigScreen, KeysThatShowOnTheStartScreen) {
  // The absent text matters as much as the shown one: it proves that a DATASET of 0 leaves the
  // earlier 3 standing, that the last TITLE wins, that <NULL> takes a title back, and that a key
  // in lower case is ignored.
  struct Case {
    const char* cfg;
    const char* shown;
    const char* absent;
  } cases[] = {
      {"DATASET: 3\n", "Scenario ID: 3", "Scenario ID: 1"},
      {"DATASET: 3\nDATASET: 0\n", "Scenario ID: 3", "Scenario ID: 0"},
      {"TITLE: One\nTITLE: Two\n", "Two", "One"},
      {"TITLE: One\nTITLE: <NULL>\n", "Scenario ID: 1", "One"},
      {"# TITLE: Commented\nTITLE: Shown\n", "Shown", "Commented"},
      {"title: Lower\n", "Scenario ID: 1", "Lower"},
      {"INCLUDE: part.cfg\n", "From the part", "ERROR"},
  };
  for (const auto& c : cases) {
    TempDir dir = Scenario(std::string("FSFONTSIZE: 1\n") + c.cfg);
    WriteFile(dir.Path() + "/DATA1/part.cfg", "TITLE: From the part\n");
    HostRun run = RunHost(dir, "snap shown\n");
    auto lines = SnapLines(run, "shown");
    EXPECT_TRUE(Has(lines, c.shown)) << c.cfg;
    EXPECT_FALSE(Has(lines, c.absent)) << c.cfg;
  }
}

TEST(MainConfigScreen, ABadIncludeIsReportedAndTheDefaultsGoOn) {
  TempDir dir = Scenario("TITLE: Before\nINCLUDE: ..\\..\\escape.cfg\nTITLE: After\n");
  // The error waits for a key, so the menu can be snapped only after SPACE.
  HostRun run = RunHost(dir, "snap error\nkey SPACE\nsnap menu\n");
  EXPECT_TRUE(Has(SnapLines(run, "error"), "ERROR: Unable to read config file \"DATA1\\main.cfg\""));
  auto menu = SnapLines(run, "menu");
  EXPECT_TRUE(Has(menu, "Before"));  // what was read before the failure stays
  EXPECT_FALSE(Has(menu, "After"));
}

TEST(MainConfigScreen, AMainDisplayOfNoSizeStopsTheStart) {
  for (const char* cfg : {"TDSIZE: 0 25\n", "TDBUFFER: 0\n", "TDSIZE: -4 25\n"}) {
    TempDir dir = Scenario(cfg);
    HostRun run = RunHost(dir, "snap never\n");
    EXPECT_EQ(run.exitCode, 1) << cfg;
    EXPECT_NE(run.output.find("ERROR: Could not create text display"), std::string::npos) << cfg << run.output;
    // The missing snapshot shows that the start stopped before the key script's first line was
    // played.
    EXPECT_FALSE(testsupport::FileExists(run.outDir + "/never.txt")) << cfg;
  }
}

}  // namespace
