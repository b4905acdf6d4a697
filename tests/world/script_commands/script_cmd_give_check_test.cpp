// The scripts' Give and Check over the item fixture's character and map.
#include "display/tile.h"
#include "display/tile_set.h"
#include "world/item_script_fixture.h"

namespace {

// Drives the Give, Check and CheckVehicle script commands with short scripts and compares the
// outcome with the game's fields. Run takes numbered script lines and returns 1 when the script
// ran through and 0 when a command failed; Out then gives the printed lines to search for a
// message. Branch takes one test command without its line number and tells which way it went,
// "yes" or "no". State set directly on the character, the map and the game carries over from one
// line of a test to the next, so the order of the steps matters.
class GiveCheckCommands : public ItemScriptTest {};

TEST_F(GiveCheckCommands, GiveRaisesExperienceReputationAndAttributes) {
  pc().XP = 5;
  ASSERT_EQ(Run({"1 Give XP 100 -SHOW"}), 1);
  EXPECT_EQ(pc().XP, 105);
  EXPECT_TRUE(Has(Out(), "You gain 100 XP"));
  // A bad option fails after the lines before it, with nothing given.
  EXPECT_EQ(Run({"1 Give XP 50 -SHOW -LOUD"}), 0);
  // Kept in a variable because two expectations look at the output of the same run: the gain is
  // announced before the bad option is found, although XP stays at 105.
  std::vector<std::string> out = Out();
  EXPECT_TRUE(Has(out, "You gain 50 XP"));
  EXPECT_TRUE(Has(out, "SCRIPT ERROR (Give XP): Invalid option: -LOUD"));
  EXPECT_EQ(pc().XP, 105);
  game->MapGameData->PCRep = 3;
  ASSERT_EQ(Run({"1 Give REP -5"}), 1);
  // Reputation is signed and may fall below zero: 3 - 5 = -2.
  EXPECT_EQ(game->MapGameData->PCRep, -2);
  struct Row {
    const char* word;
    int index;
  };
  // The index is the attribute's place in Attributes, so this table also pins the order of the
  // array.
  const Row rows[] = {{"STR", 0}, {"AGI", 1}, {"STA", 2}, {"INT", 3}, {"WIS", 4}, {"CHA", 5}};
  for (const Row& r : rows) {
    pc().Attributes[r.index] = 10;
    ASSERT_EQ(Run({std::string("1 Give ") + r.word + " 2"}), 1) << r.word;
    EXPECT_EQ(pc().Attributes[r.index], 12) << r.word;
  }
  EXPECT_EQ(Run({"1 Give LUCK 2"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (Give): Unknown type: LUCK"));
  // With the amount missing the error names plain Give, whereas the bad option above was reported
  // under Give XP.
  EXPECT_EQ(Run({"1 Give XP"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (Give): Argument underrun"));
}

TEST_F(GiveCheckCommands, CheckComparesEachValueByEachOperator) {
  pc().GenderID = 1;
  pc().RaceID = 4;
  pc().ClassID = 2;
  pc().XP = 300;
  pc().Level = 3;
  game->MapGameData->PCRep = -4;
  // Read the other way round by the script: Wind 0 makes NOWINDMAP equal 1 in the table below.
  game->MapGameData->Wind = 0;
  game->MapGameData->Save = 1;
  game->MapGameData->EncTable = 7;
  game->Facing = 2;
  game->ZMFacing = 1;
  game->DisplayMode = 2;
  struct Row {
    const char* test;
    const char* expected;
  };
  // XP stands exactly on 300, so < and <= must part there. CREDIT is 0 here with no creature set
  // by this test; the trader further down shows where the value comes from.
  const Row rows[] = {
      {"GENDER == 1", "yes"}, {"RACE != 4", "no"},    {"CLASS > 1", "yes"},
      {"XP < 300", "no"},     {"XP <= 300", "yes"},   {"LEVEL >= 4", "no"},
      {"REP < 0", "yes"},     {"CREDIT == 0", "yes"}, {"DIR == 2", "yes"},
      {"ZMDIR == 1", "yes"},  {"FP == 1", "yes"},     {"NOWINDMAP == 1", "yes"},
      {"SAVE == 0", "no"},    {"ENCTAB == 7", "yes"}, {"FEATURE-PARTY == 1", "yes"},
  };
  // The 9 after each test is the tag to jump to when the comparison holds.
  for (const Row& r : rows) EXPECT_EQ(Branch(std::string("Check ") + r.test + " 9"), r.expected) << r.test;
  CGCreature trader;
  trader.Credit = 12;
  game->ScriptTarget = &trader;
  // The tag may also be written with a letter in front: N9 leads to the same place as 9.
  EXPECT_EQ(Branch("Check CREDIT == 12 N9"), "yes");
  // The trader is a local of this test, so the game must not keep its address.
  game->ScriptTarget = nullptr;
  EXPECT_EQ(Run({"1 Check FOO == 1 9"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (Check): Unknown type: FOO"));
  EXPECT_EQ(Run({"1 Check XP =< 1 9"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (Check): Unknown condition: =<"));
  EXPECT_EQ(Run({"1 Check XP > 1 8"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (Check): Invalid tag 8"));
  EXPECT_EQ(Run({"1 Check XP > 1"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (Check): Argument underrun"));
}

TEST_F(GiveCheckCommands, CheckTileDefinedAsksTheSetForTheIDItself) {
  // For TILEDEFINED the tile's ID follows the tag: compare with 0, jump to 9, ask about tile 5.
  EXPECT_EQ(Branch("Check TILEDEFINED == 0 9 5"), "yes");  // no set
  // A set of tiles 1 (its default) and 5: 6 falls back to the default tile
  // when drawn, yet the set does not define it.
  CTileSet tiles;
  ASSERT_EQ(tiles.Init(4, 0, 1), 1);
  ASSERT_EQ(tiles.Append(1, new CTile), 1);
  ASSERT_EQ(tiles.Append(5, new CTile), 1);
  game->OHTileSet = &tiles;
  EXPECT_EQ(Branch("Check TILEDEFINED == 1 9 5"), "yes");
  EXPECT_EQ(Branch("Check TILEDEFINED == 1 9 6"), "no");
  EXPECT_EQ(Branch("Check TILEDEFINED == 1 9 1"), "yes");
  // The set lives on this test's stack, so the game lets go of it before the test ends.
  game->OHTileSet = nullptr;
  // Here the 9 is the tag and nothing is left to serve as the tile's ID.
  EXPECT_EQ(Run({"1 Check TILEDEFINED == 1 9"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (Check -TILEDEFINED): Argument underrun"));
}

}  // namespace

namespace {

// Adds a known raft definition and a way to put the character aboard. With a maximum of 100,
// points and percent are the same number, so the table can test HP 49 and HP 49% against one hull.
class CheckVehicleCommand : public GiveCheckCommands {
 protected:
  void SetUp() override {
    GiveCheckCommands::SetUp();
    CGVehicleDef* raft = RecordAt<CGVehicleDef>(game->VehicleDefs, 1);
    raft->HP = 100;
    raft->VType = 2;
    raft->Tile = 6;
  }
  // The character aboard a raft of these hull points.
  CGVehicle* Aboard(uint16_t hull) {
    CGVehicle* raft = game->CreateVehicle(1);
    // Not an ASSERT, which cannot be used in a function returning a value; the null check below
    // keeps a failed creation from crashing, and the caller asserts on the result.
    EXPECT_NE(raft, nullptr);
    if (raft) raft->CurHP = hull;
    pc().Vehicle = raft;
    return raft;
  }
};

TEST_F(CheckVehicleCommand, TestsAsATable) {
  struct Row {
    const char* test;
    const char* onFoot;
    const char* onRaft;  // aboard a raft at 49 of 100 hull points
  };
  // HP asks for at least the amount, so 49 passes at 49 and 50 does not. VTYPE compares only the
  // low byte: 258 = 256 + 2 matches type 2. A test that fails does not end the command: on foot,
  // DEFID 2 is false and the NONE after it still gives yes.
  const Row rows[] = {
      {"NONE", "yes", "no"},         {"!NONE", "no", "yes"},       {"VTYPE 2", "no", "yes"},
      {"VTYPE 258", "no", "yes"},    {"!VTYPE 2", "yes", "no"},    {"HASHP", "no", "yes"},
      {"HP 49", "no", "yes"},        {"HP 50", "no", "no"},        {"HP 49%", "no", "yes"},
      {"HP 50%", "no", "no"},        {"DEFID 1", "no", "yes"},     {"DEFID 2", "no", "no"},
      {"DEFID 2 NONE", "yes", "no"}, {"-INCZM NONE", "yes", "no"}, {"!-INCZM", "yes", "yes"},
  };
  // The answers on foot have to be taken first, since Aboard changes the character for the rest of
  // the test.
  for (const Row& r : rows) EXPECT_EQ(Branch(std::string("CheckVehicle PC ") + r.test + " 9"), r.onFoot) << r.test;
  CGVehicle* raft = Aboard(49);
  ASSERT_NE(raft, nullptr);
  for (const Row& r : rows) EXPECT_EQ(Branch(std::string("CheckVehicle PC ") + r.test + " 9"), r.onRaft) << r.test;
  raft->CurHP = 50;
  EXPECT_EQ(Branch("CheckVehicle PC HP 50% 9"), "yes");
  // CPOS looks elsewhere than PC does: it finds no vehicle although the character is aboard the
  // raft.
  EXPECT_EQ(Branch("CheckVehicle CPOS NONE 9"), "yes");
  // CURRENT: the vehicle kept for a cargo sale, while the game still has it:
  // the character's own, or one on the map's list.
  game->ScriptObject.Set(ScriptObjectKind::CargoVehicle, raft);
  EXPECT_EQ(Branch("CheckVehicle CURRENT DEFID 1 9"), "yes");
  // Now neither the character nor the list has the raft, so the stored pointer counts as no
  // vehicle even though the object still exists.
  pc().Vehicle = nullptr;
  EXPECT_EQ(Branch("CheckVehicle CURRENT NONE 9"), "yes");
  game->VehicleList->Set(3, raft);
  EXPECT_EQ(Branch("CheckVehicle CURRENT DEFID 1 9"), "yes");
  game->VehicleList->Set(3, nullptr);
  EXPECT_EQ(Branch("CheckVehicle CURRENT NONE 9"), "yes");
  // Every pointer to the raft (character, list, script object) is cleared before it is deleted
  // here.
  game->ScriptObject.Clear();
  delete raft;
  // -INCZM takes the zoom map's vehicle when there is none yet.
  game->ZMVehicle = game->CreateVehicle(1);
  EXPECT_EQ(Branch("CheckVehicle PC -INCZM VTYPE 2 9"), "yes");
  // Without the option the zoom map's vehicle is not considered, so the character counts as on
  // foot.
  EXPECT_EQ(Branch("CheckVehicle PC VTYPE 2 9"), "no");
}

TEST_F(CheckVehicleCommand, Errors) {
  // VTYPE, HP and DEFID need a value and a tag after it, so a single number is too few. NONE 8
  // holds on foot and fails only at the jump, and PC 9 has a tag but no test.
  const std::pair<const char*, const char*> rows[] = {
      {"CheckVehicle PC VTYPE 50", "SCRIPT ERROR (CheckVehicle -VTYPE): Argument underrun"},
      {"CheckVehicle PC HP 50", "SCRIPT ERROR (CheckVehicle -HP): Argument underrun"},
      {"CheckVehicle PC DEFID 50", "SCRIPT ERROR (CheckVehicle -DEFID): Argument underrun"},
      {"CheckVehicle PC WET 9", "SCRIPT ERROR (CheckVehicle): Invalid option: WET"},
      {"CheckVehicle ME NONE 9", "SCRIPT ERROR (CheckVehicle): Invalid vehicle: ME"},
      {"CheckVehicle PC NONE 8", "SCRIPT ERROR (CheckVehicle): Invalid tag 8"},
      {"CheckVehicle PC 9", "SCRIPT ERROR (CheckVehicle): Argument underrun"},
  };
  for (const auto& [test, message] : rows) {
    EXPECT_EQ(Run({std::string("1 ") + test}), 0) << test;
    EXPECT_TRUE(Has(Out(), message)) << test;
  }
}

}  // namespace
