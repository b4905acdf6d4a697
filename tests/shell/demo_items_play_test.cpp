// The demo's items in the town: the fountain used from beside it, a use
// whose script takes over the end of the command, and a drop that the town
// kept in memory still holds on the party's return.
#include "data/maps/placed_objects.h"
#include "demo_play_fixture.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "script/script_words.h"
#include "shell/game_services.h"

namespace {

class DemoItemsPlay : public DemoPlayTest {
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
};

// Code of CheckPos in the rewritten fountain script: the script opens
// something of its own and ends the command.
int TakeOverTheEnd(CGame* game, CScriptEngine*, CScriptCommand*) {
  game->SkipCommandEnd = 1;
  return 1;
}

TEST_F(DemoItemsPlay, TheFountainIsUsedFromBesideIt) {
  EnterTown();
  const int turns = game->FoodTimer;
  Keys("key RIGHT\n");
  EXPECT_EQ(game->Use(0), 1);
  auto lines = Printed();
  EXPECT_TRUE(Has(lines, "You drink from the fountain."));
  EXPECT_TRUE(Has(lines, "The cold water clears your head."));
  EXPECT_EQ(lines.back(), "CMD:");
  EXPECT_EQ(game->FoodTimer, turns + 1);

  // A script that takes over the end: no prompt, no turn, the flag cleared.
  dir.Write("script9.dat", "SCRIPT: 2\n10 CheckPos\n20 BREAK NORM\nEND\n");
  game->ScriptCommands[GetScriptCommandCode("CheckPos")] = &TakeOverTheEnd;
  Keys("key RIGHT\n");
  EXPECT_EQ(game->Use(0), 1);
  lines = Printed();
  EXPECT_TRUE(Has(lines, "You drink from the fountain."));
  EXPECT_NE(lines.back(), "CMD:");
  EXPECT_EQ(game->FoodTimer, turns + 1);
  EXPECT_EQ(game->SkipCommandEnd, 0);
}

TEST_F(DemoItemsPlay, ALoafDroppedInTownWaitsForTheNextBuiltMap) {
  EnterTown();
  // The display order puts the key, the arrows and the armour first: the
  // bread is line 5.
  Keys("type 5\nkey RETURN\ntype 1\nkey RETURN\n");
  EXPECT_EQ(game->DropCmd(), 1);
  auto lines = Printed();
  EXPECT_TRUE(Has(lines, "5: Bread (30)"));
  // The town keeps nothing in a save.
  EXPECT_TRUE(Has(lines, "Beware!  Anything dropped here will be lost if you leave!"));
  CGItem* loaf = game->GetItemAt(8, 10, 0);
  ASSERT_NE(loaf, nullptr);
  EXPECT_EQ(loaf->DefID, 3);
  EXPECT_NE(loaf->ItemFlags & CGItem::kSecCheck, 0);

  // Out through the gate (the field greets the party again) and back in by
  // the road. The town is kept in memory with the field: it comes back as it
  // was left, not built, so the loaf is still there and the security pass
  // waits for the next map that is built.
  game->PartyX = 0;
  Keys("key Y\nkey SPACE\n");
  ASSERT_EQ(MoveCmd(game, -1, 0, "WEST"), 1);
  ASSERT_EQ(game->MapObject->MapID, 1);
  game->PartyX = 31;
  game->PartyY = 12;
  Keys("key Y\n");
  ASSERT_EQ(MoveCmd(game, 1, 0, "EAST"), 1);
  ASSERT_EQ(game->MapObject->MapID, 2);
  loaf = game->GetItemAt(8, 10, 0);
  ASSERT_NE(loaf, nullptr);
  EXPECT_EQ(loaf->DefID, 3);
  EXPECT_EQ(game->ItemSecurityDue, 1);
  EXPECT_NE(loaf->ItemFlags & CGItem::kSecCheck, 0);
}

}  // namespace
