// The start menu's character-creation menu: the lines it offers, its questions, its help and leaving it.
#include <gtest/gtest.h>

#include <cstring>

#include "shell/game_ui.h"
#include "shell_fixture.h"

namespace {

// Drives the character-creation menu with keystrokes queued in advance and checks the screens
// captured on the way. Keys must come before CharacterCreationMenu, which consumes them as it
// runs; Snap then fetches a screen by the name its snap entry gave. Each queue ends with a key
// that leaves the menu. Leaving destroys the game, so the game pointer is stale afterwards and a
// test that loops has to enter a new one.
class CharacterMenuTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Start();
    game = EnterGame(kUIModeStartMenu);
  }
  void GiveScenarioID() {
    // Five chars hold the four letters and the terminating zero. The game keeps the raw pointer,
    // so call this once per game: a second call would overwrite it.
    game->ScenarioID = new char[5];
    std::strcpy(game->ScenarioID, "DEMO");
  }
  CGame* game = nullptr;
};

// Without a scenario ID neither C nor L may show; the shorter C text in the hidden list also
// matches the longer "and save" wording, so it rules out both.
TEST_F(CharacterMenuTest, TheMenuOffersWhatTheScenarioAllows) {
  struct Case {
    bool scenarioID;
    const std::vector<const char*> shown, hidden;
  } cases[] = {
      {false,
       {"Character Creation", "1: Create character and start new game", "F1: Quick help", "(ENTER or ESC to cancel)",
        "CHOICE:"},
       {"C: Create current character", "L: Load current character", "N: Start", "S: Save", "Z: Stats", "PL: ", "PA: "}},
      {true,
       {"C: Create current character and save", "L: Load current character"},
       {"N: Start", "S: Save", "Z: Stats", "PL: ", "PA: ", "PR: ", "PO: ", "PZ: "}},
  };
  for (const Case& c : cases) {
    if (c.scenarioID) GiveScenarioID();
    // A party size is set in both cases, so the PL and PA lines must stay hidden even where a
    // party is allowed.
    game->PartyMaxSize = 4;
    Keys(std::string("snap menu") + (c.scenarioID ? "2" : "1") + "\nkey ESCAPE\n");
    ASSERT_EQ(ui->CharacterCreationMenu(), 1);
    auto menu = Snap(std::string("menu") + (c.scenarioID ? "2" : "1"));
    for (const char* line : c.shown) EXPECT_TRUE(Has(menu, line)) << line;
    for (const char* line : c.hidden) EXPECT_FALSE(Has(menu, line)) << line;
    game = EnterGame(kUIModeStartMenu);  // leaving tore the game down
  }
}

TEST_F(CharacterMenuTest, LeavingTearsTheGameDownAndRedrawsTheStartScreen) {
  Keys("key RETURN\n");
  ASSERT_EQ(ui->CharacterCreationMenu(), 1);
  EXPECT_EQ(ui->Game, nullptr);
  EXPECT_EQ(GetCurrentTD(), ui->FSTD);
  EXPECT_TRUE(Shows(ui->FSTD, "1: Start new game (default character)"));
}

// The 3 in the warning comes from PartyInitialMax, not from the maximum of 4. Answering N returns
// to the menu, which is why ESCAPE is still needed to end the call.
TEST_F(CharacterMenuTest, StartingAloneWhereAPartyIsAllowedAsksFirst) {
  game->PartyMaxSize = 4;
  game->PartyInitialMax = 3;
  Keys("key 1\nsnap asked\nkey N\nsnap stayed\nkey ESCAPE\n");
  ui->CharacterCreationMenu();
  auto asked = Snap("asked");
  EXPECT_TRUE(Has(asked, "Warning: This will start with a singular character but a party of 3 is allowed."));
  EXPECT_TRUE(Has(asked, "Are you sure you wish to proceed?"));
  auto stayed = Snap("stayed");
  EXPECT_TRUE(Has(stayed, "Character Creation"));
  EXPECT_FALSE(Has(stayed, "NewGameCreateChar"));
}

TEST_F(CharacterMenuTest, StartingANewGameWithACreatedCharacter) {
  // The creation offers its interfaces; any other key cancels it and the
  // current save stays as it was.
  game->CCPoints = 12;
  // No party size is set here, so 1 leads straight to the interface choice without the warning. X
  // cancels it, SPACE passes the notice and ESCAPE leaves the menu.
  Keys("key 1\nsnap choice\nkey X\nsnap cancelled\nkey SPACE\nkey ESCAPE\n");
  ui->CharacterCreationMenu();
  auto choice = Snap("choice");
  EXPECT_TRUE(Has(choice, "Character Creation"));
  EXPECT_TRUE(Has(choice, "P: Prompt interface"));
  EXPECT_TRUE(Has(choice, "CHOICE:"));
  EXPECT_TRUE(Has(Snap("cancelled"), "Canceled"));
}

TEST_F(CharacterMenuTest, CreatingACharacterThatWasCancelled) {
  GiveScenarioID();
  Keys("key C\nsnap cancelled\nkey SPACE\nkey ESCAPE\n");
  ui->CharacterCreationMenu();
  auto cancelled = Snap("cancelled");
  EXPECT_TRUE(Has(cancelled, "UICreateChar"));
  EXPECT_TRUE(Has(cancelled, "Canceled"));
  EXPECT_TRUE(Has(cancelled, "[Press any key to continue]"));
}

TEST_F(CharacterMenuTest, GuardedKeysDoNothingWithoutTheirLine) {
  // C and L need a scenario ID, P a party, N, S and Z a character.
  Keys("snap before\nkey C\nkey L\nkey P\nkey N\nkey S\nkey Z\nsnap after\nkey ESCAPE\n");
  ui->CharacterCreationMenu();
  // Comparing the whole screens catches a guarded key that opens a prompt or prints a message.
  EXPECT_EQ(Snap("before"), Snap("after"));
}

TEST_F(CharacterMenuTest, TheHelp) {
  struct Case {
    bool scenarioID;
    int partyMax, initial;
    const char* line;
  } cases[] = {
      {false, 0, 0, "this scenario not one of them.  Therefore, please use option 1 to proceed."},
      {true, 0, 0, "This scenario allows a singular character only (no party)"},
      {true, 4, 3, "This scenario allows a party (size of 3)"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // The null check keeps an ID already set from being overwritten.
    if (c.scenarioID && !game->ScenarioID) GiveScenarioID();
    game->PartyMaxSize = static_cast<uint8_t>(c.partyMax);
    game->PartyInitialMax = static_cast<uint8_t>(c.initial);
    std::string name = "help" + std::to_string(++n);
    Keys("key F1\nsnap " + name + "\nkey SPACE\nkey ESCAPE\n");
    ui->CharacterCreationMenu();
    auto help = Snap(name);
    EXPECT_TRUE(Has(help, c.line)) << c.line;
    EXPECT_TRUE(Has(help, "Please refer to the documentation for more information."));
    EXPECT_TRUE(Has(help, "[Press any key to continue]"));
    game = EnterGame(kUIModeStartMenu);
  }
}

}  // namespace
