// The conversation count tool: counting a map's talking creatures, the
// result files, their total and the tool's menu.
#include "commands/conv_count_tool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "file_tool_fixture.h"
#include "framework/lists/vp_list.h"
#include "support/text_match.h"

namespace {

using testsupport::Has;

// A map's creature list of `slots` slots; each creature given uses the NPC
// definition of that identifier (0: none), which talks unless said otherwise.
class Creatures {
 public:
  // The list holds plain pointers while the two vectors own the objects, so a map must outlive
  // each use of its list. Positions start at 1.
  Creatures(int slots, const std::vector<uint16_t>& npcs, bool talk = true) {
    list.Init(slots);
    int pos = 1;
    for (uint16_t id : npcs) {
      auto creature = std::make_unique<CGCreature>();
      if (id) {
        auto def = std::make_unique<CGNPCDef>();
        def->DefID = id;
        if (talk) def->CConv = 3;
        creature->NPCDef = def.get();
        defs.push_back(std::move(def));
      }
      list.Set(pos++, creature.get());
      creatures.push_back(std::move(creature));
    }
  }
  ~Creatures() {
    // The definitions belong to defs, so the creatures let go of them before either vector is
    // destroyed.
    for (auto& c : creatures) c->NPCDef = nullptr;
  }
  CVPList list;

 private:
  std::vector<std::unique_ptr<CGNPCDef>> defs;
  std::vector<std::unique_ptr<CGCreature>> creatures;
};

class ConvCountTest : public FileToolTest {};

TEST_F(ConvCountTest, CountsTheTalkingDefinitionsOfAMap) {
  // Definition 12 is used three times and 15 once; the creature without a definition is passed
  // over.
  Creatures map(40, {12, 15, 0, 12, 12});
  ASSERT_EQ(ConvCountCreatureList(&map.list, 3), 1);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"Conv list:", "12: 3", "15: 1"}));
  // The number after LIST is the 40 slots of the creature list, not the two entries found.
  EXPECT_EQ(Read("Tool-ConvCount/map3.txt"), "LIST: 40\n12: 3\n15: 1\n");
}

TEST_F(ConvCountTest, EachTalkValueCounts) {
  for (int value = 0; value < 4; ++value) {
    // The definition starts silent, and each pass sets one field, so every value must be enough by
    // itself.
    Creatures map(2, {9}, false);
    auto* npc = static_cast<CGCreature*>(map.list.Get(1))->NPCDef;
    char text[] = "hello";
    NPCGive give;
    if (value == 0) npc->SConv = text;
    if (value == 1) npc->CConv = 1;
    if (value == 2) npc->Store = 1;
    if (value == 3) npc->Give = &give;
    ClearPrintedLines();
    EXPECT_EQ(ConvCountCreatureList(&map.list, 0), 1);
    EXPECT_TRUE(Has(PrintedLines(), "9: 1")) << value;
    // The text and the gift are locals that end before map does, so the definition must not keep
    // pointing at them.
    npc->SConv = nullptr;
    npc->Give = nullptr;
  }
}

TEST_F(ConvCountTest, SilentCreaturesPrintTheHeadingOnly) {
  Creatures map(4, {12, 15}, false);
  EXPECT_EQ(ConvCountCreatureList(&map.list, 2), 1);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"Conv list:"}));
  // With nothing to count, not even the result directory is made.
  EXPECT_FALSE(Exists("Tool-ConvCount"));
  EXPECT_EQ(ConvCountCreatureList(nullptr, 2), 0);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR(ConvCountCreatureList): Missing param(s)"));
  // A list that was never given a size has 0 slots, and a result list of that size is refused.
  CVPList empty;
  EXPECT_EQ(ConvCountCreatureList(&empty, 2), 0);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (CGConvCountResultList::Init): Invalid list size 0"));
}

TEST_F(ConvCountTest, TheListGrowsByThirtyTwoAndKeepsItsEntries) {
  CGConvCountResultList list;
  ASSERT_EQ(list.Init(2), 1);
  // The third entry does not fit into 2 slots, so the list grows to 2 + 32 = 34. The counts 10 and
  // 20 must survive the move.
  for (uint16_t id = 1; id <= 3; ++id) list.FindOrAdd(id)->count = static_cast<int16_t>(id * 10);
  EXPECT_EQ(list.GetSize(), 34);
  for (uint16_t id = 1; id <= 3; ++id) EXPECT_EQ(list.FindConvCountEntry(id)->count, id * 10);
  // Asking for a known identifier gives back its entry and does not add a second one.
  EXPECT_EQ(list.FindOrAdd(2), list.FindConvCountEntry(2));
  EXPECT_EQ(list.FindConvCountEntry(4), nullptr);
  EXPECT_EQ(list.FindOrAdd(0), nullptr);  // 0 marks a free slot
}

TEST_F(ConvCountTest, TotalsTheMapFilesInNameOrder) {
  Write("Tool-ConvCount/map1.txt", "LIST: 5\n12: 3\n15: 1\n");
  Write("Tool-ConvCount/map2.txt", "LIST: 40\n# note\n12: 2\n7: 1\n");
  // The old total lies in the same directory and must not be counted as a map: its entry 99
  // appears nowhere below.
  Write("Tool-ConvCount/total.txt", "LIST: 1\n99: 9\n");
  ASSERT_EQ(ConvCountTotal(1), 1);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"map1.txt", "map2.txt", "7: 1", "12: 5", "15: 1"}));
  // Entry 12 adds up to 3 + 2 = 5, and the entries are in order of identifier although 7 was read
  // last. The size 32 is the total's own and not taken from either map file.
  EXPECT_EQ(Read("Tool-ConvCount/total.txt"), "LIST: 32\n7: 1\n12: 5\n15: 1\n");
}

TEST_F(ConvCountTest, BadLinesOfAResultFile) {
  // A bad count stops the total with 0, while a line whose identifier cannot be used is skipped
  // and the rest still counts.
  const struct {
    const char* file;
    int result;
    const char* printed;  // after the file's name; null for the total itself
  } kCases[] = {
      {"LIST: 5\n7: 0\n", 0, "ERROR(TotalAccumConvCountFile): Invalid entry value \"0\""},
      {"LIST: 5\n7: x\n", 0, "ERROR(TotalAccumConvCountFile): Invalid entry value \"x\""},
      {"LIST: 5\n7:\n", 0, "ERROR(TotalAccumConvCountFile): Invalid entry"},
      {"LIST: 5\n0: 4\n7: 1\n", 1, "7: 1"},      // 0 marks a free slot: skipped
      {"LIST: 5\n70000: 4\n7: 1\n", 1, "7: 1"},  // no identifier is that large
      {"LIST: 5\nfoo: 4\n7: 2\n", 1, "7: 2"},
      {"12: 3\n", 1, nullptr},  // no LIST: adds nothing
  };
  for (const auto& c : kCases) {
    // Removes the previous case's files, any total included, so each case reads just its own line
    // set.
    std::filesystem::remove_all("Tool-ConvCount");
    Write("Tool-ConvCount/map1.txt", c.file);
    ClearPrintedLines();
    EXPECT_EQ(ConvCountTotal(0), c.result) << c.file;
    std::vector<std::string> lines = PrintedLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "map1.txt");
    if (c.printed) {
      EXPECT_TRUE(Has(lines, c.printed)) << c.file;
    } else {
      EXPECT_EQ(lines.size(), 1u) << c.file;
    }
  }
}

// The sum would be 60000, more than a signed 16-bit count can hold, so it stops at 32767 and does
// not turn negative.
TEST_F(ConvCountTest, CountsStopAt32767) {
  Write("Tool-ConvCount/map1.txt", "LIST: 5\n7: 30000\n");
  Write("Tool-ConvCount/map2.txt", "LIST: 5\n7: 30000\n");
  ASSERT_EQ(ConvCountTotal(0), 1);
  EXPECT_TRUE(Has(PrintedLines(), "7: 32767"));
}

TEST_F(ConvCountTest, TheMenu) {
  Creatures map(3, {4});
  const struct {
    const char* key;
    const char* printed;
  } kCases[] = {{"1", "4: 1"}, {"2", "4: 1"}, {"3", "map6.txt"}, {"4", "4: 1"}, {"x", "None"}};
  // The order matters: 3 lists map6.txt, which an earlier choice has written for map number 6.
  for (const auto& c : kCases) {
    ClearPrintedLines();
    std::vector<std::string> lines = Run([&map] { return UIConvCountTool(&map.list, 6); }, c.key);
    EXPECT_EQ(lines[0], "*** Conv Count Tool ***");
    // The echo shows the key in upper case, hence X for x.
    EXPECT_TRUE(Has(lines, std::string("Which? ") + (c.key[0] == 'x' ? "X" : c.key))) << c.key;
    EXPECT_TRUE(Has(lines, c.printed)) << c.key;
  }
  // Still 1 after several choices on the same map: a new count replaces the map's file and does
  // not add to it.
  EXPECT_EQ(Read("Tool-ConvCount/total.txt"), "LIST: 32\n4: 1\n");
}

}  // namespace
