// The rule routines, the ring walk and the line walk.
#include "world/rules.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/characters/pc_object.h"
#include "data/characters/point_counter_mods.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "platform/win.h"
#include "world/game.h"
#include "world/scripts/circle_iterator.h"
#include "world/scripts/s_line_iterator.h"

namespace {

// Checks the rule functions by direct calls with fixed arguments, and the two iterators by walking
// them to the end and comparing the cells and the final result code. Printed looks for a piece of
// text within single printed lines, so tests clear the output first wherever an earlier line could
// satisfy a later check. Random rolls are checked by their bounds, everything else by exact
// values.
bool Printed(const std::string& text) {
  for (const std::string& line : PrintedLines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

TEST(Rules, TableOfResults) {
  struct Case {
    const char* what;
    int got;
    int expected;
  };
  // The calls run while this table is built, before the first comparison. The average takes half
  // the sides as a whole number: 3 dice of 6 give 3 * 3 + 1 = 10. Percentages drop the fraction,
  // 500 / 3 becoming 166, yet 1 percent of 10 is raised to 1. A series adds 2, 3, 4 and so on
  // until the sum is above the value: for 5 the sums are 2, 5 and 9, so 3 steps. Diagonal steps
  // still give a single facing.
  const Case cases[] = {
      {"DiceRoll of 0 dice is the bonus", DiceRoll(0, 6, 4), 4},
      {"DiceRoll of -2 dice is the bonus", DiceRoll(-2, 0, -3), -3},
      {"DiceRoll of 3 dice of 1 side", DiceRoll(3, 1, 2), 5},
      {"DiceRollAverage", DiceRollAverage(3, 6, 1), 10},
      {"DiceRollAverage of a 1-sided die counts 1", DiceRollAverage(2, 1, 0), 2},
      {"ApproxDistance 3 4", ApproxDistance(3, 4), 5},
      {"ApproxDistance 4 3", ApproxDistance(4, 3), 5},
      {"CalcPercent 5 of 3", CalcPercent(5, 3), 166},
      {"CalcPercent -1 of 10", CalcPercent(-1, 10), 0},
      {"CalcPercent of a whole of 0", CalcPercent(5, 0), 0},
      {"CalcPercentOf 10 at 1 percent", CalcPercentOf(10, 1), 1},
      {"CalcPercentOf 200 at 15 percent", CalcPercentOf(200, 15), 30},
      {"CountSeriesSteps negative", CountSeriesSteps(-1, 1.0f), 0},
      {"CountSeriesSteps 0", CountSeriesSteps(0, 1.0f), 1},
      {"CountSeriesSteps 5 (2+3 is not above 5)", CountSeriesSteps(5, 1.0f), 3},
      {"CountSeriesSteps 9 (2+3+4 is not above 9)", CountSeriesSteps(9, 1.0f), 4},
      {"CountSeriesSteps with a small factor takes steps of 1", CountSeriesSteps(3, 0.1f), 4},
      {"== inside", CompareByOperator(5, "==", 3, 7), 1},
      {"null is ==", CompareByOperator(8, nullptr, 3, 7), 0},
      {"!= outside", CompareByOperator(8, "!=", 3, 7), 1},
      {"> against hi", CompareByOperator(7, ">", 3, 7), 0},
      {"< against lo", CompareByOperator(2, "<", 3, 7), 1},
      {">= against hi only", CompareByOperator(7, ">=", 9, 7), 1},
      {"<= against lo only", CompareByOperator(3, "<=", 3, 0), 1},
      {"another operator", CompareByOperator(3, "=>", 3, 3), -1},
      {"DeltaToFacing north", DeltaToFacing(1, -1), 0},
      {"DeltaToFacing (1, 1) faces east", DeltaToFacing(1, 1), 1},
      {"DeltaToFacing south", DeltaToFacing(0, 1), 2},
      {"DeltaToFacing (-1, 1) faces south", DeltaToFacing(-1, 1), 2},
      {"DeltaToFacing west", DeltaToFacing(-1, 0), 3},
      {"DeltaToFacing no step", DeltaToFacing(0, 0), 255},
      {"GetStdSoundID STEP", GetStdSoundID("STEP"), 2},
      {"GetStdSoundID BLIP", GetStdSoundID("BLIP"), 8},
      {"GetStdSoundID unknown", GetStdSoundID("BLOCKED"), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
  EXPECT_STREQ(GetDirName(3), "WEST");
  EXPECT_STREQ(GetDirName(4), "NONE");
  EXPECT_STREQ(GetBlockName(1), "UNBLOCKED");
  EXPECT_STREQ(GetBlockName(2), "BLOCKED");
  EXPECT_STREQ(GetBlockName(0), "NONE");
  EXPECT_STREQ(GetSHMSGText(1), "No effect");
  EXPECT_STREQ(GetSHMSGText(12), "[Invalid SHMSG 12]");
  CGCreature creature;
  // No creature counts as not retreating, so callers may pass null.
  EXPECT_EQ(IsCreatureRetreating(nullptr), 0);
  for (uint8_t mode : {6, 10, 11}) {
    creature.AIMode = mode;
    EXPECT_EQ(IsCreatureRetreating(&creature), 1);
  }
  creature.AIMode = 7;
  EXPECT_EQ(IsCreatureRetreating(&creature), 0);
}

TEST(Rules, DiceErrorsAndRange) {
  ClearPrintedLines();
  // A refused roll returns 0 and leaves out the bonus of 3 as well.
  EXPECT_EQ(DiceRoll(51, 6, 3), 0);
  EXPECT_TRUE(Printed("ERROR (DiceRoll): Amount 51 > max of 50"));
  EXPECT_EQ(DiceRoll(3, 0, 3), 0);
  EXPECT_TRUE(Printed("ERROR (DiceRoll): Type 0 > min of 1 when amount < 1"));
  // The message expected next is the same as the one already printed, so without clearing the
  // check would pass on the old line.
  ClearPrintedLines();
  EXPECT_EQ(DiceRoll(3, -4, 3), 0);  // sides below 1 count as none
  EXPECT_TRUE(Printed("ERROR (DiceRoll): Type 0 > min of 1 when amount < 1"));
  SeedRandom(7);
  for (int i = 0; i < 200; ++i) {
    int roll = DiceRoll(3, 6, 1);
    // Three dice of 6 give 3 to 18, and the bonus of 1 moves that to 4 to 19.
    ASSERT_GE(roll, 4);
    ASSERT_LE(roll, 19);
    // Chances of 100 and 0 have to hold whatever number is drawn, so they are tested inside the
    // loop.
    EXPECT_EQ(PercentRoll(100), 1);
    EXPECT_EQ(PercentRoll(0), 0);
  }
}

// Collects the cells as offsets from the origin, in the order visited, and on request the radius
// that each belongs to.
std::vector<std::pair<int, int>> Walk(int from, int to, uint16_t x, uint16_t y, std::vector<int>* radii = nullptr) {
  CCircleIterator it;
  it.Init(from, to);
  it.SetOrigin(x, y);
  std::vector<std::pair<int, int>> cells;
  int32_t cx = 0, cy = 0;
  int result;
  while ((result = it.Next(&cx, &cy)) == 1) {
    cells.emplace_back(cx - x, cy - y);
    if (radii) radii->push_back(it.GetRadius());
    // Stops a walk that would not end; the result is then still 1, so the check for 3 below fails
    // instead of the test hanging.
    if (cells.size() > 100000) break;
  }
  EXPECT_EQ(result, 3);
  return cells;
}

TEST(CircleIterator, RingSizesAndOrders) {
  const int sizes[] = {0, 8, 12, 16, 24, 28, 32};
  // Radius 0 yields no cells at all: the walk does not visit its own origin.
  for (int r = 0; r <= 6; ++r) EXPECT_EQ(Walk(r, r, 50, 50).size(), static_cast<size_t>(sizes[r])) << "radius " << r;
  // The ring starts at the top left and runs along the top, down the right side, back along the
  // bottom and up the left.
  const std::vector<std::pair<int, int>> one = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
  EXPECT_EQ(Walk(1, 1, 50, 50), one);
  // From radius 2 the corners are left out, which gives four sides of three cells, 12 in all.
  const std::vector<std::pair<int, int>> two = {{-1, -2}, {0, -2}, {1, -2}, {2, -1}, {2, 0},  {2, 1},
                                                {1, 2},   {0, 2},  {-1, 2}, {-2, 1}, {-2, 0}, {-2, -1}};
  EXPECT_EQ(Walk(2, 2, 50, 50), two);
  std::vector<int> radii;
  // The rings follow each other from the inside out, 8 cells and then 12.
  EXPECT_EQ(Walk(1, 2, 50, 50, &radii).size(), 20u);
  EXPECT_EQ(radii.front(), 1);
  EXPECT_EQ(radii.back(), 2);
}

TEST(CircleIterator, CellsAreSignedAndTheWalkEndsAtItsMaximum) {
  // Round the corner cell of a map the offsets go below 0, never wrapped.
  auto cells = Walk(1, 1, 0, 0);
  EXPECT_EQ(cells.front(), std::make_pair(-1, -1));
  // A start beyond the maximum walks its one ring; a maximum above 127 is 127.
  EXPECT_EQ(Walk(3, 1, 10, 10).size(), 16u);
  CCircleIterator it;
  it.Init(127, 300);
  EXPECT_EQ(it.MaxRadius, 127);
  int32_t x = 0, y = 0;
  int result, count = 0;
  while ((result = it.Next(&x, &y)) == 1) ++count;
  EXPECT_EQ(result, 3);
  EXPECT_GT(count, 0);
  EXPECT_EQ(it.GetRadius(), 127);
  // A side outside the ring's four makes Next return 0, which keeps an error apart from the normal
  // end, 3.
  it.Side = 9;
  EXPECT_EQ(it.Next(nullptr, nullptr), 0);
}

TEST(SLineIterator, StartsAtItsOriginAndGoesItsDirection) {
  CSLineIterator line;
  // Direction 3 is west and the length counts the origin, so three cells run from x 5 to x 3.
  line.Init(3, 3);
  line.SetOrigin(5, 5);
  int32_t x = 0, y = 0;
  std::vector<std::pair<int, int>> cells;
  while (line.Next(&x, &y) == 1) cells.emplace_back(x, y);
  EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{5, 5}, {4, 5}, {3, 5}}));
  // A finished line returns 2, where the ring walk returns 3; callers cannot share one check for
  // the end.
  EXPECT_EQ(line.Next(nullptr, nullptr), 2);
  CSLineIterator bad;
  // Direction 4 has no step, so the first Next already reports an error.
  bad.Init(4, 2);
  EXPECT_EQ(bad.Next(&x, &y), 0);
}

TEST(Rules, DirectionKeys) {
  ClearPrintedLines();
  // Both start at values no key gives, so a key that failed to write them would be noticed.
  int dx = 9, dy = 9;
  uint8_t cancel = 0;
  EXPECT_EQ(GetKeyDirection(&dx, &dy, &cancel, win::VK_UP), 1);
  EXPECT_EQ(std::make_pair(dx, dy), std::make_pair(0, -1));
  // SPACE means the cell itself: a step of (0, 0) without cancelling, unlike an unknown key, which
  // sets the cancel flag.
  EXPECT_EQ(GetKeyDirection(&dx, &dy, &cancel, win::VK_SPACE), 1);
  EXPECT_EQ(std::make_pair(dx, dy), std::make_pair(0, 0));
  EXPECT_EQ(cancel, 0);
  GetKeyDirection(&dx, &dy, &cancel, 'Q');
  EXPECT_EQ(cancel, 1);
  // The three answers are printed without a line break between them, so they run together into one
  // line.
  EXPECT_TRUE(Printed("NORTHHERENOTHING!"));
  // Facing west, the right arrow steps north; the down arrow east.
  cancel = 0;
  // Arrows are taken relative to the facing: right of west is north, and down steps backwards, to
  // the east.
  GetKeyDirectionFP(&dx, &dy, &cancel, win::VK_RIGHT, 3);
  EXPECT_EQ(std::make_pair(dx, dy), std::make_pair(0, -1));
  GetKeyDirectionFP(&dx, &dy, &cancel, win::VK_DOWN, 3);
  EXPECT_EQ(std::make_pair(dx, dy), std::make_pair(1, 0));
  GetKeyDirectionFP(&dx, &dy, &cancel, win::VK_LEFT, 0);
  EXPECT_EQ(std::make_pair(dx, dy), std::make_pair(-1, 0));
  EXPECT_EQ(cancel, 0);
}

TEST(Rules, ConditionsLine) {
  CGCreatureDef def;
  def.AIMode = 9;
  CGCreature creature;
  creature.Def = &def;
  // Hit points must be above 0 here, or the creature would be shown as dead.
  creature.CurHP = 5;
  ClearPrintedLines();
  DisplayConditions(&creature, nullptr);
  EXPECT_TRUE(Printed(" GOOD"));
  creature.Cond1 = 1;
  creature.Cond3 = 2;
  ClearPrintedLines();
  DisplayConditions(&creature, nullptr);
  // Each condition brings a blank before and after it, hence the two blanks between neighbours.
  EXPECT_TRUE(Printed(" ARMS PARALYZED  POISONED "));
  EXPECT_FALSE(Printed("GOOD"));
  def.AIMode = 3;
  // Cond1 and Cond3 are still set, but death is shown in place of the attack condition.
  creature.CurHP = 0;
  ClearPrintedLines();
  DisplayConditions(&creature, nullptr);
  EXPECT_TRUE(Printed(" DEAD "));
  EXPECT_FALSE(Printed("ATTACKS"));
  creature.CurHP = 4;
  CPCObject pc;
  pc.PointCMs = new CPointCounterModList;
  // The list is empty, so there is no entry to add after. The negative points show as "MOD-".
  pc.PointCMs->AddAfter(nullptr)->Points = -2;
  pc.PCFlags = kPCWaiting;
  ClearPrintedLines();
  DisplayConditions(&creature, &pc);
  EXPECT_TRUE(Printed(" ATTACKS IMMOBILIZED  POISONED  MOD-  WAITING "));
}

TEST(Rules, RollBonusSpendsMoraleAndPointCounters) {
  CGame game;
  CPCObject pc;
  game.ActivePC = &pc;
  pc.Morale = 200;
  pc.PointCMs = new CPointCounterModList;
  CPointCounterMod* all = pc.PointCMs->AddAfter(nullptr);
  all->Type = 1, all->Points = 6, all->UseMax = 2;
  // With a null character the active one is used. Ten percent of 200 is 20, held to 5, and those 5
  // points are taken from morale.
  EXPECT_EQ(game.GetPCRollBonus(3, nullptr), 5 + 2);  // 10% of 200 held to 5, and 2 of the ALL modifier
  EXPECT_EQ(pc.Morale, 195);
  EXPECT_EQ(game.GetPCRollBonus(2, nullptr), 0);  // armour class: neither applies
  pc.Morale = 5;
  // Ten percent of 5 is half a point, which is raised to 1. Morale falls to 4, and the next roll
  // still gets 1 the same way.
  EXPECT_EQ(game.GetPCRollBonus(4, &pc), 1 + 2);  // half a point spends one
  EXPECT_EQ(game.GetPCRollBonus(5, &pc), 1 + 2);
  // Three rolls at 2 points each use up the 6, and the spent modifier is taken out of the list.
  // The armour class roll used none of it.
  EXPECT_EQ(pc.PointCMs->Head, nullptr);  // spent after three rolls
  // The character is declared after the game and so is destroyed first; clearing the pointer keeps
  // the game from holding a dead object.
  game.ActivePC = nullptr;
}

}  // namespace
