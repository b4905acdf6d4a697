// The start menu's characters and party: character files by name, the
// gathering of the first party, and the roster.
#include <cstring>
#include <filesystem>

#include "data/characters/pc_file.h"
#include "support/host_runner.h"
#include "support/text_match.h"
#include "world/party_fixture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Has;

// Plays the start menu's character dialogs by loading the keystrokes first and then calling the
// dialog, and compares the printed lines, the files written and the party list left behind. The
// list is passed by address while members are added or removed, because the dialogs create it with
// the first member and set it to null with the last. Members stay with the list once added, while
// refused, removed and loaded ones belong to the test, which deletes them.
class StartMenuParty : public PartyTest {
 protected:
  void SetUp() override {
    PartyTest::SetUp();
    ASSERT_EQ(game->PrepNewGame(), 1);
    // The name takes 10 characters and its terminator, 11 of the 12 bytes. Character files are
    // checked against this ID on loading.
    game->ScenarioID = new char[12];
    std::strcpy(game->ScenarioID, "Drelm Demo");
    game->PartyMaxSize = 6;
    game->PartyInitialMax = 4;
  }
  // A start-menu list holding the named characters.
  CVPList* Gathered(const std::vector<const char*>& names) {
    // Starts from null, so the first add also covers making the list. The caller frees it.
    CVPList* list = nullptr;
    for (const char* name : names) EXPECT_EQ(game->UIPartyAddChar(&list, Member(name)), 1);
    return list;
  }
};

TEST_F(StartMenuParty, TheFirstPartyIsLimitedByTheSmallerMaximum) {
  CVPList* list = Gathered({"A", "B", "C", "D"});
  CPCObject* fifth = Member("E");
  ClearPrintedLines();
  EXPECT_EQ(game->UIPartyAddChar(&list, fifth), 0);
  EXPECT_EQ(PrintedLines(),
            std::vector<std::string>{"ERROR: Could not add new party member; max initial exceeded (4/4)"});
  // The refused member was not taken into the list, so it is still the test's to delete.
  delete fifth;
  // With the party gathered to its size the game starts without a question.
  Keys("key N\n");
  ClearPrintedLines();
  game->UIPartyStartGame(&list);
  EXPECT_FALSE(Has(PrintedLines(), "Warning: Your party"));
  FreePartyList(list);
}

TEST_F(StartMenuParty, AShortPartyAsksAndNoKeepsIt) {
  CVPList* list = Gathered({"A", "B"});
  Keys("key N\n");
  ClearPrintedLines();
  // Answering N returns 0 and leaves the list and both members in place, so the player can go on
  // gathering.
  EXPECT_EQ(game->UIPartyStartGame(&list), 0);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"Warning: Your party of 2 is less than the 4 allowed",
                                                      "Are you sure you wish to proceed? NO"}));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 2);
  FreePartyList(list);
}

TEST_F(StartMenuParty, CharacterFilesByName) {
  CPCObject* hero = Member("Hero");
  // A bare name lies in "save" and gets ".dat"; the path is printed.
  Keys("type hero\nkey RETURN\n");
  ClearPrintedLines();
  ASSERT_EQ(game->UISaveChar(hero), 1);
  const auto& saved = PrintedLines();
  ASSERT_GE(saved.size(), 2u);
  // The printed path has a backslash, while the file is found on disk as save/hero.dat.
  EXPECT_EQ(saved[saved.size() - 2], "save\\hero.dat");
  EXPECT_EQ(saved.back(), "Done");
  ASSERT_TRUE(fs::exists("save/hero.dat"));
  // A full path with an extension prints only "Done".
  Keys("type save\\other.dat\nkey RETURN\n");
  ClearPrintedLines();
  ASSERT_EQ(game->UISaveChar(hero), 1);
  const auto& full = PrintedLines();
  ASSERT_GE(full.size(), 2u);
  // Here the line before "Done" is the prompt with the typed text, which shows that no separate
  // path line was printed.
  EXPECT_EQ(full[full.size() - 2], "File? save\\other.dat");
  EXPECT_EQ(full.back(), "Done");
  // Overwriting asks.
  Keys("type hero\nkey RETURN\nkey Y\n");
  ClearPrintedLines();
  ASSERT_EQ(game->UISaveChar(hero), 1);
  EXPECT_TRUE(Has(PrintedLines(), "Save to: save\\hero.dat"));

  // Loading it back keeps the game's own character where it was.
  CPCObject* own = Member("Own");
  // The active character and party tile get known values first, so a load that disturbed either
  // would show.
  game->ActivePC = own;
  game->PartyTile = 9;
  CPCObject* loaded = nullptr;
  Keys("type hero\nkey RETURN\n");
  ASSERT_EQ(game->UILoadChar(&loaded), 1);
  ASSERT_NE(loaded, nullptr);
  EXPECT_STREQ(PartyMemberName(loaded), "Hero");
  EXPECT_EQ(game->ActivePC, own);
  EXPECT_EQ(game->PartyTile, 9);
  delete loaded;

  // Files of another scenario, without an ID, or missing are refused.
  ASSERT_EQ(SavePC(hero, "save\\other.dat", "Another"), 1);
  // A null ID writes a file without a scenario, which is refused with the same message as a wrong
  // one.
  ASSERT_EQ(SavePC(hero, "save\\none.dat", nullptr), 1);
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {{"other", "ERROR: Scenario mismatch of character"},
               {"none", "ERROR: Scenario mismatch of character"},
               {"missing", "File does not exit"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    loaded = nullptr;
    // SPACE passes the pause after the error, and the last RETURN gives an empty name, which
    // leaves the dialog.
    Keys(std::string("type ") + c.name + "\nkey RETURN\nkey SPACE\nkey RETURN\n");
    ClearPrintedLines();
    // Leaving without a character still returns 1, so only the null pointer tells that nothing was
    // loaded.
    EXPECT_EQ(game->UILoadChar(&loaded), 1);
    EXPECT_EQ(loaded, nullptr);
    EXPECT_TRUE(Has(PrintedLines(), c.message));
  }
  // Cleared before the delete so that the game does not keep a pointer to a freed character.
  game->ActivePC = nullptr;
  delete own;
  delete hero;
}

TEST_F(StartMenuParty, RemovingAndReordering) {
  CVPList* list = Gathered({"A"});
  CPCObject* removed = nullptr;
  Keys("type 1\nkey RETURN\nkey SPACE\n");
  ASSERT_EQ(game->UIPartyRemoveChar(&list, &removed), 1);
  EXPECT_EQ(list, nullptr);  // the only member gone: no list
  ASSERT_NE(removed, nullptr);
  EXPECT_STREQ(PartyMemberName(removed), "A");
  delete removed;

  list = Gathered({"A", "B", "C"});
  // Moves position 1 to position 3 and closes the gap: A, B, C becomes B, C, A, where a swap would
  // give C, B, A. The last RETURN, with nothing typed, ends the dialog.
  Keys("type 1\nkey RETURN\ntype 3\nkey RETURN\nkey RETURN\n");
  ASSERT_EQ(game->UIPartyReorder(list), 1);
  EXPECT_STREQ(PartyMemberName(GetPartyMemberAt(list, 1)), "B");
  EXPECT_STREQ(PartyMemberName(GetPartyMemberAt(list, 2)), "C");
  EXPECT_STREQ(PartyMemberName(GetPartyMemberAt(list, 3)), "A");
  FreePartyList(list);
}

TEST_F(StartMenuParty, TheRosterNumbersPadsCutsAndInvertsTheActiveName) {
  CTextDisplay roster;
  roster.SetWindow(gMainWindow, 0, 300);
  roster.SetSize(20, 16);
  ASSERT_EQ(roster.InitBuffer(20), 1);
  ASSERT_EQ(roster.SetDefaultFont(1, nullptr), 1);
  ASSERT_EQ(roster.CreateAttributes(), 1);
  game->PartyDisplay = &roster;
  const char* names[] = {"Ann", "Bob", "Cyd", "Dee", "Eve", "Fay", "Gus", "Hal", "Ivy", "Jo", "Kit", "Bartholomew"};
  std::vector<std::string> list(names, names + 12);
  // Growing the list to 16 leaves positions 13 to 15 as empty names, which Party turns into empty
  // slots, with Pip behind them at 16.
  list.resize(16);
  list[15] = "Pip";
  Party(16, list);
  game->ActivePC = At(12);
  ASSERT_EQ(game->PDispUpdate(), 1);
  const std::vector<std::string> text = roster.GetRingText();
  ASSERT_GE(text.size(), 13u);
  // Positions 1 to 9 show a digit and 10 to 12 the letters A to C, while position 16 gets blanks.
  // Empty slots take no line, so Pip follows directly on the thirteenth. Names are cut to eight
  // characters, as in "Bartholo".
  EXPECT_EQ(std::vector<std::string>(text.begin(), text.begin() + 13),
            (std::vector<std::string>{"1 Ann", "2 Bob", "3 Cyd", "4 Dee", "5 Eve", "6 Fay", "7 Gus", "8 Hal", "9 Ivy",
                                      "A Jo", "B Kit", "C Bartholo", "  Pip"}));
  // The active name: inverted from its first character, back after its eighth.
  for (int line = 0; line < 13; ++line) {
    SCOPED_TRACE(line);
    // Attributes lie line by line, 20 to a line, and a 1 marks a place where inversion switches.
    // Line index 11 therefore has one at 222, under the first letter, and one at 230, just past
    // the eighth.
    EXPECT_EQ(roster.attributes[static_cast<size_t>(line) * 20 + 2], line == 11 ? 1 : 0);
    EXPECT_EQ(roster.attributes[static_cast<size_t>(line) * 20 + 10], line == 11 ? 1 : 0);
  }
  // The roster is a local object, so the game must let go of it before the test returns.
  game->PartyDisplay = nullptr;
}

}  // namespace
