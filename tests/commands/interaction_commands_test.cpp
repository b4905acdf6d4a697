// Looking, unlocking, offering gold, yelling, resting and the steal key on
// the demo's field, with what each costs in turns.
#include "commands/interaction_commands.h"

#include <memory>
#include <string>
#include <vector>

#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "framework/lists/b_list.h"
#include "framework/random.h"
#include "shell/demo_play_fixture.h"

namespace {

using testsupport::Has;

// Plays single commands on the demo field and checks what they print, what they change and whether
// they use up a turn. A test puts a creature beside the party with Neighbour, queues the keys the
// command will ask for, and runs it, mostly inside TurnPassed. Neighbour gives the creature an NPC
// definition owned by the fixture, which tests then fill with an offer or an anchor. Keys must be
// queued before the command starts, in the order it reads them: first the direction, then an
// amount or a second direction.
constexpr uint16_t kGoldCoin = 1;
constexpr uint16_t kShortSword = 2;

// Finds a seed whose first roll from 1 to 100 is the wanted one. The trial roll uses that number
// up, so the seed is set again before returning. Call it right before the command under test,
// since a roll in between would shift the result. FAIL leaves only this helper, not the test that
// called it.
void SeedForRoll(int wanted) {
  for (uint32_t s = 1; s < 1000000; ++s) {
    SeedRandom(s);
    if (RandomInt(1, 100) == wanted) {
      SeedRandom(s);
      return;
    }
  }
  FAIL() << "no seed rolls " << wanted;
}

class InteractionCommands : public DemoPlayTest {
 protected:
  void TearDown() override {
    // The definition belongs to the fixture's unique_ptr and the creature only points at it. The
    // link is cut before the base class takes the game down, so the game's clean-up does not meet
    // an object it does not own.
    if (npc && creature) creature->NPCDef = nullptr;
    DemoPlayTest::TearDown();
  }
  // A creature east of the party, with an NPC definition of its own.
  CGCreature* Neighbour() {
    creature =
        game->CreateApplyCreature(2, static_cast<int16_t>(game->PartyX + 1), static_cast<int16_t>(game->PartyY), 0);
    // A function that returns a value cannot use ASSERT, hence the check followed by a null
    // return.
    EXPECT_NE(creature, nullptr);
    if (!creature) return nullptr;
    // MoveNPCRefusesInItsOrder shows that modes 2 and 3 are turned away at once; with 1 the
    // command goes on to the later checks.
    creature->AIMode = 1;
    npc = std::make_unique<CGNPCDef>();
    creature->NPCDef = npc.get();
    return creature;
  }
  // Call Neighbour first, as npc is null until then.
  NPCOffer& Offer() {
    npc->Offer = new NPCOffer;
    return *npc->Offer;
  }
  // Sets the amount on the inventory item itself and returns that item, so a test can read
  // Quantity again after a command to see what was taken.
  CGItem* Gold(int32_t n) {
    CGItem* gold = game->GetInvItemObj(kGoldCoin);
    EXPECT_NE(gold, nullptr);
    if (gold) gold->Quantity = n;
    return gold;
  }
  // An item the active character does not have counts as 0.
  int32_t Held(uint16_t id) {
    CGItem* item = game->ActivePC->Inventory->GetByID(id);
    return item ? item->Quantity : 0;
  }
  // False when there is no flag list, when the list refuses the number, and when the stored value
  // is 0.
  bool Flag(uint16_t n) {
    uint8_t v = 0;
    return game->ActivePC->FlagList && game->ActivePC->FlagList->Get(n, &v) && v;
  }
  // Runs a command; true when a turn passed.
  template <typename F>
  bool TurnPassed(F&& command) {
    // A passed turn is recognised by a change of the food timer. The command must also return 1,
    // so calls expected to return 0 cannot go through here.
    const int16_t food = game->FoodTimer;
    EXPECT_EQ(command(), 1);
    return game->FoodTimer != food;
  }

  CGCreature* creature = nullptr;
  std::unique_ptr<CGNPCDef> npc;
};

TEST_F(InteractionCommands, LookInBothViewsAndItsRefusals) {
  Neighbour();
  // Looking describes the cell and shows the prompt: no turn passes.
  Keys("key RIGHT\n");
  EXPECT_FALSE(TurnPassed([&] { return LookCmd(game); }));
  EXPECT_TRUE(Has(Printed(), "LOOK -- EAST --"));
  // A is not a direction key, so the look ends with nothing and costs no turn.
  Keys("key A\n");
  EXPECT_FALSE(TurnPassed([&] { return LookCmd(game); }));
  EXPECT_TRUE(Has(Printed(), "LOOK -- NOTHING!"));
  // First person: Down is no direction, and costs nothing.
  Keys("key DOWN\n");
  EXPECT_FALSE(TurnPassed([&] { return LookFPCmd(game); }));
  EXPECT_TRUE(Has(Printed(), "LOOK -- NOTHING!"));
  Keys("key UP\n");
  EXPECT_FALSE(TurnPassed([&] { return LookFPCmd(game); }));
  EXPECT_TRUE(Has(Printed(), "LOOK -- AHEAD --"));
  // Outside play the command still returns 1 but prints nothing of its own, and no key is queued
  // for it.
  game->GameInPlay = 0;
  ClearPrintedLines();
  EXPECT_EQ(LookCmd(game), 1);
  EXPECT_FALSE(Has(Printed(), "LOOK"));
}

TEST_F(InteractionCommands, UnlockAsksADirectionOverheadAndTakesTheCellAheadInFirstPerson) {
  Keys("key SPACE\n");
  EXPECT_FALSE(TurnPassed([&] { return UnlockCmd(game); }));  // the party's own cell is refused
  EXPECT_TRUE(Has(Printed(), "UNLOCK DIRECTION-NOT HERE!"));
  Keys("key LEFT\n");
  UnlockCmd(game);
  EXPECT_TRUE(Has(Printed(), "NOTHING TO UNLOCK THERE!"));
  // No key is queued here: the first-person form asks for no direction.
  EXPECT_EQ(UnlockFPCmd(game), 1);
  const std::vector<std::string> lines = Printed();
  EXPECT_TRUE(Has(lines, "UNLOCK"));
  EXPECT_TRUE(Has(lines, "NOTHING TO UNLOCK THERE!"));
}

TEST_F(InteractionCommands, OfferedAmountsThatTakeNothing) {
  Neighbour();
  // The number typed is multiplied by this. With 500 gold, 51 asks for 510 and is refused.
  // 2147483647 times 10 does not fit in 32 bits and must be refused all the same, not wrap to a
  // small or negative amount.
  game->Offer = 10;
  CGItem* gold = Gold(500);
  const struct {
    const char* typed;
    const char* line;  // "" for the prompt alone
  } cases[] = {{"0", ""},
               {"-5", ""},
               {"", ""},
               {"51", "You don't have that much!"},
               {"2147483647", "You don't have that much!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // An empty case sends RETURN alone, as an answer without digits.
    Keys(std::string("key RIGHT\n") + (*c.typed ? "type " + std::string(c.typed) + "\n" : "") + "key RETURN\n");
    EXPECT_FALSE(TurnPassed([&] { return OfferGoldCmd(game); }));
    const std::vector<std::string> lines = Printed();
    EXPECT_TRUE(Has(lines, "How much (*10)?"));
    if (*c.line) {
      EXPECT_TRUE(Has(lines, c.line));
    }
    EXPECT_EQ(gold->Quantity, 500);
  }
  // Nobody there, and the command switched off.
  Keys("key UP\n");
  EXPECT_EQ(OfferGoldCmd(game), 1);
  EXPECT_TRUE(Has(Printed(), "OFFER TO WHOM?"));
  // Zero switches the command off: it returns 1 without printing its name.
  game->Offer = 0;
  EXPECT_EQ(OfferGoldCmd(game), 1);
  EXPECT_FALSE(Has(Printed(), "OFFER GOLD"));
}

TEST_F(InteractionCommands, AnOfferRecordPaysOutOnceAndKeepsTheGoldAfter) {
  Neighbour();
  game->Offer = 10;
  CGItem* gold = Gold(500);
  NPCOffer& offer = Offer();
  offer.Kind = 1;  // an item
  offer.ResultID = kShortSword;
  offer.Amount = 1;
  // Compared with the gold, not the number typed: 4 * 10 = 40 falls short, while 5 * 10 = 50 is
  // just enough.
  offer.MinGold = 50;
  // Set when the offer pays out. The third offer again reaches the minimum, but with flag 7 set it
  // earns only thanks: the gold drops from 410 to 360 and the sword count stays at 1.
  offer.OnceFlag = 7;
  SetOwnedString(&offer.SuccessText, "Take this %s");
  // Below the minimum: thanks, and the gold is gone.
  Keys("key RIGHT\ntype 4\nkey RETURN\n");
  EXPECT_TRUE(TurnPassed([&] { return OfferGoldCmd(game); }));
  EXPECT_TRUE(Has(Printed(), "Thank you very much!"));
  EXPECT_EQ(gold->Quantity, 460);
  EXPECT_EQ(Held(kShortSword), 0);
  Keys("key RIGHT\ntype 5\nkey RETURN\n");
  EXPECT_TRUE(TurnPassed([&] { return OfferGoldCmd(game); }));
  EXPECT_TRUE(Has(Printed(), "Take this %s"));  // the text prints as it stands
  EXPECT_EQ(gold->Quantity, 410);
  EXPECT_EQ(Held(kShortSword), 1);
  EXPECT_TRUE(Flag(7));
  Keys("key RIGHT\ntype 5\nkey RETURN\n");
  EXPECT_TRUE(TurnPassed([&] { return OfferGoldCmd(game); }));
  EXPECT_TRUE(Has(Printed(), "Thank you very much!"));
  EXPECT_EQ(gold->Quantity, 360);
  EXPECT_EQ(Held(kShortSword), 1);
}

TEST_F(InteractionCommands, ARequiredFlagAndAChanceDecideAnOffer) {
  Neighbour();
  game->Offer = 1;
  Gold(1000);
  NPCOffer& offer = Offer();
  offer.NeedFlag = 3;
  SetOwnedString(&offer.SuccessText, "Accepted");
  SetOwnedString(&offer.FailText, "Declined");
  // Makes one offer of 1 gold and reports which text came back, or "?" when neither was printed.
  auto offerOnce = [&] {
    Keys("key RIGHT\ntype 1\nkey RETURN\n");
    OfferGoldCmd(game);
    const std::vector<std::string> lines = Printed();
    return Has(lines, "Accepted") ? "Accepted" : Has(lines, "Declined") ? "Declined" : "?";
  };
  EXPECT_STREQ(offerOnce(), "Declined");
  offer.NeedFlag = 60000;  // past the flag list: not set
  EXPECT_STREQ(offerOnce(), "Declined");
  offer.NeedFlag = 3;
  // Setting the required flag is the only change since the first, declined offer, so it alone
  // turns the answer.
  ASSERT_EQ(game->ActivePC->FlagList->Set(3, 1), 1);
  EXPECT_STREQ(offerOnce(), "Accepted");
  // The limit itself still succeeds: a roll of 30 is accepted and 31 is declined.
  offer.Chance = 30;
  SeedForRoll(30);
  EXPECT_STREQ(offerOnce(), "Accepted");
  SeedForRoll(31);
  EXPECT_STREQ(offerOnce(), "Declined");
  // Without a fail text a declined offer prints neither line.
  SetOwnedString(&offer.FailText, nullptr);
  SeedForRoll(31);
  EXPECT_STREQ(offerOnce(), "?");
}

TEST_F(InteractionCommands, YellRunsTheScenarioYellScript) {
  // Without the script the typed line is read and a turn passes.
  Keys("type HELLO\nkey RETURN\n");
  EXPECT_TRUE(TurnPassed([&] { return YellCmd(game); }));
  EXPECT_TRUE(Has(Printed(), "YELL WHAT?"));
  // The script's ending decides the cost: ABORT leaves the turn unspent, while NORM below lets it
  // pass. The file is replaced between yells, so the new text must be read at the next one.
  dir.Write("script-yell.dat", "SCRIPT: 2\n1 M \"Who goes there?\"\n2 BREAK ABORT\nEND\n");
  EXPECT_FALSE(TurnPassed([&] { return YellCmd(game); }));
  EXPECT_TRUE(Has(Printed(), "Who goes there?"));
  dir.Write("script-yell.dat", "SCRIPT: 1\n1 BREAK NORM\nEND\n");
  EXPECT_TRUE(TurnPassed([&] { return YellCmd(game); }));
}

TEST_F(InteractionCommands, RestByTheRestScriptsResult) {
  // ZoomAttackOn is not set yet, and resting is refused without a turn passing.
  EXPECT_FALSE(TurnPassed([&] { return Rest(game); }));
  EXPECT_TRUE(Has(Printed(), "NOT HERE!"));
  game->ZoomAttackOn = 1;
  // Called directly because the result is 0, which TurnPassed would report as a failure.
  EXPECT_EQ(Rest(game), 0);  // the script must be there
  ClearPrintedLines();
  const struct {
    const char* end;
    const char* line;
    bool turn;
  } cases[] = {{"ERROR", "Error (Rest): Script failed", false}, {"ABORT", "", false}, {"NORM", "", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.end);
    dir.Write("script-rest.dat", std::string("SCRIPT: 1\n1 BREAK ") + c.end + "\nEND\n");
    // All three endings return 1, a failed script included; only NORM lets a turn pass.
    EXPECT_EQ(TurnPassed([&] { return Rest(game); }), c.turn);
    const std::vector<std::string> lines = Printed();
    EXPECT_TRUE(Has(lines, "REST"));
    if (*c.line) {
      EXPECT_TRUE(Has(lines, c.line));
    }
  }
}

TEST_F(InteractionCommands, MoveNPCRefusesInItsOrder) {
  CGCreature* c = Neighbour();
  ASSERT_NE(c, nullptr);
  const struct {
    // legs goes into Cond2 and asleep into Cond4 below. The rows set several obstacles at once to
    // fix the order: the second has all of them but is answered by its mode, and the third is
    // answered by its delay. The last two show that either condition is enough alone.
    uint8_t aiMode, flags, delay, legs;
    uint16_t asleep;
    const char* line;
  } cases[] = {
      {3, 0x00, 0, 0, 0, "No response"},
      {2, 0x00, 1, 1, 1, "Target declines to move"},
      {1, 0x00, 1, 1, 1, "Target is unable to move (delayed)"},
      {1, 0x00, 0, 1, 0, "Target is unable to move"},
      {1, 0x00, 0, 0, 9, "Target is unable to move"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    c->AIMode = k.aiMode;
    c->TargetFlags = k.flags;
    c->Delay = k.delay;
    c->Cond2 = k.legs;
    c->Cond4 = k.asleep;
    Keys("key RIGHT\n");  // a refusal asks no second direction
    EXPECT_TRUE(TurnPassed([&] { return MoveNPCCmd(game); }));
    const std::vector<std::string> lines = Printed();
    EXPECT_TRUE(Has(lines, k.line));
    EXPECT_FALSE(Has(lines, "WHERE"));
  }
  // An empty cell still costs the turn, whereas SPACE, the party's own cell, does not.
  Keys("key LEFT\n");
  EXPECT_TRUE(TurnPassed([&] { return MoveNPCCmd(game); }));
  EXPECT_TRUE(Has(Printed(), "MOVE NPC -- WEST -- NONE!"));
  Keys("key SPACE\n");
  EXPECT_FALSE(TurnPassed([&] { return MoveNPCCmd(game); }));
}

TEST_F(InteractionCommands, MoveNPCStepsTheCreatureWithinItsAnchor) {
  CGCreature* c = Neighbour();
  ASSERT_NE(c, nullptr);
  const int16_t x = c->X, y = c->Y;
  // The farthest the creature may be from its anchor along either axis. With the anchor at x - 2,
  // a step to x + 1 would be 3 away. The second pair lines up in x after the step but is 3 away in
  // y.
  npc->Anchor = 2;
  // Three cells from the anchor in x, then in y: refused.
  for (const auto& [ax, ay] : {std::pair<int16_t, int16_t>{static_cast<int16_t>(x - 2), y},
                               std::pair<int16_t, int16_t>{static_cast<int16_t>(x + 1), static_cast<int16_t>(y - 3)}}) {
    c->AnchorX = ax;
    c->AnchorY = ay;
    // The first key picks the creature and the second says where it should go.
    Keys("key RIGHT\nkey RIGHT\n");
    EXPECT_TRUE(TurnPassed([&] { return MoveNPCCmd(game); }));
    EXPECT_TRUE(Has(Printed(), "Target declines to move to this position"));
    EXPECT_EQ(c->X, x);
  }
  // Anchored where it stands, the creature ends one cell away, inside the limit of 2.
  c->AnchorX = x;
  c->AnchorY = y;
  Keys("key RIGHT\nkey RIGHT\n");
  EXPECT_TRUE(TurnPassed([&] { return MoveNPCCmd(game); }));
  EXPECT_EQ(c->X, x + 1);
  EXPECT_EQ(c->Y, y);
}

TEST_F(InteractionCommands, MoveNPCOntoThePartySwapsPlaces) {
  CGCreature* c = Neighbour();
  ASSERT_NE(c, nullptr);
  const int32_t px = game->PartyX, py = game->PartyY;
  // The party has to step aside for the creature, so a member who cannot move stops the swap. That
  // refusal still costs the turn.
  me->Cond2 = 1;
  Keys("key RIGHT\nkey LEFT\n");
  EXPECT_TRUE(TurnPassed([&] { return MoveNPCCmd(game); }));
  EXPECT_TRUE(Has(Printed(), "You are in the way and cannot move!"));
  me->Cond2 = 0;
  // The third key answers "You move where?". The party goes one cell up, and the creature takes
  // the cell it left. The member's own position must follow the party's, which is why both are
  // checked.
  Keys("key RIGHT\nkey LEFT\nkey UP\n");
  EXPECT_TRUE(TurnPassed([&] { return MoveNPCCmd(game); }));
  EXPECT_TRUE(Has(Printed(), "You move where?"));
  EXPECT_EQ(game->PartyX, px);
  EXPECT_EQ(game->PartyY, py - 1);
  EXPECT_EQ(me->X, px);
  EXPECT_EQ(me->Y, py - 1);
  EXPECT_EQ(c->X, px);
  EXPECT_EQ(c->Y, py);
}

TEST_F(InteractionCommands, MoveNPCIntoAnOccupiedCellIsBlocked) {
  CGCreature* c = Neighbour();
  ASSERT_NE(c, nullptr);
  // A second creature fills the cell the first is sent to.
  ASSERT_NE(game->CreateApplyCreature(2, static_cast<int16_t>(c->X + 1), c->Y, 0), nullptr);
  Keys("key RIGHT\nkey RIGHT\n");
  EXPECT_TRUE(TurnPassed([&] { return MoveNPCCmd(game); }));
  EXPECT_TRUE(Has(Printed(), "-- BLOCKED!"));
  // A blocked move must not put a delay on the creature, though the party's turn is spent.
  EXPECT_EQ(c->Delay, 0);
}

TEST_F(InteractionCommands, StealIsNotThereYet) {
  // The key is answered with a notice only and costs nothing.
  EXPECT_FALSE(TurnPassed([&] { return StealCmd(game); }));
  EXPECT_TRUE(Has(Printed(), "STEAL [NYI]"));
}

}  // namespace
