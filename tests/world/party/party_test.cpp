// The party: its files, choosing the active character, the members' deaths
// and the lists of members.
#include <filesystem>

#include "data/characters/pc_file.h"
#include "data/maps/g_map.h"
#include "data/maps/placed_objects.h"
#include "support/host_runner.h"
#include "support/text_match.h"
#include "world/party_fixture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Has;

class PartyFiles : public PartyTest {};

// The saved list keeps the positions, not just the members: an empty name leaves its position
// vacant, and the vacancy has to survive in the file.
TEST_F(PartyFiles, SaveWritesTheListWithTheActiveMarkAndTheMemberFiles) {
  Enter();
  Party(4, {"Ann", "", "Cyd"});
  game->ActivePC = At(3);
  ASSERT_EQ(game->SaveParty(game->PartyList), 1);
  // LIST gives the size of the list, 4, though only two members exist. A vacant position writes no
  // PC line, and ACTIVE belongs to the PC line just before it, here position 3.
  EXPECT_EQ(testsupport::ReadFile("save/Default1/party.dat"),
            "QUORVELDAN1987 DATA V1\n\nLIST: 4\nPC: 1\nPC: 3\nACTIVE\n");
  // The file of position 1 carries no number; the later ones are named by position, so a vacant
  // position has no file.
  EXPECT_TRUE(fs::exists("save/Default1/pc.dat"));
  EXPECT_TRUE(fs::exists("save/Default1/pc3.dat"));
  EXPECT_FALSE(fs::exists("save/Default1/pc2.dat"));
  EXPECT_FALSE(fs::exists("save/Default1/pc4.dat"));
}

TEST_F(PartyFiles, LoadGivesTheSavedListAndMarksTheDeadOffTheMap) {
  Enter();
  Party(4, {"Ann", "", "Cyd"});
  C(3)->CurHP = 0;
  game->ActivePC = At(3);
  ASSERT_EQ(game->SaveParty(game->PartyList), 1);
  // Freeing the list frees its members too, so both pointers are cleared. With ActivePC null, the
  // check after the load can pass only if the load itself finds the active member.
  FreePartyList(game->PartyList);
  game->PartyList = nullptr;
  game->ActivePC = nullptr;

  // LoadParty hands the new list back, and the test installs it in the game. ActivePC, in
  // contrast, is set during the load.
  CVPList* list = game->LoadParty();
  ASSERT_NE(list, nullptr);
  game->PartyList = list;
  EXPECT_EQ(list->GetSize(), 4);
  EXPECT_EQ(At(2), nullptr);
  EXPECT_EQ(At(4), nullptr);
  ASSERT_NE(At(1), nullptr);
  ASSERT_NE(At(3), nullptr);
  EXPECT_STREQ(PartyMemberName(At(1)), "Ann");
  EXPECT_STREQ(PartyMemberName(At(3)), "Cyd");
  EXPECT_EQ(game->ActivePC, At(3));
  EXPECT_EQ(C(1)->State, 0);
  EXPECT_EQ(C(3)->State, 1);  // 0 hit points: off the map
}

TEST_F(PartyFiles, ABadListFailsWholeAndLeavesNoMember) {
  Enter();
  // Saving two members leaves pc.dat and pc2.dat on disk, so in the cases below position 1 loads
  // and positions 3 and 5 have no file.
  Party(4, {"Ann", "Bob"});
  ASSERT_EQ(game->SaveParty(game->PartyList), 1);
  FreePartyList(game->PartyList);
  game->PartyList = nullptr;
  game->ActivePC = nullptr;
  struct Case {
    const char* list;
    const char* message;
  } cases[] = {
      {"LIST: 4\nPC: 1\nPC: 5\n", "ERROR (LoadParty PC): Failed to load character 5"},
      {"LIST: 4\nPC: 1\nPC: 3\n", "ERROR (LoadParty PC): Failed to load character 3"},  // no pc3.dat
      {"LIST: 4\nPC:\n", "ERROR (LoadParty PC): Could not read line"},
      {"LIST: 4\nPC: x\n", "ERROR (LoadParty PC): Argument underrun"},
      {"PC: 1\n", "ERROR (LoadParty): Failed to get list"},
  };
  // In the first two cases a good member 1 comes before the bad line, yet neither a partial list
  // nor an active member may remain.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    ClearPrintedLines();
    testsupport::WriteFile("save/Default1/party.dat", std::string("QUORVELDAN1987 DATA V1\n\n") + c.list);
    EXPECT_EQ(game->LoadParty(), nullptr);
    EXPECT_EQ(game->ActivePC, nullptr);
    EXPECT_TRUE(Has(PrintedLines(), c.message));
  }
  // A position past the list with its file present is refused as such.
  fs::copy_file("save/Default1/pc2.dat", "save/Default1/pc5.dat");
  // The same list as in the first case, but now pc5.dat can be read. The failure therefore moves
  // from loading the character to placing it: position 5 does not fit a list of 4.
  testsupport::WriteFile("save/Default1/party.dat", "QUORVELDAN1987 DATA V1\n\nLIST: 4\nPC: 1\nPC: 5\n");
  EXPECT_EQ(game->LoadParty(), nullptr);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (LoadParty PC): Failed to add to party character 5"));
  // No party file at all is no party, silently.
  fs::remove("save/Default1/party.dat");
  // A missing file and a bad one both return null; only the printed lines tell them apart, so they
  // must start empty.
  ClearPrintedLines();
  EXPECT_EQ(game->LoadParty(), nullptr);
  EXPECT_TRUE(PrintedLines().empty());
}

TEST_F(PartyFiles, AFailedMemberKeepsThePreviousFilesWhole) {
  Enter();
  Party(3, {"Ann", "Bob"});
  ASSERT_EQ(game->SaveParty(game->PartyList), 1);
  const std::string before = testsupport::ReadFile("save/Default1/party.dat");
  const std::string ann = testsupport::ReadFile("save/Default1/pc.dat");
  // A member without a definition cannot be written.
  game->PartyList->Set(3, Member("Cyd"));
  CGCreatureDef* def = C(3)->Def;
  C(3)->Def = nullptr;
  // Ann comes before the failing member and now differs from her saved file. If her file were
  // replaced before Cyd fails, the comparison with the old text would show it.
  C(1)->CurHP = 3;
  EXPECT_EQ(game->SaveParty(game->PartyList), 0);
  C(3)->Def = def;
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (SaveParty): Save failed for character 3 (save\\Default1\\pc3.dat)"));
  EXPECT_EQ(testsupport::ReadFile("save/Default1/party.dat"), before);
  EXPECT_EQ(testsupport::ReadFile("save/Default1/pc.dat"), ann);
}

TEST_F(PartyFiles, StaleFilesAndTheFileOfACharacterThatLeft) {
  Enter();
  std::string path;
  ASSERT_EQ(game->MakePCIdFileName(&path, 7), 1);
  EXPECT_EQ(path, "save\\Default1\\pcid7.dat");

  Party(3, {"Ann", "Bob", "Cyd"});
  ASSERT_EQ(game->SaveParty(game->PartyList), 1);
  // With a party the files stay; the mark is cleared all the same.
  game->PartyFlags = 2;
  EXPECT_EQ(game->DeleteStalePartyFiles(), 1);
  EXPECT_EQ(game->PartyFlags, 0);
  EXPECT_TRUE(fs::exists("save/Default1/party.dat"));
  // Without one, party.dat and the files of positions 2 and up go.
  CPCObject* ann = At(1);
  // Ann is taken out of the list before it is freed, so she outlives it and can go on as the lone
  // active character.
  game->PartyList->Set(1, nullptr);
  FreePartyList(game->PartyList);
  game->PartyList = nullptr;
  game->ActivePC = ann;
  EXPECT_EQ(game->DeleteStalePartyFiles(), 1);  // not marked: nothing goes
  EXPECT_TRUE(fs::exists("save/Default1/party.dat"));
  // The mark has to be set again because the first call cleared it.
  game->PartyFlags = 2;
  EXPECT_EQ(game->DeleteStalePartyFiles(), 1);
  EXPECT_FALSE(fs::exists("save/Default1/party.dat"));
  EXPECT_FALSE(fs::exists("save/Default1/pc2.dat"));
  EXPECT_FALSE(fs::exists("save/Default1/pc3.dat"));
  EXPECT_TRUE(fs::exists("save/Default1/pc.dat"));
}

class PartyMembers : public PartyTest {};

// The steps share one party and build on each other: Cyd stays at 0 hit points from the first step
// to the last, which the final search relies on.
TEST_F(PartyMembers, EdgeCasesOfTheMemberOperations) {
  Enter();
  Party(4, {"Ann", "Bob", "Cyd", "Dee"});
  // Choosing an asleep or dead member changes nothing.
  C(2)->Cond4 = 3;
  C(3)->CurHP = 0;
  // The third value, 5, stands for position 0, which is before the first member. A refused choice
  // still returns 1; only the printed line and the unchanged ActivePC show the refusal.
  for (uint8_t pos : {2, 3, 4 + 1}) {
    ClearPrintedLines();
    EXPECT_EQ(game->SetActiveChar(pos == 5 ? 0 : pos), 1);
    EXPECT_EQ(PrintedLines(), std::vector<std::string>{"INVALID"});
    EXPECT_EQ(game->ActivePC, At(1));
  }
  // The flag lists and the ship pass to the new active character.
  CBList* annFlags = At(1)->FlagList;
  CBList* deeFlags = At(4)->FlagList;
  CGVehicleDef shipDef;
  auto* ship = new CGVehicle;
  ship->Def = &shipDef;
  At(1)->Vehicle = ship;
  EXPECT_EQ(game->SetActiveChar(4), 1);
  EXPECT_EQ(game->ActivePC, At(4));
  EXPECT_EQ(At(4)->Vehicle, ship);
  EXPECT_EQ(At(1)->Vehicle, nullptr);
  EXPECT_EQ(At(4)->FlagList, annFlags);
  EXPECT_EQ(At(1)->FlagList, deeFlags);

  // The roll of deaths: two living left through an exit, one dead on it.
  C(1)->State = 1;
  C(4)->State = 1;
  C(2)->CurHP = 0;
  EXPECT_EQ(CheckPartyDeaths(game->PartyList), 2);
  EXPECT_EQ(C(2)->State, 1);
  EXPECT_TRUE(Has(PrintedLines(), "Bob is dead!"));

  // From position 3 of 4 only member 1 lives: found by wrapping.
  C(1)->State = 0;
  C(4)->CurHP = 0;
  CPCObject* m = nullptr;
  uint8_t pos = 0, wrapped = 0;
  // Cyd at 3 and Dee at 4 have 0 hit points, so the search passes the end of the list and stops at
  // Ann, position 1, with wrapped set to 1.
  ASSERT_EQ(GetPartyMember(game->PartyList, 3, &m, &pos, &wrapped), 1);
  EXPECT_EQ(m, At(1));
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(wrapped, 1);
}

// The result is 2 when an earlier awake member shares the cell, 1 when none does and 0 for a
// position past the list.
TEST_F(PartyMembers, AStackCountsOnlyAnEarlierAwakeMember) {
  Enter();
  Party(3, {"Ann", "Bob", "Cyd"});
  EXPECT_EQ(CheckStackedPM(game->PartyList, 2), 2);
  // A nonzero Cond4 means asleep. Ann was the only member before Bob, so his result drops to 1.
  C(1)->Cond4 = 1;
  EXPECT_EQ(CheckStackedPM(game->PartyList, 2), 1);
  EXPECT_EQ(CheckStackedPM(game->PartyList, 3), 2);  // Bob is awake on the cell
  // Moving Cyd to another column parts him from Bob, who is still awake.
  C(3)->X = 9;
  EXPECT_EQ(CheckStackedPM(game->PartyList, 3), 1);
  EXPECT_EQ(CheckStackedPM(game->PartyList, 4), 0);
  EXPECT_TRUE(Has(PrintedLines(), "ERROR (CheckStackedPM): Invalid pos 4 greater than list size 3"));
}

TEST_F(PartyMembers, TheListOfMembersWithTheirStates) {
  Enter();
  Party(3, {"Ann", "Bob", "Cyd"});
  At(2)->SP = 1;
  At(2)->SPMax = 4;
  C(2)->CurHP = 3;
  C(2)->Cond3 = 5;
  At(2)->PCFlags |= kPCWaiting;
  C(3)->CurHP = 0;
  ClearPrintedLines();
  // With 1 as the second argument each line gains the hit points, and each state follows on a line
  // of its own. Bob's line alone shows SP, as he is the one given an SPMax here.
  DisplayPartyList(game->PartyList, 1);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"1: Ann  HP 10/10", "2: Bob  HP 3/10  SP 1/4", "POISONED",
                                                      "WAITING", "3: Cyd  HP 0/10", "DEAD"}));
  ClearPrintedLines();
  DisplayPartyList(game->PartyList, 0);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"1: Ann", "2: Bob", "3: Cyd"}));
}

TEST_F(PartyMembers, TheWholePartyEatsAndTheActiveOneIsKept) {
  Enter();
  Party(3, {"Ann", "Bob", "Cyd"});
  game->NoFoodDamage = 1;
  C(3)->CurHP = 0;
  // Position 2 is chosen rather than 1, so that an active member left changed by the round of
  // eating would be noticed.
  game->ActivePC = At(2);
  EXPECT_EQ(game->PartyEat(), 1);
  EXPECT_EQ(game->ActivePC, At(2));
  // Each living member goes from 10 hit points to 9, losing the NoFoodDamage of 1 once.
  EXPECT_EQ(C(1)->CurHP, 9);
  EXPECT_EQ(C(2)->CurHP, 9);
  EXPECT_EQ(C(3)->CurHP, 0);  // the dead do not eat
}

}  // namespace
