// The simple and the extended treasure tables: their files, rolls and choices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/items/treasure_ex_table.h"
#include "data/items/treasure_table.h"
#include "framework/debug.h"
#include "framework/files/data_file_reader.h"
#include "framework/lists/vp_list.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "support/engine_globals.h"
#include "support/scenario_dir.h"
#include "support/text_match.h"

using testsupport::Has;

namespace {

// These tests write small data files into a scenario directory, load them through the real
// loaders, and check the resulting tables, the printed error lines and the values rolled. Tables
// come back inside a list indexed by table number, and each test frees that list when done. All
// draws come from one global random generator, so a test seeds it just before the call it
// examines. Printed lines are global too: they are cleared around every test, and again between
// the cases of a loop so that one case cannot pass on another's message.
class TreasureTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    ClearPrintedLines();
  }
  void TearDown() override { ClearPrintedLines(); }

  // A seed whose next RandomInt(1, max) gives want.
  static uint32_t SeedFor(int max, int want) {
    // Tries seeds upward from 1 until the first draw matches. The matching draw has been used up
    // by then, so a caller must pass the result to SeedRandom again before the call under test.
    // With want outside 1 to max the loop would never end.
    for (uint32_t seed = 1;; ++seed) {
      SeedRandom(seed);
      if (RandomInt(1, max) == want) return seed;
    }
  }

  testsupport::ScenarioDir dir;
};

TEST_F(TreasureTablesTest, SimpleEntriesRollTheirChanceThenTheirDice) {
  dir.Write("treasure.dat",
            "LIST: 3\n"
            "TABLE: 2 2\n"
            "E: 100 77 4 0 0 5\n"  // the second number is not used
            "E: 0 0 5 1 6 0\n"
            "comment lines are skipped by their first word\n");
  CVPList* list = nullptr;
  ASSERT_EQ(LoadTreasureDefsDefault(&list, 1), 1);
  ASSERT_NE(list, nullptr);
  // The number in the TABLE line is the index in the list, so "TABLE: 2 2" is found at 2 and has
  // two slots.
  auto* table = static_cast<CGTreasureTable*>(list->Get(2));
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetCount(), 2);
  const CGTreasureEntry* always = table->GetEntry(0);
  const CGTreasureEntry* never = table->GetEntry(1);
  EXPECT_EQ(always->TreasureID, 4);
  EXPECT_EQ(never->TreasureID, 5);
  // Many seeds are tried because one lucky draw would prove nothing. Chance 100 must give the
  // fixed 5 with no dice, and chance 0 must give 0 even though its dice, 1 of 6 sides, could never
  // roll less than 1.
  for (uint32_t seed = 1; seed < 200; ++seed) {
    SeedRandom(seed);
    EXPECT_EQ(always->Roll(), 5);
    EXPECT_EQ(never->Roll(), 0);
  }
  FreeTreasureDefs(list);
}

TEST_F(TreasureTablesTest, EveryBrokenTreasureFileNamesItsFault) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Each text is correct up to the one line that fails. "LIST: 2" followed by "TABLE: 3 1" fails
  // because 3 lies past the list, and two E lines after "TABLE: 1 1" fail on the second because
  // the table has a single slot.
  const Case kCases[] = {
      {"LIST: x\n", "ERROR (LoadTreasureDefs): Invalid syntax in LIST command"},
      {"LIST: -1\n", "ERROR (LoadTreasureDefs): Could not init list"},
      {"TABLE: 1 1\n", "ERROR (LoadTreasureDefs): List not defined"},
      {"LIST: 2\nTABLE: 1\n", "ERROR (LoadTreasureDefs): Invalid syntax in TABLE command"},
      {"LIST: 2\nTABLE: 1 -3\n", "ERROR (LoadTreasureDefs): Could not init table"},
      {"LIST: 2\nTABLE: 3 1\n", "ERROR (LoadTreasureDefs): Could not add table to list"},
      {"LIST: 2\nE: 1 0 1 0 0 1\n", "ERROR (LoadTreasureDefs): Table not defined"},
      {"LIST: 2\nTABLE: 1 1\nE: 1 0 1 0 0 1\nE: 1 0 1 0 0 1\n",
       "ERROR (LoadTreasureDefs): Could not add entry to table"},
      {"LIST: 2\nTABLE: 1 1\nE: 1 0 1 0 0\n", "ERROR (LoadTreasureDefs): Could not read entry"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    ClearPrintedLines();
    dir.Write("treasure.dat", c.text);
    // Starts as a non-null dummy so that the null check below proves the loader itself clears the
    // caller's pointer. Starting from null would hide a loader that leaves it untouched.
    CVPList* list = reinterpret_cast<CVPList*>(1);
    EXPECT_EQ(LoadTreasureDefsDefault(&list, 1), 0);
    EXPECT_EQ(list, nullptr);  // what was built is freed, nothing handed out
    EXPECT_TRUE(Has(PrintedLines(), c.message));
  }
  // An empty file is no error and no list; a missing one says so as a debug line.
  dir.Write("treasure.dat", "");
  CVPList* list = nullptr;
  EXPECT_EQ(LoadTreasureDefsDefault(&list, 1), 1);
  EXPECT_EQ(list, nullptr);
  // The missing-file warning is a debug line, so the flag is raised before the call. Number 2
  // makes the loader look in DATA2, where this test has written nothing.
  gDebugOn = 1;
  ClearPrintedLines();
  EXPECT_EQ(LoadTreasureDefsDefault(&list, 2), 0);
  EXPECT_TRUE(Has(PrintedLines(), "DBG: WARNING: Could not open file: DATA2\\treasure.dat"));
  gDebugOn = 0;
}

TEST_F(TreasureTablesTest, ASelectTableKeepsRunningTotalsAndPicksByThem) {
  dir.Write("treasureex.dat",
            "QUORVELDAN1987 DATA V1\n"
            "LIST: 4\n"
            "TABLE: 1 2 SELECT\n"
            "E: 30 7 0 0 0\n"
            "S: 70 2 0 0 3\n"
            "TABLE: 2 1\n"
            "A: 9 0\n"
            "END\n");
  CVPList* list = LoadTreasureExFileDefault(1);
  ASSERT_NE(list, nullptr);
  auto* select = static_cast<CGTreasureExTable*>(list->Get(1));
  ASSERT_NE(select, nullptr);
  // In a SELECT table Chance no longer holds the number from the file but the running total: 30
  // stays 30, and 70 becomes 30 + 70 = 100, which is also Total.
  EXPECT_EQ(select->Total, 100);
  EXPECT_EQ(select->GetEntry(0)->Chance, 30);
  EXPECT_EQ(select->GetEntry(1)->Chance, 100);
  // Select draws from 1 to Total and takes the first entry whose running total reaches the draw. A
  // draw of 30 therefore still belongs to the first entry, while 31 and 100 belong to the second.
  SeedRandom(SeedFor(100, 30));
  EXPECT_EQ(select->Select(), select->GetEntry(0));
  SeedRandom(SeedFor(100, 31));
  EXPECT_EQ(select->Select(), select->GetEntry(1));
  SeedRandom(SeedFor(100, 100));
  EXPECT_EQ(select->Select(), select->GetEntry(1));

  // An always-entry of amount 0 and no dice gives 1, and passes no chance.
  auto* always = static_cast<CGTreasureExTable*>(list->Get(2))->GetEntry(0);
  EXPECT_EQ(always->Kind, CGTreasureExEntry::kAlways);
  EXPECT_EQ(always->GetAmount(), 1);
  EXPECT_EQ(select->GetEntry(1)->GetAmount(), 3);
  // The pointers select and always refer to objects the list owns, so everything read through them
  // has to come before this call.
  FreeTreasureExDefs(list);

  // A table of no total gives nothing and draws nothing.
  CGTreasureExTable empty;
  empty.Kind = CGTreasureExTable::kSELECT;
  // Slots are reserved but nothing is added, so Total is 0 and there is no range to draw from.
  ASSERT_EQ(empty.Init(2), 1);
  SeedRandom(5);
  EXPECT_EQ(empty.Select(), nullptr);
  // Compares the draw after Select with the first draw of a fresh seed 5. They agree only if
  // Select left the generator untouched.
  const int next = RandomInt(1, 1000);
  SeedRandom(5);
  EXPECT_EQ(RandomInt(1, 1000), next);
}

// Words are matched whole and in their case: near misses are comment lines.
TEST_F(TreasureTablesTest, WordsNearAKeywordAreCommentLines) {
  // Each near miss carries a value that would show if it were obeyed: a list size of 1, a table at
  // 3, or an entry with ID 9. Table 2 has two slots, so a wrongly accepted entry would also fit
  // and raise the count.
  dir.Write("treasure.dat",
            "LIST: 3\n"
            "list: 1\nLIST 1\nLIST:: 1\n"
            "TABLE: 2 2\n"
            "table: 3 1\nTABLE 3 1\nTABLES: 3 1\n"
            "e: 100 0 9 0 0 1\nE 100 0 9 0 0 1\nE:: 100 0 9 0 0 1\n"
            "E: 100 0 4 0 0 5\n");
  CVPList* list = nullptr;
  ASSERT_EQ(LoadTreasureDefsDefault(&list, 1), 1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetSize(), 3);
  EXPECT_EQ(list->Get(3), nullptr);
  auto* table = static_cast<CGTreasureTable*>(list->Get(2));
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetCount(), 1);
  EXPECT_EQ(table->GetEntry(0)->TreasureID, 4);
  FreeTreasureDefs(list);
}

// Extended entries come from a pool: entries replaced one by one, tables
// replaced and freed whole, and a SELECT table given more entries than its
// slots at first leave nothing behind.
TEST_F(TreasureTablesTest, PooledExtendedEntriesAreFreedSinglyAndWhole) {
  // The pool is shared by the whole program, so the test measures differences from this starting
  // count and not absolute numbers.
  const size_t live = RecordPool<CGTreasureExEntry>::Shared().Live();
  CGTreasureExTable select;
  select.Kind = CGTreasureExTable::kSELECT;
  ASSERT_EQ(select.Init(2), 1);
  // Slot 0 receives IDs 1, 3 and 5, and slot 1 receives 2 and 4, so 5 and 4 remain. Total still
  // grows by 10 on every Add, since replacing an entry does not take its chance back out: 5 times
  // 10 gives 50.
  for (int i = 0; i < 5; ++i) {
    auto* e = new CGTreasureExEntry;
    e->Chance = 10;
    e->ID = static_cast<uint16_t>(i + 1);
    ASSERT_EQ(select.Add(i % 2, e), 1);  // the earlier entry of the slot is deleted
  }
  EXPECT_EQ(RecordPool<CGTreasureExEntry>::Shared().Live(), live + 2);
  EXPECT_EQ(select.Total, 50);
  EXPECT_EQ(select.GetEntry(0)->ID, 5);
  EXPECT_EQ(select.GetEntry(1)->ID, 4);

  dir.Write("treasureex.dat",
            "QUORVELDAN1987 DATA V1\nLIST: 3\n"
            "TABLE: 1 3 IND\nE: 30 7 0 0 0\nS: 70 2 0 0 3\nA: 9 0\n"
            "TABLE: 1 2 IND\nE: 30 7 0 0 0\nA: 9 0\n"  // replaces the first table 1
            "TABLE: 2 1 SELECT\nE: 30 8 0 0 0\nEND\n");
  CVPList* list = LoadTreasureExFileDefault(1);
  ASSERT_NE(list, nullptr);
  // Two entries held by select, two in the second table 1 and one in table 2 make five. Had the
  // first table 1 not been freed when it was replaced, its three entries would still count.
  EXPECT_EQ(RecordPool<CGTreasureExEntry>::Shared().Live(), live + 5);
  // Entry 1 was an S line in the first table 1 and is an A line in the second, so this kind shows
  // which table stayed in the list.
  EXPECT_EQ(static_cast<CGTreasureExTable*>(list->Get(1))->GetEntry(1)->Kind, CGTreasureExEntry::kAlways);
  FreeTreasureExDefs(list);
  EXPECT_EQ(RecordPool<CGTreasureExEntry>::Shared().Live(), live + 2);
  // Calling Init again on a filled table releases its old entries, which brings the pool back to
  // the starting count.
  ASSERT_EQ(select.Init(1), 1);
  EXPECT_EQ(RecordPool<CGTreasureExEntry>::Shared().Live(), live);
}

TEST_F(TreasureTablesTest, ChancesAndAmountsOfExtendedEntries) {
  CGTreasureExEntry e;
  // Chance 0 means no check at all for an extended entry, so it always passes. In the simple table
  // the same 0 never yields anything.
  e.Chance = 0;
  for (uint32_t seed = 1; seed < 50; ++seed) {
    SeedRandom(seed);
    EXPECT_EQ(e.CheckChance(), 1);
  }
  e.Chance = 40;
  SeedRandom(SeedFor(100, 40));
  EXPECT_EQ(e.CheckChance(), 1);
  SeedRandom(SeedFor(100, 41));
  EXPECT_EQ(e.CheckChance(), 0);
  // Two dice of one side can only roll 2, so 10 + 2 = 12 holds without seeding. With no dice the
  // amount stands alone.
  e.DiceCount = 2;
  e.DiceSides = 1;
  e.Amount = 10;
  EXPECT_EQ(e.GetAmount(), 12);
  e.DiceCount = 0;
  EXPECT_EQ(e.GetAmount(), 10);
}

TEST_F(TreasureTablesTest, BrokenExtendedFilesFailWhole) {
  struct Case {
    const char* text;
    const char* message;
  };
  // A SELECT entry needs a chance above 0, and the running total may not pass 32767: 30000 + 2768
  // = 32768 is refused. These texts leave out the first line and the END used in the other tests,
  // and the loader still reads them.
  const Case kCases[] = {
      {"LIST: 2\nTABLE: 1 2 SELECT\nE: 30 1 0 0 0\nE: 0 2 0 0 0\n", "ERROR (Add): Invalid chance for SELECT"},
      {"LIST: 2\nTABLE: 1 2 SELECT\nE: 30000 1 0 0 0\nE: 2768 2 0 0 0\n", "ERROR (Add): Invalid chance for SELECT"},
      {"LIST: 2\nTABLE: 1 2\nE: 1 1 0 0 0\nA: 1 1\nA: 2 1\n", "ERROR (Add): Too many entries (increase table size)"},
      {"LIST: 2\nE: 1 1 0 0 0\n", "ERROR (LoadTreasureExDefs): Table not defined"},
      {"LIST: 2\nTABLE: 1 2 ODD\n", "ERROR (LoadTreasureExDefs): Invalid table type: ODD"},
      {"LIST: 2\nTABLE: 1 2\nA: 1\n", "ERROR (LoadTreasureExDefs): Invalid syntax for entry"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    ClearPrintedLines();
    dir.Write("treasureex.dat", c.text);
    EXPECT_EQ(LoadTreasureExFileDefault(1), nullptr);
    EXPECT_TRUE(Has(PrintedLines(), c.message));
    EXPECT_TRUE(Has(PrintedLines(), "ERROR (LoadTreasureExDefs): Failed"));
  }
  // 32767 in all is still a total.
  dir.Write("treasureex.dat", "LIST: 2\nTABLE: 1 2 SELECT\nE: 30000 1 0 0 0\nE: 2767 2 0 0 0\n");
  CVPList* list = LoadTreasureExFileDefault(1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(static_cast<CGTreasureExTable*>(list->Get(1))->Total, 32767);
  FreeTreasureExDefs(list);

  ClearPrintedLines();
  dir.Write("treasureex.dat", "TABLE: 1 1\n");
  EXPECT_EQ(LoadTreasureExFileDefault(1), nullptr);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (LoadTreasureExDefs): Could not get list"));
  EXPECT_EQ(LoadTreasureExFileDefault(3), nullptr);  // no file: a debug line only
}

// The block a container item keeps: its first line sized before its kind is
// looked at, so a table of no slots says so whatever its kind word.
TEST_F(TreasureTablesTest, AStoredBlockIsSizedBeforeItsKindIsRead) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The first two cases give the same message although ODD is no valid kind, because the slot
  // count of 0 stops the load first. Only the third, with two slots, gets as far as its kind word.
  const Case kCases[] = {
      {"TREASURE: 0 SELECT\nEND\n", "ERROR (LoadTreasureExDefs): Could not init table"},
      {"TREASURE: 0 ODD\nEND\n", "ERROR (LoadTreasureExDefs): Could not init table"},
      {"TREASURE: 2 ODD\nEND\n", "ERROR (LoadTreasureExDefs): Invalid table type: ODD"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    ClearPrintedLines();
    dir.Write("block.dat", c.text);
    CDataFileReader reader;
    ASSERT_EQ(reader.Open("DATA1\\block.dat"), 1);
    // The keyword has to be consumed first: LoadTreasureExTable takes over from the reader at this
    // point and reads the slot count and kind that follow it.
    ASSERT_STREQ(reader.NextKeyword(), "TREASURE:");
    EXPECT_EQ(LoadTreasureExTable(&reader), nullptr);
    EXPECT_TRUE(Has(PrintedLines(), c.message));
    EXPECT_EQ(PrintedLines().size(), 1u);
  }
  dir.Write("block.dat", "TREASURE: 2 SELECT\nE: 30 1 0 0 0\nS: 70 2 0 0 0\nEND\n");
  CDataFileReader reader;
  ASSERT_EQ(reader.Open("DATA1\\block.dat"), 1);
  ASSERT_STREQ(reader.NextKeyword(), "TREASURE:");
  CGTreasureExTable* table = LoadTreasureExTable(&reader);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->Kind, CGTreasureExTable::kSELECT);
  EXPECT_EQ(table->Total, 100);
  // A table loaded alone belongs to the caller and is in no list, so it is deleted directly.
  delete table;
}

}  // namespace
