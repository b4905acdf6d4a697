// The walks over cells: rings around a centre and straight lines moving the
// target cell, their ends and border cells, CheckTarget's tests, the circle
// effects on the frame and the sound log, and CheckIncap.
#include <algorithm>

#include "data/record_list.h"
#include "framework/media/sound_set.h"
#include "platform/win.h"
#include "support/wave_file.h"
#include "world/script_cell_fixture.h"
#include "world/scripts/area_iterator.h"

namespace {

using Text = std::vector<std::string>;

// Map 1 is 12 x 10 here (wrapping east and west, filled north, echoed south)
// with a rat at (6, 4); the party stands at (2, 2).
class AreaWalks : public ScriptCellTest {
 protected:
  // The creature list goes in before the fixture's own SetUp and the grid before Enter, so the rat
  // and the 12 x 10 size are in place by the time the party enters the map.
  void SetUp() override {
    MapData(1, "CLIST: 2\nC: 1 1 6 4\nEND\n");
    ScriptCellTest::SetUp();
    Grid("one", 12, 10);
    Enter();
  }
  // Sets the cell that the TARGET position reads as a walk's start. Walks move this same cell, so
  // a test has to set it again before each new walk around a chosen centre.
  void Target(int x, int y) const {
    game->ScriptObjectX = static_cast<int16_t>(x);
    game->ScriptObjectY = static_cast<int16_t>(y);
  }
  // Each cell of the walk started by the line, then "end" at the end line.
  Text Walk(const std::string& start, const std::string& next = "SetTargetCircleIterator 50") {
    EXPECT_EQ(Run({"10 " + start, "20 " + next, "30 CM -TARGETX \",\" -TARGETY -NL", "40 GOTO 20", "50 M end"}), 1)
        << start;
    return Printed();
  }
};

TEST_F(AreaWalks, ARingWalkAroundTheTarget) {
  Target(5, 5);
  // The ring begins at its north-west corner and runs clockwise. The centre (5, 5) is not part of
  // the walk.
  EXPECT_EQ(Walk("StartCircleIterator TARGET 1"),
            (Text{"4,4", "5,4", "6,4", "6,5", "6,6", "5,6", "4,6", "4,5", "end"}));
  EXPECT_EQ(game->AreaIterator, nullptr);  // released at the end
  Target(5, 5);
  const Text two = Walk("StartCircleIterator TARGET 2");
  // Ring 1 gives 8 cells. The border of the 5 x 5 square has 16, less its 4 corners makes 12 for
  // ring 2, and the last entry is "end". So (3, 3), two off on both axes, is absent, while (5, 3),
  // straight north, comes up once.
  EXPECT_EQ(two.size(), 8u + 12u + 1u);  // ring 2 is round: no corners
  EXPECT_EQ(std::count(two.begin(), two.end(), "3,3"), 0);
  EXPECT_EQ(std::count(two.begin(), two.end(), "5,3"), 1);
  Target(0, 0);
  const Text corner = Walk("StartCircleIterator TARGET 1");
  // North of the map is filled (no real cells): skipped; west wraps to x 11.
  EXPECT_EQ(corner, (Text{"1,0", "1,1", "0,1", "11,1", "11,0", "end"}));
}

TEST_F(AreaWalks, StartFailuresKeepTheEarlierWalk) {
  Target(5, 5);
  // Starts a walk without stepping it, so an iterator stays current after the script has finished.
  EXPECT_EQ(Run({"10 StartCircleIterator TARGET 1"}), 1);
  CAreaIterator* kept = game->AreaIterator;
  ASSERT_NE(kept, nullptr);
  // Keywords are case sensitive: "n" and "pc" are refused where "N" and "PC" pass. Ranges 0 and 6
  // fall just outside what is accepted. 256 is reported as 0 while -1 stays -1, which is what
  // keeping only a signed low byte gives.
  const std::vector<std::pair<std::string, std::string>> failures = {
      {"StartCircleIterator PC 0", "SCRIPT ERROR (StartCircleIterator): Invalid range 0"},
      {"StartCircleIterator PC 6", "SCRIPT ERROR (StartCircleIterator): Invalid range 6"},
      {"StartCircleIterator PC 256", "SCRIPT ERROR (StartCircleIterator): Invalid range 0"},
      {"StartCircleIterator PC -1", "SCRIPT ERROR (StartCircleIterator): Invalid range -1"},
      {"StartCircleIterator HERE 2", "SCRIPT ERROR (StartCircleIterator): Invalid position HERE"},
      {"StartCircleIterator PC", "SCRIPT ERROR (StartCircleIterator): Argument underrun"},
      {"StartSLineIterator PC X 3", "SCRIPT ERROR (StartSLineIterator): Invalid direction X"},
      {"StartSLineIterator PC n 3", "SCRIPT ERROR (StartSLineIterator): Invalid direction n"},
      {"StartSLineIterator PC N 0", "SCRIPT ERROR (StartSLineIterator): Invalid distance 0"},
      {"StartSLineIterator PC N 3 -START", "SCRIPT ERROR (StartSLineIterator): Invalid option: -START"},
      {"StartSLineIterator PC N", "SCRIPT ERROR (StartSLineIterator): Argument underrun"},
      {"StartSLineIterator pc N 3", "SCRIPT ERROR (StartSLineIterator): Invalid position pc"},
  };
  // Comparing the pointer, not just testing it for null, shows that a refused start neither
  // releases the current walk nor puts a new one in its place.
  for (const auto& [line, message] : failures) {
    EXPECT_EQ(Run({"10 " + line}), 0) << line;
    EXPECT_EQ(Printed(), Failed(message, 0)) << line;
    EXPECT_EQ(game->AreaIterator, kept) << line;
  }
  // A line walk replaces it; then the circle's commands do not see it.
  EXPECT_EQ(Run({"10 StartSLineIterator PC E 2"}), 1);
  // From here on kept must not be used, as the walk it pointed to has been replaced.
  ASSERT_NE(game->AreaIterator, nullptr);
  // An iterator exists, but it is a line walk, so the circle command answers as if there were
  // none. CheckTarget -CILOS below does the same.
  EXPECT_EQ(Run({"10 SetTargetCircleIterator 50"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (SetTargetCircleIterator): Iterator not created", 0));
  EXPECT_EQ(Run({"10 CheckTarget 50 -CILOS"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (CheckTarget): Iterator not created", 0));
  EXPECT_EQ(Run({"10 EndCircleIterator", "20 SetTargetSLineIterator 50"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (SetTargetSLineIterator): Iterator not created", 1));
  EXPECT_EQ(game->AreaIterator, nullptr);
  EXPECT_EQ(Run({"10 EndCircleIterator", "20 M next"}), 1);  // with none it does nothing
  EXPECT_EQ(Printed(), Text{"next"});
  EXPECT_EQ(Run({"10 SetTargetCircleIterator"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (SetTargetCircleIterator): Argument underrun", 0));
  // The end line must exist.
  EXPECT_EQ(Run({"10 StartSLineIterator PC E 1", "20 SetTargetSLineIterator 77", "30 SetTargetSLineIterator 77"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (SetTargetSLineIterator): Invalid tag 77", 2));
  // A walk still current when the game goes is freed with it (the sanitizer sees).
  EXPECT_EQ(Run({"10 StartCircleIterator PC 3"}), 1);
}

TEST_F(AreaWalks, LineWalks) {
  // From the party north over the map's height: the party's cell first,
  // then the rest up to the filled north edge, which ends the line.
  EXPECT_EQ(Walk("StartSLineIterator PC N MAP", "SetTargetSLineIterator 50"), (Text{"2,2", "2,1", "2,0", "end"}));
  // Just the first letter of the direction counts, so "North" works like "N". -NOSTART drops the
  // party's own cell.
  EXPECT_EQ(Walk("StartSLineIterator PC North MAP -NOSTART", "SetTargetSLineIterator 50"), (Text{"2,1", "2,0", "end"}));
  // Each -NOSTART moves the start one cell further without using up distance: two of them from (2,
  // 2) begin at (2, 4), and 3 cells are still walked.
  EXPECT_EQ(Walk("StartSLineIterator PC S 3 -NOSTART -NOSTART", "SetTargetSLineIterator 50"),
            (Text{"2,4", "2,5", "2,6", "end"}));
  // West wraps round; E is east whatever follows.
  EXPECT_EQ(Walk("StartSLineIterator PC WEST 4", "SetTargetSLineIterator 50"),
            (Text{"2,2", "1,2", "0,2", "11,2", "end"}));
  Target(9, 7);
  const Text east = Walk("StartSLineIterator TARGET Eagle MAP", "SetTargetSLineIterator 50");
  // MAP means the width for an east or west line and the height for a north or south one. Here 12
  // cells and "end" make 13.
  EXPECT_EQ(east.size(), 13u);  // the map's width
  EXPECT_EQ(east.front(), "9,7");
  // From x 9 the walk goes 9, 10, 11 and then wraps, so the entry at index 3 is x 0 in the same
  // row.
  EXPECT_EQ(east[3], "0,7");
}

TEST_F(AreaWalks, CheckTarget) {
  // Shared ending of each tested script: a test that does not hold falls through to "next" and
  // stops at the BREAK, while a jump lands on "forty".
  const std::vector<std::string> tail = {"20 M next", "30 BREAK", "40 M forty"};
  // Reduces a run to the branch taken, or "fail" when the script stopped with an error. The output
  // is read in both cases so that it does not run into the next check.
  auto check = [&](const std::string& line) {
    std::vector<std::string> lines = {"10 " + line};
    lines.insert(lines.end(), tail.begin(), tail.end());
    const int ran = Run(lines);
    const Text printed = Printed();
    return ran ? printed.back() : "fail";
  };
  Target(6, 4);
  // Cells are stored row by row, so (8, 4) is index 4 * 12 + 8 = 56. This cell is the target of
  // the blocked view further down.
  game->MapCells[4 * game->MapWidth + 8] = kWall;  // a wall east of the rat
  struct Case {
    std::string line;
    std::string branch;
  };
  // With the target on the rat, options combine as "and": -CREATURE holds in both -POS lines, but
  // 6 5 is not the target cell, so that one falls through. A missing argument, an unknown tag or
  // an option in lower case stops the script instead of counting as a test that failed.
  const std::vector<Case> cases = {
      {"CheckTarget 40", "forty"},  // the tag alone
      {"CheckTarget 40 -CREATURE", "forty"},
      {"CheckTarget N40 -CREATURE -POS 6 4", "forty"},
      {"CheckTarget 40 -CREATURE -POS 6 5", "next"},
      {"CheckTarget 40 -PC", "next"},
      {"CheckTarget 40 -VIEW UNBLOCKED", "forty"},
      {"CheckTarget 40 -VIEW BLOCKED", "next"},
      {"CheckTarget 77", "fail"},
      {"CheckTarget 40 -POS 6", "fail"},
      {"CheckTarget 40 -VIEW", "fail"},
      {"CheckTarget 40 -creature", "fail"},
  };
  for (const Case& c : cases) EXPECT_EQ(check(c.line), c.branch) << c.line;
  // A missing value is reported under the option that lacked it, not just under the command.
  Run({"10 CheckTarget 40 -POS 6"});
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (CheckTarget -POS): Argument underrun", 0));
  Run({"10 CheckTarget 40 -VIEW"});
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (CheckTarget -VIEW): Argument underrun", 0));
  Target(8, 4);
  EXPECT_EQ(check("CheckTarget 40 -VIEW BLOCKED"), "forty");
  Target(2, 2);
  EXPECT_EQ(check("CheckTarget 40 -PC"), "forty");

  // -CILOS: ring 1 jumps at once, later tests unread; beyond, the line of sight.
  EXPECT_EQ(Run({"10 StartCircleIterator PC 3", "20 SetTargetCircleIterator 90",
                 "30 CheckTarget 60 -CILOS -CREATURE -NOSUCH", "40 M unseen", "50 BREAK", "60 M seen"}),
            1);
  EXPECT_EQ(Printed(), Text{"seen"});
  // Index 2 * 12 + 3 is cell (3, 2), which lies between the party at (2, 2) and (4, 2) in ring 2.
  // To the west the way to (0, 2) stays open.
  game->MapCells[2 * game->MapWidth + 3] = kWall;  // east of the party
  Target(2, 2);
  ASSERT_EQ(Run({"10 StartCircleIterator TARGET 2"}), 1);
  // Walk ring 1, then read ring 2 cell by cell.
  std::vector<std::string> ring2;
  // The iterator lives in the game and not in the script, so each run goes on where the last one
  // stopped. 21 runs cover the 8 cells of ring 1, the 12 of ring 2 and the step that finds the
  // end.
  for (int i = 0; i < 21; ++i) {
    // A BREAK follows each outcome, so one run steps exactly one cell and prints it as hidden or
    // seen.
    const int ran = Run({"10 SetTargetCircleIterator 90", "20 CheckTarget 60 -CILOS",
                         "30 CM -TARGETX \",\" -TARGETY \" hidden\" -NL", "40 BREAK",
                         "60 CM -TARGETX \",\" -TARGETY \" seen\" -NL", "70 BREAK", "90 M done"});
    EXPECT_EQ(ran, 1);
    const Text printed = Printed();
    // Runs 0 to 7 are ring 1, which -CILOS passes at once; from run 8 on the line of sight
    // decides.
    if (i >= 8 && !printed.empty()) ring2.push_back(printed.back());
  }
  // 12 cells of ring 2 and the closing "done".
  ASSERT_EQ(ring2.size(), 13u);
  EXPECT_NE(std::find(ring2.begin(), ring2.end(), "4,2 hidden"), ring2.end()) << ring2[0];
  EXPECT_NE(std::find(ring2.begin(), ring2.end(), "0,2 seen"), ring2.end());
  EXPECT_EQ(ring2.back(), "done");
}

TEST_F(AreaWalks, CheckIncap) {
  CGCreature* hero = game->ActivePC->Creature;
  const std::vector<std::string> script = {"10 CheckIncap 40", "20 M next", "30 BREAK", "40 M forty"};
  EXPECT_EQ(Run(script), 1);
  EXPECT_EQ(Printed().back(), "next");
  // Either of two states is enough for the jump: a nonzero Cond4 on the active character's
  // creature, or waiting DelayTurns.
  hero->Cond4 = 2;
  EXPECT_EQ(Run(script), 1);
  EXPECT_EQ(Printed().back(), "forty");
  // Cleared again so that the next run can owe its jump to DelayTurns alone.
  hero->Cond4 = 0;
  game->DelayTurns = 1;
  EXPECT_EQ(Run(script), 1);
  EXPECT_EQ(Printed().back(), "forty");
  // DelayTurns is still 1, so this is a case where the jump is due and its tag has to exist.
  EXPECT_EQ(Run({"10 CheckIncap 77"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (CheckIncap): Invalid tag 77", 0));
  EXPECT_EQ(Run({"10 CheckIncap"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (CheckIncap): Argument underrun", 0));
}

TEST_F(AreaWalks, CircleEffects) {
  // Sound goes to one headless device with an empty log, so whatever the log holds later was
  // played by the commands below.
  win::WaveOutForceSdl(false);
  win::WaveOutSetHeadlessDevices(1);
  win::WaveOutClearLog();
  // The wave file and the sound set naming it must be in the data directory before the set is
  // loaded.
  dir.Write("1.wav", testsupport::Wav(10));
  dir.Write("SSET.dat", "SS: 2\nS: 1 1\n");
  game->SoundSet = LoadCreateSoundSet("DATA1", "SSET.dat");
  ASSERT_NE(game->SoundSet, nullptr);
  game->SoundOn = 1;
  game->DisplayOn = 1;
  // The headless clock is compared before and after: it has to move on, which shows that the
  // effect takes time on the frame.
  const uint32_t start = win::headless::Now();
  EXPECT_EQ(Run({"10 FXCircleIterator PC 1 -TILE 4 -SOUND 1", "20 M next"}), 1);
  EXPECT_EQ(Printed(), Text{"next"});
  EXPECT_GT(win::headless::Now(), start);
  EXPECT_FALSE(win::WaveOutLog().empty());
  // Emptied so that the second check cannot pass on the sound of the first command.
  win::WaveOutClearLog();
  EXPECT_EQ(Run({"10 FXCircleIteratorEx TARGET 2 -FXTYPE 0 -TYPE 0 -TILE 4 -COLOR 1 2 3 -FTYPE 0 -SOUND 1"}), 1);
  EXPECT_FALSE(win::WaveOutLog().empty());
  // -COLOR belongs to the Ex form alone, where it needs three numbers; the plain form refuses it
  // as unknown. Both forms want at least one option after the range, and check range and position
  // as StartCircleIterator does.
  const std::vector<std::pair<std::string, std::string>> failures = {
      {"FXCircleIterator PC 1", "SCRIPT ERROR (FXCircleIterator): Argument underrun"},
      {"FXCircleIterator PC 9 -TILE 4", "SCRIPT ERROR (FXCircleIterator): Invalid range 9"},
      {"FXCircleIterator ME 2 -TILE 4", "SCRIPT ERROR (FXCircleIterator): Invalid position ME"},
      {"FXCircleIterator PC 2 -TILE", "SCRIPT ERROR (FXCircleIterator -TILE): Argument underrun"},
      {"FXCircleIterator PC 2 -SOUND", "SCRIPT ERROR (FXCircleIterator -SOUND): Argument underrun"},
      {"FXCircleIterator PC 2 -COLOR", "SCRIPT ERROR (FXCircleIterator): Invalid option: -COLOR"},
      {"FXCircleIteratorEx PC 2", "SCRIPT ERROR (FXCircleIteratorEx): Argument underrun"},
      {"FXCircleIteratorEx PC 0 -TILE 4", "SCRIPT ERROR (FXCircleIteratorEx): Invalid range 0"},
      {"FXCircleIteratorEx XY 1 -TILE 4", "SCRIPT ERROR (FXCircleIteratorEx): Invalid position XY"},
      {"FXCircleIteratorEx PC 2 -COLOR 1 2", "SCRIPT ERROR (FXCircleIteratorEx -COLOR): Argument underrun"},
      {"FXCircleIteratorEx PC 2 -FXTYPE", "SCRIPT ERROR (FXCircleIteratorEx -FXTYPE): Argument underrun"},
      {"FXCircleIteratorEx PC 2 -FTYPE", "SCRIPT ERROR (FXCircleIteratorEx -FTYPE): Argument underrun"},
      {"FXCircleIteratorEx PC 2 -TYPE", "SCRIPT ERROR (FXCircleIteratorEx -TYPE): Argument underrun"},
      {"FXCircleIteratorEx PC 2 -HUE 3", "SCRIPT ERROR (FXCircleIteratorEx): Invalid option: -HUE"},
  };
  for (const auto& [line, message] : failures) {
    EXPECT_EQ(Run({"10 " + line}), 0) << line;
    EXPECT_EQ(Printed(), Failed(message, 0)) << line;
  }
}

}  // namespace
