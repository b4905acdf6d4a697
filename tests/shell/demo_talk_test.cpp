// T on the demo's field: talk reaches Tam the fisher across a counter on the
// cell between, and finds no one across the plain road.
#include "data/characters/effect.h"
#include "demo_play_fixture.h"
#include "display/tile.h"
#include "display/tile_set.h"
#include "framework/lists/vp_list.h"

namespace {

class DemoTalk : public DemoPlayTest {};

TEST_F(DemoTalk, TalkReachesAcrossACounterOnly) {
  // The character two cells south of Tam, the road between.
  game->PartyX = me->X = 2;
  game->PartyY = me->Y = 13;
  Keys("key UP\n");
  EXPECT_EQ(TalkCmd(game), 1);
  std::vector<std::string> lines = Printed();
  EXPECT_TRUE(Has(lines, "TALK -- NORTH"));
  EXPECT_TRUE(Has(lines, "FUNNY, NO RESPONSE!"));

  // The road made a counter (an effect of kind 2).
  CTile* road = game->OHTileSet->GetExact(7);
  ASSERT_NE(road, nullptr);
  road->number = 8;
  if (game->Effects->GetSize() < 8) game->Effects->Resize(8);
  auto* counter = new CGEffect;
  counter->Type = kEffectCounter;
  delete static_cast<CGEffect*>(game->Effects->Get(8));
  game->Effects->Set(8, counter);
  Keys("key UP\ntype bye\nkey ENTER\n");
  EXPECT_EQ(TalkCmd(game), 1);
  lines = Printed();
  EXPECT_TRUE(Has(lines, "TALK -- NORTH -- Tam the Fisher"));
  EXPECT_TRUE(Has(lines, "Tam looks up from his net."));
  EXPECT_TRUE(Has(lines, "Fair winds to you."));
  EXPECT_FALSE(Has(lines, "FUNNY, NO RESPONSE!"));
}

}  // namespace
