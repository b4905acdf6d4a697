// The random-encounter tables: the file's header and lines, the weighted
// pick by its running weights, the period, chance and cap of the check,
// and the counts of live encounters.
#include "data/maps/enc_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/debug.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "support/engine_globals.h"
#include "support/scenario_dir.h"
#include "support/text_match.h"

namespace {

using testsupport::Has;

// Encounter tables are loaded from text, or built by hand with Init and AddEntry, and then picked
// from under known seeds. Each entry stores the sum of all weights up to and including its own,
// and a pick draws from 1 to the total and looks for the first sum that reaches the draw. Pick
// takes a mode: 0 goes through the period, chance and cap, 1 skips the period but respects the
// cap, and 2 picks regardless of them. A successful pick raises the live count, which the cap is
// compared with. The fixture owns the last table loaded, and the random generator and printed
// lines are shared global state.
int Count(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const std::string& line : lines) n += line.find(text) != std::string::npos;
  return n;
}

class EncTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    ClearPrintedLines();
  }
  CGEncTable* Load(const std::string& text) {
    dir.Write("enctab1.dat", text);
    CGEncTable* table = nullptr;
    if (!LoadEncTable(&table, 1, 1)) return nullptr;
    // The fixture takes ownership here, and the table held before is deleted. A pointer from an
    // earlier Load is therefore no longer valid after the next successful one.
    held.reset(table);
    return table;
  }
  testsupport::ScenarioDir dir;
  std::unique_ptr<CGEncTable> held;
};

TEST_F(EncTableTest, TheFileGivesItsHeaderEntriesAndMarks) {
  // The header comes last on purpose: entries and marks before it must still load. TCAP and
  // TEMPDEF apply to the ENC line above them, so LAND goes to the entry of weight 10 and the
  // second TEMPDEF to the entry of weight 30. The bare "TCAP:" leaves terrain 0, and the kind may
  // be given as a number, here 6 for a script.
  CGEncTable* t = Load(
      "# rats and spiders\n"
      "TCAP: WATER\n"
      "TEMPDEF\n"
      "ENC: 10 CREATURE 1\n"
      "TCAP: LAND\n"
      "ENC: 30 TRIGGER 4\n"
      "TEMPDEF\n"
      "ENC: 60 6 9\n"
      "TCAP:\n"
      "FILL\n"
      "AGRO: 3\n"
      "ENCTABLE: 3 5 50 2\n");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetSize(), 3);
  EXPECT_EQ(t->Period, 5);
  EXPECT_EQ(t->Chance, 50);
  EXPECT_EQ(t->Cap, 2);
  EXPECT_EQ(t->Fill, 1);
  EXPECT_EQ(t->Agro, 3);
  ASSERT_EQ(t->GetEntryCount(), 3);
  // Sums of the weights in file order: 10, then 10 + 30 = 40, then 40 + 60 = 100.
  const int32_t running[3] = {10, 40, 100};
  const uint8_t kinds[3] = {kEncCreature, kEncTrigger, kEncScript};
  const uint16_t ids[3] = {1, 4, 9};
  const uint16_t terrain[3] = {5, 0, 0};  // the lines before the first entry are ignored
  const uint8_t flags[3] = {0, CGEncEntry::kTempDef, 0};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t->GetEntry(i)->RunningWeight, running[i]);
    EXPECT_EQ(t->GetEntry(i)->Kind, kinds[i]);
    EXPECT_EQ(t->GetEntry(i)->ObjID, ids[i]);
    EXPECT_EQ(t->GetEntry(i)->Terrain, terrain[i]);
    EXPECT_EQ(t->GetEntry(i)->Flags, flags[i]);
  }
  EXPECT_EQ(t->GetEntry(3), nullptr);
  EXPECT_EQ(t->GetEntry(-1), nullptr);
}

// Words are matched whole and in their case: near misses are passed over.
TEST_F(EncTableTest, WordsNearAKeywordArePassedOver) {
  // The near misses would leave traces if they matched: more entries with ID 2, a terrain, a flag,
  // Fill or Agro set on the table.
  CGEncTable* t = Load(
      "ENC: 10 CREATURE 1\n"
      "enc: 10 CREATURE 2\nENC 10 CREATURE 2\nENC:: 10 CREATURE 2\nENCX: 10 CREATURE 2\n"
      "tcap: WATER\nTCAP WATER\nTCAP:: WATER\nTEMPDEF:\ntempdef\nTEMPDEFS\n"
      "fill\nFILL:\nFILLS\nagro: 3\nAGRO 3\nAGRO:: 3\n"
      "ENCTABLE: 3 5 50 2\n");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->GetEntryCount(), 1);
  EXPECT_EQ(t->GetEntry(0)->ObjID, 1);
  EXPECT_EQ(t->GetEntry(0)->Terrain, 0);
  EXPECT_EQ(t->GetEntry(0)->Flags, 0);
  EXPECT_EQ(t->Fill, 0);
  EXPECT_EQ(t->Agro, 0);
}

TEST_F(EncTableTest, BadHeadersAndBadWeightsFail) {
  // A file without an ENCTABLE line gives no table, and neither does a size outside the 16-bit
  // range; 65535 is the largest accepted.
  EXPECT_EQ(Load("ENC: 1 CREATURE 1\n"), nullptr);
  EXPECT_EQ(Load("ENCTABLE: -1 1 100 1\n"), nullptr);
  EXPECT_EQ(Load("ENCTABLE: 65536 1 100 1\n"), nullptr);
  ASSERT_NE(Load("ENCTABLE: 65535 1 100 1\n"), nullptr);
  CGEncTable* missing = nullptr;
  EXPECT_EQ(LoadEncTable(&missing, 1, 7), 0);

  ClearPrintedLines();
  // A refused entry is reported and skipped, and loading goes on. After 2147483640, adding 8 would
  // pass the 32-bit limit by one, while the later 7 reaches it exactly. The overlong kind word
  // does not cost the last entry its ID.
  CGEncTable* t = Load(
      "ENCTABLE: 4 1 100 9\n"
      "ENC: -5 CREATURE 1\n"
      "ENC: 2147483640 CREATURE 2\n"
      "ENC: 8 CREATURE 3\n"
      "ENC: 7 AVERYLONGKINDWORDTHATNEVERENDSATALLANDGOESONANDONANDON 4\n");
  ASSERT_NE(t, nullptr);
  // The negative weight and the one past the limit are dropped.
  EXPECT_EQ(Count(PrintedLines(), "ERROR (Random encounter table loader): Could not add entry"), 2);
  ASSERT_EQ(t->GetEntryCount(), 2);
  EXPECT_EQ(t->GetEntry(0)->ObjID, 2);
  EXPECT_EQ(t->GetEntry(1)->ObjID, 4);
  EXPECT_EQ(t->GetEntry(1)->RunningWeight, 2147483647);
  EXPECT_EQ(t->TotalWeight, 2147483647);
}

TEST_F(EncTableTest, PickTakesTheFirstEntryAtOrAboveTheDraw) {
  CGEncTable* t = Load("ENCTABLE: 3 1 100 99\nENC: 10 CREATURE 1\nENC: 30 CREATURE 2\nENC: 60 CREATURE 3\n");
  ASSERT_NE(t, nullptr);
  // Guards the test itself: it confirms that a draw of exactly 40, the upper edge of the second
  // entry, came up among the 300 seeds.
  bool sawSecondAt40 = false;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SeedRandom(seed);
    const int r = RandomInt(1, 100);
    // Seeding again lets Pick repeat the draw just read into r. This works because mode 2 makes
    // the weighted draw first, with no chance roll before it.
    SeedRandom(seed);
    CGEncEntry* e = t->Pick(2);
    ASSERT_NE(e, nullptr);
    const uint16_t expected = r <= 10 ? 1 : (r <= 40 ? 2 : 3);
    EXPECT_EQ(e->ObjID, expected) << "r " << r;
    if (r == 40) sawSecondAt40 = e->ObjID == 2;
  }
  EXPECT_TRUE(sawSecondAt40);
}

TEST_F(EncTableTest, SkewedWeightsPickAsAWalkInFileOrderWould) {
  CGEncTable t;
  ASSERT_EQ(t.Init(300), 1);
  std::vector<int32_t> running;
  for (int i = 0; i < 300; ++i) {
    // Mixes a few huge weights with small ones and zeros. An entry of weight 0 has the same
    // running sum as the one before it, so the earlier entry always reaches the draw first and the
    // zero one is never picked.
    const int32_t w = i % 37 == 0 ? 20000 : (i % 5 == 0 ? 0 : i % 7);
    CGEncEntry* e = nullptr;
    ASSERT_EQ(t.AddEntry(&e, w), 1);
    e->ObjID = static_cast<uint16_t>(i);
    running.push_back(t.TotalWeight);
  }
  for (uint32_t seed = 1; seed <= 2000; ++seed) {
    SeedRandom(seed);
    const int r = RandomInt(1, t.TotalWeight);
    // A plain walk over the sums serves as the reference result, whatever way Pick searches. It
    // ends because r is at most TotalWeight, the last sum.
    size_t expected = 0;
    while (running[expected] < r) ++expected;
    SeedRandom(seed);
    CGEncEntry* e = t.Pick(2);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->ObjID, expected) << "r " << r;
  }
}

TEST_F(EncTableTest, PeriodChanceAndCapGuardTheCheck) {
  CGEncTable* t = Load("ENCTABLE: 3 5 100 2\nENC: 1 CREATURE 1\n");
  ASSERT_NE(t, nullptr);
  // A check every fifth turn: the cursor counts 0 to 4.
  for (int turn = 1; turn <= 4; ++turn) EXPECT_EQ(t->Pick(0), nullptr) << turn;
  // The fifth call completes the period of 5 and sets the cursor back to 0. With a chance of 100
  // and an empty count nothing else can hold the pick back.
  EXPECT_NE(t->Pick(0), nullptr);
  EXPECT_EQ(t->Cursor, 0);
  EXPECT_EQ(t->GetCount(), 1);
  EXPECT_NE(t->Pick(1), nullptr);
  // The cap is reached: mode 1 gives none, mode 2 one all the same.
  EXPECT_EQ(t->Pick(1), nullptr);
  EXPECT_NE(t->Pick(2), nullptr);
  EXPECT_EQ(t->GetCount(), 3);
  t->DecCount();
  EXPECT_EQ(t->GetCount(), 2);

  t->Chance = 0;
  t->Period = 1;
  // Brings the count below the cap and the period is 1, so the chance of 0 is the only thing left
  // to refuse the pick.
  t->SetEncCount(0);
  EXPECT_EQ(t->Pick(0), nullptr);  // every draw is above a chance of 0

  ClearPrintedLines();
  // A value outside 0 to the cap is reported but still stored, and DecCount then leaves the
  // negative count as it is.
  t->SetEncCount(-1);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (SetEncCount): Value outside limits (-1 not in 0-2)"));
  EXPECT_EQ(t->GetCount(), -1);
  t->DecCount();
  EXPECT_EQ(t->GetCount(), -1);
}

// A period at the bottom of the 32-bit range (the file's number saturates)
// checks every turn, as any period below 2 does.
TEST_F(EncTableTest, APeriodFarBelowOneChecksEveryTurn) {
  // The first header is one below the smallest 32-bit number and is clamped to it; the second is
  // that number exactly. Both must behave alike.
  for (const char* header : {"ENCTABLE: 4 -2147483649 100 2\n", "ENCTABLE: 4 -2147483648 100 2\n"}) {
    SCOPED_TRACE(header);
    CGEncTable* t = Load(std::string(header) + "ENC: 1 CREATURE 1\n");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Period, INT32_MIN);
    EXPECT_NE(t->Pick(0), nullptr);
    EXPECT_NE(t->Pick(0), nullptr);
    EXPECT_EQ(t->Cursor, 0);
    EXPECT_EQ(t->Pick(0), nullptr);  // the cap of 2
  }
}

TEST_F(EncTableTest, AnEmptyTotalPicksNothingWithoutADraw) {
  // The only entry weighs 0, so the total is 0. Drawing the same number before and after shows
  // that the pick consumed nothing from the generator.
  CGEncTable* t = Load("ENCTABLE: 3 1 100 5\nENC: 0 CREATURE 1\n");
  ASSERT_NE(t, nullptr);
  SeedRandom(7);
  const int next = RandomInt(0, 32767);
  SeedRandom(7);
  EXPECT_EQ(t->Pick(2), nullptr);
  EXPECT_EQ(RandomInt(0, 32767), next);
  EXPECT_EQ(t->GetCount(), 0);
}

TEST_F(EncTableTest, AFullTableStillCountsTheWeight) {
  CGEncTable t;
  ASSERT_EQ(t.Init(1), 1);
  CGEncEntry* e = nullptr;
  EXPECT_EQ(t.AddEntry(&e, 5), 1);
  // The one slot is taken, so the entry is refused, yet its weight is added to the total. Draws
  // run from 1 to 10 while the only running sum is 5, so 6 to 10 find no entry.
  EXPECT_EQ(t.AddEntry(&e, 5), 0);
  EXPECT_EQ(t.TotalWeight, 10);
  EXPECT_EQ(t.GetEntryCount(), 1);
  // A draw beyond the last entry's running weight finds none.
  int found = 0, none = 0;
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    SeedRandom(seed);
    (t.Pick(2) ? found : none)++;
  }
  EXPECT_GT(found, 0);
  EXPECT_GT(none, 0);
}

}  // namespace
