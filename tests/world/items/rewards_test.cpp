// Treasure into the inventory, a container and the ground; talk with its
// gates, scripts and gifts; stores through the game; the reverse list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/container.h"
#include "data/items/inventory.h"
#include "data/items/store.h"
#include "data/items/treasure_ex_table.h"
#include "data/items/treasure_table.h"
#include "data/keyword_tables.h"
#include "framework/lists/b_list.h"
#include "framework/lists/vp_linked_list.h"
#include "framework/lists/vpt_list.h"
#include "framework/random.h"
#include "framework/text_console_fixture.h"
#include "support/engine_globals.h"
#include "support/text_match.h"
#include "world/map_fixture.h"
#include "world/scripts/tc_rev_list.h"

using testsupport::Has;

namespace {

// Items: 1 Gold (currency), 2 Sword (weapon), 3 Apple (food, at most 5), 4 Rock (weight 10).
class RewardsTest : public MapTest {
 protected:
  // The base fixture must run first, because it creates the game whose definitions, character and
  // map are filled in here. The map change comes last, and its output is then dropped so that
  // Text() starts empty in each test.
  void SetUp() override {
    MapTest::SetUp();
    // The base fixture's item list declares one slot, holding Gold as ID 1. Item() stores by ID,
    // so the slots for IDs 2 to 4 have to exist before it is called.
    game->ItemDefs->Resize(4);
    Item(2, "Sword", 6, 0, 0);
    Item(3, "Apple", 2, 5, 0);
    Item(4, "Rock", 5, 0, 10);
    auto* pc = new CPCObject;
    ASSERT_EQ(pc->Init(), 1);
    // A stack slot per definition, as a loaded character has.
    pc->Inventory->Items = new CVPList;
    ASSERT_EQ(pc->Inventory->Items->Init(4), 1);
    pc->Inventory->ItemDefs = game->ItemDefs;
    pc->Creature->Def->TCap = 2;  // walks the ground, where overflow is laid down
    pc->FlagList = new CBList;
    ASSERT_EQ(pc->FlagList->Init(20), 1);
    // EachResultKind adds 2 to this value and expects 12, so changing the 10 means changing that
    // test too.
    pc->Attributes[3] = 10;  // INT
    pc->Attributes[5] = 12;  // CHA
    game->ActivePC = pc;
    Grid(1);
    // Both lists are empty but have four slots, which leaves room for what the tests drop on the
    // ground and for the creature TalkTest puts in slot 1.
    MapData(1, "CLIST: 4\nEND\nILIST: 4\nEND\n");
    ASSERT_EQ(game->ChangeMap(1, 3, 3, 1), 1);
    game->PartyX = 3;
    game->PartyY = 3;
    ClearPrintedLines();
  }
  // Makes a definition on the heap and stores it under its ID. The list must already reach that
  // ID. A max of 0 is used for the items whose stacks the tests do not limit; only Apple has a
  // limit.
  void Item(uint16_t id, const char* name, uint16_t type, uint32_t max, uint32_t weight) {
    auto* def = new CGItemDef;
    SetOwnedString(&def->Name, name);
    def->DefID = id;
    def->Type = type;
    def->Max = max;
    def->Weight = weight;
    game->ItemDefs->Set(id, def);
  }
  // Returns the quantity of the stack with this ID, or 0 when there is no stack or no item list at
  // all, so a test can ask about an item that was not gained.
  int32_t Held(uint16_t id) const {
    CGItem* item = game->ActivePC->Inventory->Items ? game->ActivePC->Inventory->GetByID(id) : nullptr;
    return item ? item->Quantity : 0;
  }
  // A simple treasure list with one table of these "chance id dice sides bonus" entries.
  void SimpleTable(const std::vector<std::vector<int>>& entries) {
    auto* table = new CGTreasureTable;
    table->Init(static_cast<int32_t>(entries.size()));
    for (const auto& e : entries) {
      // AddEntry hands back the entry through the pointer, and the row is copied in afterwards. A
      // row {100, 1, 0, 0, 12} has no dice, so it yields exactly 12 of item 1 on every roll, and
      // the expected texts can be fixed strings.
      CGTreasureEntry* entry = nullptr;
      table->AddEntry(&entry);
      entry->Chance = e[0];
      entry->TreasureID = static_cast<uint16_t>(e[1]);
      entry->DiceCount = e[2];
      entry->DiceSides = e[3];
      entry->Bonus = e[4];
    }
    game->TreasureTables = new CVPList;
    // One slot means that table ID 1 is the only one defined. The test that asks for table 7
    // relies on this.
    game->TreasureTables->Init(1);
    game->TreasureTables->Set(1, table);
  }
  // Joins the recorded lines and ends each with a bar, so two lines a and b give "a|b|" and no
  // output gives an empty string. One comparison then checks the wording, the order and the number
  // of lines.
  std::string Text() const {
    std::string all;
    for (const std::string& line : PrintedLines()) all += line + "|";
    return all;
  }
};

TEST_F(RewardsTest, SimpleTreasureLinesByVerbosityAndKind) {
  SimpleTable({{100, 1, 0, 0, 12}, {100, 2, 0, 0, 1}});
  struct Case {
    uint8_t verbosity;
    uint8_t kind;
    const char* text;
  };
  // At verbosity 1 the kind picks the wording; at verbosity 2 the three kinds read the same. The
  // compact kind 2 line puts gold last, although gold is the first entry of the table, and pads
  // amounts to two digits.
  const Case kCases[] = {
      {1, 1, "You gain: Gold|You gain: Sword|"},         {1, 2, "--Sword+01--GOLD+12|"},
      {1, 3, "It contains gold!|It contains a weapon|"}, {2, 1, "You gain: Gold: 12|You gain: Sword: 1|"},
      {2, 2, "You gain: Gold: 12|You gain: Sword: 1|"},  {2, 3, "You gain: Gold: 12|You gain: Sword: 1|"},
  };
  for (const Case& c : kCases) {
    // Recorded lines pile up across calls, so each case has to start from an empty record.
    ClearPrintedLines();
    game->Verbosity = c.verbosity;
    EXPECT_EQ(game->GiveTreasure(1, nullptr, c.kind, nullptr), 1);
    EXPECT_EQ(Text(), c.text) << int(c.verbosity) << " " << int(c.kind);
  }
  // The gifts are real and add up: six cases of 12 gold make 72.
  EXPECT_EQ(Held(1), 72);
  // No treasure at all.
  game->Verbosity = 2;
  ClearPrintedLines();
  // Treasure ID 0 is a valid request for nothing and succeeds. The missing table 7 below is
  // different: it fails and prints an error.
  EXPECT_EQ(game->GiveTreasure(0, nullptr, 3, nullptr), 1);
  EXPECT_EQ(Text(), "You gain: Nothing!|");
  ClearPrintedLines();
  EXPECT_EQ(game->ApplyTreasure(7, 1), 0);
  EXPECT_EQ(Text(), "ERROR (ApplyTreasure): Missing treasure table 7|");
}

TEST_F(RewardsTest, WhatTheInventoryCannotTakeGoesToTheGround) {
  // A fixed gift of 8 apples against a stack limit of 5 leaves 5 in the inventory and 3 over.
  SimpleTable({{100, 3, 0, 0, 8}});
  EXPECT_EQ(game->GiveTreasure(1, nullptr, 1, nullptr), 1);
  EXPECT_EQ(Held(3), 5);
  // The count in brackets is what was held before the gift, which is 0, not the 5 held after it.
  EXPECT_TRUE(Has(PrintedLines(), "Could not get 3 Apple (already have 0 of 5)"));
  ASSERT_NE(game->ItemList, nullptr);
  bool onGround = false;
  // Object IDs start at 1 while the array behind GetList() starts at 0, hence the i - 1. A slot
  // can be empty, so the pointer is tested before the item is read.
  for (int32_t i = 1; i <= game->ItemList->GetSize(); ++i) {
    auto* item = static_cast<CGItem*>(game->ItemList->GetList()[i - 1]);
    if (item && item->DefID == 3 && item->Quantity == 3 && item->X == 3 && item->Y == 3) onGround = true;
  }
  EXPECT_TRUE(onGround);
}

// Adds the extended tables to the character and map of RewardsTest. No test built on this fixture
// calls SimpleTable, so the treasure IDs here refer to the tables registered through Table().
class ExtendedTreasureTest : public RewardsTest {
 protected:
  void SetUp() override {
    RewardsTest::SetUp();
    game->TreasureExTables = new CVPList;
    game->TreasureExTables->Init(4);
  }
  // Builds a table from the entries and registers it under the ID, replacing any table already
  // there. Entries are added by index from 0, in the order given. The ID must lie within the four
  // slots made by SetUp.
  CGTreasureExTable* Table(uint16_t id, uint8_t kind, const std::vector<CGTreasureExEntry>& entries) {
    auto* t = new CGTreasureExTable;
    t->Kind = kind;
    t->Init(static_cast<int16_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
      // The table keeps pointers, and the caller's entries are usually temporaries that end with
      // the call, so each one is copied to the heap.
      auto* e = new CGTreasureExEntry(entries[i]);
      EXPECT_EQ(t->Add(static_cast<int32_t>(i), e), 1);
    }
    // The list holds untyped pointers, so the cast is needed for the table's destructor to run. An
    // empty slot gives null, which delete accepts.
    delete static_cast<CGTreasureExTable*>(game->TreasureExTables->Get(id));
    game->TreasureExTables->Set(id, t);
    return t;
  }
  // Builds one entry. In these tests kinds 1 and 2 name an item by ID and kind 3 names another
  // table. An entry with chance 0 is given without fail, which keeps the expected texts fixed.
  static CGTreasureExEntry E(uint16_t kind, int16_t chance, uint16_t id, int32_t amount) {
    CGTreasureExEntry e;
    e.Kind = kind;
    e.Chance = chance;
    e.ID = id;
    e.Amount = amount;
    return e;
  }
};

TEST_F(ExtendedTreasureTest, LinesOfTheExtendedTables) {
  // The third entry leads to table 2, so a single gift collects 25 gold and a Sword from this
  // table and two Rocks from the nested one, reported together.
  Table(1, CGTreasureExTable::kIND, {E(2, 0, 1, 25), E(1, 0, 2, 1), E(3, 0, 2, 1)});
  Table(2, CGTreasureExTable::kIND, {E(2, 0, 4, 2)});
  struct Case {
    uint8_t verbosity;
    uint8_t kind;
    const char* text;
  };
  const Case kCases[] = {
      {1, 1, "You gain: Gold|You gain: Sword|You gain: Rock|"},
      {1, 2, "--Sword+01--Rock+02--GOLD+25"},
      {1, 3, "It contains gold! (25)|It contains a weapon (Sword)|It contains items (Rock)|"},
      {2, 3, "You gain: Gold: 25|You gain: Sword|You gain: Rock: 2|"},
  };
  for (const Case& c : kCases) {
    ClearPrintedLines();
    game->Verbosity = c.verbosity;
    EXPECT_EQ(game->GiveTreasure(1, nullptr, c.kind, nullptr), 1);
    // Kind 2 gathers its gains in one line, and its row above is written without the closing bar,
    // so the bar is added here.
    EXPECT_EQ(Text(), std::string(c.text) + (c.kind == 2 ? "|" : "")) << int(c.verbosity) << " " << int(c.kind);
  }
  Table(3, CGTreasureExTable::kIND, {E(1, 1, 2, 1)});
  SeedRandom(3);
  // Tries seeds until the first draw from 1 to 100 is above 1. This holds only while the chance
  // roll is the first random number GiveTreasure draws.
  for (uint32_t s = 1;; ++s) {  // a seed whose draw misses the 1% chance
    SeedRandom(s);
    if (RandomInt(1, 100) > 1) {
      // The probe has used up the draw it tested. Seeding again with the same value makes the gift
      // see that same draw.
      SeedRandom(s);
      break;
    }
  }
  game->Verbosity = 1;
  ClearPrintedLines();
  EXPECT_EQ(game->GiveTreasure(3, nullptr, 3, nullptr), 1);
  EXPECT_EQ(Text(), "It is empty! |");
}

TEST_F(ExtendedTreasureTest, IntoAContainerWithAndWithoutRoom) {
  Table(1, CGTreasureExTable::kIND, {E(2, 0, 4, 3)});  // 3 rocks of weight 10
  CIContainer bag;
  ASSERT_EQ(bag.Create(), 1);
  // The last argument is the weight the container may hold. Three rocks of 10 come to 30, well
  // under 100, so all of them fit.
  EXPECT_EQ(game->GiveTreasure(1, nullptr, 1, &bag, 100), 1);
  EXPECT_EQ(bag.GetItemQty(4), 3);
  EXPECT_EQ(bag.Weight, 30);
  // Room for 2 of the next 3: the third goes to the ground.
  EXPECT_EQ(game->GiveTreasure(1, nullptr, 1, &bag, 50), 1);
  // The bag weighed 30 and may weigh 50, so 20 is left, enough for two more rocks: 3 + 2 = 5.
  EXPECT_EQ(bag.GetItemQty(4), 5);
  EXPECT_EQ(bag.Weight, 50);
  // No room at all: the made item is not kept, all three lie on the ground.
  EXPECT_EQ(game->GiveTreasure(1, nullptr, 1, &bag, 50), 1);
  EXPECT_EQ(bag.GetItemQty(4), 5);
  // Adds up quantities over every pile, so the result does not depend on whether dropped rocks
  // share a stack.
  int32_t ground = 0;
  for (int32_t i = 1; i <= game->ItemList->GetSize(); ++i) {
    auto* item = static_cast<CGItem*>(game->ItemList->GetList()[i - 1]);
    if (item && item->DefID == 4) ground += item->Quantity;
  }
  // One rock was left over from the second gift and three from the third, which makes 4.
  EXPECT_EQ(ground, 4) << Text();
}

TEST_F(ExtendedTreasureTest, ATableNamingItselfStopsWithTheRecursionLine) {
  // The entry names its own table, so following it can end only through the limit on nested calls.
  // The whole gift then fails with 0.
  Table(1, CGTreasureExTable::kIND, {E(3, 0, 1, 2)});
  EXPECT_EQ(game->GiveTreasure(1, nullptr, 1, nullptr), 0);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (ApplyTreasureTableEx): Too many recursive calls"));
  // A table that reaches 64 levels through many branches is cut off by the call limit.
  Table(2, CGTreasureExTable::kIND, {E(1, 0, 0, 1), E(3, 0, 2, 1)});
  int32_t gold = 0;
  uint8_t nothing = 1;
  // This call goes straight to ApplyTreasureTableEx, so the test has to supply the gold total and
  // the nothing flag by address.
  EXPECT_EQ(game->ApplyTreasureTableEx(0, 2, nullptr, 1, &gold, &nothing, nullptr), 0);
}

// The events that give treasure: a kill (the definition's table, none while
// the vehicle fires), an opened chest (its own treasure ID before its
// definition's, with the table it carries), a beaten group (its group table
// unless marked NOGROUPREWARDS, a failure with the warning).
TEST_F(ExtendedTreasureTest, KillsChestsAndBeatenGroupsGiveTheirTables) {
  Table(1, CGTreasureExTable::kIND, {E(2, 0, 1, 5)});
  Table(2, CGTreasureExTable::kIND, {E(2, 0, 2, 1)});
  Table(3, CGTreasureExTable::kIND, {E(2, 0, 4, 2)});
  Table(4, CGTreasureExTable::kIND, {E(3, 0, 9, 1)});  // names a missing table
  game->Verbosity = 1;
  auto* def = static_cast<CGCreatureDef*>(game->CreatureDefs->Get(1));
  // The rat points at this definition and does not copy the treasure IDs, so the later change of
  // EGTreasure is seen through rat.Def.
  def->Treasure = 1;
  def->EGTreasure = 3;
  CGCreature rat;
  rat.Init(1, def);
  EXPECT_EQ(game->GiveKillTreasure(&rat), 1);
  EXPECT_EQ(Text(), "--GOLD+05|");
  game->VehicleFireOn = 1;
  ClearPrintedLines();
  // A kill while the vehicle fires counts as handled: the call succeeds, prints nothing and adds
  // no gold.
  EXPECT_EQ(game->GiveKillTreasure(&rat), 1);
  EXPECT_EQ(Text(), "");
  game->VehicleFireOn = 0;
  // Still the 5 gold of the first kill, which shows that the second gave nothing.
  EXPECT_EQ(Held(1), 5);

  // The chest: its own ID first, else its definition's; the table it carries
  // is given in place of the numbered one.
  auto* chestDef = static_cast<CGItemDef*>(game->ItemDefs->Get(4));
  // The Rock definition also serves as the chest's. Its table 1 gives gold and the chest's own ID
  // 2 gives a Sword, so the text shows which of the two was used.
  chestDef->ITreasure = 1;
  CGItem chest;
  chest.Init(1, chestDef);
  chest.RefID = 2;
  ClearPrintedLines();
  EXPECT_EQ(game->GiveContainerTreasure(&chest), 1);
  EXPECT_EQ(Text(), "It contains a weapon (Sword)|");
  // With its own ID cleared, the chest falls back to table 1 of its definition.
  chest.RefID = 0;
  ClearPrintedLines();
  EXPECT_EQ(game->GiveContainerTreasure(&chest), 1);
  EXPECT_EQ(Text(), "It contains gold! (5)|");
  // This table is not registered under any ID. The chest's definition still names table 1, so
  // getting a Rock instead of gold proves that the carried table comes first.
  auto* carried = new CGTreasureExTable;
  carried->Init(1);
  auto* rock = new CGTreasureExEntry(E(2, 0, 4, 1));
  carried->Add(0, rock);
  chest.SetContents(kItemTypeContainer, carried);
  ClearPrintedLines();
  EXPECT_EQ(game->GiveContainerTreasure(&chest), 1);
  EXPECT_EQ(Text(), "It contains an item (Rock)|");

  // The beaten group: its group table, then none when marked, then a failure.
  ClearPrintedLines();
  EXPECT_EQ(game->GiveGroupTreasure(rat.Def->EGTreasure, rat.CrFlags2, nullptr), 1);
  // The table holds no gold, yet the compact line still closes with the gold total, here 00.
  EXPECT_EQ(Text(), "--Rock+02--GOLD+00|");
  // The mark sits on the creature, not on its definition, so EGTreasure stays 3 and only the flag
  // stops the reward.
  rat.CrFlags2 |= CGCreature::kNoGroupRewards;
  ClearPrintedLines();
  EXPECT_EQ(game->GiveGroupTreasure(rat.Def->EGTreasure, rat.CrFlags2, nullptr), 1);
  EXPECT_EQ(Text(), "");
  rat.CrFlags2 = 0;
  // Table 4 exists but leads to the undefined table 9, so the failure comes from inside the nested
  // call and has to be passed up.
  def->EGTreasure = 4;
  game->Verbosity = 2;
  ClearPrintedLines();
  EXPECT_EQ(game->GiveGroupTreasure(rat.Def->EGTreasure, rat.CrFlags2, nullptr), 0);
  EXPECT_TRUE(Has(PrintedLines(), "WARNING (ZoomAttackResult): Could not apply group treasure"));
  EXPECT_EQ(Held(2), 1);
  // One rock from the carried chest table and two from the group table make 3.
  EXPECT_EQ(Held(4), 3);
}

class TalkTest : public RewardsTest {
 protected:
  // Puts a talking creature in slot 1 at (4, 3), next to the party at (3, 3). A second call
  // deletes the previous definition and creature, so pointers kept from an earlier call must not
  // be used after it.
  CGCreature* Npc(uint8_t flags, uint16_t conv = 0) {
    npcDef = new CGNPCDef;
    npcDef->NPCFlags = flags;
    npcDef->CConv = conv;
    SetOwnedString(&npcDef->SConv, "Good day to you.");
    game->NPCDefs = game->NPCDefs ? game->NPCDefs : new CVPList;
    game->NPCDefs->Resize(1);
    delete static_cast<CGNPCDef*>(game->NPCDefs->Get(1));
    game->NPCDefs->Set(1, npcDef);
    auto* c = new CGCreature;
    c->Init(1, static_cast<CGCreatureDef*>(game->CreatureDefs->Get(1)));
    // The creature holds both the ID and the direct pointer. One test clears the pointer alone and
    // gets no response, so the two have to be set together here.
    c->NPCDefID = 1;
    c->NPCDef = npcDef;
    c->AIMode = 2;
    c->X = 4;
    c->Y = 3;
    // The map normally brings its own creature list; one is made only when there is none, so a
    // loaded list is kept.
    if (!game->CreatureList) {
      game->CreatureList = new CVPList;
      game->CreatureList->Init(4);
    }
    delete static_cast<CGCreature*>(game->CreatureList->Get(1));
    game->CreatureList->Set(1, c);
    // The last argument is the creature's list ID. It has to match the slot filled above, or the
    // map entry would refer to another creature.
    game->PlaceObjectOnMap(4, 3, kCreatureTile, kCreatureTile, kQMCreature, 1);
    return c;
  }
  // The definition made by the latest Npc() call, kept so that a test can add gifts to it
  // afterwards.
  CGNPCDef* npcDef = nullptr;
};

TEST_F(TalkTest, TheGatesBeforeAnyAnswer) {
  struct Case {
    uint8_t flags;
    uint8_t aiMode;
    int16_t rep;
    uint16_t asleep;
    const char* line;
  };
  // A refusal is paired with the flag that lifts it: AI mode 3 is refused unless kCombatTalk is
  // set, and a reputation of -1 is ignored unless kNoCheckRep is set. The sleep row has no such
  // flag.
  const Case kCases[] = {
      {0, 3, 0, 0, "No response"},
      {CGNPCDef::kCombatTalk, 3, 0, 0, "Good day to you."},
      {0, 2, -1, 0, "You are ignored!"},
      {CGNPCDef::kNoCheckRep, 2, -1, 0, "Good day to you."},
      {0, 2, 0, 1, "The target is asleep and cannot respond"},
  };
  for (const Case& c : kCases) {
    // Each row needs a new creature, because a greeting sets kMet and that would carry over into
    // the next row.
    CGCreature* npc = Npc(c.flags);
    npc->AIMode = c.aiMode;
    npc->Cond4 = c.asleep;
    game->MapGameData->PCRep = c.rep;
    ClearPrintedLines();
    // Refusals return 1 as well, so only the text and the met flag tell a refusal from an answer.
    EXPECT_EQ(game->DoTalk(npc), 1);
    EXPECT_EQ(Text(), std::string(c.line) + "|");
    EXPECT_EQ((npc->CrFlags2 & CGCreature::kMet) != 0, std::string(c.line) == "Good day to you.");
  }
  // The last row left the reputation at 0, so this talk passes the gates and only kNoSetMet can
  // keep the met flag clear.
  CGCreature* npc = Npc(CGNPCDef::kNoSetMet);
  EXPECT_EQ(game->DoTalk(npc), 1);
  EXPECT_EQ(npc->CrFlags2 & CGCreature::kMet, 0);
  npc->NPCDef = nullptr;
  ClearPrintedLines();
  EXPECT_EQ(game->DoTalk(npc), 1);
  EXPECT_EQ(Text(), "No response|");
}

TEST_F(TalkTest, AConversationScriptTakesThePlaceOfTheGreeting) {
  dir.Write("script12.dat", "SCRIPT: 2\n10 M \"Marta smiles and talks of bread.\"\n20 BREAK\nEND\n");
  CGCreature* npc = Npc(0, 12);
  EXPECT_EQ(game->DoTalk(npc), 1);
  EXPECT_TRUE(Has(PrintedLines(), "Marta smiles and talks of bread."));
  EXPECT_FALSE(Has(PrintedLines(), "Good day to you."));
  // The script target is set only for the length of the talk. It has to be cleared after a failed
  // script as well, which is checked again below.
  EXPECT_EQ(game->ScriptTarget, nullptr);
  EXPECT_NE(npc->CrFlags2 & CGCreature::kMet, 0);

  // A script that cannot run ends the talk with its failure, the creature not met.
  npc->CrFlags2 = 0;
  // No script13.dat was written, so the script cannot be loaded. The met flag was cleared first
  // because the talk above had set it.
  npc->NPCDef->CConv = 13;
  EXPECT_EQ(game->DoTalk(npc), 0);
  EXPECT_EQ(npc->CrFlags2 & CGCreature::kMet, 0);
  EXPECT_EQ(game->ScriptTarget, nullptr);
}

TEST_F(TalkTest, GiftsOnceAndOnlyWithTheRequiredFlag) {
  CGCreature* npc = Npc(0);
  npcDef->Give = new NPCGive;
  // Gifts use the same kind codes as store entries and response results.
  npcDef->Give->Kind = CGStoreEntry::kItem;
  npcDef->Give->ResultID = 3;
  npcDef->Give->Amount = 2;
  npcDef->Give->NeedFlag = 4;
  npcDef->Give->OnceFlag = 5;
  SetOwnedString(&npcDef->Give->SuccessText, "Take these apples.");
  SetOwnedString(&npcDef->Give->FailText, "Nothing for you.");
  // Three talks follow. Without flag 4 the first gives only the refusal text, with flag 4 the
  // second gives 2 apples and sets flag 5, and with flag 5 set the third leaves the count at 2.
  EXPECT_EQ(game->DoTalk(npc), 1);
  EXPECT_TRUE(Has(PrintedLines(), "Nothing for you."));
  EXPECT_EQ(Held(3), 0);
  game->ActivePC->FlagList->Set(4, 1);
  EXPECT_EQ(game->DoTalk(npc), 1);
  EXPECT_TRUE(Has(PrintedLines(), "Take these apples."));
  EXPECT_EQ(Held(3), 2);
  uint8_t once = 0;
  game->ActivePC->FlagList->Get(5, &once);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(game->DoTalk(npc), 1);
  EXPECT_EQ(Held(3), 2);
}

TEST_F(RewardsTest, EachResultKind) {
  // One result object serves all the cases, so a field not set again keeps its value from the case
  // before.
  StoreChoice r;
  r.Kind = CGStoreEntry::kXHP;
  r.Amount = 7;
  const int16_t hp = game->ActivePC->Creature->CurHP;
  EXPECT_EQ(game->ApplyResponseResult(&r), 1);
  EXPECT_EQ(game->ActivePC->Creature->CurHP, hp + 7);
  r.Kind = CGStoreEntry::kFlag;
  r.ID = 9;
  EXPECT_EQ(game->ApplyResponseResult(&r), 1);
  uint8_t flag = 0;
  game->ActivePC->FlagList->Get(9, &flag);
  // Amount is still 7 from the hit point case, but the flag reads 1: the amount does not go into
  // the flag.
  EXPECT_EQ(flag, 1);
  r.Kind = CGStoreEntry::kAttrib;
  // For an attribute the ID is the index into Attributes. Index 3 started at 10, so adding 2 gives
  // 12.
  r.ID = 3;
  r.Amount = 2;
  EXPECT_EQ(game->ApplyResponseResult(&r), 1);
  EXPECT_EQ(game->ActivePC->Attributes[3], 12);
  r.Kind = CGStoreEntry::kItem;
  r.ID = 2;
  r.Amount = 1;
  EXPECT_EQ(game->ApplyResponseResult(&r), 1);
  EXPECT_EQ(Held(2), 1);
  // Vehicle 1 is the Raft defined by the map fixture.
  r.Kind = CGStoreEntry::kVehicle;
  r.ID = 1;
  EXPECT_EQ(game->ApplyResponseResult(&r), 1);
  EXPECT_NE(game->ActivePC->Vehicle, nullptr);
  // Kind 0 is accepted as a result without effect, while the unknown kind 9 fails with a message.
  r.Kind = 0;
  EXPECT_EQ(game->ApplyResponseResult(&r), 1);
  r.Kind = 9;
  ClearPrintedLines();
  EXPECT_EQ(game->ApplyResponseResult(&r), 0);
  EXPECT_EQ(Text(), "ERROR: Item undefined|");
}

TEST_F(RewardsTest, BuyingAndSellingThroughTheGame) {
  EXPECT_NEAR(game->GetStorePriceFactor(0), 0.945f, 1e-6);
  // The Sword costs 30 and the Apple 4, and the store pays 50 percent when it buys. USEPRICEMOD 0
  // keeps the price factor out, so the sums below use the plain prices.
  dir.Write("stores.dat",
            "LIST: 2\nSTORE: 1 2\nUSEPRICEMOD: 0\nSELL: 50\nPROMPT: 1 0 0\n"
            "E: ITEM 2 30 1 \"Sword\"\nE: ITEM 3 4 1 \"Apple\"\n");
  ASSERT_EQ(LoadStoreDefsDefault(&game->Stores, 1), 1);
  ASSERT_EQ(game->GiveInvItem(1, 50), 1);
  ASSERT_EQ(game->GiveInvItem(3, 2), 1);
  // A keyboard input for the dialogue; the lines themselves are recorded in memory.
  testsupport::ResetEngineGlobals();
  ASSERT_EQ(ACreateMainWindow(0, 0, 640, 480), 1);
  ConsoleHandler handler;
  CTextDisplay td;
  td.SetWindow(gMainWindow, 0, 0);
  td.SetSize(80, 25);
  ASSERT_EQ(td.InitBuffer(50), 1);
  CTextInput input(&td);
  handler.input = &input;
  ASetMessageHandler(&handler);
  SetCurrentInput(&input);
  // Declared after the handler and the input, so it is destroyed before them. The global hooks are
  // therefore cleared while both objects still exist, also when an ASSERT leaves the test early.
  struct Unhook {
    ~Unhook() {
      SetCurrentInput(nullptr);
      ASetMessageHandler(nullptr);
    }
  } unhook;
  // The keys have to be queued before DoStore, which reads them during the call. Its last argument
  // is 1 for buying and 2 for selling.
  ASSERT_TRUE(win::headless::LoadScript("key 1\nkey RETURN\n"));
  EXPECT_EQ(game->DoStore(1, nullptr, 1), 1);
  // 50 gold less the Sword's 30 leaves 20.
  EXPECT_EQ(Held(1), 20);
  EXPECT_EQ(Held(2), 1);
  // Selling one apple of two pays 2 into the gold.
  ASSERT_TRUE(win::headless::LoadScript("key 2\nkey RETURN\nkey 1\nkey RETURN\n"));
  EXPECT_EQ(game->DoStore(1, nullptr, 2), 1);
  EXPECT_EQ(Held(1), 22);
  EXPECT_EQ(Held(3), 1);
  // Without a currency stack nothing is sold and nothing is lost.
  delete game->ActivePC->Inventory->GetByID(1);
  // The stack was deleted by hand, so its slot must be emptied too, or the inventory would keep a
  // pointer to freed memory.
  game->ActivePC->Inventory->Items->Set(1, nullptr);
  ASSERT_TRUE(win::headless::LoadScript("key 2\nkey RETURN\n"));
  EXPECT_EQ(game->DoStore(1, nullptr, 2), 0);
  EXPECT_EQ(Held(3), 1);
  ClearPrintedLines();
  // The store file has two slots but defines only store 1, so ID 2 is within the list and still
  // undefined.
  EXPECT_EQ(game->DoStore(2, nullptr, 1), 0);
  EXPECT_EQ(Text(), "ERROR (DoStore): Store 2 undefined|");
}

}  // namespace
