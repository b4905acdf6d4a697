// Character creation: the point total, the template, the menu with its
// instruction screens and the prompt interface with its corrections.
#include <gtest/gtest.h>

#include <string>

#include "data/class_def.h"
#include "data/object_defs.h"
#include "data/pc_object.h"
#include "data/placed_objects.h"
#include "framework/vpi_list.h"
#include "shell_fixture.h"

namespace {

const char kClasses[] =
    "LIST: 1\nC: 1 Fighter 0 0\nBCSTATS: 10 0 0 0 0 0\n"
    "RACES\nLIST: 1\nC: 1 Human 0 0\nBCSTATS: 5 0 0 1 4 0\n"
    "GENDER\nLIST: 2\nC: 1 Male 0 0\nC: 2 Female 0 0\n";

class CharacterCreation : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Start();
    game = EnterGame(kUIModeStartMenu);
    game->ScenarioNum = 1;
    dir.Write("classes.dat", kClasses);
    game->ClassDefs = LoadClassList(1, nullptr);
    game->RaceDefs = LoadClassList(1, "RACES");
    game->GenderDefs = LoadClassList(1, "GENDER");
    ASSERT_NE(game->GenderDefs, nullptr);
    game->CCPoints = 12;
  }
  void TearDown() override {
    FreeClassDefList(game->ClassDefs);
    FreeClassDefList(game->RaceDefs);
    FreeClassDefList(game->GenderDefs);
    game->ClassDefs = game->RaceDefs = game->GenderDefs = nullptr;
    ShellTest::TearDown();
  }
  CGame* game = nullptr;
};

TEST_F(CharacterCreation, ThePointTotalMustBeSix) {
  game->CCPoints = 5;
  CPCObject* pc = nullptr;
  EXPECT_EQ(game->CreateCharacter(&pc), 0);
  EXPECT_EQ(pc, nullptr);
  EXPECT_TRUE(Shows(ui->MainTD, "ERROR (CreateCharacter): Invalid point total defined: 5"));
  EXPECT_EQ(game->CreateCharacter(nullptr), 0);
  EXPECT_TRUE(Shows(ui->MainTD, "ERROR (CreateCharacter): Missing param(s)"));
}

TEST_F(CharacterCreation, ThePromptInterfaceRestartsWhenThePointsRunOut) {
  // No template: the warning, then creation goes on. The instructions come
  // and go back to the menu; a class number of no class is asked again;
  // 3 3 3 3 use up 12 points, so 1 for WIS starts the attributes again.
  Keys(
      "key 2\nsnap help\nkey SPACE\nkey P\n"
      "type Ana\nkey RETURN\ntype 7\nkey RETURN\ntype 1\nkey RETURN\ntype 1\nkey RETURN\ntype 2\nkey RETURN\n"
      "type 3\nkey RETURN\ntype 3\nkey RETURN\ntype 3\nkey RETURN\ntype 3\nkey RETURN\ntype 1\nkey RETURN\n"
      "snap again\n"
      "type 2\nkey RETURN\ntype 2\nkey RETURN\ntype 2\nkey RETURN\ntype 2\nkey RETURN\ntype 2\nkey RETURN\n"
      "type 2\nkey RETURN\n");
  CPCObject* pc = nullptr;
  ASSERT_EQ(game->CreateCharacter(&pc), 1);
  ASSERT_NE(pc, nullptr);
  auto help = Snap("help");
  EXPECT_TRUE(Has(help, "PLAYER GENERATION QUICK INSTRUCTIONS"));
  EXPECT_TRUE(Has(help, "- Any attribute mistakes will restart all"));
  auto again = Snap("again");
  EXPECT_TRUE(Has(again, "Points spent exceeds maximum; please try again."));
  EXPECT_TRUE(Shows(ui->MainTD, "WARNING (LoadPCTemplate): Could not load PC template file; using internal defaults"));
  EXPECT_TRUE(Shows(ui->MainTD, "1-Fighter"));
  EXPECT_EQ(pc->BaseMoveTerrain, 5);
  EXPECT_STREQ(pc->Creature->Def->Name, "Ana");
  EXPECT_EQ(pc->ClassID, 1);  // 7 named no class: asked again
  EXPECT_EQ(pc->GenderID, 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(pc->Attributes[i], 2) << i;
  EXPECT_EQ(pc->Creature->Def->HP, 15);
  EXPECT_EQ(pc->BaseDDB, 2);  // STR 2 x 1.0; race dice 1 sides 4
  delete pc;
}

TEST_F(CharacterCreation, AnEmptyAnswerOrAnotherMenuKeyCancels) {
  const char* scripts[] = {
      "key X\n",
      "key P\nkey RETURN\n",
      "key P\ntype Ana\nkey RETURN\ntype 0\nkey RETURN\n",
      "key P\ntype Ana\nkey RETURN\ntype 1\nkey RETURN\ntype 1\nkey RETURN\ntype 1\nkey RETURN\nkey RETURN\n",
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    Keys(script);
    CPCObject* pc = nullptr;
    EXPECT_EQ(game->CreateCharacter(&pc), 2);
    EXPECT_EQ(pc, nullptr);
    EXPECT_EQ(GetCurrentTD(), ui->MainTD);
  }
}

}  // namespace
