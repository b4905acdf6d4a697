// Looking at a cell and unlocking a lock.
#include <memory>
#include <string>
#include <vector>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "support/engine_globals.h"
#include "support/text_match.h"
#include "world/map_fixture.h"

namespace {

using testsupport::Has;

// Checks what the game's LOOK and DoUnlock print, what they leave on the map and which keys stay
// in the inventory. SetUp writes six item definitions and a map that places five items and one rat
// by those numbers, so the definitions have to load before ChangeMap. It then builds a character
// by hand, makes it the active one and gives it an empty inventory. The tests share the printed
// lines, which Lines hands over and clears so that one check does not see the output of an earlier
// one.
class PlayerActions : public MapTest {
 protected:
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    MapTest::SetUp();
    dir.Write("objdefs.dat",
              "QUORVELDAN1987 DATA V1\n"
              "CLIST: 2\nC: 1 \"Rat\" 5 1 LAND HOSTILE 4 10 1 1 3 0 5 0\nLOOK: \"A big rat.\"\nEND\n"
              "ILIST: 6\n"
              "I: 1 \"Gold\" 6 CURRENCY 10m\n"
              "I: 2 \"Secret\" 6 TOOL 1\nHIDDEN\n"
              "I: 3 \"Brass Key\" 6 KEY 1\n"
              "I: 4 \"Skeleton Key\" 6 KEY 1\n"
              "I: 5 \"Brass Lock\" 6 DOOR 1\nREFID: 3\n"
              "I: 6 \"Plain Lock\" 6 DOOR 1\n"
              "END\n");
    // Drops the definitions held so far, so that the load below takes the file just written.
    game->FreeAllDefinitions();
    ASSERT_EQ(game->LoadAllDefinitions(), 1);
    Grid(1);
    MapData(1,
            "CLIST: 4\nC: 0 1 3 2; 0 0 ATTACK\nEND\n"
            "ILIST: 8\nI: 0 1 3 2; 25 0\nI: 0 2 4 4; 1 0\nI: 0 5 1 1; 1 0\nI: 0 6 5 1; 1 0\nI: 0 1 6 1; 1 0\nEND\n");
    ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
    game->DisplayOn = 0;
    game->GameInPlay = 1;
    pc = new CPCObject;
    ASSERT_EQ(pc->Init(), 1);
    game->ActivePC = pc;
    pc->Creature->CurHP = pc->Creature->Def->HP = 20;
    ASSERT_NE(pc->Inventory, nullptr);
    pc->Inventory->ItemDefs = game->ItemDefs;
    // A stack slot for each of the scenario's definitions.
    if (!pc->Inventory->Items) pc->Inventory->Items = new CVPList;
    // One slot for each of the six definitions, so that key numbers 3 and 4 both have a place.
    ASSERT_EQ(pc->Inventory->Items->Init(game->ItemDefs->GetSize()), 1);
    game->PartyX = game->PartyY = 0;
    ClearPrintedLines();
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> lines = PrintedLines();
    ClearPrintedLines();
    return lines;
  }
  CPCObject* pc = nullptr;
};

TEST_F(PlayerActions, LookListsTheShownObjectsOfACell) {
  EXPECT_EQ(game->LOOK(3, 2), 1);
  std::vector<std::string> lines = Lines();
  // The rat lies on top of its gold.
  const std::vector<std::string> expected = {"Rat",          "A big rat.", "HP: 100%", "Behavior: Attacking",
                                             "-- Gold (25)", "CMD: "};
  // Must stop the test here, as the iterator below would otherwise start before the first line.
  ASSERT_GE(lines.size(), expected.size());
  // Only the last six lines are compared, so anything printed ahead of the rat's name is ignored.
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(expected.size()), lines.end()), expected);

  // A hidden item alone: the ground's name.
  EXPECT_EQ(game->LOOK(4, 4), 1);
  lines = Lines();
  EXPECT_FALSE(Has(lines, "Secret"));
  const char* ground = game->GetTileName(kGround);
  EXPECT_TRUE(Has(lines, ground && *ground ? ground : "NOTHING!")) << testing::PrintToString(lines);

  game->Darkness = 1;
  EXPECT_EQ(game->LOOK(3, 2), 1);
  EXPECT_TRUE(Has(Lines(), "DARKNESS!"));
}

TEST_F(PlayerActions, AnItemsLookScriptRunsAsALookScript) {
  // Run as a look script, step 1 jumps to step 5; otherwise steps 2 and 3 print the wrong line and
  // stop.
  dir.Write("script9.dat", "SCRIPT: 5\n1 CheckScriptType LOOK 5\n2 M \"not look\"\n3 BREAK\n5 M \"look\"\nEND\n");
  CGItem* lock = game->GetItemAt(5, 1, 0);
  ASSERT_NE(lock, nullptr);
  ASSERT_NE(lock->RefType, 3);
  // The flag belongs to this one item, while the script number sits on its definition.
  lock->ItemFlags |= CGItem::kLookScript;
  lock->Def->IScript = 9;
  EXPECT_EQ(game->LOOK(5, 1), 1);
  const std::vector<std::string> lines = Lines();
  EXPECT_TRUE(Has(lines, "look")) << testing::PrintToString(lines);
  EXPECT_FALSE(Has(lines, "not look"));
}

TEST_F(PlayerActions, UnlockByKeyNumberOrWithAGenericKey) {
  struct Case {
    int x, y;
    uint16_t giveKey;  // a key in the inventory first (0: none)
    const char* line;
    bool lockGone;
    int32_t keysLeft;  // of the given key
  };
  // The rows share one map and inventory, so their order matters: the plain lock is tried without
  // a key before key 4 opens it and is used up. The brass lock names key 3 by its REFID, and that
  // key is kept.
  const Case cases[] = {
      {2, 2, 0, "NOTHING TO UNLOCK THERE!", false, 0},
      {6, 1, 0, "NOTHING TO UNLOCK THERE!", false, 0},
      {5, 1, 0, "NO KEY!", false, 0},
      {5, 1, 4, "", true, 0},
      {1, 1, 0, "NO KEY WILL FIT!", false, 0},
      {1, 1, 3, "Unlocked with Brass Key", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " key " << c.giveKey);
    if (c.giveKey) game->GiveInvItem(c.giveKey, 1);
    ClearPrintedLines();
    EXPECT_EQ(game->DoUnlock(c.x, c.y), 1);
    const std::vector<std::string> lines = Lines();
    if (*c.line) {
      EXPECT_TRUE(Has(lines, c.line)) << testing::PrintToString(lines);
    }
    // Cell (2, 2) had no item from the start, so it is expected empty although no lock was
    // removed.
    EXPECT_EQ(game->GetItemAt(c.x, c.y, 1) == nullptr, c.lockGone || (c.x == 2));
    if (c.giveKey) {
      EXPECT_EQ(game->GetInvItemObj(c.giveKey)->Quantity, c.keysLeft);
    }
  }
}

}  // namespace
