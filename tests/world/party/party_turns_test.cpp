// The split party: where the members stand, when they may join, and the
// turns that pass from member to member.
#include <algorithm>
#include <utility>

#include "data/characters/point_counter_mods.h"
#include "data/maps/g_map.h"
#include "data/maps/map_game_data.h"
#include "display/tile.h"
#include "platform/win_headless.h"
#include "support/text_match.h"
#include "world/party_fixture.h"

namespace {

using testsupport::Has;
using Cells = std::vector<std::pair<int, int>>;

// Runs split-party play on a real map and checks three results: the cells the members take, the
// member whose turn comes next, and the lines printed on the way. A test enters a map, makes a
// party, then splits it with DoSplitParty or writes the split state by hand, and steps it with
// EndPlayerTurn, EndOfTurn or EndPartyTurn. Printed lines pile up across calls, so they are
// cleared just before the step whose output is compared. Keys that answer prompts must be loaded
// before that step, because the prompts are read inside it.
class PartySplitTest : public PartyTest {
 protected:
  Cells Where() const {
    Cells cells;
    // Positions count from 1 to the number of slots, and an empty slot adds no cell, so the result
    // can be shorter than the list.
    for (int pos = 1; pos <= game->PartyList->GetSize(); ++pos)
      if (At(pos)) cells.emplace_back(C(pos)->X, C(pos)->Y);
    return cells;
  }
  void Split4(uint8_t direction, int x, int y) {
    Party(4, {"Ann", "Bob", "Cyd", "Dee"});
    // Party puts PartyX and PartyY at 2, 2, so the wanted cell has to be set after it and before
    // the split.
    game->PartyX = x;
    game->PartyY = y;
    ASSERT_EQ(game->DoSplitParty(direction), 1);
  }
  // Reduces the output to turn announcements and the reasons for passing a member, so "CMD: TURN:
  // Bob" comes back as "TURN: Bob" and "Bob is delayed!" is kept as it stands.
  std::vector<std::string> Turns() const {
    std::vector<std::string> turns;
    // A turn's line may follow the prompt of the one before.
    for (std::string line : PrintedLines()) {
      if (line.rfind("CMD: ", 0) == 0) line = line.substr(5);
      if (line.rfind("TURN: ", 0) == 0 || line.find(" is ") != std::string::npos) turns.push_back(line);
    }
    return turns;
  }
};

// The first member keeps the party's cell, the second goes to the left of the facing, the third to
// the right and the fourth two cells to the left. Facing north from (10, 10) that gives x of 10,
// 9, 11 and 8. A member whose place is blocked or off the map stays on the party's cell: at x 0
// the second would need x -1 and so stands at (0, 5). Behind the wall at (5, 6) the fourth does
// not reach (5, 7) either.
TEST_F(PartySplitTest, WhereTheMembersStand) {
  struct Case {
    const char* what;
    uint8_t direction;
    int x, y;
    const char* objects;
    Cells cells;
  } cases[] = {
      {"four north", 0, 10, 10, "", {{10, 10}, {9, 10}, {11, 10}, {8, 10}}},
      {"four south", 2, 10, 10, "", {{10, 10}, {11, 10}, {9, 10}, {12, 10}}},
      {"four east", 1, 10, 10, "", {{10, 10}, {10, 9}, {10, 11}, {10, 8}}},
      // The wall is a creature whose tile blocks the land.
      {"west with a wall south", 3, 5, 5, "CLIST: 1\nC: 1 1 5 6\nEND\n", {{5, 5}, {5, 5}, {5, 4}, {5, 5}}},
      {"north at the west edge", 0, 0, 5, "", {{0, 5}, {0, 5}, {1, 5}, {0, 5}}},
      {"north at the east edge", 0, 19, 5, "", {{19, 5}, {18, 5}, {19, 5}, {17, 5}}},
      {"here", 4, 7, 7, "", {{7, 7}, {7, 7}, {7, 7}, {7, 7}}},
      {"above here", 9, 7, 7, "", {{7, 7}, {7, 7}, {7, 7}, {7, 7}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case sets the fixture up again, paired with the TearDown at the end of the loop body,
    // so that one case's wall and split state do not reach the next.
    SetUp();
    tiles->GetExact(kCreatureTile)->terrain = 1;
    Enter(20, 20, c.objects);
    Split4(c.direction, c.x, c.y);
    EXPECT_EQ(Where(), c.cells);
    EXPECT_EQ(game->PartySplit, 1);
    // SplitOrigActive keeps the position of the member who was active before the split; Party made
    // that the first.
    EXPECT_EQ(game->SplitOrigActive, 1);
    TearDown();
  }
}

TEST_F(PartySplitTest, LookListsTheMembersAtTheCellWithTheirConditions) {
  Enter();
  Split4(4, 7, 7);
  // Bob is moved off the shared cell (7, 7), so that looking at (9, 7) finds him alone.
  CGCreature* bob = C(2);
  bob->X = 9;
  bob->Y = 7;
  bob->CurHP = 6;
  bob->Delay = 1;
  bob->Cond4 = 1;
  bob->Cond1 = 1;
  bob->Cond2 = 1;
  bob->Cond3 = 1;
  // Takes the address of the list pointer so that the list can be made there; the next call needs
  // it to hold the modifier of -4, which shows as "Negative modifier".
  ASSERT_EQ(CheckCreatePointCMList(&At(2)->PointCMs), 1);
  ASSERT_EQ(AddReplacePointCM(At(2)->PointCMs, 3, 1, -4, 1), 1);
  At(2)->PCFlags |= kPCWaiting;
  ClearPrintedLines();
  ASSERT_EQ(game->LOOK(9, 7), 1);
  const std::vector<std::string> lines = PrintedLines();
  const std::vector<std::string> expected = {
      "Bob (6/10)",           "Delayed",  "Sleeping",          "Attacks immobilized",
      "Movement immobilized", "Poisoned", "Negative modifier", "Waiting"};
  // Has to stop the test when there are too few lines, since the range built next would run past
  // the end. Further lines after the expected ones are allowed.
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(expected.size())), expected)
      << testing::PrintToString(lines);
}

TEST_F(PartySplitTest, RefusalsAndAnAsleepLeader) {
  Enter();
  Party(1, {"Ann"});
  EXPECT_EQ(game->DoSplitParty(0), 2);  // one slot
  // Party overwrites the list pointer without freeing the old list, so the list is freed first.
  FreePartyList(game->PartyList);
  Party(3, {"Ann", "Bob", "Cyd"});
  game->ActivePC = At(3);
  C(1)->Cond4 = 5;
  game->PartyX = 6, game->PartyY = 6;
  ASSERT_EQ(game->DoSplitParty(0), 1);
  EXPECT_EQ(game->SplitOrigActive, 3);
  EXPECT_EQ(game->PartySplit, 2);  // Bob, the first awake one, leads
  EXPECT_EQ(game->ActivePC, At(2));
  // The party's cell follows the new leader: facing north from (6, 6), the second member stands
  // one cell west, at (5, 6).
  EXPECT_EQ(std::make_pair(game->PartyX, game->PartyY), std::make_pair(5, 6));
  EXPECT_EQ(game->DoSplitParty(0), 2);  // already split
  // Everyone asleep: split, but nobody to lead.
  game->PartySplit = 0;
  // Ann still sleeps from the first split, so these two make the whole party asleep.
  C(2)->Cond4 = C(3)->Cond4 = 5;
  EXPECT_EQ(game->DoSplitParty(0), 2);
}

// A member two cells from the leader is accepted here while a living one stands nearer: Cyd at (5,
// 7) passes with Bob at (5, 6) or (6, 6), but not once Bob is dead or stands at (5, 7) too.
TEST_F(PartySplitTest, WhenTheSplitPartyMayJoin) {
  Enter();
  struct Case {
    const char* what;
    Cells others;
    bool nearDead;
    int valid;
  } cases[] = {
      {"a line south", {{5, 6}, {5, 7}}, false, 1},
      {"the nearer one a cell east of it", {{6, 6}, {5, 7}}, false, 1},
      {"the nearer one dead", {{5, 6}, {5, 7}}, true, 0},
      {"one three cells away", {{5, 6}, {5, 8}}, false, 0},
      {"a gap in the line", {{5, 7}, {5, 7}}, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Party(3, {"Ann", "Bob", "Cyd"});
    C(1)->X = 5, C(1)->Y = 5;
    C(2)->X = static_cast<int16_t>(c.others[0].first), C(2)->Y = static_cast<int16_t>(c.others[0].second);
    C(3)->X = static_cast<int16_t>(c.others[1].first), C(3)->Y = static_cast<int16_t>(c.others[1].second);
    if (c.nearDead) C(2)->CurHP = 0;
    EXPECT_EQ(game->UnsplitPartyValid(), c.valid);
    FreePartyList(game->PartyList);
    game->PartyList = nullptr;
  }
  // Near a wrapping border the members may stand on either side of it.
  Party(3, {"Ann", "Bob", "Cyd"});
  auto* east = new CGMapBorder;
  east->MoveMode = kMoveWrap;
  // The swap leaves the map's own border in the local pointer, so it can be put back afterwards.
  std::swap(game->MapObject->Borders[kSideE - 1], east);
  C(1)->X = 18, C(1)->Y = 5;
  C(2)->X = 1, C(3)->X = 0;
  EXPECT_EQ(game->UnsplitPartyValid(), 1);
  // Bob and Cyd have not moved; one column further from the edge is enough to refuse the join.
  C(1)->X = 17;
  EXPECT_EQ(game->UnsplitPartyValid(), 0);
  // After this second swap the pointer holds the test's border again, so the delete does not take
  // one the map still uses.
  std::swap(game->MapObject->Borders[kSideE - 1], east);
  delete east;
}

TEST_F(PartySplitTest, JoiningGivesTheTurnBackAndCarriesTheLongestDelay) {
  Enter();
  Party(3, {"Ann", "Bob", "Cyd"});
  // Bob is active before the split and Ann leads after it, so getting Bob back shows that the
  // remembered position is used.
  game->ActivePC = At(2);
  ASSERT_EQ(game->DoSplitParty(0), 1);
  EXPECT_EQ(game->ActivePC, At(1));
  C(3)->Delay = 4;
  At(3)->PCFlags |= kPCWaiting;
  game->UnsplitParty();
  game->UnwaitParty();
  EXPECT_EQ(game->PartySplit, 0);
  EXPECT_EQ(game->SplitOrigActive, 0);
  EXPECT_EQ(game->ActivePC, At(2));
  EXPECT_EQ(C(2)->X, C(1)->X);
  EXPECT_EQ(C(2)->Y, C(1)->Y);
  // The longest delay among the members becomes the party's own, and the member's count is cleared
  // so that it is not served twice.
  EXPECT_EQ(game->DelayTurns, 4);
  EXPECT_EQ(C(3)->Delay, 0);
  EXPECT_FALSE(At(3)->PCFlags & kPCWaiting);
}

TEST_F(PartySplitTest, TurnsGoRoundInOrderPassingTheDelayedAndTheAsleep) {
  Enter();
  Party(4, {"Ann", "Bob", "Cyd", "Dee"});
  game->GameInPlay = 1;
  game->FoodRate = 100;
  ASSERT_EQ(game->DoSplitParty(0), 1);
  ClearPrintedLines();
  const int food = game->FoodTimer;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(game->EndPlayerTurn(), 1);
  EXPECT_EQ(Turns(), (std::vector<std::string>{"TURN: Bob", "TURN: Cyd", "TURN: Dee"}));
  EXPECT_EQ(game->FoodTimer, food);  // no new cycle yet
  // The fourth call passes from Dee back to Ann, which closes the cycle and moves the food timer
  // by one.
  ASSERT_EQ(game->EndPlayerTurn(), 1);
  EXPECT_EQ(game->FoodTimer, food + 1);  // a cycle is one game turn
  EXPECT_EQ(game->ActivePC, At(1));

  // Bob owes a turn, Cyd sleeps deeply: the turn goes on to Dee.
  C(2)->Delay = 1;
  C(3)->Cond4 = 50;
  At(3)->PCFlags |= kPCSleepEx;
  ClearPrintedLines();
  ASSERT_EQ(game->EndPlayerTurn(), 1);
  EXPECT_EQ(Turns(),
            (std::vector<std::string>{"TURN: Bob", "Bob is delayed!", "TURN: Cyd", "Cyd is asleep!", "TURN: Dee"}));
  EXPECT_EQ(game->ActivePC, At(4));
  // While split, PartySplit holds the position of the member on turn, so it moves along with
  // ActivePC.
  EXPECT_EQ(game->PartySplit, 4);
}

TEST_F(PartySplitTest, AStackTakesOneTurnAndWaitingMembersPass) {
  Enter();
  Party(3, {"Ann", "Bob", "Cyd"});
  game->GameInPlay = 1;
  ASSERT_EQ(game->DoSplitParty(4), 1);
  ClearPrintedLines();
  ASSERT_EQ(game->EndPlayerTurn(), 1);
  // With all three on one cell the next turn is Ann's again; Bob and Cyd are not announced.
  EXPECT_EQ(Turns(), std::vector<std::string>{"TURN: Ann"});

  FreePartyList(game->PartyList);
  // DoSplitParty refuses while this is not 0, so it is cleared before the new party is split.
  game->PartySplit = 0;
  Party(3, {"Ann", "Bob", "Cyd"});
  ASSERT_EQ(game->DoSplitParty(0), 1);
  // Everyone waits: the marks go at the start of the next cycle.
  SetPartyWaiting(game->PartyList, nullptr, 2);
  ClearPrintedLines();
  ASSERT_EQ(game->EndPlayerTurn(), 1);
  // Bob and Cyd are announced but passed because they wait. The new cycle then clears the marks,
  // and Ann can take her turn.
  EXPECT_EQ(Turns(), (std::vector<std::string>{"TURN: Bob", "TURN: Cyd", "TURN: Ann"}));
  for (int pos = 1; pos <= 3; ++pos) EXPECT_FALSE(At(pos)->PCFlags & kPCWaiting) << pos;
  EXPECT_EQ(game->ActivePC, At(1));
}

TEST_F(PartySplitTest, FourSleepersAskToQuitAfterThirtyTwoPasses) {
  Enter();
  Party(4, {"Ann", "Bob", "Cyd", "Dee"});
  game->GameInPlay = 1;
  game->UIControl = &control;
  ASSERT_EQ(game->DoSplitParty(0), 1);
  for (int pos = 1; pos <= 4; ++pos) {
    // The count is far above the number of passes, so nobody wakes before the question comes.
    C(pos)->Cond4 = 1000;
    At(pos)->PCFlags |= kPCSleepEx;
  }
  Keys("key Y\n");
  ClearPrintedLines();
  ASSERT_EQ(game->EndPlayerTurn(), 1);
  const auto& lines = PrintedLines();
  auto question = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("Turn looping has reached 8; quit? ", 0) == 0;
  });
  ASSERT_NE(question, lines.end());
  // 32 passes go by, the 33rd asks.
  EXPECT_EQ(std::count_if(lines.begin(), question,
                          [](const std::string& l) { return l.find(" is asleep!") != std::string::npos; }),
            33);
  EXPECT_EQ(game->GameInPlay, 0);
  EXPECT_EQ(control.GameEnded, 1);
  EXPECT_EQ(control.EndMenuSave, 0);
}

TEST_F(PartySplitTest, TogetherEveryMemberEatsAtTheEndOfTheTurn) {
  Enter();
  Party(3, {"Ann", "Bob", "Cyd"});
  game->GameInPlay = 1;
  game->FoodRate = 1;
  game->NoFoodDamage = 1;
  ASSERT_EQ(game->EndOfTurn(), 1);
  // One turn at a food rate of 1 costs each member the one point of damage, from 10 to 9.
  for (int pos = 1; pos <= 3; ++pos) EXPECT_EQ(C(pos)->CurHP, 9) << pos;
  // A dead active character gives way to the first living one.
  C(1)->CurHP = 0;
  ClearPrintedLines();
  game->FoodRate = 0;
  ASSERT_EQ(game->EndOfTurn(), 1);
  EXPECT_EQ(game->ActivePC, At(2));
  EXPECT_TRUE(Has(PrintedLines(), "Ann is dead!"));
  EXPECT_TRUE(Has(PrintedLines(), "Bob:"));
  EXPECT_EQ(game->GameInPlay, 1);
}

}  // namespace

namespace {

TEST_F(PartySplitTest, TheLastOnTheMapDyingCarriesTheRestAfterThoseThatLeft) {
  Enter();
  Grid(2, 20, 20);
  MapData(2, "SAVE: 1\n");
  // The north border leads to map 2.
  auto* north = new CGMapBorder;
  north->MoveMode = kMoveLink;
  north->LinkMap = 2;
  north->LinkX = 5;
  north->LinkY = 19;
  CGMapBorder* old = game->MapObject->Borders[kSideN - 1];
  game->MapObject->Borders[kSideN - 1] = north;
  bool shared = false;
  // Looks after the replacement, so a match means another side still uses the old border; deleting
  // it then would leave that side with a dangling pointer.
  for (CGMapBorder* b : game->MapObject->Borders) shared = shared || b == old;
  if (!shared) delete old;

  Party(3, {"Ann", "Bob", "Cyd"});
  game->GameInPlay = 1;
  // The split is written by hand: Cyd is on turn, and the other two are marked as gone by their
  // State.
  game->PartySplit = 3;
  game->ActivePC = At(3);
  C(1)->State = C(2)->State = 1;  // gone north
  game->SplitExit = 1;
  C(3)->CurHP = 0;
  Keys("key SPACE\n");
  ClearPrintedLines();
  EXPECT_EQ(game->EndPartyTurn(), 3);
  EXPECT_TRUE(Has(PrintedLines(), "Cyd is dead!"));
  EXPECT_TRUE(Has(PrintedLines(), "The party remaining here is dead!"));
  EXPECT_EQ(game->CurrentMapID(), 2);
  EXPECT_EQ(C(1)->State, 0);
  EXPECT_EQ(C(2)->State, 0);
  // The dead member is not brought along: Ann and Bob are back on the map with State 0, while Cyd
  // is now the one marked as away.
  EXPECT_EQ(C(3)->State, 1);
}

TEST_F(PartySplitTest, TheRestFollowUpTheLadderTheOthersClimbed) {
  // Map 1 holds an up ladder at (4, 4) leading to map 2; Ann climbed it.
  dir.Write("objdefs.dat",
            "QUORVELDAN1987 DATA V1\n"
            "LLIST: 2\nL: 1 \"Door\" 7 NORMAL NORMAL 0\nL: 2 \"Ladder\" 7 UP NORMAL 0\nEND\n");
  // The definitions are loaded again to take in the new file, and before Enter, because the map's
  // ladder refers to definition 2.
  game->FreeAllDefinitions();
  ASSERT_EQ(game->LoadAllDefinitions(), 1);
  Grid(2, 20, 20);
  MapData(2, "SAVE: 1\n");
  Enter(20, 20, "UPMAP: 2\nPARTYSPLIT: ALWAYS\nLLIST: 2\nL: 1 2 4 4\nEND\n");
  Party(2, {"Ann", "Bob"});
  game->GameInPlay = 1;
  game->PartySplit = 2;
  game->ActivePC = At(2);
  // Ann's cell is that of the ladder, where the party has to climb to follow her.
  C(1)->X = C(1)->Y = 4;
  C(1)->State = 1;  // gone up
  game->SplitExit = 5;
  game->BorderDir = 4;
  C(2)->CurHP = 0;
  Keys("key SPACE\nkey SPACE\n");
  ClearPrintedLines();
  EXPECT_EQ(game->EndPartyTurn(), 3);
  EXPECT_TRUE(Has(PrintedLines(), "KLIMB-Ladder")) << testing::PrintToString(PrintedLines());
  EXPECT_EQ(game->CurrentMapID(), 2);
  EXPECT_EQ(C(1)->State, 0);
}

TEST_F(PartySplitTest, AnExitThePartyCannotFollowIsAnError) {
  Enter();
  Party(2, {"Ann", "Bob"});
  game->PartySplit = 2;
  game->ActivePC = At(2);
  C(1)->State = 1;
  C(2)->CurHP = 0;
  struct Case {
    uint8_t exit, borderDir;
    const char* message;
  } cases[] = {{5, 4, "ERROR (EndPartyTurn): Failed to exit map properly"},   // the climb is not made
               {5, 0, "ERROR (EndPartyTurn): Could not resolve party exit"},  // no location there
               {7, 0, "ERROR (EndPartyTurn): Could not resolve party exit"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.exit));
    game->SplitExit = c.exit;
    game->BorderDir = c.borderDir;
    // A pass can leave the dead member marked as away, so Bob is put back on the map for each
    // case.
    C(2)->State = 0;
    Keys("key SPACE\n");
    ClearPrintedLines();
    // A failed exit returns 0, where a completed change of map returns 3.
    EXPECT_EQ(game->EndPartyTurn(), 0);
    EXPECT_TRUE(Has(PrintedLines(), c.message));
  }
}

}  // namespace
