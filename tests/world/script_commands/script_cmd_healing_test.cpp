// Heal, HealVehicle, Cure and GiveSP: what each gains and prints, the cut at
// the maximum and the saturation past it, INC for nothing to do, and the
// status bar's fields.
#include "data/record_list.h"
#include "framework/random.h"
#include "framework/text/text_display.h"
#include "world/script_cell_fixture.h"

namespace {

// Runs the healing commands on the active character, on a creature of the map and on vehicles, and
// compares the printed lines and the stored values. Lines puts each command into a small script
// that turns its INC state into a last line, "next" or "inc", so one list of strings shows both
// the message and the branch. Tables set the value before each run; outside them a test goes on
// from what the last command left. The status bar is attached only by the test that needs it.
class HealingCommands : public ScriptCellTest {
 protected:
  void SetUp() override {
    // The map's data is written before the base setup and Enter, because the orc is looked up
    // afterwards in the game's creature list under the record's number, 1.
    MapData(1, "CLIST: 2\nC: 1 1 3 2\nEND\n");
    ScriptCellTest::SetUp();
    Enter();
    hero = game->ActivePC->Creature;
    // Def->HP is the maximum and CurHP the present value, so the character starts at 25 of 30 and
    // the orc at 10 of 40.
    hero->Def->HP = 30;
    hero->Def->AIMode = 9;
    hero->CurHP = 25;
    orc = RecordAt<CGCreature>(game->CreatureList, 1);
    ASSERT_NE(orc, nullptr);
    SetOwnedString(&orc->Def->Name, "Orc");
    orc->Def->HP = 40;
    orc->CurHP = 10;
  }
  void TearDown() override {
    // The bar is a member of the fixture, not the game's, so the game drops its pointer before the
    // base class tears things down. The check covers a setup that ended before there was a game.
    if (game) game->SBTextDisplay = nullptr;
    ScriptCellTest::TearDown();
  }
  // Lines printed by the command, then "M next" or "CheckState INC 50"; the
  // last line tells whether the command ended in INC.
  std::vector<std::string> Lines(const std::string& line, int expect = 1) {
    EXPECT_EQ(Run({"10 " + line, "20 CheckState INC 50", "30 M next", "40 BREAK", "50 M inc"}), expect) << line;
    return Printed();
  }
  // The status bar on a text grid of 6 rows.
  void StatusBar() {
    bar.SetWindow(gMainWindow, 0, 0);
    bar.SetSize(10, 6);
    // A failed ASSERT in this helper leaves only the helper, not the test. The game gets the bar
    // last, so it never holds one that is only half set up.
    ASSERT_EQ(bar.InitBuffer(6), 1);
    ASSERT_EQ(bar.SetDefaultFont(1, nullptr), 1);
    bar.Clear();
    ASSERT_EQ(bar.CreateAttributes(), 1);
    game->SBTextDisplay = &bar;
  }
  std::string BarRow(int row) const {
    std::vector<std::string> rows = bar.GetRingText();
    // Works on a copy and pads it to 6 rows, so a short ring buffer gives an empty string instead
    // of a read past the end. The row must be 0 to 5.
    rows.resize(6);
    return rows[static_cast<size_t>(row)];
  }
  void Boat(uint16_t hull, uint16_t hullMax) {
    auto* boat = new CGVehicle;
    SetOwnedString(&boat->VName, "Raft");
    boat->Def = RecordAt<CGVehicleDef>(game->VehicleDefs, 1);
    ASSERT_NE(boat->Def, nullptr);
    // The maximum is written into the shared definition 1, so it changes for every vehicle that
    // uses this definition.
    boat->Def->HP = hullMax;
    boat->CurHP = hull;
    // The old pointer is overwritten without being freed; a caller whose character already has a
    // vehicle must delete and clear it first.
    game->ActivePC->Vehicle = boat;
  }

  // Both creatures belong to the game and are only borrowed here; they are valid after SetUp and
  // must not be deleted.
  CGCreature* hero = nullptr;
  CGCreature* orc = nullptr;
  CTextDisplay bar;
};

using Text = std::vector<std::string>;

TEST_F(HealingCommands, Heal) {
  struct Case {
    std::string line;
    int16_t before;
    int16_t after;
    Text printed;
  };
  // A percentage is taken of the maximum, not of the present value: 50% of 30 is 15, so 10 becomes
  // 25. The message shows the real gain after the cut: 10 points at 25 of 30 give 5. Amounts of
  // zero, below zero or without a number are no error but simply have no effect. SKIPNE drops the
  // message and leaves the INC state as it is.
  const std::vector<Case> cases = {
      {"Heal 10", 25, 30, {"Gained 5 HP (30/30)", "next"}},
      {"Heal 10 -EXTRA", 25, 35, {"Gained 10 HP (35/30)", "next"}},
      {"Heal 10 EXTRA", 25, 35, {"Gained 10 HP (35/30)", "next"}},
      {"Heal MAX", 12, 30, {"Gained 18 HP (30/30)", "next"}},
      {"Heal MAX", 30, 30, {"No effect", "inc"}},
      {"Heal MAX -SKIPNE", 30, 30, {"inc"}},
      {"Heal 5 SKIPNE", 30, 30, {"inc"}},
      {"Heal MAX", 35, 35, {"No effect", "inc"}},  // above the maximum: nothing lowered
      {"Heal 50%", 10, 25, {"Gained 15 HP (25/30)", "next"}},
      {"Heal 0", 10, 10, {"No effect", "inc"}},
      {"Heal -5", 10, 10, {"No effect", "inc"}},
      {"Heal lots", 10, 10, {"No effect", "inc"}},
      // Saturation at the 16-bit field, not a wrap.
      {"Heal 40000 -EXTRA", 30, 32767, {"Gained 32737 HP (32767/30)", "next"}},
      {"Heal 5 -EXTRA", 32767, 32767, {"No effect", "inc"}},
  };
  for (const Case& c : cases) {
    hero->CurHP = c.before;
    EXPECT_EQ(Lines(c.line), c.printed) << c.line;
    EXPECT_EQ(hero->CurHP, c.after) << c.line;
  }
  // Seeding twice with the same number lets the test roll first what the script will roll next.
  // Starting at 1 HP, the highest roll of 8 gives 9, well below 30, so the cut cannot hide a wrong
  // result.
  SeedRandom(5);
  const int roll = DiceRoll(2, 4, 0);
  SeedRandom(5);
  hero->CurHP = 1;
  EXPECT_EQ(Lines("Heal 2d4"),
            (Text{"Gained " + std::to_string(roll) + " HP (" + std::to_string(1 + roll) + "/30)", "next"}));
}

TEST_F(HealingCommands, HealTheScriptCreature) {
  game->ScriptTarget = orc;
  // 50% of 40 is 20, so 10 becomes 30, and 30 of 40 prints as 75%. Another creature's points are
  // shown as a percentage unless -SHOWHPM comes in.
  EXPECT_EQ(Lines("Heal 50% -TARGET"), (Text{"Orc gained 20 HP (total=75%)", "next"}));
  EXPECT_EQ(orc->CurHP, 30);
  orc->CurHP = 10;
  EXPECT_EQ(Lines("Heal 50% -TARGET -SHOWHPM"), (Text{"Orc gained 20 HP (30/40)", "next"}));
  // The order of the options counts: -TARGET after -SHOWHPM brings the percentage back. The orc is
  // still at 30 from the run before, so only 10 points fit.
  EXPECT_EQ(Lines("Heal 50% -SHOWHPM -TARGET"), (Text{"Orc gained 10 HP (total=100%)", "next"}));
  // The character's own creature as the script's creature: "Gained", no percentage.
  game->ScriptTarget = hero;
  EXPECT_EQ(Lines("Heal 5 -TARGET"), (Text{"Gained 5 HP (30/30)", "next"}));
  game->ScriptTarget = nullptr;
  EXPECT_EQ(Lines("Heal 5 -TARGET", 0), Failed("SCRIPT ERROR (Heal): Target creature undefined", 0));
  EXPECT_EQ(Lines("Heal 5 -LOUD", 0), Failed("SCRIPT ERROR (Heal): Invalid option: -LOUD", 0));
  // Option names are matched by case: -EXTRA works and -extra does not.
  EXPECT_EQ(Lines("Heal 5 -extra", 0), Failed("SCRIPT ERROR (Heal): Invalid option: -extra", 0));
  EXPECT_EQ(Lines("Heal", 0), Failed("SCRIPT ERROR (Heal): Argument underrun", 0));
}

TEST_F(HealingCommands, HealVehicle) {
  EXPECT_EQ(Lines("HealVehicle PC 10"), (Text{"No effect", "next"}));  // no vehicle, no INC
  Boat(20, 100);
  struct Case {
    std::string line;
    uint16_t before;
    uint16_t after;
    Text printed;
  };
  const std::vector<Case> cases = {
      {"HealVehicle PC MAX -MAXP 50", 20, 50, {"Raft gained 30 HP (50/100)", "next"}},
      {"HealVehicle PC MAX -MAXP 50", 60, 60, {"No effect", "next"}},
      {"HealVehicle PC MAX -MAXP 50 -ITAG 50", 60, 60, {"No effect", "inc"}},
      {"HealVehicle PC 10", 95, 100, {"Raft gained 5 HP (100/100)", "next"}},
      {"HealVehicle PC 10 -EXTRA", 95, 105, {"Raft gained 10 HP (105/100)", "next"}},
      {"HealVehicle PC 25%", 10, 35, {"Raft gained 25 HP (35/100)", "next"}},
      {"HealVehicle PC 10 -ITAG 50", 100, 100, {"No effect", "inc"}},
      {"HealVehicle PC 60000 -EXTRA", 10000, 65535, {"Raft gained 55535 HP (65535/100)", "next"}},
  };
  for (const Case& c : cases) {
    game->ActivePC->Vehicle->CurHP = c.before;
    EXPECT_EQ(Lines(c.line), c.printed) << c.line;
    EXPECT_EQ(game->ActivePC->Vehicle->CurHP, c.after) << c.line;
  }
  // The zoom map's vehicle when the character has none.
  auto* skiff = new CGVehicle;
  SetOwnedString(&skiff->VName, "Skiff");
  // Sharing the raft's definition gives the skiff the same maximum of 100. It has to be read
  // before the raft is deleted below.
  skiff->Def = game->ActivePC->Vehicle->Def;
  skiff->CurHP = 1;
  game->ZMVehicle = skiff;
  delete game->ActivePC->Vehicle;
  game->ActivePC->Vehicle = nullptr;
  EXPECT_EQ(Lines("HealVehicle PC 1"), (Text{"Skiff gained 1 HP (2/100)", "next"}));
  delete game->ZMVehicle;
  game->ZMVehicle = nullptr;
  Boat(20, 100);

  // Unlike Heal, this command treats 0 and negative amounts as errors, and it has no -SKIPNE.
  const std::vector<std::pair<std::string, std::string>> failures = {
      {"HealVehicle BOAT 10", "SCRIPT ERROR (HealVehicle): Invalid vehicle: BOAT"},
      {"HealVehicle PC 0", "SCRIPT ERROR (HealVehicle): Invalid amount: 0"},
      {"HealVehicle PC -5", "SCRIPT ERROR (HealVehicle): Invalid amount: -5"},
      {"HealVehicle PC", "SCRIPT ERROR (HealVehicle): Argument underrun"},
      {"HealVehicle PC 5 -ITAG", "SCRIPT ERROR (HealVehicle -ITAG): Argument underrun"},
      {"HealVehicle PC 5 -MAXP", "SCRIPT ERROR (HealVehicle -MAXP): Argument underrun"},
      {"HealVehicle PC 5 -SKIPNE", "SCRIPT ERROR (HealVehicle): Invalid option: -SKIPNE"},
  };
  for (const auto& [line, message] : failures) EXPECT_EQ(Lines(line, 0), Failed(message, 0)) << line;
  // A full hull makes the heal fail to do anything, which is what sends the command to tag 77. "No
  // effect" is printed before the jump fails, so the expected lines are written out in full.
  game->ActivePC->Vehicle->CurHP = 100;
  EXPECT_EQ(Lines("HealVehicle PC 5 -ITAG 77", 0),
            (Text{"No effect", "SCRIPT ERROR (HealVehicle): Invalid tag 77", "SCRIPT ERROR: Line 0",
                  "ERROR (RunScript): Could not run script"}));
}

TEST_F(HealingCommands, Cure) {
  struct Case {
    std::string line;
    Text printed;
  };
  // Plain Cure covers Cond3 and Poison. Further down, -SLEEP covers Cond4 with both Sleep values,
  // -NOMOVE covers Cond2 and -NOATTACK covers Cond1.
  hero->Cond3 = 4;
  hero->Poison = 2;
  EXPECT_EQ(Lines("Cure"), (Text{"You are cured!", "next"}));
  EXPECT_EQ(hero->Cond3, 0);
  EXPECT_EQ(hero->Poison, 0);
  EXPECT_EQ(Lines("Cure"), (Text{"No effect", "inc"}));
  hero->Cond4 = 3;
  hero->Sleep[0] = 2;
  hero->Sleep[1] = 9;
  EXPECT_EQ(Lines("Cure -NOMOVE -SLEEP"), (Text{"You are cured!", "next"}));  // the last one counts
  EXPECT_EQ(hero->Cond4, 0);
  EXPECT_EQ(hero->Sleep[0], 0);
  EXPECT_EQ(hero->Sleep[1], 0);
  hero->Cond2 = 1;
  // The wrong option must leave Cond2 set, or the -NOMOVE run after it would find nothing to cure.
  EXPECT_EQ(Lines("Cure -NOATTACK"), (Text{"No effect", "inc"}));
  EXPECT_EQ(Lines("Cure -NOMOVE"), (Text{"You are cured!", "next"}));
  EXPECT_EQ(hero->Cond2, 0);
  hero->Cond1 = 1;
  EXPECT_EQ(Lines("Cure -NOATTACK"), (Text{"You are cured!", "next"}));
  EXPECT_EQ(hero->Cond1, 0);
  orc->Cond3 = 1;
  game->ScriptTarget = orc;
  EXPECT_EQ(Lines("Cure -TARGET"), (Text{"Orc is cured!", "next"}));
  game->ScriptTarget = nullptr;
  EXPECT_EQ(Lines("Cure -TARGET", 0), Failed("SCRIPT ERROR (Cure): Target creature undefined", 0));
  // There is no -POISON option, although Cure without options clears Poison.
  EXPECT_EQ(Lines("Cure -POISON", 0), Failed("SCRIPT ERROR (Cure): Invalid option: -POISON", 0));
}

TEST_F(HealingCommands, GiveSP) {
  CPCObject* pc = game->ActivePC;
  EXPECT_EQ(Lines("GiveSP 5"), (Text{"inc"}));  // no spells: nothing, silently
  // The opposite default of Heal: having nothing to do is silent unless -SHOWNE asks for the
  // message, and -SKIPNE is refused as unknown.
  EXPECT_EQ(Lines("GiveSP 5 -SHOWNE"), (Text{"No effect", "inc"}));
  pc->SPMax = 20;
  struct Case {
    std::string line;
    int16_t before;
    int16_t after;
    Text printed;
  };
  // The same arithmetic as for Heal, against a maximum of 20: 50% gives 10, and 5 points at 18 are
  // cut to 2. With -EXTRA the field stops at 32767.
  const std::vector<Case> cases = {
      {"GiveSP 5", 10, 15, {"Gained 5 SP (15/20)", "next"}},
      {"GiveSP 5", 18, 20, {"Gained 2 SP (20/20)", "next"}},
      {"GiveSP MAX", 3, 20, {"Gained 17 SP (20/20)", "next"}},
      {"GiveSP MAX", 20, 20, {"inc"}},
      {"GiveSP 50%", 0, 10, {"Gained 10 SP (10/20)", "next"}},
      {"GiveSP 5 -EXTRA", 20, 25, {"Gained 5 SP (25/20)", "next"}},
      {"GiveSP 40000 -EXTRA", 0, 32767, {"Gained 32767 SP (32767/20)", "next"}},
  };
  for (const Case& c : cases) {
    pc->SP = c.before;
    EXPECT_EQ(Lines(c.line), c.printed) << c.line;
    EXPECT_EQ(pc->SP, c.after) << c.line;
  }
  EXPECT_EQ(Lines("GiveSP 5 -SKIPNE", 0), Failed("SCRIPT ERROR (GiveSP): Invalid option: -SKIPNE", 0));
  EXPECT_EQ(Lines("GiveSP", 0), Failed("SCRIPT ERROR (GiveSP): Argument underrun", 0));
}

TEST_F(HealingCommands, TheStatusBarShowsWhatWasGained) {
  StatusBar();
  game->SBField5 = 8;
  game->ActivePC->SPMax = 20;
  game->ActivePC->SP = 2;
  // Draws the starting values once; the rows checked after Heal and GiveSP must then have been
  // refreshed by the commands themselves.
  game->DrawStatusBar();
  EXPECT_EQ(BarRow(0), "H.P.=0025");
  EXPECT_EQ(BarRow(5), "S.P.=0002");
  Lines("Heal MAX");
  EXPECT_EQ(BarRow(0), "H.P.=0030");
  Lines("GiveSP 7");
  EXPECT_EQ(BarRow(5), "S.P.=0009");
  // A healed creature other than the character's own leaves the bar alone.
  game->ScriptTarget = orc;
  // Changed behind the bar's back: had healing the orc redrawn the bar, the first row would read
  // 0003 instead of the old 0030.
  hero->CurHP = 3;
  Lines("Heal 5 -TARGET");
  EXPECT_EQ(BarRow(0), "H.P.=0030");
  // In a vehicle the first row shows the hull.
  Boat(10, 50);
  // Boat only sets fields, so the bar is redrawn by hand before the hull can show. The 0015 after
  // HealVehicle again comes from the command.
  game->DrawStatusBar();
  EXPECT_EQ(BarRow(0), "H.P.=0010");
  Lines("HealVehicle PC 5");
  EXPECT_EQ(BarRow(0), "H.P.=0015");
}

}  // namespace
