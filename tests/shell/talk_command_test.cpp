// The talk command behind T: the direction, no one there, and a turn.
#include <gtest/gtest.h>

#include "shell/game_services.h"
#include "shell_fixture.h"

namespace {

class TalkCommandTest : public ShellTest {};

TEST_F(TalkCommandTest, TalkingToNoOneIsAFunnySilenceAndATurn) {
  Start();
  CGame* game = EnterGame();
  game->MapEntryTurn = 1;  // a turn that ends clears it
  Keys("key UP\n");
  EXPECT_EQ(ui->OHKeys(win::WM_KEYDOWN, 'T'), 1);
  EXPECT_TRUE(Shows(ui->MainTD, "TALK -- NORTH"));
  EXPECT_TRUE(Shows(ui->MainTD, "FUNNY, NO RESPONSE!"));
  EXPECT_EQ(game->MapEntryTurn, 0);

  // A refused direction ends at the prompt without a turn.
  game->MapEntryTurn = 1;
  Keys("key SPACE\n");
  EXPECT_EQ(TalkCmd(game), 1);
  EXPECT_TRUE(Shows(ui->MainTD, "TALK -- NOT HERE!"));
  EXPECT_EQ(game->MapEntryTurn, 1);

  game->GameInPlay = 0;
  EXPECT_EQ(TalkCmd(game), 1);
  EXPECT_EQ(game->MapEntryTurn, 1);
}

}  // namespace
