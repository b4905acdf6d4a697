// SetLightSource, SetDarkness, CheckDarkness, CheckVis, SetWind,
// SetWindCount and CheckCondition: light and darkness of the map, where the
// party stands and faces, the wind and the character's wounds.
#include "framework/text/text_display.h"
#include "world/script_cell_fixture.h"

namespace {

// Each test runs single script lines on an entered map and checks what they change in the game's
// light, darkness, wind and wound fields, or what they print. Branch gives the line a script went
// on to, "next" when there was no jump; Inc tells whether the line set INC, and Fails returns the
// printed lines of a script that must fail. The game object is shared by all rows of a table, so
// each loop writes the fields its command depends on before it runs the line.
class LightCommands : public ScriptCellTest {
 protected:
  // The map must be entered before the check: the tests write Dark and Wind straight through
  // MapGameData.
  void SetUp() override {
    ScriptCellTest::SetUp();
    Enter();
    ASSERT_NE(game->MapGameData, nullptr);
  }
  // 1 when the line left the script's result INC.
  bool Inc(const std::string& line) {
    EXPECT_EQ(Run({"10 " + line, "20 CheckState INC 100", "30 M done", "40 BREAK", "100 M inc"}), 1) << line;
    const std::vector<std::string> printed = Printed();
    return !printed.empty() && printed.back() == "inc";
  }
  std::vector<std::string> Fails(const std::string& line) {
    EXPECT_EQ(Run({"10 " + line, "20 M next"}), 0) << line;
    return Printed();
  }
};

TEST_F(LightCommands, LightSources) {
  struct Case {
    uint8_t dark;
    int16_t points;
    std::string line;
    bool inc;
    int16_t after;
    uint8_t darkness;  // the view's darkness afterwards
    uint8_t redraw;
  };
  // In the rows with Dark 0 or 2, a value at or above the present points is refused with INC (100
  // on 100, 50 on 0) and a lower one is taken (-5 on 20). With Dark 1 the 50 is taken from 0 and
  // from 20, but only the step up from 0 clears the view's darkness and asks for a redraw.
  const Case cases[] = {
      {0, 100, "SetLightSource 100", true, 100, 1, 0},
      {0, 0, "SetLightSource 0", true, 0, 1, 0},
      {2, 0, "SetLightSource 50", true, 0, 1, 0},
      {1, 0, "SetLightSource 50", false, 50, 0, 1},   // lifts the darkness
      {1, 20, "SetLightSource 50", false, 50, 1, 0},  // already lit: the view is left alone
      {0, 20, "SetLightSource -5", false, -5, 1, 0},  // dark only through the turns
      {2, 20, "SetLightSource 0", false, 0, 1, 0},
  };
  for (const Case& c : cases) {
    game->MapGameData->Dark = c.dark;
    game->LightPoints = c.points;
    // Timer and power start at values other than 0, so that a command that resets them can be told
    // from one that leaves them alone.
    game->LightTimer = 7;
    game->LightPower = 3;
    game->Darkness = 1;
    game->RedrawPending = 0;
    EXPECT_EQ(Inc(c.line), c.inc) << c.line << " dark " << int(c.dark);
    EXPECT_EQ(game->LightPoints, c.after) << c.line;
    EXPECT_EQ(game->Darkness, c.darkness) << c.line;
    EXPECT_EQ(game->RedrawPending, c.redraw) << c.line;
    // A light that is taken starts afresh with timer and power 0; a refused one must leave the 7
    // and the 3.
    EXPECT_EQ(game->LightTimer, c.inc ? 7 : 0) << c.line;
    EXPECT_EQ(game->LightPower, c.inc ? 3 : 0) << c.line;
  }
}

TEST_F(LightCommands, ADarkenedMapIsSavedDark) {
  dir.WriteRaw("save/Default1/notes.txt", "");  // the game's save directory
  ASSERT_EQ(Branch("SetDarkness DARK"), "next");
  ASSERT_EQ(game->SaveCurrentMap(), 1);
  // The map's record read back from the saved map.
  game->MapGameData->Dark = 0;
  // Dark was set to 0 in memory just before, so the 1 can only come from the saved map.
  ASSERT_EQ(game->CreateMapGameData(), 1);
  EXPECT_EQ(game->MapGameData->Dark, 1);
  EXPECT_EQ(Branch("CheckDarkness 100"), "100");
  // The way back must be saved too: had the save kept the old record, reading it again would bring
  // back the 1.
  ASSERT_EQ(Branch("SetDarkness LIGHT"), "next");
  ASSERT_EQ(game->SaveCurrentMap(), 1);
  ASSERT_EQ(game->CreateMapGameData(), 1);
  EXPECT_EQ(game->MapGameData->Dark, 0);
}

TEST_F(LightCommands, DarknessOfTheMap) {
  struct Case {
    uint8_t dark;
    int16_t points;
    std::string line;
    uint8_t after;
    uint8_t darkness;
    uint8_t redraw;
  };
  // Dark belongs to the map and Darkness to the view. DARK turns a map's 0 into 1 but leaves a 2
  // as it is, and it darkens the view only when no light points are left. LIGHT sets Dark to 0 and
  // asks for a redraw only if the map was dark.
  const Case cases[] = {
      {2, 0, "SetDarkness DARK", 2, 0, 0},                                         // already dark: nothing changes
      {0, 0, "SetDarkness DARK", 1, 1, 1},  {0, 30, "SetDarkness DARK", 1, 0, 0},  // a burning light keeps the view
      {0, 0, "SetDarkness LIGHT", 0, 0, 0}, {2, 0, "SetDarkness LIGHT", 0, 0, 1},
  };
  for (const Case& c : cases) {
    game->MapGameData->Dark = c.dark;
    game->LightPoints = c.points;
    game->Darkness = 0;
    game->RedrawPending = 0;
    EXPECT_EQ(Branch(c.line), "next") << c.line;
    EXPECT_EQ(game->MapGameData->Dark, c.after) << c.line;
    EXPECT_EQ(game->Darkness, c.darkness) << c.line;
    EXPECT_EQ(game->RedrawPending, c.redraw) << c.line;
  }
  // The type is compared with its case, so "dark" is not DARK.
  EXPECT_EQ(Fails("SetDarkness dark"), Failed("SCRIPT ERROR (SetDarkness): Invalid type \"dark\"", 0));
  EXPECT_EQ(Fails("SetDarkness"), Failed("SCRIPT ERROR (SetDarkness): Argument underrun", 0));

  // A dark map with a burning light: CheckDarkness jumps, CheckVis -DARK not.
  game->MapGameData->Dark = 1;
  game->LightPoints = 30;
  game->Darkness = 0;
  EXPECT_EQ(Branch("CheckDarkness 100"), "100");
  EXPECT_EQ(Branch("CheckDarkness 100 -NOT"), "next");
  // -NOT is a switch and not a toggle: a second one does not cancel the first.
  EXPECT_EQ(Branch("CheckDarkness 100 -NOT -NOT"), "next");
  EXPECT_EQ(Branch("CheckVis 100 -DARK"), "next");
  EXPECT_EQ(Branch("CheckVis 100 -NODARK"), "100");
  game->MapGameData->Dark = 0;
  EXPECT_EQ(Branch("CheckDarkness 100"), "next");
  EXPECT_EQ(Branch("CheckDarkness 100 -NOT"), "100");
  EXPECT_EQ(Fails("CheckDarkness 100 -YES"), Failed("SCRIPT ERROR (CheckDarkness): Invalid option: -YES", 0));
  EXPECT_EQ(Fails("CheckDarkness 99 -NOT"), Failed("SCRIPT ERROR (CheckDarkness): Invalid tag 99", 0));
}

TEST_F(LightCommands, CheckVisPlacesAndFacings) {
  struct Case {
    int32_t x, y;
    uint8_t facing;
    std::string line;
    std::string to;
  };
  // Facings run 0 north, 1 east, 2 south, 3 west, and y grows to the south. -DIR passes if one of
  // its words matches; -POS and -DIR must both hold. 65541 is 65536 + 5 and so means column 5. For
  // -DIRPOS the target need not lie straight ahead: from 5 4, the cell 9 5 is four columns east
  // and one row south, yet facing south passes.
  const Case cases[] = {
      {5, 4, 0, "CheckVis 100", "100"},
      {5, 4, 0, "CheckVis 100 -NOT", "next"},
      {5, 4, 0, "CheckVis 100 -DIR N E", "100"},
      {5, 4, 1, "CheckVis 100 -DIR N E", "100"},
      {5, 4, 2, "CheckVis 100 -DIR N E", "next"},
      {5, 4, 3, "CheckVis 100 -DIR NORTH WEST", "100"},
      {5, 4, 0, "CheckVis 100 -DIR x", "100"},  // no digits: 0, north
      {5, 4, 2, "CheckVis 100 -DIR 2", "100"},
      {5, 4, 1, "CheckVis 100 -DIR e", "next"},  // the letter with its case: e is 0
      {5, 7, 0, "CheckVis 100 -DIR N -POS 5 7", "100"},
      {5, 6, 0, "CheckVis 100 -DIR N -POS 5 7", "next"},
      {5, 7, 1, "CheckVis 100 -DIR N -POS 5 7", "next"},
      {5, 7, 0, "CheckVis 100 -POS 65541 7", "100"},  // 16-bit
      {5, 4, 0, "CheckVis 100 -DIRPOS 3 2", "100"},
      {5, 4, 1, "CheckVis 100 -DIRPOS 3 2", "next"},
      {5, 4, 1, "CheckVis 100 -DIRPOS 3 2 -NOT", "100"},
      {5, 4, 0, "CheckVis 100 -DIRPOS 3 2 -NOT", "next"},
      {5, 4, 2, "CheckVis 100 -DIRPOS 9 5", "100"},
      {5, 4, 1, "CheckVis 100 -DIRPOS 9 4", "100"},
      {5, 4, 3, "CheckVis 100 -DIRPOS 1 4", "100"},
      {5, 4, 1, "CheckVis 100 -DIRPOS 1 4", "next"},
      {5, 4, 2, "CheckVis 100 -DIRPOS 5 4", "100"},  // its own cell asks nothing
      {5, 4, 0, "CheckVis 100 -NOT -NOT", "next"},   // once, however often
  };
  for (const Case& c : cases) {
    game->PartyX = c.x;
    game->PartyY = c.y;
    game->Facing = c.facing;
    EXPECT_EQ(Branch(c.line), c.to) << c.line << " facing " << int(c.facing);
  }
  // A dashed word is not taken as a direction, so "-DIR -NOT" is an underrun. Tag 99 fails because
  // CheckVis without options always wants to jump.
  const std::vector<std::pair<std::string, std::string>> failures = {
      {"CheckVis 100 -POS 5", "SCRIPT ERROR (CheckVis -POS): Argument underrun"},
      {"CheckVis 100 -DIRPOS 5", "SCRIPT ERROR (CheckVis -DIRPOS): Argument underrun"},
      {"CheckVis 100 -DIR -NOT", "SCRIPT ERROR (CheckVis -DIR): Argument underrun"},
      {"CheckVis 100 -DIR", "SCRIPT ERROR (CheckVis -DIR): Argument underrun"},
      {"CheckVis 100 -SEE", "SCRIPT ERROR (CheckVis): Invalid option: -SEE"},
      {"CheckVis 99", "SCRIPT ERROR (CheckVis): Invalid tag 99"},
      {"CheckVis", "SCRIPT ERROR (CheckVis): Argument underrun"},
  };
  for (const auto& [line, message] : failures) EXPECT_EQ(Fails(line), Failed(message, 0)) << line;
}

TEST_F(LightCommands, TheWindOnTheStatusBar) {
  CTextDisplay bar;
  bar.SetWindow(gMainWindow, 0, 0);
  bar.SetSize(10, 6);
  // The buffer needs at least five rows, since the wind is read back from row 4.
  ASSERT_EQ(bar.InitBuffer(6), 1);
  ASSERT_EQ(bar.SetDefaultFont(1, nullptr), 1);
  bar.Clear();
  ASSERT_EQ(bar.CreateAttributes(), 1);
  game->SBTextDisplay = &bar;
  game->SBField4 = 7;  // the wind's field on row 4
  game->WindSetting = 1;
  game->Wind = 0;
  const std::pair<std::string, std::string> cases[] = {{"SetWind S", "WIND=SOUTH"},
                                                       {"SetWind CALM", "WIND=CALM"},
                                                       {"SetWind NONE", "WIND=NONE"}};
  for (const auto& [line, shown] : cases) {
    EXPECT_EQ(Branch(line), "next") << line;
    EXPECT_EQ(bar.GetRingText().at(4), shown) << line;
  }
  // The bar is a local of this test, so the game must let go of the pointer before the bar is
  // destroyed.
  game->SBTextDisplay = nullptr;
}

TEST_F(LightCommands, Wind) {
  game->WindSetting = 1;
  game->Wind = 2;
  game->MapGameData->Wind = 4;
  const std::vector<std::pair<std::string, uint8_t>> winds = {
      {"SetWind N", 1}, {"SetWind E", 2}, {"SetWind S", 3}, {"SetWind W", 4}, {"SetWind CALM", 5},
  };
  for (const auto& [line, wind] : winds) {
    EXPECT_EQ(Branch(line), "next") << line;
    EXPECT_EQ(game->Wind, wind) << line;
  }
  // The 3 travels: NONE puts it into the map's record and sets the game's wind to 0, a second NONE
  // finds no wind and must not overwrite the record with 0, and MAP brings the 3 back.
  game->Wind = 3;
  EXPECT_EQ(Branch("SetWind NONE"), "next");
  EXPECT_EQ(game->Wind, 0);
  EXPECT_EQ(game->MapGameData->Wind, 3);
  EXPECT_EQ(Branch("SetWind NONE"), "next");  // no wind: the map keeps its own
  EXPECT_EQ(game->MapGameData->Wind, 3);
  EXPECT_EQ(Branch("SetWind MAP"), "next");
  EXPECT_EQ(game->Wind, 3);
  // Only the single letters are directions here, unlike CheckVis -DIR, which also takes NORTH.
  EXPECT_EQ(Fails("SetWind NE"), Failed("SCRIPT ERROR (SetWind): Invalid dir \"NE\"", 0));
  EXPECT_EQ(Fails("SetWind NORTH"), Failed("SCRIPT ERROR (SetWind): Invalid dir \"NORTH\"", 0));
  // The timer keeps the low 8 bits: 260 - 256 = 4.
  EXPECT_EQ(Branch("SetWindCount 260"), "next");
  EXPECT_EQ(game->WindTimer, 4);

  // A scenario without wind skips both, saying so in the debug output.
  game->WindSetting = 0;
  gDebugOn = 1;
  // NE would be an error with the wind on. That the script still returns 1 shows that the wind
  // setting is looked at before the argument.
  ASSERT_EQ(Run({"10 SetWind NE", "20 SetWindCount 9"}), 1);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"DBG (SetWind): Skipping command (wind off)",
                                                 "DBG (SetWindCount): Skipping command (wind off)"}));
  // The debug switch is global and would otherwise add lines to the output of later tests.
  gDebugOn = 0;
  EXPECT_EQ(game->Wind, 3);
  EXPECT_EQ(game->WindTimer, 4);
}

TEST_F(LightCommands, CheckCondition) {
  CGCreature* hero = game->ActivePC->Creature;
  // The definition's HP is the full value: 9 of 10 is wounded, 10 and 14 are not.
  hero->Def->HP = 10;
  struct Case {
    int16_t hp;
    uint16_t poison;
    std::string line;
    std::string to;
  };
  const Case cases[] = {
      {9, 0, "CheckCondition WOUNDED N100", "100"},   {10, 0, "CheckCondition WOUNDED N100", "next"},
      {14, 0, "CheckCondition WOUNDED N100", "next"},  // extra hit points
      {10, 2, "CheckCondition POISONED N100", "100"}, {9, 0, "CheckCondition POISONED N100", "next"},
  };
  for (const Case& c : cases) {
    hero->CurHP = c.hp;
    hero->Cond3 = c.poison;
    EXPECT_EQ(Branch(c.line), c.to) << c.line << " at " << c.hp;
  }
  EXPECT_EQ(Fails("CheckCondition SICK N100"), Failed("SCRIPT ERROR (CheckCondition): Invalid type \"SICK\"", 0));
  EXPECT_EQ(Fails("CheckCondition WOUNDED"), Failed("SCRIPT ERROR (CheckCondition): Argument underrun", 0));
  // With 1 of 10 hit points the jump is due; an unwounded character would never need line N99.
  hero->CurHP = 1;
  EXPECT_EQ(Fails("CheckCondition WOUNDED N99"), Failed("SCRIPT ERROR (CheckCondition): Invalid tag N99", 0));
}

}  // namespace
