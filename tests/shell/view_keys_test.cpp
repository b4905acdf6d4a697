// The key dispatch of the views, with the commands' recording stand-ins; the
// step and the pass are seen by what they print.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/lists/vp_list.h"
#include "framework/text/text_input.h"
#include "shell/keymap.h"
#include "shell_fixture.h"

namespace {

constexpr WPARAM F(int n) { return win::VK_F1 + n - 1; }

class ViewKeysTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Start();
  }
  using Calls = std::vector<std::string>;
  // One key-down in a map view with the modifiers held; the calls it made.
  std::vector<std::string> Press(uint8_t view, WPARAM key, bool ctrl = false, bool shift = false,
                                 int* result = nullptr) {
    ClearPrintedLines();
    ui->KeyInput->ctrlDown = ctrl;
    ui->KeyInput->shiftDown = shift;
    int r = view == kUIModeOverhead ? ui->OHKeys(win::WM_KEYDOWN, key) : ui->FPKeys(win::WM_KEYDOWN, key);
    if (result) *result = r;
    ui->KeyInput->ctrlDown = 0;
    ui->KeyInput->shiftDown = 0;
    Calls calls;
    // A step prints its word (on a game without a map the edge refuses it),
    // a pass its own line, the party command its word.
    for (const std::string& line : PrintedLines()) {
      for (const char* word : {"WEST", "NORTH", "EAST", "SOUTH", "ADVANCE", "RETREAT"})
        if (line.rfind(word, 0) == 0) calls.push_back(std::string("step ") + word);
      if (line == "LEFT" || line == "RIGHT") calls.push_back("turn " + line);
      if (line == "Screen locked" || line == "Screen locking options") calls.push_back(line);
      if (line == "PASS") calls.emplace_back("PASS");
      if (line.rfind("PARTY -- ", 0) == 0) calls.emplace_back("PartyCmd");
    }
    return calls;
  }
  static CVPList* KeyMap(std::initializer_list<KMDef> defs) {
    auto* list = new CVPList;
    list->Init(static_cast<int32_t>(defs.size()));
    int32_t pos = 1;
    for (const KMDef& def : defs) list->Set(pos++, new KMDef(def));
    return list;
  }
};

using Calls = std::vector<std::string>;

TEST_F(ViewKeysTest, FixedKeysOfBothViews) {
  EnterGame();
  struct Case {
    WPARAM key;
    bool ctrl, shift;
    const char* overhead;     // the call, "" for none
    const char* firstPerson;  // the call, "" for none
  };
  const Case cases[] = {
      {win::VK_TAB, false, false, "", ""},  // the scenario allows no cheats,
      {win::VK_RETURN, false, false, "=SHOW OBJECT STATE - NOT MET", ""},
      {win::VK_RETURN, true, false, "=SHOW OBJECT STATE", ""},
      {win::VK_SPACE, false, false, "PASS", "PASS"},
      {win::VK_LEFT, false, false, "step WEST", "turn LEFT"},
      {win::VK_UP, false, false, "step NORTH", "step ADVANCE"},
      {win::VK_RIGHT, false, false, "step EAST", "turn RIGHT"},
      {win::VK_DOWN, false, false, "step SOUTH", "step RETREAT"},
      {'A', false, false, "", ""},  // the fighting commands themselves run (tests/commands)
      {'B', true, false, "=BOARD", "=BOARD"},
      {'C', false, false, "", ""},
      {'D', false, false, "=DESCEND", "=DESCEND"},
      {'D', true, false, "=DROP", "=DROP"},
      {'E', false, false, "=ENTER", "=ENTER"},
      {'F', false, false, "", ""},
      {'G', false, false, "=GET WHAT?", "=GET WHAT?"},
      {'H', false, false, "", ""},
      {'I', false, false, "=NONE OWNED!", "=NONE OWNED!"},
      {'I', true, false, "", ""},  // no character: the lists show nothing
      {'J', false, false, "=JUMP...WHEE...", "=JUMP...WHEE..."},
      {'K', false, false, "=KLIMB", "=KLIMB"},
      {'L', false, false, "=LAUNCH--", "=LAUNCH--"},
      {'L', true, false, "=LOOK -- NOTHING!", "=LOOK -- NOTHING!"},
      {'M', true, false, "=MOVE NPC -- NOTHING!", ""},
      {'N', false, false, "=NEGATE TIME", "=NEGATE TIME"},
      {'O', false, false, "=OFFER GOLD DIRECT-", ""},
      {'P', false, false, "PASS", "PASS"},
      {'R', false, false, "=READY WEAPON:", "=READY WEAPON:"},
      {'R', true, false, "=NOT HERE!", "=NOT HERE!"},
      {'S', false, false, "=STEAL [NYI]", ""},
      {'T', false, false, "", ""},  // the talk command itself runs (talk_command_test)
      {'U', false, false, "=UNLOCK DIRECTION-", "=UNLOCK"},
      {'U', true, false, "=USE-", "=USE-"},
      {'V', false, false, "", ""},  // no view map in this game: the view command is silent,
      {'W', false, false, "=WEAR ARMOR:", "=WEAR ARMOR:"},
      {'X', false, false, "=X-IT", "=X-IT"},
      {'Y', false, false, "=YELL WHAT?", "=YELL WHAT?"},
      {'Z', false, false, "=ERROR (StatsFS): Missing param(s)", "=ERROR (StatsFS): Missing param(s)"},
      {'Z', true, false, "", ""},
      {F(1), true, false, "=*** Quick Help ***", "=*** Quick Help ***"},
      {F(8), false, false, "", ""},  // no overhead display to lock
      {F(8), true, false, "Screen locking options", ""},
      {F(11), false, false, "=F11: Test key", "=F11: Test key"},
      {F(12), false, true, "", ""},  // the script console itself runs (script_console_test)
      {187, false, false, "", ""},   // outside cheat mode the animation keys are silent
      {189, false, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << (c.ctrl ? " ctrl" : "") << (c.shift ? " shift" : ""));
    // "=TEXT": a command that is built, seen by what it prints; a Return
    // answers any question it asks.
    for (uint8_t view : {kUIModeOverhead, kUIModeFirstPerson}) {
      const char* want = view == kUIModeOverhead ? c.overhead : c.firstPerson;
      if (*want == '=') {
        ClearPrintedLines();
        Keys("key RETURN\n");
        EXPECT_TRUE(Press(view, c.key, c.ctrl, c.shift).empty());
        EXPECT_TRUE(Has(PrintedLines(), want + 1)) << want;
        continue;
      }
      EXPECT_EQ(Press(view, c.key, c.ctrl, c.shift), *want ? Calls{want} : Calls{});
    }
  }
  ClearPrintedLines();
  Press(kUIModeOverhead, F(11));
  EXPECT_TRUE(Has(PrintedLines(), "F11: Test key"));
  Press(kUIModeOverhead, F(12));
  EXPECT_FALSE(Has(PrintedLines(), "CHEAT"));  // the scenario allows no cheats
}

TEST_F(ViewKeysTest, UnboundLettersAreIllegalWhileThePlayerMayAct) {
  CGame* game = EnterGame();
  const struct {
    uint8_t view;
    WPARAM key;
    bool illegal;
  } cases[] = {{kUIModeOverhead, 'H', true},      {kUIModeFirstPerson, 'H', true},
               {kUIModeFirstPerson, 'F', true},   {kUIModeFirstPerson, 'T', true},
               {kUIModeOverhead, '5', true},      {kUIModeFirstPerson, win::VK_RETURN, false},
               {kUIModeFirstPerson, F(8), false}, {kUIModeOverhead, win::VK_HOME, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << " view " << int(c.view));
    ClearPrintedLines();
    int result = 0;
    EXPECT_TRUE(Press(c.view, c.key, false, false, &result).empty());
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Has(PrintedLines(), "-ILLEGAL COMMAND!"), c.illegal);
  }
  game->GameInPlay = 0;
  ClearPrintedLines();
  Press(kUIModeOverhead, 'H');
  EXPECT_FALSE(Has(PrintedLines(), "-ILLEGAL COMMAND!"));
}

TEST_F(ViewKeysTest, TheKeyMapOverridesAndAddsKeys) {
  CGame* game = EnterGame();
  ui->KMOverrideList = KeyMap({{'A', kKMCtrl, kKMLook}});
  ui->KMUnusedList = KeyMap({{'H', 0, kKMStats},
                             {'J', kKMShift, kKMSGONMet},
                             {'K', 0, kKMFire},
                             {'9', 0, kKMParty},
                             {'8', 0, kKMHyperwarp},
                             {'7', 0, 0}});
  for (uint8_t view : {kUIModeOverhead, kUIModeFirstPerson}) {
    ClearPrintedLines();
    Keys("key RETURN\n");
    EXPECT_TRUE(Press(view, 'A', true).empty());
    EXPECT_TRUE(Has(PrintedLines(), "LOOK -- NOTHING!"));
  }
  // Ctrl must be down, Shift may be: plain A attacks, Ctrl+Shift+A looks.
  ClearPrintedLines();
  EXPECT_TRUE(Press(kUIModeOverhead, 'A').empty());
  EXPECT_TRUE(Has(PrintedLines(), "ATTACK--"));
  ClearPrintedLines();
  Keys("key RETURN\n");
  EXPECT_TRUE(Press(kUIModeOverhead, 'A', true, true).empty());
  EXPECT_TRUE(Has(PrintedLines(), "LOOK -- NOTHING!"));
  for (uint8_t view : {kUIModeOverhead, kUIModeFirstPerson}) {
    ClearPrintedLines();
    EXPECT_TRUE(Press(view, 'H').empty());
    EXPECT_TRUE(Has(PrintedLines(), "ERROR (StatsFS): Missing param(s)"));
  }
  // The fixed key comes before the unused list.
  EXPECT_TRUE(Press(kUIModeOverhead, 'J').empty());
  EXPECT_TRUE(Has(PrintedLines(), "JUMP...WHEE..."));
  ClearPrintedLines();
  EXPECT_TRUE(Press(kUIModeFirstPerson, win::VK_RETURN).empty());
  // Commands without a binding in the view, PARTY without a party, HYPERWARP
  // and unknown codes answer as illegal.
  for (WPARAM key : {'9', '8', '7'}) {
    ClearPrintedLines();
    EXPECT_TRUE(Press(kUIModeOverhead, key).empty());
    EXPECT_TRUE(Has(PrintedLines(), "-ILLEGAL COMMAND!"));
  }
  ClearPrintedLines();
  delete static_cast<KMDef*>(ui->KMOverrideList->Get(1));
  ui->KMOverrideList->Set(1, nullptr);
  delete static_cast<KMDef*>(ui->KMUnusedList->Get(3));
  ui->KMUnusedList->Set(3, new KMDef{'F', 0, kKMFire});
  EXPECT_TRUE(Press(kUIModeFirstPerson, 'F').empty());
  EXPECT_TRUE(Has(PrintedLines(), "-ILLEGAL COMMAND!"));
  game->PartyMaxSize = 4;
  EXPECT_EQ(Press(kUIModeOverhead, '9'), Calls{"PartyCmd"});
  DeleteKeymap(ui->KMOverrideList);
  DeleteKeymap(ui->KMUnusedList);
  ui->KMOverrideList = ui->KMUnusedList = nullptr;
}

TEST_F(ViewKeysTest, PWithAndWithoutAParty) {
  CGame* game = EnterGame();
  EXPECT_EQ(Press(kUIModeOverhead, 'P'), Calls{"PASS"});
  game->PartyMaxSize = 3;
  EXPECT_EQ(Press(kUIModeOverhead, 'P'), Calls{"PartyCmd"});
  EXPECT_EQ(Press(kUIModeFirstPerson, 'P'), Calls{"PartyCmd"});
}

TEST_F(ViewKeysTest, ResultsPassOnAsSigned16BitValuesExceptForTheShellKeys) {
  CGame* game = EnterGame();
  int result = 0;
  game->StatsLayout = 2;  // the statistics page fails
  Press(kUIModeOverhead, 'Z', false, false, &result);
  EXPECT_EQ(result, 0);
  Press(kUIModeOverhead, F(8), false, false, &result);
  EXPECT_EQ(result, 0);
  for (WPARAM key : {WPARAM(win::VK_TAB), F(11), WPARAM(187), WPARAM(189)}) {
    Press(kUIModeOverhead, key, false, false, &result);
    EXPECT_EQ(result, 1) << key;
  }
}

TEST_F(ViewKeysTest, AFailedCommandGivesTheErrorLineAfterTheControlFlags) {
  CGame* game = EnterGame();
  game->StatsLayout = 2;
  ui->UIControl->UpdatePending = 1;
  ClearPrintedLines();
  LRESULT result = 0;
  ui->HandleMessage(gMainWindow, win::WM_KEYDOWN, 'Z', 0, &result);
  EXPECT_EQ(ui->UIControl->UpdatePending, 0);
  const std::vector<std::string> lines = PrintedLines();
  ASSERT_TRUE(Has(lines, "ERROR (GAME UI): Error in game routine"));
  EXPECT_TRUE(Has(lines, "ERROR (Stats): Invalid type 2"));
}

TEST_F(ViewKeysTest, ViewMapAndImageViewKeys) {
  EnterGame(kUIModeViewMap);
  const struct {
    WPARAM key;
    const char* call;
    int result;
  } cases[] = {{win::VK_SPACE, "SetViewMapView", 0}, {win::VK_LEFT, "ScrollViewMap", 0},
               {win::VK_UP, "ScrollViewMap", 0},     {win::VK_RIGHT, "ScrollViewMap", 0},
               {win::VK_DOWN, "ScrollViewMap", 0},   {'Q', "ExitViewMapCmd", 1}};
  // This game has no view-map display: the commands fail, which the keys
  // pass on, but the leaving key always answers 1.
  for (const auto& c : cases) {
    EXPECT_EQ(ui->ViewMapKeys(win::WM_KEYDOWN, c.key), c.result) << c.call;
  }
  ui->UIControl->UIMode = kUIModeImage;
  ClearPrintedLines();
  EXPECT_EQ(ui->LaunchViewKeys(win::WM_KEYDOWN, 'A'), 1);
  EXPECT_EQ(ui->LaunchViewKeys(win::WM_KEYDOWN, 'Q'), 1);
  EXPECT_FALSE(AIsQuitting());
  EXPECT_EQ(ui->LaunchViewKeys(win::WM_KEYDOWN, F(12)), 1);
  EXPECT_FALSE(Has(PrintedLines(), "CHEAT"));  // the scenario allows no cheats
  ui->KeyInput->ctrlDown = 1;
  EXPECT_EQ(ui->LaunchViewKeys(win::WM_KEYDOWN, 'Q'), 1);
  ui->KeyInput->ctrlDown = 0;
  EXPECT_TRUE(AIsQuitting());
}

}  // namespace
