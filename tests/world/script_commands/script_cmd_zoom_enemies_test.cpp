// The scripts' encounter-table tests and the zoom-map enemy group they make.
#include "data/definitions/object_defs.h"
#include "world/zoom_script_fixture.h"

namespace {

class ZoomEnemyCommands : public ZoomScriptTest {
 protected:
  CGCreatureDef* Def(uint16_t id) const { return static_cast<CGCreatureDef*>(game->CreatureDefs->Get(id)); }
  // "inc" when the line ended INC, "next" when it went on without; what the
  // script printed else.
  std::string Outcome(const std::string& command) {
    Run({"10 " + command, "20 CheckState INC 100", "30 M next", "40 BREAK", "100 M inc"});
    const std::vector<std::string> printed = Printed();
    return printed.empty() ? "" : printed.back();
  }
};

TEST_F(ZoomEnemyCommands, CreateZMEnemiesWithoutADefinitionEndsIncomplete) {
  dir.Write("enctab3.dat", "ENCTABLE: 1 1 0 3\nENC: 1 SCRIPT 5\n");
  Def(1)->CType[1] = 7;
  // 0 reads as invalid only where a definition was chosen: the trailing
  // "-NOCDFTYPE 0" shows whether one was.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"CreateZMEnemies -ETAB 3", "inc"},  // a table of no creature
      {"CreateZMEnemies -ETAB 9", "inc"},  // no such table
      {"CreateZMEnemies -TERRAIN WATER -ETAB 1 -NOCDFTYPE 0", "inc"},
      {"CreateZMEnemies -CTYPE 1 -NOCDFTYPE 7", "inc"},
      {"CreateZMEnemies -NOCDFTYPE 0 -DIRPOS W", "inc"},
      {"CreateZMEnemies -EGTAB 3 -POS 1 1", "inc"},
  };
  for (const auto& [line, outcome] : cases) {
    game->ScriptValue1 = 77;
    EXPECT_EQ(Outcome(line), outcome) << line;
    EXPECT_EQ(game->ScriptValue1, 0) << line;
  }
  EXPECT_EQ(game->RedrawPending, 0);
  EXPECT_EQ(game->CreatureList->GetCount(), 0);
}

TEST_F(ZoomEnemyCommands, CreateZMEnemiesReadsItsOptionsInOrder) {
  Def(1)->CType[0] = 7;
  const std::string e = "SCRIPT ERROR (CreateZMEnemies";
  const std::vector<std::pair<std::string, std::string>> failures = {
      {"CreateZMEnemies", e + "): Argument underrun"},
      {"CreateZMEnemies -CTYPE 12 -ETAB 1", e + " -ETAB): Creature type already defined"},
      // The terrain counts only before the draw: after it a creature is chosen.
      {"CreateZMEnemies -ETAB 1 -TERRAIN WATER -NOCDFTYPE 0", e + " -NOCDFTYPE): Given value 0 invalid"},
      {"CreateZMEnemies -NOCDFTYPE 7 -CTYPE 1 -NOCDFTYPE 0", e + " -NOCDFTYPE): Given value 0 invalid"},
      {"CreateZMEnemies -CTYPE 50 -NOCDFTYPE 3", e + " -NOCDFTYPE): Could not get def object for creature 50"},
      {"CreateZMEnemies -ETAB OMAP", e + " -ETAB OMAP): Could not get map from buffer"},
      {"CreateZMEnemies -EGTAB OMAP", e + " -EGTAB OMAP): Could not get map from buffer"},
      {"CreateZMEnemies -DIRPOS NE", e + " -DIRPOS): Invalid dir: NE"},
      {"CreateZMEnemies -POS 1 2 3", e + " -POS): Low or uneven number of args: 3"},
      {"CreateZMEnemies -POS -DIRPOS E", e + " -POS): Low or uneven number of args: 0"},
      {"CreateZMEnemies -POS 1 2 -POS 3 4", e + " -POS): Pos list only allowed once"},
      {"CreateZMEnemies -POS 1 2 -POSDEF 50", e + " -POSDEF): Pos list only allowed once"},
      {"CreateZMEnemies -POSDEF 99", e + " -POSDEF): Invalid DEF tag 99"},
      {"CreateZMEnemies -ctype 1", e + "): Invalid option: -ctype"},
  };
  for (const auto& [line, message] : failures) {
    game->ScriptValue1 = 77;
    EXPECT_TRUE(FailsWith(line, message)) << line;
    EXPECT_EQ(game->ScriptValue1, 77) << line;  // nothing chosen stays
  }
  for (const char* option : {"-EGTAB", "-ETAB", "-TERRAIN", "-CTYPE", "-DIRPOS", "-POSDEF", "-NOCDFTYPE"})
    EXPECT_TRUE(
        FailsWith(std::string("CreateZMEnemies -DIRPOS N ") + option, e + " " + option + "): Argument underrun"))
        << option;
  // A position line of an odd count, named by its line ID.
  EXPECT_EQ(Run({"10 CreateZMEnemies -POSDEF 50", "20 M next", "50 M 4 5 6"}), 0);
  EXPECT_EQ(Printed().front(), e + " -POSDEF): Low or uneven number of args: 3");
}

TEST_F(ZoomEnemyCommands, CreateZMEnemiesDrawsFromTheOuterMapsTable) {
  LeaveOuterMap();
  CGEncTable* outer = Outer()->EncTable;
  ASSERT_NE(outer, nullptr);
  const int32_t count = outer->GetCount();
  Def(1)->CType[0] = Def(2)->CType[0] = 7;
  // Every creature of the table is of type 7, so the drawn one is dropped
  // again; the draw is not counted as one of the outer map's encounters.
  EXPECT_EQ(Outcome("CreateZMEnemies -ETAB OMAP -EGTAB OMAP -NOCDFTYPE 7"), "inc");
  EXPECT_EQ(outer->GetCount(), count);
  delete Outer()->EncTable;
  Outer()->EncTable = nullptr;
  EXPECT_TRUE(FailsWith("CreateZMEnemies -ETAB OMAP", "SCRIPT ERROR (CreateZMEnemies -ETAB OMAP): Missing RE table"));
}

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
