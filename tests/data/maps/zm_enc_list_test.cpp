// The saved zoom-map encounters: the exact file, reading it back, its
// error lines, removal and the dump.
#include "data/maps/zm_enc_list.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "data/characters/e_group.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_linked_list.h"
#include "framework/text/messages.h"
#include "support/engine_globals.h"
#include "support/scenario_dir.h"
#include "support/text_match.h"

namespace {

using testsupport::Has;

// Writes encounter files into a scenario directory, loads them, and checks the resulting list, the
// printed messages and the memory given back. A list node holds an ID and a record, a record may
// hold a spec list, and that holds the pairs; freeing the list frees the whole chain. SetUp resets
// the engine globals and clears the printed lines, so a message found by a test comes from that
// test. Any bad line makes the loader return null, not a partial list.
class ZMEncListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    ClearPrintedLines();
  }
  // Binary mode keeps line endings as they are on disk, which the exact comparison needs. A file
  // that cannot be opened reads as an empty string, just like an empty file.
  std::string Read(const std::string& name) {
    std::ifstream in(dir.Root() + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The text goes out through WriteRaw, and callers put the header line in it themselves. A list
  // that comes back belongs to the caller, who frees it with FreeZMEncList.
  CVPILinkedList* LoadText(const std::string& text) {
    dir.WriteRaw("eg.dat", text);
    return LoadZMEncListFile("eg.dat");
  }
  testsupport::ScenarioDir dir;
};

// Builds a record for the caller to own or hand to a list. With slots at 0 it gets no spec list
// and specs is ignored. Pairs go to slots 1, 3, 5 and so on, so n pairs need at least 2n - 1
// slots: two pairs need three, and the test below gives four.
ZMEncInfo* Record(uint16_t total, std::initializer_list<std::pair<int, int>> specs, int slots) {
  auto* info = new ZMEncInfo;
  info->ZMOrigTotal = total;
  if (slots) {
    info->SpecList = new CVPList;
    info->SpecList->Init(slots);
    int pos = 1;
    for (auto [id, amount] : specs) {
      auto* p = new CSpecPair;
      p->id = static_cast<uint16_t>(id);
      p->amount = static_cast<int16_t>(amount);
      info->SpecList->Set(pos, p);
      pos += 2;  // every other slot: empty slots are not written
    }
  }
  return info;
}

TEST_F(ZMEncListTest, TheFileIsWrittenExactlyAndReadBack) {
  auto* list = new CVPILinkedList;
  list->Add(4, Record(6, {{12, 3}, {7, 2}}, 4));
  list->Add(9, Record(1, {}, 0));
  ASSERT_EQ(SaveZMEncListFile("eg.dat", list), 1);
  // SL: carries the number of slots, 4, not the number of pairs, 2, so the reader can rebuild a
  // list with the same room. A blank line comes before each record, and a record without a spec
  // list has no SL: line.
  const std::string expected =
      "QUORVELDAN1987 DATA V1\n"
      "\n"
      "EI: 4 6\n"
      "SL: 4\n"
      "E: 12 3\n"
      "E: 7 2\n"
      "\n"
      "EI: 9 1\n";
  EXPECT_EQ(Read("eg.dat"), expected);
  FreeZMEncList(list);

  CVPILinkedList* back = LoadZMEncListFile("eg.dat");
  ASSERT_NE(back, nullptr);
  CVPILLNode* n = back->GetHead();
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->id, 4);
  auto* info = static_cast<ZMEncInfo*>(n->item);
  EXPECT_EQ(info->ZMOrigTotal, 6);
  ASSERT_NE(info->SpecList, nullptr);
  EXPECT_EQ(info->SpecList->GetSize(), 4);  // the two unused slots stay empty
  EXPECT_EQ(CountSpecs(info->SpecList), 2);
  ASSERT_NE(FindSpec(info->SpecList, 7), nullptr);
  EXPECT_EQ(FindSpec(info->SpecList, 7)->amount, 2);
  EXPECT_EQ(FindSpec(info->SpecList, 5), nullptr);
  ASSERT_NE(n->next, nullptr);
  EXPECT_EQ(n->next->id, 9);
  EXPECT_EQ(static_cast<ZMEncInfo*>(n->next->item)->SpecList, nullptr);
  EXPECT_EQ(n->next->next, nullptr);

  ClearPrintedLines();
  DumpZMEncList(back);
  const auto lines = PrintedLines();
  EXPECT_TRUE(Has(lines, "List:"));
  EXPECT_TRUE(Has(lines, "4:"));
  EXPECT_TRUE(Has(lines, "Orig Total: 6"));
  EXPECT_TRUE(Has(lines, "Spec 12: 3"));
  EXPECT_TRUE(Has(lines, "Spec 7: 2"));

  RemoveZMEncInfo(back, 4);
  RemoveZMEncInfo(back, 33);  // none: nothing happens
  ASSERT_NE(back->GetHead(), nullptr);
  EXPECT_EQ(back->GetHead()->id, 9);
  EXPECT_EQ(back->GetHead()->next, nullptr);
  FreeZMEncList(back);

  ClearPrintedLines();
  DumpZMEncList(nullptr);
  EXPECT_TRUE(Has(PrintedLines(), "Empty"));
  // Saving a null list counts as success, and reading the file afterwards gives no text.
  EXPECT_EQ(SaveZMEncListFile("none.dat", nullptr), 1);
  EXPECT_EQ(Read("none.dat"), "");
}

TEST_F(ZMEncListTest, ErrorLinesFreeTheWholeList) {
  struct Case {
    const char* text;
    const char* message;
  };
  // These pin the limits: IDs, totals and amounts of 0 are refused, a spec list holds 1 to 65535
  // slots, so 65536 is one too many, and a one-slot list refuses its second pair.
  const Case cases[] = {
      {"EI: 0 3\n", "ERROR (LoadZMEncList): Invalid list ID 0"},
      {"EI: 2 0\n", "ERROR (LoadZMEncList): Invalid original total 0"},
      {"EI: 2 3\nSL: 0\n", "ERROR (LoadZMEncList): Invalid spec list buffer size 0"},
      {"EI: 2 3\nSL: 65536\n", "ERROR (LoadZMEncList): Invalid spec list buffer size 65536"},
      {"EI: 2 3\nSL: 2\nE: 0 1\n", "ERROR (LoadZMEncList): Invalid spec ID 0"},
      {"EI: 2 3\nSL: 2\nE: 4 0\n", "ERROR (LoadZMEncList): Invalid spec amount 0"},
      {"EI: 2 3\nSL: 1\nE: 4 1\nE: 5 1\n", "ERROR (LoadZMEncList): Could not add spec object to list"},
      {"EI: 2 3\nE: 4 1\n", "ERROR (LoadZMEncList): Spec entry without a spec list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ClearPrintedLines();
    // Each case follows a good record, so the failure comes when the list already holds something
    // that must be freed.
    EXPECT_EQ(LoadText(std::string("QUORVELDAN1987 DATA V1\n\nEI: 1 1\n") + c.text), nullptr);
    EXPECT_TRUE(Has(PrintedLines(), c.message));
  }
  ClearPrintedLines();
  // This case stands apart because the good record put before the others would give SL: a record
  // to belong to.
  EXPECT_EQ(LoadText("QUORVELDAN1987 DATA V1\nSL: 2\n"), nullptr);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (LoadZMEncList): Spec list without an encounter record"));
  EXPECT_EQ(LoadZMEncListFile("missing.dat"), nullptr);
  // Unknown keywords are passed over.
  CVPILinkedList* list = LoadText("QUORVELDAN1987 DATA V1\n\nXX: 5\nEI: 3 2\n");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetHead()->id, 3);
  FreeZMEncList(list);
}

// The records, their pairs and the list's nodes come from pools: a record
// removed singly, one taken out and kept past its list (as a fight keeps the
// encounter it began with), pairs added to a loaded list and the rest freed
// with the list all go back, and the survivors keep their values meanwhile.
TEST_F(ZMEncListTest, PooledRecordsOutliveTheirListAndAreFreedOnce) {
  // The pools are shared by the whole process, so the test compares against the counts at its
  // start instead of against zero.
  const size_t pairs = RecordPool<CSpecPair>::Shared().Live();
  const size_t infos = RecordPool<ZMEncInfo>::Shared().Live();
  const size_t nodes = RecordPool<CVPILLNode>::Shared().Live();
  std::string text = "QUORVELDAN1987 DATA V1\n";
  for (int id = 1; id <= 1500; ++id)  // past one block of each pool
    text += "\nEI: " + std::to_string(id) + " 4\nSL: 3\nE: " + std::to_string(id % 90 + 1) + " 3\nE: 91 1\n";
  text += "\nEI: 2000 1\n";  // a record without a spec list
  CVPILinkedList* list = LoadText(text);
  ASSERT_NE(list, nullptr);
  // 1500 records with two pairs each make 3000 pairs; the record without a spec list brings
  // records and nodes to 1501.
  EXPECT_EQ(RecordPool<CSpecPair>::Shared().Live(), pairs + 3000);
  EXPECT_EQ(RecordPool<ZMEncInfo>::Shared().Live(), infos + 1501);
  EXPECT_EQ(RecordPool<CVPILLNode>::Shared().Live(), nodes + 1501);

  // This removes IDs 1, 4, 7 up to 1498, 500 records in all. ID 200 is not among them, since 200
  // leaves 2 when divided by 3 and the removed IDs leave 1.
  for (uint16_t id = 1; id <= 1500; id += 3) RemoveZMEncInfo(list, id);
  // Remove unlinks the node and hands the record back unfreed, so from here the test owns it;
  // RemoveZMEncInfo above frees the record as well.
  auto* kept = static_cast<ZMEncInfo*>(list->Remove(200));
  ASSERT_NE(kept, nullptr);
  // A pair added to a loaded list, as a fight's survivors are counted.
  auto* added = new (std::nothrow) CSpecPair;
  ASSERT_NE(added, nullptr);
  added->id = 55;
  added->amount = 2;
  // The list was loaded with three slots and two pairs, so slot 3 is free. Once set, the pair
  // belongs to the record's list and is freed with it.
  ASSERT_EQ(kept->SpecList->Set(3, added), 1);
  FreeZMEncList(list);

  EXPECT_EQ(kept->ZMOrigTotal, 4);
  EXPECT_EQ(CountSpecs(kept->SpecList), 3);
  // ID 200 was written with spec 200 % 90 + 1 = 21. That formula gives 1 to 90, so it never meets
  // the fixed spec 91.
  ASSERT_NE(FindSpec(kept->SpecList, 200 % 90 + 1), nullptr);
  EXPECT_EQ(FindSpec(kept->SpecList, 200 % 90 + 1)->amount, 3);
  EXPECT_EQ(FindSpec(kept->SpecList, 91)->amount, 1);
  EXPECT_EQ(FindSpec(kept->SpecList, 55)->amount, 2);
  // Only the kept record is left: its two loaded pairs and the added one, one record, and no node,
  // because the node went back when the record was removed.
  EXPECT_EQ(RecordPool<CSpecPair>::Shared().Live(), pairs + 3);
  EXPECT_EQ(RecordPool<ZMEncInfo>::Shared().Live(), infos + 1);
  EXPECT_EQ(RecordPool<CVPILLNode>::Shared().Live(), nodes);
  FreeZMEncInfo(kept);
  EXPECT_EQ(RecordPool<CSpecPair>::Shared().Live(), pairs);
  EXPECT_EQ(RecordPool<ZMEncInfo>::Shared().Live(), infos);
}

// Words are matched whole and in their case: near misses are passed over
// with their lines.
TEST_F(ZMEncListTest, WordsNearAKeywordArePassedOver) {
  // Only "EI: 3 2", the last "SL: 2" and "E: 6 1" count. The first two E lines come before any
  // valid SL:, so taking either as a key would fail the load, and taking "E:: 4 1" would give two
  // pairs instead of one.
  CVPILinkedList* list = LoadText(
      "QUORVELDAN1987 DATA V1\n\nei: 5 5\nEI 5 5\nEI:: 5 5\nEI: 3 2\n"
      "sl: 2\nSL 2\nSL:: 2\nE 4 1\ne: 4 1\nSL: 2\nE:: 4 1\nE: 6 1\n");
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->GetHead(), nullptr);
  EXPECT_EQ(list->GetHead()->id, 3);
  EXPECT_EQ(list->GetHead()->next, nullptr);
  auto* info = static_cast<ZMEncInfo*>(list->GetHead()->item);
  ASSERT_NE(info->SpecList, nullptr);
  EXPECT_EQ(CountSpecs(info->SpecList), 1);
  EXPECT_EQ(FindSpec(info->SpecList, 6)->amount, 1);
  FreeZMEncList(list);
}

}  // namespace
