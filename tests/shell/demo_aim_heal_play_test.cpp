// The demo's healing fountain and spark rod in the town: the water heals,
// cures and says when there is nothing to do; the rod flies its spark at a
// chosen cell and keeps its charge when the aim is cancelled.
#include "data/items/inventory.h"
#include "data/maps/placed_objects.h"
#include "demo_play_fixture.h"

namespace {

class DemoAimHealPlay : public DemoPlayTest {
 protected:
  // Through the road's border into the town, onto (8, 10) west of the
  // fountain.
  void EnterTown() {
    game->PartyX = 31;
    Keys("key Y\n");
    ASSERT_EQ(MoveCmd(game, 1, 0, "EAST"), 1);
    ASSERT_EQ(game->MapObject->MapID, 2);
    game->PartyX = 8;
    game->PartyY = 10;
    ClearPrintedLines();
  }
  std::vector<std::string> Drink() {
    Keys("key RIGHT\n");
    EXPECT_EQ(game->Use(0), 1);
    return Printed();
  }
  CGItem* Rod() const {
    for (int32_t i = 1; game->ActivePC->Inventory && i <= game->ActivePC->Inventory->Items->GetSize(); ++i) {
      auto* item = static_cast<CGItem*>(game->ActivePC->Inventory->Items->Get(i));
      if (item && item->DefID == 50) return item;
    }
    return nullptr;
  }
};

TEST_F(DemoAimHealPlay, TheFountainHealsAndCures) {
  EnterTown();
  me->CurHP = 5;
  me->Cond3 = 2;
  auto lines = Drink();
  EXPECT_TRUE(Has(lines, "The cold water clears your head."));
  EXPECT_TRUE(Has(lines, "You are cured!"));
  EXPECT_TRUE(Has(lines, "Gained 15 HP (20/20)"));
  EXPECT_EQ(me->CurHP, 20);
  EXPECT_EQ(me->Cond3, 0);
  EXPECT_EQ(BarRow(0), "H.P.=0020");
  lines = Drink();
  EXPECT_TRUE(Has(lines, "You look well already."));
  EXPECT_FALSE(Has(lines, "No effect"));
  EXPECT_FALSE(Has(lines, "ERROR")) << testing::PrintToString(lines);
}

TEST_F(DemoAimHealPlay, TheSparkRodAimsAndSpendsItsChargeOnlyWhenFired) {
  EnterTown();
  game->PartyX = 7;
  game->PartyY = 11;
  Keys("key SPACE\n");
  EXPECT_EQ(game->GetCmd(), 1);
  CGItem* rod = Rod();
  ASSERT_NE(rod, nullptr) << testing::PrintToString(Printed());
  EXPECT_EQ(rod->CurCharges, 3);
  Printed();
  // Aimed and cancelled: no charge spent.
  Keys("type 1\nkey RETURN\nkey ESCAPE\n");
  EXPECT_EQ(game->Use(1), 1);
  auto lines = Printed();
  EXPECT_TRUE(Has(lines, "1: Spark Rod (C:3/3)")) << testing::PrintToString(lines);
  EXPECT_EQ(rod->CurCharges, 3);
  // Aimed one cell east and fired: the spark flies and misses there.
  Keys("type 1\nkey RETURN\nkey RIGHT\nkey RETURN\n");
  EXPECT_EQ(game->Use(1), 1);
  lines = Printed();
  EXPECT_TRUE(Has(lines, "--MISS"));
  EXPECT_EQ(rod->CurCharges, 2);
  for (const std::string& line : lines) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

}  // namespace
