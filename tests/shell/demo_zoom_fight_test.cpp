// The demo's orc camp: attacking the orc moves the fight onto the arena with
// its band; fleeing over the arena's edge asks and rolls, the band chases the
// party, and the next attack meets the same band, whose last kill is the
// victory.
#include <string>
#include <vector>

#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "demo_play_fixture.h"
#include "framework/lists/vp_list.h"
#include "framework/random.h"
#include "support/text_match.h"

namespace {

using testsupport::Has;

class DemoZoomFight : public DemoPlayTest {
 protected:
  // The creatures of the current map.
  std::vector<CGCreature*> Creatures() const {
    std::vector<CGCreature*> all;
    for (int32_t pos = 1; game->CreatureList && pos <= game->CreatureList->GetSize(); ++pos)
      if (auto* c = static_cast<CGCreature*>(game->CreatureList->GetList()[pos - 1])) all.push_back(c);
    return all;
  }
  CGCreature* Orc() const {
    for (CGCreature* c : Creatures())
      if (c->DefID == 20) return c;
    return nullptr;
  }
};

TEST_F(DemoZoomFight, TheBandFleesChasesAndIsBeaten) {
  ASSERT_EQ(game->ChangeMap(8, 7, 6, 1), 1);  // in the camp, next to the orc
  EXPECT_EQ(game->ZoomAttackOn, 1);
  CGCreature* orc = Orc();
  ASSERT_NE(orc, nullptr);
  ASSERT_EQ(game->AttackAt(8, 6, 0), 1);
  ASSERT_EQ(game->CurrentMapID(), 9);
  const std::vector<CGCreature*> band = Creatures();
  int orcs = 0, archers = 0;
  for (CGCreature* c : band) {
    if (c->DefID == 20) ++orcs;
    if (c->DefID == 21) ++archers;
  }
  EXPECT_EQ(orcs, 3);
  EXPECT_TRUE(archers == 0 || archers == 2) << archers;  // half of three, rounded, half the time
  EXPECT_EQ(game->EncGroup, orcs + archers);

  // One orc falls; then the party walks off the bottom edge and flees.
  EXPECT_EQ(game->CreatureLeavesMap(band[0]), 2);
  game->PartyX = 6;
  game->PartyY = 11;
  for (CGCreature* c : Creatures()) c->Def->TCap = 0;  // none can reach the party: no roll
  Keys("key Y\n");
  Printed();
  EXPECT_EQ(MoveCmd(game, 0, 1, "SOUTH"), 1);
  std::vector<std::string> lines = Printed();
  EXPECT_TRUE(Has(lines, "Are you sure you wish to retreat? YES"));
  EXPECT_TRUE(Has(lines, "The orc group chases you!"));
  ASSERT_EQ(game->CurrentMapID(), 8);
  EXPECT_EQ(game->PartyX, 7);
  EXPECT_EQ(game->PartyY, 6);
  for (CGCreature* c : Creatures()) c->Def->TCap = game->GetPartyMoveType();

  // The band comes back as it was left, and its last kill wins the fight.
  orc = Orc();
  ASSERT_NE(orc, nullptr);
  ASSERT_EQ(game->AttackAt(8, 6, 0), 1);
  ASSERT_EQ(game->CurrentMapID(), 9);
  const std::vector<CGCreature*> left = Creatures();
  EXPECT_EQ(static_cast<int>(left.size()), orcs + archers - 1);
  Printed();
  for (size_t i = 0; i + 1 < left.size(); ++i) EXPECT_EQ(game->CreatureLeavesMap(left[i]), 2);
  EXPECT_EQ(game->CreatureLeavesMap(left.back()), 1);
  lines = Printed();
  EXPECT_TRUE(Has(lines, "Victory!"));
  EXPECT_EQ(game->CurrentMapID(), 8);
  EXPECT_EQ(game->PartyX, 7);
  EXPECT_EQ(game->PartyY, 6);
  EXPECT_EQ(Orc(), nullptr);
}

TEST_F(DemoZoomFight, AFailedRetreatCostsThreeTurnsOnTheArena) {
  ASSERT_EQ(game->ChangeMap(8, 7, 6, 1), 1);
  ASSERT_EQ(game->AttackAt(8, 6, 0), 1);
  ASSERT_EQ(game->CurrentMapID(), 9);
  // Each orc weighs its experience: a target no roll but the critical one meets.
  game->RetreatCheckXP = 1;
  SeedRandom(2);  // a roll short of 100
  game->PartyX = 6;
  game->PartyY = 11;
  Keys("key Y\n");
  Printed();
  const int food = game->FoodTimer;
  EXPECT_EQ(MoveCmd(game, 0, 1, "SOUTH"), 1);
  const std::vector<std::string> lines = Printed();
  EXPECT_TRUE(Has(lines, "Are you sure you wish to retreat? YES"));
  EXPECT_TRUE(Has(lines, "You fail to find an escape route") ||
              Has(lines, "You have a very difficult time finding an escape route (critical failure)"));
  EXPECT_EQ(game->CurrentMapID(), 9);
  // The failed turn and the three it costs have passed.
  EXPECT_EQ(game->FoodTimer, food + 4);

  // Answering no stays on the arena without a roll.
  Keys("key N\n");
  Printed();
  game->PartyX = 6;
  game->PartyY = 11;
  const int before = game->FoodTimer;
  EXPECT_EQ(MoveCmd(game, 0, 1, "SOUTH"), 1);
  EXPECT_TRUE(Has(Printed(), "Are you sure you wish to retreat? NO"));
  EXPECT_EQ(game->CurrentMapID(), 9);
  EXPECT_EQ(game->FoodTimer, before);
}

}  // namespace
