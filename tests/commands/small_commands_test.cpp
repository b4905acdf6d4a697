// The cheat-mode switch, the test key and the cheat-mode animation step on
// the demo's field.
#include "commands/small_commands.h"

#include "display/m_display.h"
#include "framework/text/text_display.h"
#include "shell/demo_play_fixture.h"
#include "world/rules.h"

namespace {

using testsupport::Has;

// Adds nothing to the demo fixture but a name of its own for these tests; the game they change is
// the one the demo starts.
class SmallCommands : public DemoPlayTest {};

TEST_F(SmallCommands, CheatModeTogglesOnlyWhereCheatsAreAllowed) {
  // A refused toggle still returns 1, so the unchanged mode and the missing message are what show
  // the refusal.
  game->CheatAllowed = 0;
  EXPECT_EQ(ToggleCheatMode(game), 1);
  EXPECT_EQ(game->CheatMode, 0);
  EXPECT_FALSE(Has(Printed(), "Cheat mode"));
  game->CheatAllowed = 1;
  EXPECT_EQ(ToggleCheatMode(game), 1);
  EXPECT_EQ(game->CheatMode, 1);
  // Taken once and kept, because both the message and the position line are looked for in the same
  // output.
  std::vector<std::string> lines = Printed();
  EXPECT_TRUE(Has(lines, "Cheat mode on"));
  EXPECT_TRUE(Has(lines, "DBG: Position: " + std::to_string(game->PartyX) + " " + std::to_string(game->PartyY) +
                             ", Facing: " + GetDirName(game->Facing)));
  // Switching on leaves the map marked as not shown, and switching off below marks it as shown
  // again.
  EXPECT_EQ(game->MapShown, 0);
  EXPECT_EQ(ToggleCheatMode(game), 1);
  EXPECT_EQ(game->CheatMode, 0);
  EXPECT_TRUE(Has(Printed(), "Cheat mode off"));
  EXPECT_EQ(game->MapShown, 1);
  game->CheatMode = 2;  // the temporary mode ends too
  EXPECT_EQ(ToggleCheatMode(game), 1);
  EXPECT_EQ(game->CheatMode, 0);
}

// One loop covers the three switches: each row pairs a toggle function with the field it must flip
// and the two messages.
TEST_F(SmallCommands, EachSwitchFlipsItsSettingAndSaysSo) {
  const struct {
    int (*toggle)(CGame*);
    // A pointer to member, so that the loop can read and set a different field of the same game
    // for each row.
    uint8_t CGame::*setting;
    const char* on;
    const char* off;
  } cases[] = {{ToggleSound, &CGame::SoundOn, "Sound on", "Sound off"},
               {ToggleTextPause, &CGame::TextPause, "Text pause on", "Text pause off"},
               {ToggleRedrawDebug, &CGame::RedrawDebug, "Redraw debug on", "Redraw debug off"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.on);
    // Starts from off, whatever the demo has set, so the first call must switch on and the second
    // off.
    game->*c.setting = 0;
    EXPECT_EQ(c.toggle(game), 1);
    EXPECT_EQ(game->*c.setting, 1);
    EXPECT_TRUE(Has(Printed(), c.on));
    EXPECT_EQ(c.toggle(game), 1);
    EXPECT_EQ(game->*c.setting, 0);
    EXPECT_TRUE(Has(Printed(), c.off));
  }
}

TEST_F(SmallCommands, TextPauseSwitchedOnStaysOffInCheatMode) {
  ASSERT_NE(game->MainTextDisplay, nullptr);
  // Starts from on, so the first toggle turns the setting off and the second turns it on again.
  // The display's automatic pause follows both times.
  game->TextPause = 1;
  ToggleTextPause(game);
  EXPECT_EQ(game->MainTextDisplay->GetAutoPause(), 0);
  ToggleTextPause(game);
  EXPECT_EQ(game->MainTextDisplay->GetAutoPause(), 1);
  // The same two toggles take the setting from 1 to 0 and back to 1, but in cheat mode the display
  // does not pause on its own.
  game->CheatMode = 1;
  ToggleTextPause(game);
  ToggleTextPause(game);
  EXPECT_EQ(game->TextPause, 1);
  EXPECT_EQ(game->MainTextDisplay->GetAutoPause(), 0);
}

TEST_F(SmallCommands, TheTestKeyOnlyShowsThePrompt) {
  EXPECT_EQ(TestKeyCmd(game), 1);
  EXPECT_TRUE(Has(Printed(), "CMD:"));
}

TEST_F(SmallCommands, AnimationStepsOnlyInCheatModeWithTheDisplayOn) {
  ASSERT_NE(game->OHDisplay, nullptr);
  // The starting step is remembered instead of assumed, since the demo decides it.
  const int start = game->OHDisplay->GetAnimationStep();
  // Cheat mode is still off here. The call returns 1 all the same, so the step and the missing
  // message show that nothing happened.
  EXPECT_EQ(AdjustAnimationFrame(game, 1), 1);
  EXPECT_FALSE(Has(Printed(), "ADJUST ANIMATION FRAME"));
  EXPECT_EQ(game->OHDisplay->GetAnimationStep(), start);
  game->CheatMode = 1;
  // Cheat mode is now on and the display off, which tests the second condition by itself.
  game->DisplayOn = 0;
  EXPECT_EQ(AdjustAnimationFrame(game, 1), 1);
  EXPECT_FALSE(Has(Printed(), "ADJUST ANIMATION FRAME"));
  game->DisplayOn = 1;
  EXPECT_EQ(AdjustAnimationFrame(game, 1), 1);
  const int stepped = game->OHDisplay->GetAnimationStep();
  // Checks for a different step, not for start + 1, so the test does not depend on where the steps
  // wrap round.
  EXPECT_NE(stepped, start);
  EXPECT_TRUE(Has(Printed(), "ADJUST ANIMATION FRAME: " + std::to_string(stepped)));
  // A step of -1 undoes the step of 1 exactly, and the message gives the step after the change.
  EXPECT_EQ(AdjustAnimationFrame(game, -1), 1);
  EXPECT_EQ(game->OHDisplay->GetAnimationStep(), start);
  EXPECT_TRUE(Has(Printed(), "ADJUST ANIMATION FRAME: " + std::to_string(start)));
}

}  // namespace
