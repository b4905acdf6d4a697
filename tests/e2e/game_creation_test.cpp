// A game built from the start menu and torn down again, end to end: on a scenario written here and on the demo.
#include <gtest/gtest.h>
#include <sys/stat.h>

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
using testsupport::WriteFile;

int Count(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) ++n;
  return n;
}

// A byte image file of one colour: the header lines, then the raw pixels.
std::string FrameFile(int width, int height, uint8_t shade) {
  std::string text = "QUORVELDAN1987 B1 V1\n" + std::to_string(height) + " " + std::to_string(width) + " 4\n<Data>\n";
  for (int i = 0; i < width * height; ++i) text += std::string{static_cast<char>(shade), 0x40, 0x10, 0};
  return text;
}

// A map grid file of one tile: the header lines, then the 16-bit cells.
std::string GridFile(int width, int height, uint8_t tile) {
  std::string text = "QUORVELDAN1987 B1 V1\n" + std::to_string(height) + " " + std::to_string(width) + " 2\n<Data>\n";
  for (int i = 0; i < width * height; ++i) text += std::string{static_cast<char>(tile), 0};
  return text;
}

// "<prefix>TILESET.dat" of three frames and their tiles, tile 3 animated.
void WriteTileSet(const std::string& data, const std::string& prefix, int size) {
  WriteFile(data + "/" + prefix + "TILESET.dat",
            "QUORVELDAN1987 DATA V1\n"
            "FS: 1 " +
                std::to_string(size) + " " + std::to_string(size) +
                " 4 8\n"
                "F: 1 3\n"
                "END\n"
                "TS: 1 8 1\n"
                "T: 1 1; UNBLOCKED LAND 0 \"Grass\"\n"
                "T: 2 2; BLOCKED BLOCKED 0 \"Wall\"\n"
                "T: 3 1 2 3; UNBLOCKED WATER 0 \"Water\"\n");
  for (int id = 1; id <= 3; ++id)
    WriteFile(data + "/" + prefix + std::to_string(id) + ".til", FrameFile(size, size, static_cast<uint8_t>(60 * id)));
}

// The smallest scenario a game can be built from: its configuration, its
// rules, empty definitions, the character template of a new game and the tile
// sets of the overhead view and of the view map with its alternate frames.
TempDir Scenario() {
  TempDir dir("creation");
  std::string data = dir.Path() + "/DATA1";
  mkdir(data.c_str(), 0777);
  WriteFile(data + "/main.cfg", "FONTSIZE: 1\nFSFONTSIZE: 1\nSCREENSIZE: 7 5\nTIMER: 250\nTITLE: Creation\n");
  WriteFile(data + "/scenario.dat", "SCENARIOID: \"Creation\"\nSTARTMAP: 1\n");
  WriteFile(data + "/objdefs.dat", "QUORVELDAN1987 DATA V1\n");
  WriteFile(data + "/pc.dat", "QUORVELDAN1987 DATA V1\n!GENERAL\nDEF: 3 LAND\n!CHARACTER\nNAME: Tester\nHP: 5 5\n");
  WriteTileSet(data, "", 16);
  WriteTileSet(data, "VM", 4);
  WriteTileSet(data, "VMA", 8);
  WriteFile(data + "/1.map", GridFile(6, 6, 1));
  return dir;
}

TEST(GameCreation, ANewGameIsBuiltFromTheStartMenuAndLeavingTearsItDown) {
  TempDir dir = Scenario();
  // Key 2 builds a game and opens the character menu, whose Escape tears it
  // down; key 1 then builds it anew and enters its start map.
  HostRun run = RunHost(dir,
                        "key 2\nsnap ccmenu\nkey ESCAPE\nsnap left\n"
                        "key 1\nwait 600\nsnap again\nclose\n");
  ASSERT_TRUE(testsupport::RanCleanly(run));

  EXPECT_TRUE(Has(SnapLines(run, "ccmenu"), "Character Creation"));
  auto left = SnapLines(run, "left");
  EXPECT_TRUE(Has(left, "1: Start new game (default character)"));
  EXPECT_TRUE(Has(left, "Creation"));
  auto again = SnapLines(run, "again");
  EXPECT_EQ(Count(again, "Initializing game ... Done"), 1) << run.output;
  EXPECT_FALSE(Has(again, "ERROR"));
  EXPECT_TRUE(testsupport::FileExists(run.outDir + "/exit.txt"));
}

TEST(GameCreation, AScenarioWithoutItsTileSetIsRefusedAndTheStartMenuComesBack) {
  TempDir dir = Scenario();
  std::filesystem::remove(dir.Path() + "/DATA1/TILESET.dat");
  HostRun run = RunHost(dir, "key 1\nsnap failed\nkey SPACE\nsnap menu\nclose\n");
  ASSERT_TRUE(testsupport::RanCleanly(run));
  auto failed = SnapLines(run, "failed");
  EXPECT_TRUE(Has(failed, "Initializing game ... ERROR: Failed to create frame set and/or tile set"));
  EXPECT_TRUE(Has(failed, "ERROR: Failed to initialize game"));
  EXPECT_TRUE(Has(failed, "[Press any key to continue]"));
  EXPECT_TRUE(Has(SnapLines(run, "menu"), "1: Start new game (default character)"));
}

TEST(GameCreation, TheDemoBuildsItsGameAndTearsItDown) {
  const std::filesystem::path demo = std::filesystem::path(DRELM_SOURCE_DIR) / "demo" / "DATA1";
  TempDir dir("creation-demo");
  std::filesystem::copy(demo, std::filesystem::path(dir.Path()) / "DATA1", std::filesystem::copy_options::recursive);
  // The demo allows a party, so a start with the default character asks
  // first; no goes back to the start menu through the teardown.
  HostRun run = RunHost(dir,
                        "key 1\nsnap asked\nkey N\nsnap canceled\nkey SPACE\nsnap menu\n"
                        "key 1\nkey Y\nwait 1000\nsnap started\nclose\n");
  ASSERT_TRUE(testsupport::RanCleanly(run));
  auto asked = SnapLines(run, "asked");
  EXPECT_TRUE(Has(asked, "Initializing game ... ")) << run.output;
  EXPECT_TRUE(Has(asked, "Done"));
  EXPECT_FALSE(Has(asked, "ERROR"));
  EXPECT_TRUE(Has(asked, "Warning: This will start with a singular character but a party is allowed."));
  EXPECT_TRUE(Has(asked, "Are you sure you wish to proceed?"));
  EXPECT_TRUE(Has(SnapLines(run, "canceled"), "Canceled"));
  EXPECT_TRUE(Has(SnapLines(run, "menu"), "The Drelm Demo Scenario"));
  auto started = SnapLines(run, "started");
  EXPECT_TRUE(Has(started, "Done"));
  EXPECT_FALSE(Has(started, "ERROR"));
}

}  // namespace
