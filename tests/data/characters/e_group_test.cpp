// Encounter groups: the file's keywords and their errors, the amounts of
// the entries and the kind list a group builds, with its adjusted total.
#include "data/characters/e_group.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/lists/vp_list.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "support/engine_globals.h"
#include "support/scenario_dir.h"
#include "support/text_match.h"

namespace {

using testsupport::Has;

// Takes encounter groups from text to finished list: a test writes egroup files, LoadEGroup parses
// the wanted group, and ProcessEGroup turns it into CSpecPair entries and a total. Build runs that
// whole path and frees what it made, so the tests of results compare plain pairs. The tests of
// errors call LoadEGroup or GetAmount directly and look for the message among the printed lines.
// Those lines pile up until cleared, so SetUp and the table loop clear them first.
class EGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    ClearPrintedLines();
  }
  // The pairs (definition, amount) of the group in egroup1.dat, and its total.
  std::vector<std::pair<int, int>> Build(const std::string& text, uint16_t id, int* total, uint16_t defaultId = 7) {
    dir.Write("egroup1.dat", text);
    std::vector<std::pair<int, int>> pairs;
    *total = -1;
    // The second argument is the number in the file name, the third the group's ID. The total of
    // -1 set above stays if loading fails, which tells that case from a group that loads but
    // builds no list and gives 0.
    CEGroup* group = LoadEGroup(1, 1, id, 0);
    if (!group) return pairs;
    CVPList* list = nullptr;
    uint16_t sum = 0;
    if (ProcessEGroup(&list, &sum, group, defaultId)) {
      *total = sum;
      // The list counts from 1 and may have empty places, which are skipped. The pairs are copied
      // out because the entries go with FreeSpecList.
      for (int32_t i = 1; i <= list->GetSize(); ++i)
        if (auto* p = static_cast<CSpecPair*>(list->Get(i))) pairs.emplace_back(p->id, p->amount);
      FreeSpecList(list);
    } else {
      *total = 0;
    }
    FreeEGroup(group);
    return pairs;
  }
  testsupport::ScenarioDir dir;
};

using Pairs = std::vector<std::pair<int, int>>;

// The primary entry takes the default definition 7 from Build unless an ID: line gives its own.
TEST_F(EGroupTest, GroupsBuildTheirSpecLists) {
  struct Case {
    const char* name;
    const char* body;
    Pairs pairs;
    int total;
  };
  // Worked amounts: 50 percent of 4 is 2, total 6. S- takes its amount out of the primary but
  // leaves one there, so 3 asked from 2 moves 1. ADJTOTAL: 10 scales 2 and 1 to 6.67 and 3.33,
  // which become 7 and 3, still 10 together. Dice 0 6 5 roll nothing and leave 5. A secondary
  // chance of 0 keeps the entry in, as 100 does. The x under group 3 does no harm because lines of
  // other groups are not parsed.
  const Case cases[] = {
      {"percent of the primary", "GROUP: 1 2\nP: 4\nS: % 0 12 50\n", {{7, 4}, {12, 2}}, 6},
      {"primary with its own definition", "GROUP: 1 1\nP: 3\nID: 40\n", {{40, 3}}, 3},
      {"subtractive takes all but one", "GROUP: 1 2\nP: 2\nS: S- 0 12 3\n", {{7, 1}, {12, 1}}, 2},
      {"subtractive within the primary", "GROUP: 1 2\nP: 5\nS: S- 0 12 2\n", {{7, 3}, {12, 2}}, 5},
      {"subtractive with one primary adds nothing", "GROUP: 1 2\nP: 1\nS: S- 0 12 2\n", {{7, 1}}, 1},
      {"adjusted 3 and 2 to 10", "GROUP: 1 2\nP: 3\nS: S 0 12 2\nADJTOTAL: 10\n", {{7, 6}, {12, 4}}, 10},
      {"adjusted 2 and 1 to 10", "GROUP: 1 2\nP: 2\nS: S 100 12 1\nADJTOTAL: 10\n", {{7, 7}, {12, 3}}, 10},
      {"fixed dice", "GROUP: 1 1\nP: 0 6 5\n", {{7, 5}}, 5},
      {"a zero primary gives no list", "GROUP: 1 1\nP: 0\n", {}, 0},
      {"other groups are skipped", "GROUP: 2 1\nP: 9\nGROUP: 1 1\nP: 2\nGROUP: 3 1\nP: x\n", {{7, 2}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int total = 0;
    EXPECT_EQ(Build(c.body, 1, &total), c.pairs);
    EXPECT_EQ(total, c.total);
  }
}

TEST_F(EGroupTest, ChancesDecideWhetherASecondaryAppears) {
  // The fixed seed makes the hundred draws repeat from run to run. About 30 hits are expected at
  // 30 percent, and the bounds accept 16 to 44.
  SeedRandom(5);
  int always = 0, some = 0;
  for (int i = 0; i < 100; ++i) {
    int total = 0;
    always += Build("GROUP: 1 2\nP: 1\nS: S 100 12 1\n", 1, &total).size() == 2;
    some += Build("GROUP: 1 2\nP: 1\nS: S 30 12 1\n", 1, &total).size() == 2;
  }
  EXPECT_EQ(always, 100);
  EXPECT_GT(some, 15);
  EXPECT_LT(some, 45);
}

TEST_F(EGroupTest, LoadErrorsGiveNoGroup) {
  struct Case {
    const char* body;
    const char* message;
  };
  // The second number of GROUP: is the room for entries, the primary included: with 0 there is no
  // list to put P: into, and with 1 the S: line no longer fits.
  const Case cases[] = {
      {"GROUP: 1 2\nP: 2 6\n", "ERROR (LoadEGroup/P): Use 1 or 3 params"},
      {"GROUP: 1 2\nP: 2\nS: S 0 12 3 4\n", "ERROR (LoadEGroup/S): Use 4 or 6 params"},
      {"GROUP: 1 2\nP: 2\nS: X 0 12 3\n", "ERROR (LoadEGroup/S): Invalid type X"},
      {"GROUP: 1 2\nP: 2\nP: 3\n", "ERROR (LoadEGroup): Primary entry already defined"},
      {"GROUP: 1 2\nS: S 0 12 3\n", "ERROR (LoadEGroup): Primary entry not defined"},
      {"GROUP: 1 2\nID: 3\n", "ERROR (LoadEGroup): Primary entry not defined"},
      {"GROUP: 1 0\nP: 3\n", "ERROR (LoadEGroup): List has not been defined"},
      {"GROUP: 1 0\nADJTOTAL: 3\n", "ERROR (LoadEGroup): List has not been defined"},
      {"GROUP: 1 2\nP: 2\nADJTOTAL: 3 4\n", "ERROR (LoadEGroup/ADJTOTAL): Use 1 or 3 params"},
      {"GROUP: 1 1\nP: 2\nS: S 0 12 3\n", "ERROR (LoadEGroup): More entries than the group has room for"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ClearPrintedLines();
    dir.Write("egroup1.dat", c.body);
    EXPECT_EQ(LoadEGroup(1, 1, 1, 0), nullptr);
    EXPECT_TRUE(Has(PrintedLines(), c.message));
  }
  EXPECT_EQ(LoadEGroup(1, 9, 1, 0), nullptr);  // no such file: silent
}

// Words are matched whole and in their case: near misses are passed over
// with their lines, before and inside the group.
TEST_F(EGroupTest, WordsNearAKeywordArePassedOver) {
  int total = 0;
  // One P: and one S: line are well formed, giving 2 + 1 = 3. An accepted adjtotal: would have
  // made the total 5, an accepted p: or s: line would have changed the pairs.
  const Pairs pairs = Build(
      "group: 1 2\nGROUP 1 2\nFILEIDREF 1 2\nfileidref: 1 2\nFILEIDREF:: 1 2\n"
      "GROUP: 1 3\n"
      "p: 9\nP 9\nP:: 9\nP: 2\nid: 5\nID 5\nID:: 5\n"
      "s: S 0 12 3\nS S 0 12 3\nS:: S 0 12 3\nS: S 0 13 1\n"
      "adjtotal: 5\nADJTOTAL 5\nADJTOTAL:: 5\n",
      1, &total);
  EXPECT_EQ(pairs, (Pairs{{7, 2}, {13, 1}}));
  EXPECT_EQ(total, 3);
}

TEST_F(EGroupTest, FileReferencesFollowUpToEightLevels) {
  // egroup1 -> 2 -> ... -> n, the group in the last file.
  auto chain = [&](int files) {
    // The files before the last hold nothing but a reference to the next one. Eight files thus
    // mean seven references and load; the ninth adds an eighth reference and is refused.
    for (int i = 1; i < files; ++i)
      dir.Write("egroup" + std::to_string(i) + ".dat", "FILEIDREF: 1 " + std::to_string(i + 1) + "\n");
    dir.Write("egroup" + std::to_string(files) + ".dat", "GROUP: 1 1\nP: 4\n");
  };
  chain(8);
  CEGroup* group = LoadEGroup(1, 1, 1, 0);
  ASSERT_NE(group, nullptr);
  FreeEGroup(group);
  ClearPrintedLines();
  // This also rewrites egroup8.dat, which held the group a moment ago, into a reference to
  // egroup9.dat.
  chain(9);
  EXPECT_EQ(LoadEGroup(1, 1, 1, 0), nullptr);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (LoadEGroup FILEIDREF): Too many nested references"));
}

TEST_F(EGroupTest, AmountErrors) {
  // A primary of -1 stands for a primary amount not yet worked out, which a percent entry (kind 3)
  // cannot do without.
  int32_t primary = -1, amount = 5;
  CEGroupEntry e;
  e.kind = 3;
  e.amount = 50;
  EXPECT_EQ(GetAmount(&primary, &e, false, &amount), 0);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (GetAmount): Primary entry not yet processed"));
  // With true the entry is itself the primary, so a percent has nothing to refer to and the kind
  // is refused.
  EXPECT_EQ(GetAmount(&primary, &e, true, &amount), 0);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (GetAmount): Entry type 3 not allowed for primary entry"));
  e.kind = 9;
  EXPECT_EQ(GetAmount(&primary, &e, false, &amount), 0);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (GetAmount): Entry type 9 not defined"));
  // A small percent of a small primary still gives one.
  e.kind = 3;
  e.amount = 1;
  primary = 2;
  // One percent of 2 is 0.02, which is raised to 1. The amount variable started at 5, so the 1 has
  // to come from a call.
  ASSERT_EQ(GetAmount(&primary, &e, false, &amount), 1);
  EXPECT_EQ(amount, 1);
}

}  // namespace
