// SelectTarget, SelectTargetEx, RangeFX, SetAttackTargetCreature,
// DamageSelectedTarget, DoEffectSelectedTarget, SelectCreateAlly, CreateAlly
// and Effect, driven by scripted keys.
#include <algorithm>

#include "data/characters/class_def.h"
#include "data/characters/effect.h"
#include "data/characters/power.h"
#include "data/record_list.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "platform/win.h"
#include "world/creatures/power_rules.h"
#include "world/script_cell_fixture.h"

namespace {

// Hands the window's messages to the keyboard input.
class KeyHandler final : public CMessageHandler {
 public:
  // Borrowed from the fixture; null until SetUp sets it and messages then count as not handled.
  CTextInput* input = nullptr;
  int HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) override {
    *result = 0;
    if (message == win::WM_DESTROY) {
      ARequestQuit();
      return 1;
    }
    // Windows keeps sending WM_PAINT until the window's region is validated. The message still
    // goes on to the input afterwards.
    if (message == win::WM_PAINT) AValidatePaint();
    return input ? input->HandleMessage(message, wParam) : 0;
  }
};

using Text = std::vector<std::string>;

// The party at (2, 2) of map 1 and an orc of 20 hit points north of it at (2, 1).
class TargetCommands : public ScriptCellTest {
 protected:
  void SetUp() override {
    // The creature list has to be written before the base SetUp and Enter, since the orc is looked
    // up in the loaded list further down.
    MapData(1, "CLIST: 2\nC: 1 1 2 1\nEND\n");
    ScriptCellTest::SetUp();
    Enter();
    console = std::make_unique<CTextDisplay>();
    console->SetWindow(gMainWindow, 0, 100);
    console->SetSize(120, 4);
    ASSERT_EQ(console->InitBuffer(100), 1);
    ASSERT_EQ(console->SetDefaultFont(1, nullptr), 1);
    input = std::make_unique<CTextInput>(console.get());
    handler.input = input.get();
    ASetMessageHandler(&handler);
    SetCurrentInput(input.get());
    orc = RecordAt<CGCreature>(game->CreatureList, 1);
    ASSERT_NE(orc, nullptr);
    // The name appears in the expected texts, and 20 hit points make the percentages easy to
    // follow: 10 left is 50%.
    SetOwnedString(&orc->Def->Name, "Orc");
    orc->Def->HP = 20;
    orc->CurHP = 20;
    game->ActivePC->SetOwnedClass(new CGClassDef);
  }
  // The handler and the current input are global pointers to members of this fixture. They are
  // cleared first, so that no message sent during the base TearDown or later reaches an object
  // about to be destroyed.
  void TearDown() override {
    ASetMessageHandler(nullptr);
    SetCurrentInput(nullptr);
    ScriptCellTest::TearDown();
  }
  // Queues the key presses ahead of the script, which then takes them in order, one for each
  // choice it asks for. Call it before Lines or Run.
  static void Keys(std::initializer_list<win::UINT> keys) {
    for (win::UINT vk : keys) {
      win::headless::InjectMessage(0, gMainWindow, win::WM_KEYDOWN, vk, 1);
      win::headless::InjectMessage(0, gMainWindow, win::WM_KEYUP, vk, 1);
    }
  }
  Text Lines(const std::vector<std::string>& lines, int expect = 1) {
    EXPECT_EQ(Run(lines), expect) << lines.front();
    return Printed();
  }
  // Sets the chosen cell directly, as SelectTarget would leave it, for tests that need no key.
  void Target(int x, int y) const {
    game->ScriptObjectX = static_cast<int16_t>(x);
    game->ScriptObjectY = static_cast<int16_t>(y);
  }
  // Effect 1: a power that holds the creature's legs for its duration (no
  // save), so that the duration handed over shows in the legs' count.
  void LegsEffect() const {
    auto* effects = new CVPList;
    // Only slot 1 gets an effect, so the higher numbers used in the tests are undefined.
    effects->Init(2);
    auto* effect = new CGEffect;
    effect->Type = kEffectPower;
    effect->GameID = 1;
    auto* hold = new CGPower;
    hold->PowerType = kPowerLParalyze;
    effect->RefObject = hold;
    effects->Set(1, effect);
    game->Effects = effects;
  }

  // Belongs to the game's creature list. A kill empties its record there, so a test must not read
  // through this pointer afterwards.
  CGCreature* orc = nullptr;
  // Declared before input, which is built on its raw pointer: members are destroyed in reverse
  // order, so the display outlives the input.
  std::unique_ptr<CTextDisplay> console;
  std::unique_ptr<CTextInput> input;
  KeyHandler handler;
};

TEST_F(TargetCommands, AStrikeAtTheChosenCellByVerbosity) {
  // 1d1+9 is 10 on every roll, so the texts can be exact. Levels 0 and 1 print the same, 2 adds
  // the health left, and 3 names the creature and puts the damage on a line of its own.
  const std::pair<int, Text> cases[] = {
      {0, {"-NORTH--HIT!!!", "next"}},
      {1, {"-NORTH--HIT!!!", "next"}},
      {2, {"-NORTH--HIT!!! (50% Orc)", "next"}},
      {3, {"-NORTH--HIT!!! (Orc)", "Damage: 10 (HP:50%)", "next"}},
  };
  for (const auto& [verbosity, printed] : cases) {
    game->Verbosity = static_cast<uint8_t>(verbosity);
    // Without the reset the second pass would take the orc from 10 to 0 and kill it.
    orc->CurHP = 20;
    Keys({win::VK_UP});
    EXPECT_EQ(Lines({"10 SelectTarget 0", "20 DamageSelectedTarget 1d1+9", "30 M next"}), printed) << verbosity;
    EXPECT_EQ(orc->CurHP, 10);
    EXPECT_EQ(game->ScriptObjectX, 2);
    EXPECT_EQ(game->ScriptObjectY, 1);
    EXPECT_EQ(game->HitSound, 5);
  }
  // Nothing there: a miss with the miss sound, and the script goes on.
  Target(3, 3);
  EXPECT_EQ(Lines({"10 DamageSelectedTarget 2d6", "20 M next"}), (Text{"--MISS", "next"}));
  EXPECT_EQ(game->MissSound, 4);
  // Both the count and the sides of the dice are required. The target cell is still the empty (3,
  // 3), yet the line fails instead of missing: arguments are read before the cell is looked at.
  for (const char* dice : {"6", "d6", "2d", "x"})
    EXPECT_EQ(Lines({std::string("10 DamageSelectedTarget ") + dice}, 0),
              Failed(std::string("SCRIPT ERROR (DamageSelectedTarget): Invalid amount argument \"") + dice + "\"", 0));
  EXPECT_EQ(Lines({"10 DamageSelectedTarget 1d4 -EFFECT"}, 0),
            Failed("SCRIPT ERROR (DamageSelectedTarget -EFFECT): Argument underrun", 0));
  EXPECT_EQ(Lines({"10 DamageSelectedTarget 1d4 -QUIET"}, 0),
            Failed("SCRIPT ERROR (DamageSelectedTarget): Invalid option: -QUIET", 0));
}

TEST_F(TargetCommands, AKillLeavesNoScriptCreatureAndRunsNoEffect) {
  game->Verbosity = 0;
  Target(2, 1);
  // Effect 3 does not exist: a survivor's effect fails the line.
  EXPECT_EQ(Lines({"10 DamageSelectedTarget 1d1 -EFFECT 3"}, 0),
            (Text{"--HIT!!!", "SCRIPT ERROR (DamageSelectedTarget): Effect 3 failed", "SCRIPT ERROR: Line 0",
                  "ERROR (RunScript): Could not run script"}));
  // Set by hand so that the kill has something to clear. The 41 points are more than the 19 left,
  // effect 3 is skipped, and the script gets as far as its second line, where Heal finds no
  // target.
  game->ScriptTarget = orc;
  EXPECT_EQ(Lines({"10 DamageSelectedTarget 1d1+40 -EFFECT 3", "20 Heal 5 -TARGET"}, 0),
            (Text{"--HIT!!!", "SCRIPT ERROR (Heal): Target creature undefined", "SCRIPT ERROR: Line 1",
                  "ERROR (RunScript): Could not run script"}));
  EXPECT_EQ(RecordAt<CGCreature>(game->CreatureList, 1), nullptr);
  EXPECT_EQ(game->ScriptTarget, nullptr);
}

TEST_F(TargetCommands, CancelsJumpThenAbort) {
  Keys({win::VK_ESCAPE});
  // With tag 0 there is nowhere to jump: the cancel ends the script with the result ABORT, though
  // the run itself counts as successful.
  EXPECT_EQ(Lines({"10 SelectTarget 0", "20 M next"}), (Text{"-NOTHING!"}));
  EXPECT_EQ(game->ScriptResult, CScriptEngine::ABORT);
  // With a tag the script goes on after a cancel, and CheckState ABORT at 40 tells it from an
  // ordinary jump: "aborted" against "normal".
  const std::vector<std::string> script = {"10 SelectTarget 40", "20 M next", "30 BREAK",    "40 CheckState ABORT 60",
                                           "50 M normal",        "55 BREAK",  "60 M aborted"};
  Keys({win::VK_ESCAPE});
  EXPECT_EQ(Lines(script).back(), "-NOTHING!aborted");
  // A cell off the map is no target either.
  game->PartyY = 0;
  // North of row 0 would be row -1. The direction is echoed before the cell is refused, and the
  // outcome is the same ABORT as a cancel.
  Keys({win::VK_UP});
  Text printed = Lines(script);
  EXPECT_EQ(printed.back(), "aborted");
  EXPECT_EQ(printed.front(), "-NORTHNOT HERE!");
  game->PartyY = 2;
  Keys({win::VK_ESCAPE});
  // The tag is looked up only when the jump is made, so the cancel's text comes out before the
  // error, on the same line.
  EXPECT_EQ(Lines({"10 SelectTargetEx -TAG 77"}, 0),
            (Text{"-NOTHING!SCRIPT ERROR (SelectTargetEx): Invalid tag 77", "SCRIPT ERROR: Line 0",
                  "ERROR (RunScript): Could not run script"}));
}

TEST_F(TargetCommands, NoZoomAndTheFirstPersonView) {
  game->DisplayMode = 2;
  EXPECT_EQ(Lines({"10 SelectTarget 40 3"}, 0), Failed("SCRIPT ERROR (SelectTarget): Range unsupported for FP", 0));
  EXPECT_EQ(Lines({"10 SelectTargetEx -RANGE 3"}, 0),
            Failed("SCRIPT ERROR (SelectTargetEx): Range unsupported for FP", 0));
  game->ZoomAttackOn = 1;
  // Every way out prints its own word, so the output names the path taken. Tag 50 tests for ABORT
  // first: "fifty" means a jump without it, "aborted" a jump with it.
  const std::vector<std::string> tail = {"20 M next",  "30 BREAK", "40 M forty",  "45 BREAK", "50 CheckState ABORT 70",
                                         "60 M fifty", "65 BREAK", "70 M aborted"};
  auto run = [&](const std::string& line) {
    std::vector<std::string> lines = {"10 " + line};
    lines.insert(lines.end(), tail.begin(), tail.end());
    return Lines(lines);
  };
  EXPECT_EQ(run("SelectTarget 40 3 NOZOOM 50"), (Text{"-NOT HERE!", "fifty"}));
  // Without a tag of its own NOZOOM falls back to the command's first tag, 40.
  EXPECT_EQ(run("SelectTarget 40 3 NOZOOM"), (Text{"-NOT HERE!", "forty"}));
  EXPECT_EQ(run("SelectTargetEx -NOZOOM 50 -TAG 40"), (Text{"-NOT HERE!", "fifty"}));
  // -NOZOOM jumps as soon as it is read, so the unknown option after it raises no error.
  EXPECT_EQ(run("SelectTargetEx -NOZOOM 50 -NEVERREAD"), (Text{"-NOT HERE!", "fifty"}));
  EXPECT_EQ(Lines({"10 SelectTargetEx -NOZOOM 77"}, 0),
            (Text{"-NOT HERE!", "SCRIPT ERROR (SelectTargetEx -NOZOOM): Invalid tag 77", "SCRIPT ERROR: Line 0",
                  "ERROR (RunScript): Could not run script"}));
  game->ZoomAttackOn = 0;

  // The first-person keys: ahead (facing east) and here; any other cancels.
  game->Facing = 1;
  // East of the party at (2, 2) is (3, 2). An accepted key does not jump, so the script goes on at
  // "next".
  Keys({win::VK_UP});
  EXPECT_EQ(run("SelectTargetEx -FPMODE 1 -TAG 50"), (Text{"-AHEADnext"}));
  EXPECT_EQ(game->ScriptObjectX, 3);
  EXPECT_EQ(game->ScriptObjectY, 2);
  Keys({win::VK_SPACE});
  EXPECT_EQ(run("SelectTargetEx -FPMODE 1 -TAG 50"), (Text{"-HEREnext"}));
  EXPECT_EQ(game->ScriptObjectX, 2);
  // Turning or stepping back is no choice of target here. These keys act like Escape and set ABORT
  // before the jump, unlike the -NOZOOM way out.
  for (win::UINT key : {static_cast<win::UINT>(win::VK_LEFT), static_cast<win::UINT>(win::VK_DOWN),
                        static_cast<win::UINT>(win::VK_RIGHT), static_cast<win::UINT>('A')}) {
    Keys({key});
    EXPECT_EQ(run("SelectTargetEx -FPMODE 1 -TAG 50"), (Text{"-NOTHING!", "aborted"})) << key;
  }
  // Without the mode the first-person view takes the cell ahead unasked.
  EXPECT_EQ(run("SelectTargetEx"), (Text{"next"}));
  EXPECT_EQ(game->ScriptObjectX, 3);
  // The key's cell is written past the map's edge: an ally is not placed there.
  game->PartyX = 7;
  Keys({win::VK_UP});
  // Ahead of column 7 is column 8. SelectTargetEx accepts it without a check against the map, and
  // the error comes from the second line, the one that uses the cell.
  EXPECT_EQ(Lines({"10 SelectTargetEx -FPMODE 1", "20 CreateAlly 1"}, 0),
            (Text{"-AHEADSCRIPT ERROR (CreateAlly): Failed to create and apply creature to map", "SCRIPT ERROR: Line 1",
                  "ERROR (RunScript): Could not run script"}));
  EXPECT_EQ(game->ScriptObjectX, 8);

  // Option names are matched with their case, so -tag is unknown where -TAG is not.
  const std::vector<std::pair<std::string, std::string>> failures = {
      {"SelectTarget", "SCRIPT ERROR (SelectTarget): Argument underrun"},
      {"SelectTargetEx -TAG", "SCRIPT ERROR (SelectTargetEx -TAG): Argument underrun"},
      {"SelectTargetEx -RANGE", "SCRIPT ERROR (SelectTargetEx -RANGE): Argument underrun"},
      {"SelectTargetEx -NOZOOM", "SCRIPT ERROR (SelectTargetEx -NOZOOM): Argument underrun"},
      {"SelectTargetEx -FPMODE", "SCRIPT ERROR (SelectTargetEx -FPMODE): Argument underrun"},
      {"SelectTargetEx -tag 4", "SCRIPT ERROR (SelectTargetEx): Invalid option: -tag"},
  };
  for (const auto& [line, message] : failures) EXPECT_EQ(Lines({"10 " + line}, 0), Failed(message, 0)) << line;
}

TEST_F(TargetCommands, EffectsOnTheTargetWithTheirModifiers) {
  LegsEffect();
  CGClassDef* cls = game->ActivePC->Class;
  // -CASTERMOD gives the duration as level times this factor: 10 * 2 = 20. -CMTL caps the levels
  // that count in full, and each two beyond it, rounded up, add one more: for 7 that is 7 + 2 = 9
  // levels, so 18.
  cls->CasterDurMod[0] = 2;
  game->ActivePC->Level = 10;
  Target(2, 1);
  // Options take effect in the order written. -CMTL must come before -CASTERMOD to matter, the
  // later of -CASTERMOD and -DURMOD wins, and a duration is kept in a byte: 300 - 256 = 44.
  const std::pair<std::string, int> cases[] = {
      {"", 0},
      {"-CASTERMOD", 20},
      {"-CMTL 5 -CASTERMOD", 16},  // five levels, then three steps for five more
      {"-CASTERMOD -CMTL 5", 20},
      {"-CMTL 10 -CASTERMOD", 20},
      {"-CMTL 9 -CASTERMOD", 20},  // 9 levels and one step
      {"-CMTL 7 -CASTERMOD", 18},  // 7 levels and two steps
      {"-DURMOD 300", 44},
      {"-CASTERMOD -DURMOD 7", 7},
      {"-DURMOD 7 -CASTERMOD", 20},
  };
  for (const auto& [options, legs] : cases) {
    // Cleared so that a count left by the pass before cannot satisfy this one.
    orc->Cond2 = 0;
    EXPECT_EQ(Lines({"10 DoEffectSelectedTarget 1 " + options + " -QUIET"}), (Text{"Orc movement immobilized!"}))
        << options;
    EXPECT_EQ(orc->Cond2, legs) << options;
  }
  // The divisor, and the byte wrap of the products.
  cls->CasterDurMod[1] = 3;
  Lines({"10 DoEffectSelectedTarget 1 -CASTERMOD"});
  // The second entry divides: 20 becomes 6, the fraction dropped. The new count replaces the 20
  // still running and is not added to it.
  EXPECT_EQ(orc->Cond2, 6);
  // A divisor of 0 means no division, so 10 * 30 = 300 reaches the byte and wraps to 44.
  cls->CasterDurMod[1] = 0;
  cls->CasterDurMod[0] = 30;
  Lines({"10 DoEffectSelectedTarget 1 -CASTERMOD"});
  EXPECT_EQ(orc->Cond2, 300 % 256);
  // The save modifier goes to the save roll.
  cls->CasterSaveMod = 2;
  // The save modifier shows only in the debug text, where 2 at level 10 appears as (20). Debugging
  // goes off again at once, because the later checks compare the whole output.
  gDebugOn = 1;
  const Text printed = Lines({"10 DoEffectSelectedTarget 1 -CASTERMOD -QUIET"});
  gDebugOn = 0;
  EXPECT_TRUE(std::any_of(printed.begin(), printed.end(), [](const std::string& l) {
    return l.find("Immoblize movement save=") != std::string::npos && l.find(" (20)") != std::string::npos;
  }));

  // -QUIET drops the hit or miss text alone; the effect's own message is printed either way.
  EXPECT_EQ(Lines({"10 DoEffectSelectedTarget 1 -SAVEMOD 0", "20 M next"}),
            (Text{"--HIT!!!", "Orc movement immobilized!", "next"}));
  Target(4, 4);
  EXPECT_EQ(Lines({"10 DoEffectSelectedTarget 1", "20 M next"}), (Text{"--MISS", "next"}));
  EXPECT_EQ(Lines({"10 DoEffectSelectedTarget 1 -QUIET", "20 M next"}), (Text{"next"}));
  // Back to the orc's cell: on an empty one the effect is never tried, and the undefined number
  // would pass as a miss.
  Target(2, 1);
  EXPECT_EQ(Lines({"10 DoEffectSelectedTarget 5 -QUIET"}, 0),
            Failed("SCRIPT ERROR (DoEffectSelectedTarget): Effect 5 failed", 0));
  for (const char* option : {"-CMTL", "-SAVEMOD", "-DURMOD", "-DTAG"})
    EXPECT_EQ(Lines({std::string("10 DoEffectSelectedTarget 1 ") + option}, 0),
              Failed(std::string("SCRIPT ERROR (DoEffectSelectedTarget ") + option + "): Argument underrun", 0));
  EXPECT_EQ(Lines({"10 DoEffectSelectedTarget 1 -LOUD"}, 0),
            Failed("SCRIPT ERROR (DoEffectSelectedTarget): Invalid option: -LOUD", 0));

  // Effect on the party.
  EXPECT_EQ(Lines({"10 Effect 99"}, 0),
            (Text{"ERROR (DoEffect): Effect 99 undefined", "SCRIPT ERROR (Effect): Effect 99 failed",
                  "SCRIPT ERROR: Line 0", "ERROR (RunScript): Could not run script"}));
  EXPECT_EQ(Lines({"10 Effect", "20 M next"}, 0), Failed("SCRIPT ERROR (Effect): Argument underrun", 0));
}

TEST_F(TargetCommands, TheCreatureInTheTargetCell) {
  Target(2, 1);
  EXPECT_EQ(Branch("SetAttackTargetCreature 40"), "next");
  EXPECT_EQ(game->ScriptTarget, orc);
  // Cleared so that the check after the miss shows that an empty cell sets no creature.
  game->ScriptTarget = nullptr;
  Target(3, 3);
  game->MissSound = 0;
  Run({"10 SetAttackTargetCreature 40", "20 M next", "30 BREAK", "40 M forty"});
  EXPECT_EQ(Printed(), (Text{"--MISS", "forty"}));
  EXPECT_EQ(game->ScriptTarget, nullptr);
  // The cell is still empty, so the jump is tried and the missing tag fails the script. With a
  // creature there the tag would not be needed.
  EXPECT_EQ(Branch("SetAttackTargetCreature 77"), "fail");
}

TEST_F(TargetCommands, AlliesInAFreeCell) {
  // No key is queued: the creature number is checked before a cell is asked for.
  EXPECT_EQ(Lines({"10 SelectCreateAlly C999 10"}, 0),
            Failed("SCRIPT ERROR (SelectCreateAlly): Could not get creature 999", 0));
  // Outside the attack state the command refuses and jumps without waiting for a key.
  game->AttackStateOn = 0;
  Run({"10 SelectCreateAlly C1 40", "20 M next", "30 BREAK", "40 M forty"});
  EXPECT_EQ(Printed(), (Text{"-NOT HERE!", "forty"}));
  game->AttackStateOn = 1;
  Keys({win::VK_UP});  // the orc's cell
  Run({"10 SelectCreateAlly LAND 40", "20 M next", "30 BREAK", "40 M forty"});
  EXPECT_EQ(Printed(), (Text{"-NORTH-BLOCKED!", "forty"}));
  Keys({win::VK_ESCAPE});
  Run({"10 SelectCreateAlly LAND 40", "20 M next", "30 BREAK", "40 M forty"});
  EXPECT_EQ(Printed(), (Text{"-NOTHING!forty"}));
  // Unlike SelectTarget, a cancel here jumps and leaves the result normal, so a script cannot tell
  // it from a blocked cell by CheckState.
  EXPECT_EQ(game->ScriptResult, CScriptEngine::NORM);  // no ABORT
  // Down answers SelectCreateAlly and up answers SelectTarget. The ally therefore stands at (2,
  // 3), while the chosen cell ends on the orc's.
  Keys({win::VK_DOWN, win::VK_UP});
  EXPECT_EQ(Lines({"10 SelectCreateAlly C1 40", "20 CreateAlly 1 -SETTARGET -SETHOSTILE", "30 SelectTarget 0"}),
            (Text{"-SOUTH", "-NORTH"}));
  CGCreature* ally = game->GetCreatureAt(2, 3, 0);
  ASSERT_NE(ally, nullptr);
  EXPECT_EQ(game->ScriptTarget, ally);  // SelectTarget leaves it
  // Of the three bits under the mask, 0x01 and 0x08 must be set and 0x02 clear; other bits are
  // left out of the check.
  EXPECT_EQ(ally->TargetFlags & 0x0B, 0x09);
  EXPECT_EQ(ally->AIMode, 3);
  EXPECT_EQ(game->RedrawPending, 1);
  // The chosen cell is now the orc's, yet the message is about the option: options are read before
  // a creature is placed.
  EXPECT_EQ(Lines({"10 CreateAlly 1 -NPC"}, 0), Failed("SCRIPT ERROR (CreateAlly -NPC): Argument underrun", 0));
  EXPECT_EQ(Lines({"10 CreateAlly 1 -ALLY"}, 0), Failed("SCRIPT ERROR (CreateAlly): Invalid option: -ALLY", 0));
  EXPECT_EQ(Lines({"10 SelectCreateAlly C1"}, 0), Failed("SCRIPT ERROR (SelectCreateAlly): Argument underrun", 0));
}

TEST_F(TargetCommands, AMissileFliesCellByCell) {
  game->DisplayOn = 1;
  Target(2, 0);
  // The time is taken from the headless platform's clock, so the flight can be compared exactly.
  // The orc at (2, 1) stands in the path to (2, 0) and does not shorten it.
  const uint32_t start = win::headless::Now();
  EXPECT_EQ(Lines({"10 RangeFX RED", "20 M next"}), (Text{"next"}));
  EXPECT_EQ(win::headless::Now() - start, 300u);  // three cells, 100 ms each
  Target(2, 2);
  const uint32_t here = win::headless::Now();
  Lines({"10 RangeFX 4"});
  EXPECT_EQ(win::headless::Now(), here);  // nothing to fly on the party's own cell
  EXPECT_EQ(Lines({"10 RangeFX"}, 0), Failed("SCRIPT ERROR (RangeFX): Argument underrun", 0));
}

}  // namespace
