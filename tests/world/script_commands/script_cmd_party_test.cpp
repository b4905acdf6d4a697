// PartyIterator and Party: a block run for each member, and the scripts'
// management of the party, on a party of three.
#include "data/characters/pc_file.h"
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/b_list.h"
#include "world/script_party_fixture.h"

namespace {

using testsupport::Has;

// The party has four places and three members, so exactly one more character can join before it is
// full. Bob and Cyd get columns of their own, which lets a move or a cell lookup tell them apart.
class PartyScripts : public ScriptPartyTest {
 protected:
  void SetUp() override {
    ScriptPartyTest::SetUp();
    Enter();
    Party(4, {"Ann", "Bob", "Cyd"});
    C(2)->X = 3;
    C(3)->X = 4;
  }
  // The walk: each member made active prints its name.
  const std::vector<std::string> walk = {"10 PartyIterator -INIT", "20 PartyIterator -ETAG N60 -PNAME",
                                         "30 CM \"now \" -PCNAME -NL", "50 GOTO 20", "60 CM \"done \" -PCNAME -NL"};
};

TEST_F(PartyScripts, TheWalkRunsTheBlockForEachMemberOnTheMap) {
  struct Case {
    const char* what;
    // Positions count from 1 in party order, which leaves 0 free to mean that the step is skipped.
    int dead, offMap;  // party positions, 0 for none
    std::vector<std::string> printed;
  };
  const Case cases[] = {
      {"all three", 0, 0, {"Ann:", "now Ann", "Bob:", "now Bob", "Cyd:", "now Cyd", "Ann:", "done Ann"}},
      {"one dead, one off the map", 2, 3, {"Ann:", "now Ann", "done Ann"}},
      {"the start character dead", 1, 0, {"Bob:", "now Bob", "Cyd:", "now Cyd", "Bob:", "TURN: Bob", "done Bob"}},
  };
  for (const Case& c : cases) {
    // Every case harms the party in its own way, so each one gets a newly built game.
    SetUp();
    if (c.dead) C(c.dead)->CurHP = 0;
    if (c.offMap) C(c.offMap)->State = 1;
    // Taken before the run, because the dead start character loses the active role during it.
    // Comparing pointers afterwards shows that the same list was handed over, not a copy with
    // equal contents.
    CBList* annFlags = At(1)->FlagList;
    EXPECT_EQ(Run(walk), 1) << c.what;
    EXPECT_EQ(Lines(), c.printed) << c.what;
    EXPECT_FALSE(game->ScriptObject.IsSet()) << c.what;
    // Only the case with Ann dead ends on Bob. There the walk cannot give the role back to her,
    // and Bob stays active after the script.
    if (c.printed.back() == "done Bob") {
      EXPECT_EQ(game->ActivePC, At(2));
      EXPECT_EQ(At(2)->FlagList, annFlags);  // the flags go with the active character
    }
    TearDown();
  }
  // The loop ended with a TearDown, and the framework runs one more after the body; this gives it
  // a game to take down.
  SetUp();
}

TEST_F(PartyScripts, TheWalkAloneASplitPartyAndItsFailures) {
  // A split party walks only the start character.
  game->PartySplit = 1;
  EXPECT_EQ(Run({"10 PartyIterator -INIT", "20 PartyIterator -ETAG N60 -CHECKSPLIT -PNAME",
                 "30 CM \"now \" -PCNAME -NL", "50 GOTO 20", "60 M \"done\""}),
            1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Ann:", "now Ann", "done"}));
  game->PartySplit = 0;

  // The earlier walk ran to its end and released its record, so a step without -INIT finds nothing
  // to continue.
  EXPECT_EQ(Run({"20 PartyIterator -ETAG 60"}), 0);
  EXPECT_EQ(Lines(), Failed("SCRIPT ERROR (PartyIterator): Could not get iterator object", 0));
  // A walk without its end tag comes back to the start and fails.
  EXPECT_EQ(Run({"10 PartyIterator -INIT", "20 PartyIterator -CHECKSPLIT", "50 GOTO 20"}), 0);
  EXPECT_EQ(Lines(), Failed("SCRIPT ERROR (PartyIterator -ETAG): Argument underrun", 1));
  EXPECT_EQ(game->ActivePC, At(1));
  EXPECT_FALSE(game->ScriptObject.IsSet());
  EXPECT_EQ(Run({"10 PartyIterator -ETAG"}), 0);
  EXPECT_EQ(Lines(), Failed("SCRIPT ERROR (PartyIterator -ETAG): Argument underrun", 0));
  EXPECT_EQ(Run({"10 PartyIterator -INIT -X"}), 0);
  EXPECT_EQ(Lines(), Failed("SCRIPT ERROR (PartyIterator): Invalid option: -X", 0));
  // A walk left by BREAK keeps its record until the next start or the end
  // of the game, which frees it.
  EXPECT_EQ(Run({"10 PartyIterator -INIT", "20 PartyIterator -ETAG 60", "30 BREAK", "60 BREAK"}), 1);
  EXPECT_TRUE(game->ScriptObject.IsSet());
  EXPECT_EQ(Run({"10 PartyIterator -INIT"}), 1);
}

TEST_F(PartyScripts, OneCharacterWithoutAParty) {
  // The party owns its members, so the old active character must not be used after this. A new one
  // is set before any script runs.
  FreePartyList(game->PartyList);
  game->PartyList = nullptr;
  game->ActivePC = Member("Solo");
  EXPECT_EQ(Run(walk), 1);
  // Without a party the block still runs once, for the active character, but -PNAME adds no name
  // row.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"now Solo", "done Solo"}));
  // -CHECK with "!" jumps only without a party; -ADDPC makes one.
  EXPECT_EQ(Run({"10 Party -CHECK !30", "20 M \"party\"", "25 BREAK", "30 M \"alone\""}), 1);
  EXPECT_EQ(Lines(), std::vector<std::string>{"alone"});
}

TEST_F(PartyScripts, PickingAndActingOnMembers) {
  struct Case {
    std::vector<std::string> lines;
    std::string keys;
    std::vector<std::string> printed;
  };
  // Options run from left to right, and a jump leaves the rest of the line unread. With -CHECKID 9
  // 30 and -CHECKPC 30, a jump from either would print "wrong", so "active" shows that both fell
  // through. Key 3 picks Cyd directly, while key 0 first lists the members and then asks for a
  // number.
  const Case cases[] = {
      {{"10 Party -PNAME -CHECK N30", "20 M \"none\"", "30 M \"party\""}, "", {"Ann:", "party"}},
      {{"10 Party -CHECK !30", "20 M \"party\"", "25 BREAK", "30 M \"alone\""}, "", {"party"}},
      {{"10 Party -CHECKSPLIT STOP -PNAME"}, "", {"Ann:"}},
      {{"10 Party -CHECKID 9 30 -CHECKPC 30 -GETACHAR -CHECKISACHAR 40", "20 BREAK", "30 M \"wrong\"", "35 BREAK",
        "40 M \"active\""},
       "",
       {"active"}},
      {{"10 Party -SELECT -SETACHAR -PNAME"}, "key 3\n", {"3", "Cyd:"}},
      {{"10 Party -SELECT -SETACHAR -PNAME"},
       "key 0\ntype 2\nkey RETURN\n",
       {"", "1: Ann", "2: Bob", "3: Cyd", "Which? 2", "Bob:"}},
      {{"10 Party -CHECKITEM 1 5 30", "20 M \"short\"", "25 BREAK", "30 M \"enough\""}, "", {"short"}},
      {{"10 Party -GETACHAR -CHARDEATHMESSAGE -PNAME"}, "", {}},
  };
  for (const Case& c : cases) {
    // The -SELECT cases leave Cyd or Bob active; each case has to start from Ann.
    game->ActivePC = At(1);
    if (!c.keys.empty()) Keys(c.keys);
    EXPECT_EQ(Run(c.lines), 1) << c.lines[0];
    EXPECT_EQ(Lines(), c.printed) << c.lines[0];
  }
  // A member without hit points.
  C(2)->CurHP = 0;
  game->ActivePC = At(2);
  EXPECT_EQ(Run({"10 Party -GETACHAR -CHECKPCDEAD N100 -PNAME", "20 M \"alive\"",
                 "100 Party -GETACHAR "
                 "-CHARDEATHMESSAGE -SETUPCHARDEATH"}),
            1);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Bob is dead!"});
  EXPECT_EQ(C(2)->State, 1);
  // -TARGETTOACHAR takes a party member only.
  game->ActivePC = At(1);
  // The stranger never joins the party, so the test keeps ownership and deletes it at the end.
  // Naming an outsider is no script error: the run returns 1 and Ann stays active.
  CPCObject* stranger = Member("Stranger");
  game->ScriptObject.Set(ScriptObjectKind::Character, stranger);
  EXPECT_EQ(Run({"10 Party -TARGETTOACHAR"}), 1);
  EXPECT_EQ(game->ActivePC, At(1));
  game->ScriptObject.Set(ScriptObjectKind::Character, At(3));
  EXPECT_EQ(Run({"10 Party -TARGETTOACHAR"}), 1);
  EXPECT_EQ(game->ActivePC, At(3));
  game->ScriptObject.Clear();
  delete stranger;
}

TEST_F(PartyScripts, AddingCharacters) {
  CPCObject* hero = Member("Hero");
  ASSERT_EQ(SavePC(hero, "DATA1\\hero.dat", nullptr), 1);
  delete hero;
  EXPECT_EQ(Run({"10 Party -ADDPC hero.dat 7 -UISETACHAR"}), 1);
  ASSERT_NE(At(4), nullptr);
  EXPECT_STREQ(PartyMemberName(At(4)), "Hero");
  EXPECT_EQ(At(4)->PCID, 7);
  EXPECT_EQ(game->ActivePC, At(4));
  EXPECT_STREQ(PartyMemberName(At(1)), "Ann");  // the load kept the others
  // The party is full now.
  game->ActivePC = At(1);
  EXPECT_EQ(Run({"10 Party -ADDPC hero.dat 8", "20 CheckState INC 40", "30 M \"complete\"", "35 BREAK",
                 "40 M \"incomplete\""}),
            1);
  const std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 2u);
  // Only the last two rows are compared, since the load may print rows of its own; the size check
  // above keeps end() - 2 inside the vector.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
            (std::vector<std::string>{"PARTY SYSTEM: Failed to add new character.  If you have reached "
                                      "this scenario's party maximum (4), you may be able to remove a "
                                      "character and try again.",
                                      "incomplete"}));
  EXPECT_EQ(game->ActivePC, At(1));
  struct Case {
    std::string line;
    std::string error;
  };
  // The party is still full here, yet each line reports its own error: arguments and file are
  // dealt with before a free place is looked for.
  const Case cases[] = {
      {"10 Party -ADDPC hero.dat", "SCRIPT ERROR (Party -ADDPC): Argument underrun"},
      {"10 Party -ADDPC hero.dat 0", "SCRIPT ERROR (Party -ADDPC): An ID is required"},
      {"10 Party -ADDPC ..\\..\\hero.dat 3", "SCRIPT ERROR (Party -ADDPC): Failed to load ..\\..\\hero.dat"},
      {"10 Party -ADDPC nobody.dat 3", "SCRIPT ERROR (Party -ADDPC): Failed to load nobody.dat"},
      {"10 Party -Foo", "SCRIPT ERROR (Party): Invalid option: -Foo"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run({c.line}), 0) << c.line;
    EXPECT_TRUE(Has(Lines(), c.error)) << c.line;
  }
  // SAVED without the creature the script is about stops quietly.
  game->ScriptTarget = nullptr;
  EXPECT_EQ(Run({"10 Party -ADDPC SAVED 3"}), 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{"ERROR (RunScript): Could not run script"});
}

// The pointer and the kOwnsPCObject flag must change together, since they say who frees the
// character. Joining clears both and the party takes over; a refusal leaves both as they were.
TEST_F(PartyScripts, ASavedCharacterThatCannotJoinGoesBackToItsDefinition) {
  CGCreatureDef def;
  CGCreature creature;
  creature.Def = &def;
  game->ScriptTarget = &creature;
  CPCObject* eve = Member("Eve");
  def.PCObject = eve;
  def.DefFlags |= CGCreatureDef::kOwnsPCObject;
  EXPECT_EQ(Run({"10 Party -ADDPC SAVED 5"}), 1);
  EXPECT_EQ(At(4), eve);
  EXPECT_EQ(At(4)->PCID, 5);
  EXPECT_EQ(def.PCObject, nullptr);
  EXPECT_EQ(def.DefFlags & CGCreatureDef::kOwnsPCObject, 0);
  // The party is full: the next one stays with its definition.
  CPCObject* fay = Member("Fay");
  def.PCObject = fay;
  def.DefFlags |= CGCreatureDef::kOwnsPCObject;
  EXPECT_EQ(Run({"10 Party -ADDPC SAVED 6"}), 1);
  EXPECT_TRUE(Has(Lines(), "PARTY SYSTEM: Failed to add new character."));
  EXPECT_EQ(def.PCObject, fay);
  EXPECT_NE(def.DefFlags & CGCreatureDef::kOwnsPCObject, 0);
  // The creature is a local of this test, so the game must let go of it before it goes out of
  // scope.
  game->ScriptTarget = nullptr;
  creature.Def = nullptr;  // the definition is the test's
}

TEST_F(PartyScripts, PlacesAndCellsAreTestedBeforeAnyoneMoves) {
  game->PartyX = 2;
  game->PartyY = 2;
  // -STARTCHAR 2 hands out the pairs from Bob on: 10 11 to him, 12 13 to Cyd. Ann stays at 2 2.
  EXPECT_EQ(Run({"5 Def 10 11 12 13", "10 Party -STARTCHAR 2 -MOVEBYDEF 5"}), 1);
  EXPECT_EQ(C(2)->X, 10);
  EXPECT_EQ(C(2)->Y, 11);
  EXPECT_EQ(C(3)->X, 12);
  EXPECT_EQ(C(3)->Y, 13);
  EXPECT_EQ(Run({"5 Def 1 1 2 2 3", "10 Party -MOVEBYDEF 5"}), 0);
  EXPECT_EQ(Lines(), Failed("SCRIPT ERROR (Party -MOVEBYDEF): Low or uneven number of args: 5", 1));
  // The first pair, 1 1, is valid. Had members been moved while the pairs were read, Ann would
  // already stand in column 1.
  EXPECT_EQ(Run({"5 Def 1 1 25 2", "10 Party -MOVEBYDEF 5"}), 0);
  EXPECT_EQ(Lines(), Failed("SCRIPT ERROR (Party -MOVEBYDEF): Invalid position 25 2", 1));
  EXPECT_EQ(C(1)->X, 2);  // nobody moved
  EXPECT_EQ(Run({"10 Party -MOVEBYDEF 99"}), 0);
  EXPECT_EQ(Lines(), Failed("SCRIPT ERROR (Party -MOVEBYDEF): Invalid DEF tag 99", 0));

  // -SWAPPOS P2: Ann (active, at the party's cell) and Bob change places.
  EXPECT_EQ(Run({"10 Party -GETACHAR -SWAPPOS P2"}), 1);
  EXPECT_EQ(C(1)->X, 10);
  EXPECT_EQ(C(1)->Y, 11);
  EXPECT_EQ(C(2)->X, 2);
  EXPECT_EQ(C(2)->Y, 2);
  // The party's cell follows the active character, so it takes Bob's old place together with Ann.
  EXPECT_EQ(game->PartyX, 10);
  EXPECT_EQ(game->PartyY, 11);
  EXPECT_EQ(Run({"10 Party -GETACHAR -SWAPPOS 5 -1"}), 0);
  EXPECT_EQ(Lines(), Failed("SCRIPT ERROR (Party -SWAPPOS): Invalid position 5 -1", 0));
  EXPECT_EQ(game->PartyX, 10);
  EXPECT_EQ(Run({"10 Party -GETACHAR -SWAPPOS 5"}), 0);
  EXPECT_EQ(Lines(), Failed("SCRIPT ERROR (Party -SWAPPOS): Argument underrun", 0));
  // The lead of the party by the rule, and the member at the target cell.
  game->ScriptObjectX = 2;
  game->ScriptObjectY = 2;
  EXPECT_EQ(Run({"10 Party -GETTARGETPOSPC -SETACHAR -PNAME"}), 1);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Bob:"});
  EXPECT_EQ(Run({"10 Party -SETAMOUNT"}), 1);
  EXPECT_EQ(game->ScriptValue2, 3u);
  EXPECT_EQ(Run({"10 Party -SETSPLIT ALWAYS"}), 1);
  // ALWAYS is stored as 3 in the map's data, not in the game's own PartySplit field that the walk
  // test sets.
  EXPECT_EQ(game->MapGameData->PartySplit, 3);
}

}  // namespace
