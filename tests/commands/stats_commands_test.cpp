// The statistics pages on the full-screen display, the detailed list and the
// inventory list, on the demo's character.
#include "world/view/stats_commands.h"

#include <string>
#include <vector>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "framework/text/messages.h"
#include "framework/text/text_input.h"
#include "shell/demo_play_fixture.h"
#include "world/party/party_list.h"

namespace {

using testsupport::Has;

// Fixture for the statistics pages of the demo's character. Page() draws one layout at one width
// and returns its rows.
class StatsCommands : public DemoPlayTest {
 protected:
  // The full-screen display's rows while the page waits for its first key
  // (the keys that follow answer the later waits).
  std::vector<std::string> Page(uint8_t layout, int columns, const std::string& keys = "key SPACE\n") {
    CTextDisplay* fs = game->FSTextDisplay;
    // The width is a parameter because the rows are laid out by it; the height stays at 30 rows
    // for each page.
    EXPECT_TRUE(fs->Resize(static_cast<int16_t>(columns), 30));
    game->StatsLayout = layout;
    // The script is queued before Stats is called, because the page waits for its keys inside that
    // call.
    Keys("snap page\n" + keys);
    EXPECT_EQ(game->Stats(), 1);
    return fs->GetRingText();
  }
  CPCObject* ActivePC() { return game->ActivePC; }
};

TEST_F(StatsCommands, TheFirstLayoutsRowsAt40And80Columns) {
  // These rows are the same at both widths; the rows whose right-hand column moves are listed once
  // for each width.
  const std::vector<std::string> head = {"Aldric", "A level 1 None None None", ""};
  const std::vector<std::string> at40 = {"WEAPON: Hands              TORCHES-3",
                                         "ARMOUR: Pilot Suit            KEYS-1",
                                         " SPELL: None                 TOOLS-1",
                                         "",
                                         "STRENGTH-22    STAMINA-22      WISDOM-20",
                                         " AGILITY-22   CHARISMA-20      INTEL.-20",
                                         "",
                                         "WEAPONS:",
                                         "ARMOUR: Leather Armor-1 Pilot Suit-1"};
  // The ITEMS row ends in Saddle because it is full there: the text up to that word is exactly 80
  // characters long.
  const std::vector<std::string> at80 = {
      "WEAPON: Hands                                                      TORCHES-3",
      "ARMOUR: Pilot Suit                                                    KEYS-1",
      " SPELL: None                                                         TOOLS-1",
      "",
      "STRENGTH-22                        STAMINA-22                          WISDOM-20",
      " AGILITY-22                       CHARISMA-20                          INTEL.-20",
      "",
      "WEAPONS:",
      "ARMOUR: Leather Armor-1 Pilot Suit-1",
      "SPELLS: Scroll of Light-2 Wand of Sparks-5",
      "ITEMS: Iron Key-1 Arrow-20 Gold Coin-25 Bread-30 Torch-3 Antidote Charm-1 Saddle"};
  for (int columns : {40, 80}) {
    SCOPED_TRACE(columns);
    std::vector<std::string> want = head;
    for (const std::string& row : columns == 40 ? at40 : at80) want.push_back(row);
    std::vector<std::string> rows = Page(0, columns);
    // Cuts off the rows below those of interest. A page that is too short is padded with empty
    // rows instead, and the comparison then fails because the last wanted row has text.
    rows.resize(want.size());
    EXPECT_EQ(rows, want);
  }
}

TEST_F(StatsCommands, TheSecondLayoutsRowsAt40And80Columns) {
  game->EncumbranceOn = 1;
  me->Def->Range = 1;  // no RANGE line: the weight goes on the attack line
  // Weights are kept in thousandths. The page shows whole units, so 12500 of 100000 becomes
  // 12/100; the detailed list shows the same weight as 12.5.
  ActivePC()->Weight = 12500;
  ActivePC()->MaxWeight = 100000;
  std::vector<std::string> rows = Page(1, 40);
  // In the attack row the weight is set against the right edge. Its 14 characters begin after the
  // first 26 of 40, while the attack text has 27, so the closing bracket is overwritten.
  const std::vector<std::string> want40 = {"Aldric",
                                           "None None None            LVL: 1  EXP: 0",
                                           "HP: 20/20  CONDITION: GOOD",
                                           "AC: 32  ATTACK: 22 (1d4+22WEIGHT: 12/100",  // written over the line's end
                                           "",
                                           "WEAPON: Hands                GOLD: 25",
                                           "ARMOUR: Pilot Suit           FOOD: 30",
                                           "                          TORCHES: 3",
                                           "STRENGTH: 22  AGILITY: 22    STAMINA: 22",
                                           "  INTEL.: 20   WISDOM: 20   CHARISMA: 20",
                                           "",
                                           "WEAPONS:"};
  rows.resize(want40.size());
  EXPECT_EQ(rows, want40);
  // A delay brings the RANGE line back; without encumbrance no weight.
  game->EncumbranceOn = 0;
  // The range is still 1, so the delay alone is what makes the RANGE line appear. With that line
  // present the rows below it stand one lower.
  me->Def->AttackDelay = 1;
  rows = Page(1, 80);
  const std::vector<std::string> want80 = {
      "Aldric",
      "None None None                                                    LVL: 1  EXP: 0",
      "HP: 20/20  CONDITION: GOOD",
      "AC: 32  ATTACK: 22 (1d4+22)",
      "RANGE: 1  DELAY: 1",
      "",
      "WEAPON: Hands                                                        GOLD: 25",
      "ARMOUR: Pilot Suit                                                   FOOD: 30",
      "                                                                  TORCHES: 3",
      "STRENGTH: 22                      AGILITY: 22                        STAMINA: 22",
      "  INTEL.: 20                       WISDOM: 20                       CHARISMA: 20"};
  rows.resize(want80.size());
  EXPECT_EQ(rows, want80);
}

TEST_F(StatsCommands, AloneAnyKeyClosesThePageAndEverythingComesBack) {
  // In a larger party these keys turn to another page. With one character there is nowhere to go,
  // so each of them closes the page.
  for (const char* key : {"key LEFT\n", "key RIGHT\n", "key P\n", "key 2\n"}) {
    SCOPED_TRACE(key);
    // The Q is a marker: it must still be in the queue after Stats returns, which proves that the
    // page read a single key.
    Keys(std::string(key) + "key Q\n");
    EXPECT_EQ(game->Stats(), 1);
    EXPECT_EQ(ui->UIControl->UIMode, kUIModeOverhead);
    // The page draws on the full-screen display, so the main text display has to be made current
    // again or later output would go to the wrong one.
    EXPECT_EQ(GetCurrentTD(), game->MainTextDisplay);
    EXPECT_EQ(WaitInputKey(), 'Q');  // the page took one key
  }
  // Layouts 0 and 1 are drawn in the tests above; 2 is refused with a message and a result of 0.
  game->StatsLayout = 2;
  EXPECT_EQ(game->Stats(), 0);
  EXPECT_TRUE(Has(Printed(), "ERROR (Stats): Invalid type 2"));
  EXPECT_EQ(game->StatsFS(0, nullptr), 0);
  EXPECT_TRUE(Has(Printed(), "ERROR (StatsFS): Missing param(s)"));
}

TEST_F(StatsCommands, ThePartyPageAndTheMembersFormARing) {
  // A party of the hero, Ann and Bob.
  CPCObject* hero = game->ActivePC;
  // The demo's own list is kept aside and put back at the end, because the fixture still needs it.
  CVPList* before = game->PartyList;
  game->PartyList = new CVPList;
  ASSERT_EQ(game->PartyList->Init(3), 1);
  // The hero is borrowed from the demo and takes position 1. The two new characters belong to the
  // test and go to positions 2 and 3.
  game->PartyList->Set(1, hero);
  for (int i = 0; i < 2; ++i) {
    auto* pc = new CPCObject;
    ASSERT_EQ(pc->Init(), 1);
    // A character's name is stored in the definition of its creature, so it is set there.
    SetOwnedString(&pc->Creature->Def->Name, i == 0 ? "Ann" : "Bob");
    game->PartyList->Set(i + 2, pc);
  }
  // The ring runs party page, Aldric, Ann, Bob and round again, and the display opens on Aldric.
  // In the third case P leaves him for the party page, Left goes to Bob, P returns to the party
  // page, and the second P repeats Left and reaches Bob again.
  struct Case {
    const char* keys;
    std::vector<std::string> firstRows;  // of the page after each key
  } cases[] = {
      // Right from the third member shows the party page, then the first.
      {"key RIGHT\nkey RIGHT\nkey RIGHT\nkey RIGHT\n", {"Ann", "Bob", "PARTY", "Aldric"}},
      // Left from the first shows the party page, then the last.
      {"key LEFT\nkey LEFT\n", {"Active: Aldric", "Bob"}},
      // P shows the party page, P again repeats the last arrow.
      {"key P\nkey LEFT\nkey P\nkey P\n", {"PARTY", "Bob", "PARTY", "Bob"}},
      {"key 3\nkey 1\n", {"Bob", "Aldric"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    std::string script;
    std::string keys = c.keys;
    int n = 0;
    // Puts a snapshot after each key, so that page n can be looked at later as "pn". For example,
    // "key 3, key 1" becomes key 3, snap p0, key 1, snap p1.
    for (size_t start = 0; start < keys.size(); ++n) {
      // Each key string has to end in a newline. Without one, find gives npos, end + 1 wraps round
      // to 0 and the loop starts over without end.
      const size_t end = keys.find('\n', start);
      script += keys.substr(start, end - start + 1) + "snap p" + std::to_string(n) + "\n";
      start = end + 1;
    }
    // The party has three members, so 7 closes the page and the Q behind it is left for the check
    // that nothing more was read.
    Keys(script + "key 7\nkey Q\n");  // no seventh member: the page closes
    EXPECT_EQ(game->Stats(), 1);
    EXPECT_EQ(WaitInputKey(), 'Q');
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(Has(Snap("p" + std::to_string(i)), c.firstRows[static_cast<size_t>(i)]));
    }
  }
  // Freeing the list frees its members too. The hero belongs to the demo, so he is taken out
  // first.
  game->PartyList->Set(1, nullptr);
  FreePartyList(game->PartyList);
  game->PartyList = before;
}

TEST_F(StatsCommands, TheDetailedListAndTheInventoryList) {
  game->EncumbranceOn = 1;
  // The same weights as on the second layout, but the list keeps the fraction and shows 12.5/100
  // where the page shows 12/100.
  ActivePC()->Weight = 12500;
  ActivePC()->MaxWeight = 100000;
  EXPECT_EQ(game->StatsList(), 1);
  const std::vector<std::string> list = Printed();
  // The whole list is compared, so its order and its blank lines count as well. The range line is
  // printed here even though the delay is 0, unlike on the page, which leaves it out for a range
  // of 1 without a delay.
  const std::vector<std::string> want = {"Stats:",
                                         "",
                                         "Name: Aldric",
                                         "Class: None",
                                         "Race: None",
                                         "Gender: None",
                                         "Condition: GOOD",
                                         "HP: 20/20",
                                         "LVL and XP: 1 0",
                                         "Attributes: 22 22 22 20 20 20",
                                         "AC: 32  Attack: 22 (1d4+22)",
                                         "Range: 5  Delay: 0",
                                         "Saves: 24 24 22",
                                         "Weight: 12.5/100",
                                         "Weapon: Hands",
                                         "Armor: Pilot Suit",
                                         "",
                                         "CMD:"};
  EXPECT_EQ(list, want);
  EXPECT_EQ(game->InventoryListCmd(), 1);
  const std::vector<std::string> inventory = Printed();
  // The inventory list is checked for just its weight line and the closing prompt; the items
  // themselves are not compared.
  EXPECT_TRUE(Has(inventory, "Weight: 12.5/100"));
  EXPECT_EQ(inventory.back(), "CMD:");
}

}  // namespace
