// The scripts' encounter-table tests and the zoom-map enemy group they make.
#include "zoom_script_fixture.h"

namespace {

class ZoomEnemyCommands : public ZoomScriptTest {};

TEST_F(ZoomEnemyCommands, VerifyREMatchesTheTablesEntries) {
  ASSERT_NE(game->EncTable, nullptr);
  const std::vector<std::pair<std::string, std::string>> onMapOne = {
      {"VerifyRE 100", "100"},
      {"VerifyRE 100 -NOT", "next"},
      {"VerifyRE 100 -TYPE ITEM", "100"},
      {"VerifyRE 100 -TYPE VEHICLE", "next"},
      {"VerifyRE 100 -TYPE VEHICLE -NOT", "100"},
      {"VerifyRE 100 -TYPE ITEM -ID 1", "next"},
      {"VerifyRE 100 -ID 2", "100"},
      // A kind-0 entry counts as a creature: the hero is one.
      {"VerifyRE 100 -TYPE CREATURE -ID 2", "100"},
      {"VerifyRE 100 -TYPE 4 -ID 2", "100"},
      {"VerifyRE 100 -TYPE CREATURE -TERRAIN LAND", "100"},
      {"VerifyRE 100 -TYPE CREATURE -TERRAIN WATER", "next"},
      {"VerifyRE 100 -ETAB 2 -TYPE VEHICLE", "100"},
      {"VerifyRE 100 -ETAB 2 -TYPE ITEM", "next"},
      // The options are read in order: the last table named counts.
      {"VerifyRE 100 -ETAB 2 -ETAB OMAP", "next"},
      {"VerifyRE 100 -ETAB OMAP", "next"},
      {"VerifyRE 100 -ETAB OMAP -NOT", "100"},
      {"VerifyRE 0", "end"},
  };
  for (const auto& [line, to] : onMapOne) EXPECT_EQ(Branch(line), to) << line;

  // The zoom map has no table of its own; the outer map's is there.
  LeaveOuterMap();
  ASSERT_EQ(game->EncTable, nullptr);
  const std::vector<std::pair<std::string, std::string>> onMapTwo = {
      {"VerifyRE 100", "next"},
      {"VerifyRE 100 -NOT", "100"},
      {"VerifyRE 100 -TYPE CREATURE", "next"},
      {"VerifyRE 100 -ETAB OMAP", "100"},
      {"VerifyRE 100 -ETAB OMAP -TYPE ITEM -ID 2", "100"},
      {"VerifyRE 100 -ETAB OMAP -TYPE VEHICLE", "next"},
      {"VerifyRE 100 -ETAB 1", "100"},
  };
  for (const auto& [line, to] : onMapTwo) EXPECT_EQ(Branch(line), to) << line;
}

TEST_F(ZoomEnemyCommands, VerifyREFailures) {
  const std::vector<std::pair<std::string, std::string>> failures = {
      {"VerifyRE", "SCRIPT ERROR (VerifyRE): Argument underrun"},
      {"VerifyRE 100 -ETAB 0", "SCRIPT ERROR (VerifyRE -ETAB): Invalid value 0"},
      {"VerifyRE 100 -ETAB 9", "SCRIPT ERROR (VerifyRE -ETAB): Could not load table 9"},
      // A table loaded before the failing option is freed with the line.
      {"VerifyRE 100 -ETAB 2 -ID", "SCRIPT ERROR (VerifyRE -ID): Argument underrun"},
      {"VerifyRE 100 -ETAB", "SCRIPT ERROR (VerifyRE -ETAB): Argument underrun"},
      {"VerifyRE 100 -TYPE", "SCRIPT ERROR (VerifyRE -TYPE): Argument underrun"},
      {"VerifyRE 100 -TERRAIN", "SCRIPT ERROR (VerifyRE -TERRAIN): Argument underrun"},
      {"VerifyRE 100 -etab 1", "SCRIPT ERROR (VerifyRE): Invalid option: -etab"},
      {"VerifyRE 99", "SCRIPT ERROR (VerifyRE): Invalid tag 99"},
  };
  for (const auto& [line, message] : failures) EXPECT_TRUE(FailsWith(line, message)) << line;
}

TEST_F(ZoomEnemyCommands, CheckExitMapBufferReadsTheOuterMapsTable) {
  // Reached without leaving another map: nothing is buffered.
  EXPECT_TRUE(
      FailsWith("CheckExitMapBuffer ETAB 1 100", "SCRIPT ERROR (CheckExitMapBuffer): Could not get map from buffer"));
  LeaveOuterMap();
  EXPECT_EQ(Branch("CheckExitMapBuffer ETAB 1 100"), "100");
  EXPECT_EQ(Branch("CheckExitMapBuffer ETAB 65537 100"), "100");  // 16-bit
  EXPECT_EQ(Branch("CheckExitMapBuffer ETAB 2 100"), "next");
  const std::vector<std::pair<std::string, std::string>> failures = {
      {"CheckExitMapBuffer ETAB 1", "SCRIPT ERROR (CheckExitMapBuffer): Argument underrun"},
      {"CheckExitMapBuffer EGTAB 4 100", "SCRIPT ERROR (CheckExitMapBuffer): Invalid type \"EGTAB\""},
      {"CheckExitMapBuffer ETAB 1 99", "SCRIPT ERROR (CheckExitMapBuffer): Invalid tag 99"},
  };
  for (const auto& [line, message] : failures) EXPECT_TRUE(FailsWith(line, message)) << line;
}

}  // namespace
