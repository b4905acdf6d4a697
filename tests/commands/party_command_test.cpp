// The PARTY command by keys: each sub-command's transcript, its refusals,
// and what it does to the party.
#include <functional>
#include <string>
#include <vector>

#include "data/items/inventory.h"
#include "data/items/inventory_order.h"
#include "data/keyword_tables.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/word_list.h"
#include "support/text_match.h"
#include "world/party_fixture.h"

namespace {

// Makes sure the character's inventory has a stack slot for each of the
// first `slots` definitions, as a loaded character has.
inline void GiveStackSlots(CPCObject* pc, CVPList* itemDefs, int32_t slots) {
  // The inventory gets the definition list as well as the slots, so that a stack's number and its
  // definition's number agree. An existing list is left alone when it is long enough: with 4 slots
  // present and 2 asked for, nothing changes.
  pc->Inventory->ItemDefs = itemDefs;
  if (!pc->Inventory->Items) {
    pc->Inventory->Items = new CVPList;
    pc->Inventory->Items->Init(slots);
  } else if (pc->Inventory->Items->GetSize() < slots) {
    pc->Inventory->Items->Resize(slots);
  }
}

using testsupport::Has;
using Lines = std::vector<std::string>;

// Fixture for a party command typed as keys. SetUp enters a map with play running and the attack
// state on, but makes no party; a test builds its own with Party() before it calls Run().
class PartyCommand : public PartyTest {
 protected:
  void SetUp() override {
    PartyTest::SetUp();
    Enter(20, 20, "CLIST: 1\nC: 1 1 15 15\nEND\n");
    // Play must be running for a pass to do its work; the test of the together pass sets this to 0
    // and sees its debug line vanish.
    game->GameInPlay = 1;
    // Splitting and removing are both refused while this is 0, so it is on by default and the
    // refusal cases switch it off.
    game->AttackStateOn = 1;
  }
  // The keys, the command, and the lines it printed.
  Lines Run(const std::string& keys, int* result = nullptr) {
    // The keys are queued before the call because PartyCmd reads the sub-command and its answers
    // itself. Clearing the printed lines next drops the output of earlier steps, so the result
    // holds this command's lines alone.
    Keys(keys);
    ClearPrintedLines();
    const int r = game->PartyCmd();
    if (result) *result = r;
    return PrintedLines();
  }
  // A hostile rat in sight of the party, or far away.
  void Danger(bool near) {
    // ASSERT_NE returns from this helper and not from the test, so a caller goes on after a
    // failure here.
    CGCreature* rat = Creature(1);
    ASSERT_NE(rat, nullptr);
    rat->TargetFlags = 0x02;
    // Near is two squares from a party standing at 2 2; far is the opposite corner region at 18
    // 18.
    rat->X = near ? 4 : 18;
    rat->Y = near ? 2 : 18;
  }
  void SplitRule(uint8_t rule) { game->MapGameData->PartySplit = rule; }
};

// Each case builds a fresh party of Ann and Bob, applies its own change, runs its keys and
// compares the end of the transcript.
TEST_F(PartyCommand, TranscriptsOfTheSubCommands) {
  struct Case {
    const char* what;
    // Runs after the party and the map settings have been reset, so it needs to set just what
    // differs. Null means the default state is what the case wants.
    std::function<void(CGame&)> setUp;
    const char* keys;
    // The closing lines of the transcript, not all of it: "disband with two" names two lines
    // although the options menu was printed before them.
    Lines lines;
  } cases[] = {
      {"a number past the members", nullptr, "key 3\n", {"PARTY -- SET 3 -- INVALID", "CMD:"}},
      {"a letter for a slot", nullptr, "key F\n", {"PARTY -- SET 15 -- INVALID", "CMD:"}},
      {"a key of no sub-command", nullptr, "key Q\n", {"PARTY -- WHAT?", "CMD:"}},
      {"wait while together", nullptr, "key W\n", {"PARTY -- WAIT", "Party must be split", "CMD:"}},
      {"the list",
       nullptr,
       "key L\n",
       {"PARTY -- LIST", "Active: Ann", "Party: (unsplit)", "1: Ann  HP 10/10", "2: Bob  HP 10/10", "CMD:"}},
      {"the active one", nullptr, "key P\n", {"PARTY -- Ann", "CMD:"}},
      {"no party", [](CGame& g) { g.ActivePC = nullptr; }, "key L\n", {"PARTY -- NO PARTY!", "CMD:"}},
      {"set while split",
       [](CGame& g) { g.PartySplit = 1; },
       "key 2\n",
       {"PARTY -- SET", "Not when party is split", "CMD:"}},
      {"split in a vehicle",
       [](CGame& g) {
         g.MapGameData->PartySplit = 2;
         // The vehicle belongs to the case; the loop below deletes it after the comparison.
         g.ActivePC->Vehicle = new CGVehicle;
       },
       "key S\n",
       {"PARTY -- SPLIT -- NOT IN VEHICLE!", "CMD:"}},
      {"join before gathering",
       [](CGame& g) {
         // Rule 2 permits joining in the table of the next test, so the refusal expected here
         // comes from the distance alone.
         g.MapGameData->PartySplit = 2;
         g.PartySplit = 1;
         // Moves Bob away from Ann so that the two are no longer gathered. The conditional guards
         // against an empty second slot and its value is unused.
         g.PartyList->Get(2) ? static_cast<CPCObject*>(g.PartyList->Get(2))->Creature->X = 9 : 0;
       },
       "key S\n",
       {"PARTY -- UNSPLIT", "You must gather your party before you can unsplit", "CMD:"}},
      {"waiting as the last one",
       [](CGame& g) {
         g.PartySplit = 1;
         // With Bob already waiting, Ann is the last one who can act, so choosing C for her must
         // be refused.
         static_cast<CPCObject*>(g.PartyList->Get(2))->PCFlags |= kPCWaiting;
       },
       "key W\nkey C\n",
       {"PARTY -- WAIT", "C: Current character", "A: All except current character", "U: Unwait all", "Which? C",
        "The last character may not wait", "CMD:"}},
      {"create with a party",
       nullptr,
       "key O\nkey C\n",
       {"PARTY -- OPTIONS", "O: Reorder party", "R: Remove character from party", "D: Disband party", "C: Create party",
        "X: Delete character from party", "V: Skip disabled character view change (toggle on/off)", "Which? C",
        "Party already exists", "CMD:"}},
      {"disband with two",
       nullptr,
       "key O\nkey D\n",
       {"You must first remove or delete all but one character", "CMD:"}},
      {"the view switch", nullptr, "key O\nkey V\n", {"Skip view change of disabled characters: 1", "CMD:"}},
      {"delete the last main one",
       [](CGame& g) { static_cast<CPCObject*>(g.PartyList->Get(2))->PCID = 4; },
       "key O\nkey X\ntype 1\nkey RETURN\n",
       {"You may not delete the last main character", "CMD:"}},
      {"remove a main character",
       nullptr,
       "key O\nkey R\ntype 2\nkey RETURN\n",
       {"You may not remove a main character",
        "You may delete it from the party (although it will be lost if you do so)", "CMD:"}},
      {"remove the poisoned",
       [](CGame& g) {
         auto* bob = static_cast<CPCObject*>(g.PartyList->Get(2));
         // With this PCID Bob gets past the main-character refusal that the case above expects,
         // and the check of his condition is reached.
         bob->PCID = 4;
         bob->Creature->DefID = 1;
         bob->Creature->Cond3 = 2;
       },
       "key O\nkey R\ntype 2\nkey RETURN\n",
       {"This character is dead or going to die without help and therefore cannot be removed from the party",
        "You may delete it from the party (although it will be lost if you do so)", "CMD:"}},
      {"remove on a map not saved",
       [](CGame& g) { g.MapGameData->Save = 0; },
       "key O\nkey R\n",
       {"Which? R", "Not here (this map is not saved)", "CMD:"}},
      {"remove out of attack state",
       [](CGame& g) { g.AttackStateOn = 0; },
       "key O\nkey R\n",
       {"Which? R", "Not here", "CMD:"}},
  };
  // The settings that cases change are put back at the top of each round or at its end, so the
  // order of the cases does not matter. A new case that changes another field must have it reset
  // here too.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Party(2, {"Ann", "Bob"});
    game->MapGameData->PartySplit = 0;
    game->MapGameData->Save = 1;
    game->AttackStateOn = 1;
    if (c.setUp) c.setUp(*game);
    // A case clears ActivePC as a signal that it wants no party. The list is freed and one loose
    // character is made active, so the command runs with an active character but a null party
    // list.
    if (!game->ActivePC) {
      FreePartyList(game->PartyList);
      game->PartyList = nullptr;
      game->ActivePC = Member("Ann");
    }
    const Lines lines = Run(c.keys);
    // Takes as many lines from the end as the case names: with 9 printed and 2 expected, the last
    // 2. The minimum keeps the start inside the vector when too little was printed, and the
    // comparison then fails with both lists shown.
    const Lines tail(lines.end() - static_cast<long>(std::min(lines.size(), c.lines.size())), lines.end());
    EXPECT_EQ(tail, c.lines);
    // Unlinked as well as deleted, so the character freed below holds no pointer to a vehicle that
    // is gone.
    if (game->ActivePC && game->ActivePC->Vehicle) {
      delete game->ActivePC->Vehicle;
      game->ActivePC->Vehicle = nullptr;
    }
    // Split cases leave this at 1, and the next case has to start with the party together.
    game->PartySplit = 0;
    if (game->PartyList) {
      FreePartyList(game->PartyList);
    } else {
      // The loose character of the case without a party is in no list, so freeing a list would not
      // reach it.
      delete game->ActivePC;
    }
    // Both pointers refer to freed objects by now, and the next round or the fixture's end must
    // not find them.
    game->PartyList = nullptr;
    game->ActivePC = nullptr;
  }
}

// Each rule runs with the rat near and far. Rules 0 and 4 split in danger and join out of it, 1
// refuses to split but joins, 2 permits both, 3 splits but never joins, and 5 always splits but
// joins only without danger.
TEST_F(PartyCommand, WhereThePartyMaySplitAndJoin) {
  // By PARTYSPLIT: 0 not set, 1 NEVER, 2 ALLOWED, 3 ALWAYS, 4 ECHECK, 5 HOSTILE.
  struct Case {
    uint8_t rule;
    bool danger;
    // Two separate answers, because a rule may refuse the split and still permit the join, as rule
    // 1 does.
    bool splits, joins;
  } cases[] = {
      {0, false, false, true}, {0, true, true, false}, {1, false, false, true}, {1, true, false, true},
      {2, false, true, true},  {2, true, true, true},  {3, false, true, false}, {3, true, true, false},
      {4, false, false, true}, {4, true, true, false}, {5, false, true, true},  {5, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "rule " << int(c.rule) << (c.danger ? " with danger" : " without"));
    Party(2, {"Ann", "Bob"});
    SplitRule(c.rule);
    Danger(c.danger);
    // A refused split reads no direction key.
    Lines lines = Run(c.splits ? "key S\nkey UP\n" : "key S\n");
    EXPECT_EQ(game->PartySplit != 0, c.splits);
    EXPECT_EQ(Has(lines, "PARTY -- SPLIT -- NOT HERE!"), !c.splits);
    // Joined from a split on a line.
    game->PartySplit = 1;
    // The two stand side by side at 2 2 and 1 2, so the gathering check is met and the rule alone
    // decides.
    C(1)->X = 2, C(1)->Y = 2;
    C(2)->X = 1, C(2)->Y = 2;
    lines = Run("key S\n");
    EXPECT_EQ(game->PartySplit == 0, c.joins);
    EXPECT_EQ(Has(lines, "NOT HERE!"), !c.joins);
    game->PartySplit = 0;
    FreePartyList(game->PartyList);
    game->PartyList = nullptr;
  }
  // Out of attack state nothing splits.
  Party(2, {"Ann", "Bob"});
  // Rule 2 permits splitting with or without danger, which leaves the attack state as the one
  // reason for the refusal.
  SplitRule(2);
  game->AttackStateOn = 0;
  EXPECT_TRUE(Has(Run("key S\n"), "PARTY -- SPLIT -- NOT HERE!"));
  EXPECT_EQ(game->PartySplit, 0);
  // Any key but a direction or the space bar splits nothing.
  game->AttackStateOn = 1;
  // The split has been permitted and is waiting for a direction; Q is taken as the answer and ends
  // it without a change.
  EXPECT_TRUE(Has(Run("key S\nkey Q\n"), "PARTY -- SPLIT -- NONE!"));
  EXPECT_EQ(game->PartySplit, 0);
}

TEST_F(PartyCommand, PassFromTheSecondOfFourPassesTheRestOfTheCycle) {
  Party(4, {"Ann", "Bob", "Cyd", "Dee"});
  SplitRule(2);
  // Splits by a direct call, without keys, and leaves Ann active. Ending her turn then makes Bob
  // the active one.
  ASSERT_EQ(game->DoSplitParty(0), 1);
  ASSERT_EQ(game->EndPlayerTurn(), 1);
  ASSERT_EQ(game->ActivePC, At(2));
  Lines lines = Run("key SPACE\n");
  Lines turns;
  for (std::string line : lines)
    if (line.find("TURN: ") != std::string::npos) turns.push_back(line.substr(line.find("TURN: ")));
  // One space bar from Bob passes over Cyd and Dee as well and stops at Ann, where the next cycle
  // begins. A pass of a single turn would have stopped at Cyd.
  EXPECT_EQ(turns, (Lines{"TURN: Cyd", "TURN: Dee", "TURN: Ann"}));
  EXPECT_EQ(game->ActivePC, At(1));
  EXPECT_EQ(game->PartySplit, 1);
}

TEST_F(PartyCommand, TheTogetherPassIsTheOrdinaryPassWithItsCheatLine) {
  Party(2, {"Ann", "Bob"});
  // The debug line is printed in cheat mode, which makes it a visible sign that the ordinary pass
  // was carried out.
  game->CheatMode = 1;
  game->Facing = 1;
  Lines lines = Run("key SPACE\n");
  EXPECT_TRUE(Has(lines, "DBG: Position: 2 2, Facing: EAST")) << testing::PrintToString(lines);
  // With no player able to act the pass does nothing more.
  game->GameInPlay = 0;
  lines = Run("key SPACE\n");
  EXPECT_FALSE(Has(lines, "DBG: Position: 2 2, Facing: EAST")) << testing::PrintToString(lines);
}

TEST_F(PartyCommand, ChoosingReorderingAndDeleting) {
  Party(4, {"Ann", "Bob", "Cyd", "Dee"});
  // Cyd is made active here and stays so through the reordering and the delete below; the last
  // check depends on it.
  Run("key 3\n");
  EXPECT_EQ(game->ActivePC, At(3));
  // Move 1 to 3: Bob, Cyd, Ann, Dee.
  Run("key O\nkey O\ntype 1\nkey RETURN\ntype 3\nkey RETURN\n");
  EXPECT_STREQ(PartyMemberName(At(1)), "Bob");
  EXPECT_STREQ(PartyMemberName(At(2)), "Cyd");
  EXPECT_STREQ(PartyMemberName(At(3)), "Ann");
  // Delete 1 (Bob, not active): the others move down.
  Lines lines = Run("key O\nkey X\ntype 1\nkey RETURN\nkey SPACE\nkey Y\n");
  EXPECT_TRUE(Has(lines, "Done"));
  EXPECT_STREQ(PartyMemberName(At(1)), "Cyd");
  EXPECT_STREQ(PartyMemberName(At(2)), "Ann");
  EXPECT_STREQ(PartyMemberName(At(3)), "Dee");
  EXPECT_EQ(At(4), nullptr);
  // The active one may not be deleted while together.
  lines = Run("key O\nkey X\ntype 1\nkey RETURN\n");
  // Number 1 is now Cyd, who moved down when Bob was deleted. The offer to kill instead belongs to
  // a split party, so it must not appear.
  EXPECT_TRUE(Has(lines, "You may not delete the active character"));
  EXPECT_FALSE(Has(lines, "However, you may kill this character."));
}

TEST_F(PartyCommand, KillingTheActiveOneWhenSplit) {
  Party(3, {"Ann", "Bob", "Cyd"});
  SplitRule(2);
  ASSERT_EQ(game->DoSplitParty(0), 1);
  const Lines lines = Run("key O\nkey X\ntype 1\nkey RETURN\nkey SPACE\nkey Y\n");
  EXPECT_TRUE(Has(lines, "You may not delete the active character"));
  EXPECT_TRUE(Has(lines, "However, you may kill this character."));
  EXPECT_EQ(C(1)->CurHP, 0);
  // The turn leaves the dead Ann at once, without waiting for the end of a turn.
  EXPECT_EQ(game->ActivePC, At(2));
  // At the start of the next cycle the dead one leaves the map and is passed.
  ASSERT_EQ(game->EndPlayerTurn(), 1);
  ASSERT_EQ(game->EndPlayerTurn(), 1);
  EXPECT_EQ(C(1)->State, 1);
  EXPECT_EQ(game->ActivePC, At(2));
}

TEST_F(PartyCommand, RemovingLeavesACreatureThatOwnsTheCharacter) {
  Party(3, {"Ann", "Bob", "Cyd"});
  CPCObject* bob = At(2);
  // Gives Bob a number with which he may be removed; as a main character he would be refused.
  bob->PCID = 4;
  bob->Creature->DefID = 1;
  const Lines lines = Run("key O\nkey R\ntype 2\nkey RETURN\nkey Y\n");
  EXPECT_TRUE(Has(lines, "Are you sure you wish to remove Bob from the party? YES"));
  EXPECT_TRUE(Has(lines, "Done"));
  EXPECT_STREQ(PartyMemberName(At(2)), "Cyd");
  // Bob is no longer in the party, so his creature is found through its definition, which must
  // point back at the same character object. The old pointer stays usable because that object was
  // handed over and not freed.
  CGCreature* left = nullptr;
  // Positions count from 1 while the raw array counts from 0, hence pos - 1. Entries may be null
  // and are skipped.
  for (int32_t pos = 1; pos <= game->CreatureList->GetSize(); ++pos) {
    auto* c = static_cast<CGCreature*>(game->CreatureList->GetList()[pos - 1]);
    if (c && c->Def && c->Def->PCObject == bob) left = c;
  }
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->X, game->PartyX);
  // The ownership is a chain: the creature owns its definition and the definition owns the
  // character. Both flags have to be set for Bob to have an owner outside the party.
  EXPECT_TRUE(left->CrFlags2 & CGCreature::kOwnsDef);
  EXPECT_TRUE(left->Def->DefFlags & CGCreatureDef::kOwnsPCObject);
  EXPECT_EQ(game->PartyFlags & 1, 1);
}

TEST_F(PartyCommand, TakingArrowsUpToTheLimit) {
  Party(2, {"Ann", "Bob"});
  // Ann may carry 2 more arrows; Bob offers 10.
  auto* arrows = new CGItemDef;
  SetOwnedString(&arrows->Name, "Arrow");
  arrows->Max = 2;
  arrows->Charges = 3;
  game->ItemDefs->AddGrow(nullptr, arrows, 1);
  // The definition was added at the end, and since positions count from 1 the list's size is also
  // its ID.
  const uint16_t id = static_cast<uint16_t>(game->ItemDefs->GetSize());
  arrows->DefID = id;  // as a loaded definition carries its ID
  CPCObject* bob = At(2);
  // GetInvItemObj looks in the active character's inventory, so Bob is made active while his stack
  // is fetched and Ann is put back before the trade.
  game->ActivePC = bob;
  GiveStackSlots(bob, game->ItemDefs, id);
  GiveStackSlots(At(1), game->ItemDefs, id);
  CGItem* offered = game->GetInvItemObj(id);
  ASSERT_NE(offered, nullptr);
  offered->Quantity = 10;
  offered->CurCharges = 1;
  game->ActivePC = At(1);
  const Lines lines = Run("key T\ntype 2\nkey RETURN\ntype 1\nkey RETURN\ntype 5\nkey RETURN\n");
  EXPECT_TRUE(Has(lines, "1: Arrow (10)"));
  EXPECT_TRUE(Has(lines, "There are 10; move how many? 5"));
  EXPECT_TRUE(Has(lines, "You are only able to take 2"));
  CGItem* mine = game->GetInvItemObj(id);
  EXPECT_EQ(mine->Quantity, 2);
  EXPECT_EQ(offered->Quantity, 8);
  // Ann is active and also number 1, so she names herself as the giver.
  EXPECT_TRUE(Has(Run("key T\ntype 1\nkey RETURN\n"), "You cannot trade to yourself!"));
}

TEST_F(PartyCommand, TradeListsTheGiversStacksInThePlayersOrderAndStripsTheDead) {
  Party(2, {"Ann", "Bob"});
  auto* arrows = new CGItemDef;
  SetOwnedString(&arrows->Name, "Arrow");
  game->ItemDefs->AddGrow(nullptr, arrows, 1);
  const uint16_t id = static_cast<uint16_t>(game->ItemDefs->GetSize());
  arrows->DefID = id;
  CPCObject* bob = At(2);
  game->ActivePC = bob;
  GiveStackSlots(bob, game->ItemDefs, id);
  GiveStackSlots(At(1), game->ItemDefs, id);
  game->GetInvItemObj(1)->Quantity = 5;  // gold
  game->GetInvItemObj(id)->Quantity = 1;
  // Bob's single arrow is the readied one, so taking it must be refused while he lives.
  bob->Ammo = id;  // the arrow is readied
  game->ActivePC = At(1);
  // The player's order puts the arrows before the gold.
  game->InvOrderList = CreateInvOrderList(game->ItemDefs);
  ASSERT_NE(game->InvOrderList, nullptr);
  ASSERT_EQ(game->InvOrderList->count, 2);
  game->InvOrderList->values[0] = id;
  game->InvOrderList->values[1] = 1;
  Lines lines = Run("key T\ntype 2\nkey RETURN\ntype 1\nkey RETURN\n");
  for (const char* text : {"0: None", "1: Arrow (1)", "2: Gold (5)"})
    EXPECT_TRUE(Has(lines, text)) << text << "\n" << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "In use!  You may not take this item."));
  EXPECT_EQ(game->GetInvItemObj(id)->Quantity, 0);
  // A dead member's readied arrow may be taken.
  bob->Creature->CurHP = 0;
  lines = Run("key T\ntype 2\nkey RETURN\ntype 1\nkey RETURN\n");
  EXPECT_FALSE(Has(lines, "In use!  You may not take this item.")) << testing::PrintToString(lines);
  EXPECT_EQ(game->GetInvItemObj(id)->Quantity, 1);
  // Read from Bob's own inventory, because Ann is active and GetInvItemObj would return her stack.
  EXPECT_EQ(GetInvItemQty(bob->Inventory, id), 0);
}

TEST_F(PartyCommand, ATradedCraftIsHandedOverAsItIs) {
  Party(2, {"Ann", "Bob"});
  auto* boat = new CGItemDef;
  SetOwnedString(&boat->Name, "Boat");
  boat->Type = kItemTypeVehicle;
  boat->RefID = 99;  // no craft of this kind can be made anew: the trade must hand over the one held
  game->ItemDefs->AddGrow(nullptr, boat, 1);
  const uint16_t id = static_cast<uint16_t>(game->ItemDefs->GetSize());
  boat->DefID = id;
  CPCObject* bob = At(2);
  game->ActivePC = bob;
  GiveStackSlots(bob, game->ItemDefs, id);
  GiveStackSlots(At(1), game->ItemDefs, id);
  CGItem* offered = game->GetInvItemObj(id);
  ASSERT_NE(offered, nullptr);
  // The craft is of kind 1 while the item names kind 99. A trade that tried to build a new craft
  // would print the error checked below.
  CGVehicle* craft = game->CreateVehicle(1);
  ASSERT_NE(craft, nullptr);
  offered->SetContents(kItemTypeVehicle, craft);
  offered->Quantity = 1;
  game->ActivePC = At(1);
  // With a single boat on offer no amount is asked for, so the keys end at the line number.
  const Lines lines = Run("key T\ntype 2\nkey RETURN\ntype 1\nkey RETURN\n");
  EXPECT_TRUE(Has(lines, "1: Boat (1)")) << testing::PrintToString(lines);
  EXPECT_FALSE(Has(lines, "ERROR (Inventory): Could not create vehicle: 99"));
  CGItem* mine = game->GetInvItemObj(id);
  EXPECT_EQ(mine->Quantity, 1);
  // It must be the very same object, and Bob's stack must let go of it; otherwise two stacks would
  // hold one craft.
  EXPECT_EQ(mine->Contents, craft);
  EXPECT_EQ(offered->Contents, nullptr);
  EXPECT_EQ(offered->Quantity, 0);
}

}  // namespace
