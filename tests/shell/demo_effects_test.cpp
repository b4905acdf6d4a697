// The demo field's effect tiles and the shrine spirit, stepped on with the
// movement command: the trap's damage in the status bar, the charm against
// the swamp, and the spirit's words.
#include "data/pc_object.h"
#include "data/pc_res_list.h"
#include "demo_play_fixture.h"
#include "framework/random.h"

namespace {

class DemoEffects : public DemoPlayTest {
 protected:
  // From the start on the road (4, 12): five steps east, then north onto the
  // spike trap at (9, 11).
  void ToTheTrap() {
    for (int i = 0; i < 5; ++i) ASSERT_EQ(MoveCmd(game, 1, 0, "EAST"), 1);
    ASSERT_EQ(MoveCmd(game, 0, -1, "NORTH"), 1);
  }
};

TEST_F(DemoEffects, TheSpikeTrapTakesFiveHitPointsShownInTheStatusBar) {
  ToTheTrap();
  EXPECT_EQ(game->PartyX, 9);
  EXPECT_EQ(game->PartyY, 11);
  EXPECT_EQ(me->CurHP, 15);
  EXPECT_TRUE(Has(Printed(), "Spikes pierce your feet: 5 damage!"));
  EXPECT_EQ(BarRow(0), "H.P.=0015");
}

TEST_F(DemoEffects, TheCharmKeepsTheSwampOffOrTheSaveDecides) {
  ASSERT_NE(game->ActivePC->Resistances, nullptr);
  ToTheTrap();
  Printed();
  // Every outcome the swamp has; the charm's is one of them at 75%.
  int resisted = 0, other = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    me->Cond3 = 0;
    me->CurHP = 20;
    game->PartyX = 9;
    game->TerrainEffect = 0;  // a first step into the swamp each time
    SeedRandom(seed);
    ASSERT_EQ(MoveCmd(game, 1, 0, "EAST"), 1);
    const std::vector<std::string> lines = Printed();
    if (Has(lines, "Swamp Fumes resisted by Antidote Charm")) {
      ++resisted;
      EXPECT_EQ(me->Cond3, 0);
    } else {
      ++other;
      EXPECT_TRUE(Has(lines, "Swamp Fumes evaded!") ||
                  (Has(lines, "The swamp's fumes make you sick!") && me->Cond3 == 1))
          << seed;
    }
  }
  EXPECT_GT(resisted, other);
  EXPECT_GT(other, 0);
}

TEST_F(DemoEffects, TheShrineSpiritsCellRunsItsScriptThatSpeaks) {
  // A step first: the turn of entering the map runs no object's trigger.
  ASSERT_EQ(MoveCmd(game, 1, 0, "EAST"), 1);
  EXPECT_EQ(game->MapEntryTurn, 0);
  Printed();
  game->PartyX = 11;
  game->PartyY = 11;
  ASSERT_EQ(MoveCmd(game, 1, 0, "EAST"), 1);
  EXPECT_EQ(game->PartyX, 12);
  EXPECT_TRUE(Has(Printed(), "The spirit whispers: beware the red flowers, traveller."));
}

}  // namespace
