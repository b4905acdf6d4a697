// Trap, Damage and CreatureDamage: the amount texts, saving throws, the
// vehicle's hull before the character, deaths ending the script, and the
// creature's hit-point check.
#include "data/record_list.h"
#include "framework/random.h"
#include "framework/text/text_display.h"
#include "world/script_cell_fixture.h"
#include "world/scripts/script_amount.h"

namespace {

// Runs damage commands against a hero with 30 hit points, a vehicle or a creature, and checks the
// printed lines together with the hit points left. A second script line prints "next", so its
// absence shows that the command ended the script. Chance is kept under control by one-sided dice,
// whose roll is fixed, or by seeding the generator just before a run. Hit points carry over
// between calls within a test, so later numbers depend on earlier lines unless they are reset.
class TrapCommands : public ScriptCellTest {
 protected:
  void SetUp() override {
    MapData(1, "CLIST: 2\nC: 1 1 3 2\nEND\n");
    ScriptCellTest::SetUp();
    Enter();
    // Read after Enter, once the party is on the map. Current and full hit points start equal,
    // which makes the amounts in the tables easy to follow.
    hero = game->ActivePC->Creature;
    hero->Def->HP = 30;
    hero->CurHP = 30;
    hero->Def->Saves[1] = 40;  // fortitude
  }
  // Overwrites the character's vehicle pointer without freeing an old one, so call it for a
  // character who has none. The name and hull are all it fills in; a test that needs a vehicle
  // definition adds it afterwards.
  void Boat(uint16_t hull) const {
    auto* boat = new CGVehicle;
    SetOwnedString(&boat->VName, "Raft");
    boat->CurHP = hull;
    game->ActivePC->Vehicle = boat;
  }
  // The lines printed by a script of the line and "M next"; whether "next"
  // was reached shows whether the script went on.
  std::vector<std::string> Lines(const std::string& line, int expect = 1) {
    // Run gives 1 even when a death stops the script early, and 0 when the command fails. Tests of
    // a death therefore keep the default and look for the missing "next".
    EXPECT_EQ(Run({"10 " + line, "20 M next"}), expect) << line;
    return Printed();
  }
  // The roll the next RandomInt(1, 100) gives after seeding with the seed.
  static int NextRoll(uint32_t seed) {
    // Seeds twice: once to look at the roll, and again to rewind, so that the following script
    // draws the same number.
    SeedRandom(seed);
    const int roll = RandomInt(1, 100);
    SeedRandom(seed);
    return roll;
  }
  CGCreature* hero = nullptr;
};

TEST_F(TrapCommands, AmountTexts) {
  struct Case {
    std::string text;
    int64_t maximum;
    int64_t amount;
  };
  // A percentage yields at least 1: 1% of 30 is 0.3 and gives 1, and so does 0%, while a plain "0"
  // stays 0. Reading stops after the leading digits, so "3d" is 3 and "x" is 0. The result
  // 4000000000 is past the signed 32-bit limit of 2147483647, hence the 64-bit amounts.
  const Case cases[] = {
      {"5", 30, 5},
      {"  7", 30, 7},
      {"50%", 30, 15},
      {"1%", 30, 1},
      {"0%", 30, 1},
      {"3d", 30, 3},
      {"x", 30, 0},
      {"0", 30, 0},
      {"-4", 30, -4},
      {"1d1+2", 30, 3},
      {"4d1", 30, 4},
      {"51d1", 30, 0},                     // refused
      {"100%", 40000, 40000},              // no wrap at 16 bits
      {"200%", 2000000000, 4000000000LL},  // nor at 32
  };
  for (const Case& c : cases) EXPECT_EQ(ReadScriptAmount(c.text.c_str(), c.maximum), c.amount) << c.text;
  SeedRandom(11);
  const int64_t rolled = ReadScriptAmount("2d6+1", 30);
  EXPECT_GE(rolled, 3);
  EXPECT_LE(rolled, 13);
  // With the same seed, the text and a direct DiceRoll call have to agree, which shows that
  // "2d6+1" is passed on as two dice, six sides and a bonus of 1.
  SeedRandom(11);
  EXPECT_EQ(rolled, DiceRoll(2, 6, 1));
}

TEST_F(TrapCommands, DamageToTheCharacter) {
  struct Case {
    std::string line;
    int16_t hp;
    std::vector<std::string> printed;
  };
  // Hit points stop at 0 while the message keeps the full amount: 45 from 30 leaves 0, not -15,
  // and 99999 is printed whole although it would not fit the 16-bit field. DEATH has its own
  // message in place of the amount.
  const std::vector<Case> cases = {
      {"Damage 5", 25, {"You take 5 point(s) of damage!", "next"}},
      {"Damage 50%", 15, {"You take 15 point(s) of damage!", "next"}},
      {"Damage 1%", 29, {"You take 1 point(s) of damage!", "next"}},
      {"Damage 0", 30, {"next"}},
      {"Damage nothing", 30, {"next"}},
      {"Damage 3d", 27, {"You take 3 point(s) of damage!", "next"}},
      {"Damage 5 -NOMESSAGE", 25, {"next"}},
      {"Damage 30", 0, {"You take 30 point(s) of damage!"}},  // the script ends
      {"Damage 99999", 0, {"You take 99999 point(s) of damage!"}},
      {"Damage 45 -DEATHCONT", 0, {"You take 45 point(s) of damage!", "next"}},
      {"Damage DEATH", 0, {"You are killed!"}},
      {"Damage DEATH -NOMESSAGE -DEATHCONT", 0, {"next"}},
  };
  for (const Case& c : cases) {
    hero->CurHP = 30;
    game->HitSound = 0;
    EXPECT_EQ(Lines(c.line), c.printed) << c.line;
    EXPECT_EQ(hero->CurHP, c.hp) << c.line;
  }
  // The hit effect sets the hit sound; -NOFX and no damage leave it.
  const std::pair<std::string, uint16_t> sounds[] = {
      {"Damage 1", 7}, {"Damage 1 -NOFX", 0}, {"Damage 0", 0}, {"Damage 1 -NOFX -SOUND", 0}, {"Damage DEATH", 7}};
  // Clearing the sound first makes a 7 proof that this line set it. In the table, -SOUND is
  // accepted after -NOFX but does not bring the hit sound back.
  for (const auto& [line, sound] : sounds) {
    hero->CurHP = 30;
    game->HitSound = 0;
    Lines(line);
    EXPECT_EQ(game->HitSound, sound) << line;
  }
  EXPECT_EQ(Lines("Damage 5 -QUIET", 0), Failed("SCRIPT ERROR (Damage): Invalid option: -QUIET", 0));
  EXPECT_EQ(Lines("Damage", 0), Failed("SCRIPT ERROR (Damage): Argument underrun", 0));
}

TEST_F(TrapCommands, TheHullBeforeTheCharacter) {
  Boat(10);
  EXPECT_EQ(Lines("Damage 4"), (std::vector<std::string>{"Your Raft takes 4 point(s) of damage! (HP:6)", "next"}));
  EXPECT_EQ(game->ActivePC->Vehicle->CurHP, 6);
  EXPECT_EQ(Lines("Damage 4 -NOMESSAGE"), std::vector<std::string>{"next"});
  EXPECT_EQ(game->ActivePC->Vehicle->CurHP, 2);
  // A hull of 3 hit for 5 leaves 2 points over, and the checks below show that they are not passed
  // on to the hero, who stays at 30. The "(HP:...)" part is also gone from the message once the
  // hull reaches 0.
  game->ActivePC->Vehicle->CurHP = 3;
  // The unsigned hull stops at 0 and the script ends.
  EXPECT_EQ(Lines("Damage 5"), std::vector<std::string>{"Your Raft takes 5 point(s) of damage!"});
  EXPECT_EQ(game->ActivePC->Vehicle->CurHP, 0);
  EXPECT_EQ(hero->CurHP, 30);
  // With no hull left the character takes it.
  EXPECT_EQ(Lines("Damage 5"), (std::vector<std::string>{"You take 5 point(s) of damage!", "next"}));
  EXPECT_EQ(hero->CurHP, 25);
  // The zoom map's vehicle in place of the character's.
  game->ActivePC->Vehicle->CurHP = 50;
  auto* zoomBoat = new CGVehicle;
  SetOwnedString(&zoomBoat->VName, "Skiff");
  zoomBoat->CurHP = 9;
  game->ZMVehicle = zoomBoat;
  EXPECT_EQ(Lines("Damage 5 -ZMVEHICLE -NOFX"),
            (std::vector<std::string>{"Your Skiff takes 5 point(s) of damage! (HP:4)", "next"}));
  EXPECT_EQ(game->ActivePC->Vehicle->CurHP, 50);
  // The test made this vehicle and frees it. The pointer is cleared as well, both to leave nothing
  // dangling and to set up the next case.
  delete game->ZMVehicle;
  game->ZMVehicle = nullptr;
  // With no zoom map vehicle the option falls through to the character, not to the Raft with its
  // hull of 50.
  EXPECT_EQ(Lines("Damage 5 -ZMVEHICLE -NOFX"), (std::vector<std::string>{"You take 5 point(s) of damage!", "next"}));
  EXPECT_EQ(game->ActivePC->Vehicle->CurHP, 50);
}

TEST_F(TrapCommands, TheStatusBarShowsTheHitPointsAndTheHull) {
  CTextDisplay bar;
  bar.SetWindow(gMainWindow, 0, 0);
  bar.SetSize(10, 6);
  ASSERT_EQ(bar.InitBuffer(6), 1);
  ASSERT_EQ(bar.SetDefaultFont(1, nullptr), 1);
  bar.Clear();
  ASSERT_EQ(bar.CreateAttributes(), 1);
  game->SBTextDisplay = &bar;
  auto row0 = [&]() { return bar.GetRingText().at(0); };
  // Drawn by hand once for a starting value. The rows read after the Damage and Trap lines come
  // without such a call, so the commands themselves must refresh the bar.
  ASSERT_EQ(game->DrawStatusBar(), 1);
  EXPECT_EQ(row0(), "H.P.=0030");
  Lines("Damage 5");
  EXPECT_EQ(row0(), "H.P.=0025");
  Lines("Trap DEATH");
  EXPECT_EQ(row0(), "H.P.=0000");
  hero->CurHP = 30;
  // In a vehicle with a hull the bar's first row is the hull's.
  Boat(10);
  // The definition is supplied by the test, as Boat leaves it out, and is in place before the bar
  // is drawn.
  auto* vdef = new CGVehicleDef;
  vdef->HP = 10;
  game->ActivePC->Vehicle->Def = vdef;
  ASSERT_EQ(game->DrawStatusBar(), 1);
  Lines("Damage 4");
  EXPECT_EQ(row0(), "H.P.=0006");
  // One-sided die plus 8 is 9, more than the 6 left in the hull. The hero has 30, so a row of 0000
  // can come from the hull alone.
  Lines("Trap 1d1+8");
  EXPECT_EQ(row0(), "H.P.=0000");
  // The vehicle must drop the definition before it is deleted, and the game must drop the bar
  // before this local goes out of scope.
  game->ActivePC->Vehicle->Def = nullptr;
  delete vdef;
  game->SBTextDisplay = nullptr;
}

TEST_F(TrapCommands, TrapsAndSaves) {
  // Fortitude 40 and no bonus: a modified roll at the target evades.
  const int roll = NextRoll(21);
  const std::string evade = "Trap 2d6 F " + std::to_string(40 + roll);
  EXPECT_EQ(Lines(evade), (std::vector<std::string>{"Evaded!", "next"}));
  EXPECT_EQ(hero->CurHP, 30);
  // The evaded run has used up the roll, so the seed is set again to give this save the same
  // number.
  SeedRandom(21);
  const std::string hit = "Trap 1d1+4 FORT " + std::to_string(41 + roll);
  EXPECT_EQ(Lines(hit), (std::vector<std::string>{"You take 5 point(s) of damage!", "next"}));
  EXPECT_EQ(hero->CurHP, 25);
  EXPECT_EQ(game->HitSound, 7);
  // At this level the save's roll and its modified value are printed ahead of the outcome; the
  // runs at 2 show the outcome alone.
  game->Verbosity = 3;
  SeedRandom(21);
  EXPECT_EQ(Lines(evade), (std::vector<std::string>{"Save: F  Roll: " + std::to_string(roll) +
                                                        "  Modified: " + std::to_string(40 + roll),
                                                    "Evaded!", "next"}));
  game->Verbosity = 2;
  // No save at all, and the save "0".
  EXPECT_EQ(Lines("Trap 1d1"), (std::vector<std::string>{"You take 1 point(s) of damage!", "next"}));
  // A save of "0" means no save is tried, so the target 999 is accepted and has no effect. Two
  // runs of 1 point take the hero from 25 to 23.
  EXPECT_EQ(Lines("Trap 1d1 0 999"), (std::vector<std::string>{"You take 1 point(s) of damage!", "next"}));
  EXPECT_EQ(hero->CurHP, 23);
  EXPECT_EQ(Lines("Trap 1d1+40"), std::vector<std::string>{"You take 41 point(s) of damage!"});
  EXPECT_EQ(hero->CurHP, 0);
  hero->CurHP = 30;
  EXPECT_EQ(Lines("Trap DEATH 0 0 -DEATHCONT"), (std::vector<std::string>{"You are killed!", "next"}));
  EXPECT_EQ(hero->CurHP, 0);
  hero->CurHP = 30;
  Boat(3);
  // A trap goes to the hull first, just as Damage does: 3 less 2 leaves 1.
  EXPECT_EQ(Lines("Trap 1d1+1"), (std::vector<std::string>{"Your Raft takes 2 point(s) of damage! (HP:1)", "next"}));

  const std::vector<std::pair<std::string, std::string>> failures = {
      {"Trap 2d6 F", "SCRIPT ERROR (Trap): Argument underrun"},
      {"Trap", "SCRIPT ERROR (Trap): Argument underrun"},
      {"Trap 2d6 X 50", "SCRIPT ERROR (Trap): Invalid save type \"X\""},
      {"Trap 2d6 X 50 -LATER", "SCRIPT ERROR (Trap): Invalid option: -LATER"},  // before the save
      {"Trap lots", "SCRIPT ERROR (Trap): Invalid amount argument \"lots\""},
  };
  // A save type needs a target after it, hence the underrun for "2d6 F". Trap refuses an amount
  // like "lots", where Damage reads a word such as "nothing" as 0 and goes on.
  for (const auto& [line, message] : failures) EXPECT_EQ(Lines(line, 0), Failed(message, 0)) << line;
}

TEST_F(TrapCommands, CreatureDamage) {
  CGCreature* rat = RecordAt<CGCreature>(game->CreatureList, 1);
  ASSERT_NE(rat, nullptr);
  rat->Def->HP = 40;
  rat->CurHP = 40;
  // Copied while the creature exists, as the expected message is built from it.
  const std::string name = rat->GetName();
  EXPECT_EQ(Lines("CreatureDamage 1 50% -NOFX"),
            (std::vector<std::string>{name + " takes 20 point(s) of damage!", "next"}));
  EXPECT_EQ(rat->CurHP, 20);
  EXPECT_EQ(Lines("CreatureDamage 1 0"), std::vector<std::string>{"next"});
  // Down to half its hit points it turns to flee (behaviour 6), unless the
  // check is left out.
  const uint8_t mode = rat->AIMode;
  EXPECT_EQ(Lines("CreatureDamage 1 1 -NOFX -NOMESSAGE -NOANR"), std::vector<std::string>{"next"});
  EXPECT_EQ(rat->CurHP, 19);
  EXPECT_EQ(rat->AIMode, mode);
  // An amount of 0 changes no hit points but still runs the check, which finds the rat at 19 of
  // 40, below half.
  EXPECT_EQ(Lines("CreatureDamage 1 0 -NOFX"), std::vector<std::string>{"next"});
  EXPECT_EQ(rat->AIMode, 6);
  EXPECT_EQ(Lines("CreatureDamage 1 5 -LOUD", 0), Failed("SCRIPT ERROR (CreatureDamage): Invalid option: -LOUD", 0));
  // A creature's DEATH prints no line of its own, even without -NOMESSAGE.
  EXPECT_EQ(Lines("CreatureDamage 1 DEATH -NOANR"), std::vector<std::string>{"next"});
  EXPECT_EQ(RecordAt<CGCreature>(game->CreatureList, 1), rat);  // stays at 0 hit points
  EXPECT_EQ(rat->CurHP, 0);
  // Without -NOANR the check removes it, and the script no longer names it.
  game->ScriptTarget = rat;
  // Creature 0 stands for the script's target, which is why the target is set first. Once the
  // target has been cleared, the same number fails, as tested below.
  ASSERT_EQ(Run({"10 CreatureDamage 0 DEATH -NOFX", "20 M next"}), 1);
  // Compares the pointer without following it, since the creature may no longer exist.
  EXPECT_NE(RecordAt<CGCreature>(game->CreatureList, 1), rat);
  EXPECT_EQ(game->ScriptTarget, nullptr);
  Printed();

  EXPECT_EQ(Lines("CreatureDamage 0 DEATH", 0), Failed("SCRIPT ERROR (CreatureDamage): Could not get creature 0", 0));
  EXPECT_EQ(Lines("CreatureDamage 1", 0), Failed("SCRIPT ERROR (CreatureDamage): Argument underrun", 0));
  std::vector<std::string> beyond = Failed("SCRIPT ERROR (CreatureDamage): Could not get creature 9", 0);
  // Creature 9 is looked up at position 8, so the list reports its own error before the command
  // reports that it could not get the creature.
  beyond.insert(beyond.begin(), "ERROR (CVPList::Get): Position out of range: 8");
  EXPECT_EQ(Lines("CreatureDamage 9 5", 0), beyond);
}

}  // namespace
