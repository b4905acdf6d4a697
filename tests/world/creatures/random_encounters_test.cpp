// Random encounters: the fill at the first set-up of a map, the end-of-turn
// check, creatures, scripts and triggers placed or run, the failures that
// give their count back, and the search for a free cell.
#include <memory>
#include <string>

#include "data/maps/enc_table.h"
#include "data/maps/map_game_data.h"
#include "framework/lists/vp_list.h"
#include "framework/random.h"
#include "support/engine_globals.h"
#include "support/text_match.h"
#include "world/map_fixture.h"
#include "world/saves/g_trigger.h"

namespace {

using testsupport::Has;

// Exercises the random encounter table of a map from its loading to its replacement. Enter writes
// table 1 and a map that names it, and ChangeMap then loads both, so a FILL in the table has
// already run when Enter returns. After that the tests call the end-of-turn check, a single entry
// or a script, and compare the creatures on the map with the table's own count. The two can
// differ, because a new table counts only what it placed itself. Files that the entries refer to
// are written before Enter when the fill or the map needs them.
class RandomEncounters : public MapTest {
 protected:
  // The extra text goes between the table's line and the creature list of the map data, and has to
  // end with its own line break.
  void Enter(const std::string& table, const std::string& extra = "", int w = 8, int h = 6) {
    testsupport::ResetEngineGlobals();
    Grid(1, w, h);
    dir.Write("enctab1.dat", table);
    MapData(1, "ENCTABLE: 1\n" + extra + "CLIST: 8\nEND\n");
    ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
    game->DisplayOn = 0;
    game->PartyX = 0, game->PartyY = 0;
  }
  // Positions run from 1 up to and including the list's size. Empty positions are skipped, and
  // without a list the result is 0.
  int Creatures() const {
    int n = 0;
    for (int32_t p = 1; game->CreatureList && p <= game->CreatureList->GetSize(); ++p) n += Creature(p) != nullptr;
    return n;
  }
};

TEST_F(RandomEncounters, AFillPlacesTheCapOnceAndGivesItsAgro) {
  Enter("ENCTABLE: 4 1 0 3\nFILL\nAGRO: 2\nENC: 1 CREATURE 1\n");
  ASSERT_NE(game->EncTable, nullptr);
  EXPECT_EQ(Creatures(), 3);
  EXPECT_EQ(game->EncTable->GetCount(), 3);
  for (int p = 1; p <= 3; ++p) {
    ASSERT_NE(Creature(p), nullptr);
    EXPECT_EQ(Creature(p)->AIDist, 2);
    EXPECT_EQ(Creature(p)->AnchorX, Creature(p)->X);
    // Finding the same creature again also shows that no two of them share a cell.
    EXPECT_EQ(game->GetCreatureAt(Creature(p)->X, Creature(p)->Y, 0), Creature(p));
  }
  // The map was set up before: no fill again.
  game->MapGameData->Flags |= CMapGameData::kInitDone;
  // Sets the table up anew: the three creatures stay on the map, but the count starts again at 0.
  ASSERT_EQ(game->SetUpRandomEncTable(), 1);
  EXPECT_EQ(Creatures(), 3);
  EXPECT_EQ(game->EncTable->GetCount(), 0);
}

TEST_F(RandomEncounters, TheTurnsCheckMakesOneAtItsChance) {
  // The third number is the chance and the fourth the cap, so at 100 the check succeeds whatever
  // the roll and stops after one creature. Without FILL the map starts empty.
  Enter("ENCTABLE: 4 1 100 1\nENC: 1 CREATURE 1\n");
  EXPECT_EQ(Creatures(), 0);
  EXPECT_EQ(game->CheckRandomEncounter(), 1);
  EXPECT_EQ(Creatures(), 1);
  EXPECT_EQ(game->CheckRandomEncounter(), 1);  // the cap is reached
  EXPECT_EQ(Creatures(), 1);
}

TEST_F(RandomEncounters, AScriptRunsWithoutKeepingTheCount) {
  dir.Write("script5.dat", "SCRIPT: 1\n1 M \"the wind howls\"\nEND\n");
  Enter("ENCTABLE: 4 1 100 5\nENC: 1 SCRIPT 5\n");
  ClearPrintedLines();
  EXPECT_EQ(game->CheckRandomEncounter(), 1);
  EXPECT_TRUE(Has(PrintedLines(), "the wind howls"));
  // A script leaves nothing behind that could fill the cap of 5, so the count is back at 0.
  EXPECT_EQ(game->EncTable->GetCount(), 0);
}

TEST_F(RandomEncounters, ATriggerIsSetOnAFreeCellAndMarked) {
  dir.Write("triglist1.dat", "QUORVELDAN1987 DATA V1\nLIST: 2\nT: 3\nEND\n");
  Enter("ENCTABLE: 4 1 100 5\nENC: 1 TRIGGER 3\nTCAP: LAND\nENC: 1 TRIGGER 9\n", "TRIGGERLIST: 1\n");
  ASSERT_NE(game->TriggerList, nullptr);
  // Entries are numbered from 0, so this is trigger 3 and the later GetEntry(1) is trigger 9.
  CGEncEntry* placed = game->EncTable->GetEntry(0);
  EXPECT_EQ(game->GenerateRandomEnc(placed), 1);
  int cells = 0;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) cells += game->QMap->GetTrigger(x, y) == 3;
  EXPECT_EQ(cells, 1);
  auto* t = static_cast<CGTrigger*>(game->TriggerList->GetByID(3));
  ASSERT_NE(t, nullptr);
  EXPECT_NE(t->TrigFlags & 0x04, 0);
  // A trigger the list lacks fails with its message and gives the count back.
  game->EncTable->SetEncCount(1);
  ClearPrintedLines();
  // The call bypasses the check that would have counted the encounter, hence the count of 1 set by
  // hand; the failure takes it back to 0.
  EXPECT_EQ(game->GenerateRandomEnc(game->EncTable->GetEntry(1)), 0);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (GenerateRandomEnc): Trigger 9 undefined"));
  EXPECT_EQ(game->EncTable->GetCount(), 0);
}

TEST_F(RandomEncounters, AFailedCreatureIsFreedAndItsCountGivenBack) {
  Enter("ENCTABLE: 4 1 100 5\nENC: 1 CREATURE 77\n");
  ClearPrintedLines();
  // A failed encounter makes the whole check return 0, unlike a reached cap, which returns 1.
  EXPECT_EQ(game->CheckRandomEncounter(), 0);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (GenerateRandomEnc): Could not generate creature 77"));
  EXPECT_EQ(game->EncTable->GetCount(), 0);
  EXPECT_EQ(Creatures(), 0);
}

TEST_F(RandomEncounters, FreeCellsOnTinyAndCrowdedMaps) {
  Enter("ENCTABLE: 4 1 100 5\nENC: 1 CREATURE 1\n", "", 1, 1);
  int32_t x = -1, y = -1;
  game->PartyX = game->PartyY = 5;  // off the map: the one cell is still never handed out
  EXPECT_EQ(game->GetRandomFreePos(&x, &y, 5), 0);
}

TEST_F(RandomEncounters, TheScanFindsTheLastFreeCell) {
  Enter("ENCTABLE: 4 1 100 5\nENC: 1 CREATURE 1\n", "", 4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      // Fourteen of the 16 cells get a creature. Cell (0, 0) holds only the party, which leaves
      // (3, 3) as the one free cell.
      if (!(x == 0 && y == 0) && !(x == 3 && y == 3)) {
        ASSERT_NE(game->CreateApplyCreature(1, static_cast<int16_t>(x), static_cast<int16_t>(y), 0), nullptr);
      }
    }
  }
  // Twenty seeds show that the result does not depend on a lucky random pick.
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    SeedRandom(seed);
    int32_t x = -1, y = -1;
    ASSERT_EQ(game->GetRandomFreePos(&x, &y, 5), 1) << seed;
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 3);
  }
}

TEST_F(RandomEncounters, AScriptsNewTableIsFilledAgainOnAMapSetUpBefore) {
  Enter("ENCTABLE: 4 1 0 3\nFILL\nENC: 1 CREATURE 1\n");
  ASSERT_EQ(Creatures(), 3);
  game->MapGameData->Flags |= CMapGameData::kInitDone;
  dir.Write("enctab2.dat", "ENCTABLE: 4 1 0 2\nFILL\nENC: 1 CREATURE 1\n");
  // The first step fills table 2 with its cap of 2, giving 3 + 2 = 5 creatures. A second fill
  // would make 7.
  dir.Write("script9.dat", "SCRIPT: 2\n1 Util -ENCTABLE 2\n2 Util -ENCTABLE 2\nEND\n");
  ASSERT_EQ(game->RunScriptByID(9, 0), 1);
  EXPECT_EQ(Creatures(), 5);  // the second option names the table in place
  EXPECT_EQ(game->MapGameData->EncTable, 2);
  EXPECT_NE(game->MapGameData->Flags & CMapGameData::kInitDone, 0);
  // No file was written for table 3, so the script stops with an error and returns 0.
  dir.Write("script9.dat", "SCRIPT: 1\n1 Util -ENCTABLE 3\nEND\n");
  ClearPrintedLines();
  EXPECT_EQ(game->RunScriptByID(9, 0), 0);
  EXPECT_TRUE(Has(PrintedLines(), "SCRIPT ERROR (Util -ENCTABLE): Create failed"));
}

TEST_F(RandomEncounters, AnEncountersScriptMayReplaceItsOwnTable) {
  // The fill's first encounter runs a script that sets up table 2: the old
  // table and its entries are gone, and nothing of them is touched again.
  dir.Write("enctab2.dat", "ENCTABLE: 4 1 0 1\nFILL\nENC: 1 CREATURE 1\n");
  dir.Write("script5.dat", "SCRIPT: 1\n1 Util -ENCTABLE 2\nEND\n");
  Enter("ENCTABLE: 4 1 0 3\nFILL\nENC: 1 SCRIPT 5\n");
  ASSERT_NE(game->EncTable, nullptr);
  EXPECT_EQ(game->MapGameData->EncTable, 2);
  EXPECT_EQ(Creatures(), 1);
  // The count belongs to the creature table 2 placed. If the finished script encounter gave its
  // count back to the new table, this would be 0.
  EXPECT_EQ(game->EncTable->GetCount(), 1);
  // The same from the end-of-turn check.
  dir.Write("enctab3.dat", "ENCTABLE: 4 1 100 5\nENC: 1 SCRIPT 6\n");
  // Script 7 puts table 3 in place, and script 6 is the encounter in it that swaps in table 2
  // while the check is still running.
  dir.Write("script6.dat", "SCRIPT: 1\n1 Util -ENCTABLE 2\nEND\n");
  dir.Write("script7.dat", "SCRIPT: 1\n1 Util -ENCTABLE 3\nEND\n");
  // Table 3 has no FILL, so script 6 does not run until the check below.
  ASSERT_EQ(game->RunScriptByID(7, 0), 1);
  EXPECT_EQ(game->CheckRandomEncounter(), 1);
  EXPECT_EQ(game->MapGameData->EncTable, 2);
  EXPECT_EQ(game->EncTable->GetCount(), 1);
}

}  // namespace
