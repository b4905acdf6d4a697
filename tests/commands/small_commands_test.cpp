// The test key and the cheat-mode animation step on the demo's field.
#include "commands/small_commands.h"

#include "display/m_display.h"
#include "shell/demo_play_fixture.h"

namespace {

using testsupport::Has;

class SmallCommands : public DemoPlayTest {};

TEST_F(SmallCommands, TheTestKeyOnlyShowsThePrompt) {
  EXPECT_EQ(TestKeyCmd(game), 1);
  EXPECT_TRUE(Has(Printed(), "CMD:"));
}

TEST_F(SmallCommands, AnimationStepsOnlyInCheatModeWithTheDisplayOn) {
  ASSERT_NE(game->OHDisplay, nullptr);
  const int start = game->OHDisplay->GetAnimationStep();
  EXPECT_EQ(AdjustAnimationFrame(game, 1), 1);
  EXPECT_FALSE(Has(Printed(), "ADJUST ANIMATION FRAME"));
  EXPECT_EQ(game->OHDisplay->GetAnimationStep(), start);
  game->CheatMode = 1;
  game->DisplayOn = 0;
  EXPECT_EQ(AdjustAnimationFrame(game, 1), 1);
  EXPECT_FALSE(Has(Printed(), "ADJUST ANIMATION FRAME"));
  game->DisplayOn = 1;
  EXPECT_EQ(AdjustAnimationFrame(game, 1), 1);
  const int stepped = game->OHDisplay->GetAnimationStep();
  EXPECT_NE(stepped, start);
  EXPECT_TRUE(Has(Printed(), "ADJUST ANIMATION FRAME: " + std::to_string(stepped)));
  EXPECT_EQ(AdjustAnimationFrame(game, -1), 1);
  EXPECT_EQ(game->OHDisplay->GetAnimationStep(), start);
  EXPECT_TRUE(Has(Printed(), "ADJUST ANIMATION FRAME: " + std::to_string(start)));
}

}  // namespace
