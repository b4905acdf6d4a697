// The movement commands on the demo's field from the keys: steps, refusals,
// paralysis, turns, the pass, the cheat-mode forms, the view map, and the
// screen-locking commands.
#include <memory>
#include <string>
#include <vector>

#include "demo_play_fixture.h"
#include "display/m_display.h"
#include "display/mv_display.h"
#include "framework/lists/vpi_list.h"
#include "framework/media/sound_set.h"
#include "framework/text/text_input.h"
#include "platform/win_sound.h"
#include "support/wave_file.h"

namespace {

// The function keys have consecutive codes, so F8 lies seven after F1.
constexpr WPARAM kF8 = win::VK_F1 + 7;
// Tile numbers of the demo's map: the first can be walked on, the second refuses a step in the
// overhead view.
constexpr uint16_t kGrass = 1, kMountain = 4;

using testsupport::Wav;

// Runs each command through the handler that belongs to the current view, with a small sound set
// of its own, so that a test can check text, position, turn counter and sounds together.
class MovementCommands : public DemoPlayTest {
 protected:
  // The base has to build the game first, as everything after it changes that game. The sound
  // files must exist before the set naming them is loaded, and the log is cleared last so that
  // Played reports only what a test caused.
  void SetUp() override {
    DemoPlayTest::SetUp();
    win::WaveOutForceSdl(false);
    win::WaveOutSetHeadlessDevices(1);
    for (int id : {2, 3}) dir.Write(std::to_string(id) + ".wav", Wav(20));
    dir.Write("SSET.dat", "SS: 2\nS: 2 3\n");
    sounds = LoadCreateSoundSet("DATA1", "SSET.dat");
    ASSERT_NE(sounds, nullptr);
    DeleteSoundSet(game->SoundSet);  // the demo's own, in place of this one
    game->SoundSet = sounds;
    win::WaveOutClearLog();
    game->Facing = 0;
    // A square of 5 by 5 grass cells with the party's starting cell, 4,12, in its middle. Steps
    // from there succeed unless a test puts something else in the way.
    for (int x = 2; x <= 6; ++x)
      for (int y = 10; y <= 14; ++y) SetCell(x, y, kGrass);
  }
  void TearDown() override {
    if (game) {
      // The game must let go of the sound set before it is deleted below, or it would be left with
      // a pointer to freed memory when the base takes the game down. The two displays are detached
      // for the same reason, as the fixture owns them.
      game->SoundSet = nullptr;
      if (fp) game->AttachFPDisplay(nullptr);
      if (vm) game->AttachVMDisplay(nullptr, nullptr);
    }
    DeleteSoundSet(sounds);
    DemoPlayTest::TearDown();
  }
  // The sounds played since the last call, by file name.
  static std::vector<std::string> Played() {
    std::vector<std::string> names;
    // An entry that starts with DATA1\2.wav: is cut at the colon, then after the last backslash,
    // then at the dot, which leaves "2". In these tests 2 is the step sound and 3 the refusal.
    for (const std::string& entry : win::WaveOutLog()) {
      const std::string file = entry.substr(0, entry.find(':'));
      const size_t slash = file.find_last_of('\\');
      const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
      names.push_back(name.substr(0, name.find('.')));
    }
    // Clearing the log makes each call report only what is new, so calling it twice in a row gives
    // an empty list the second time.
    win::WaveOutClearLog();
    return names;
  }
  int Key(WPARAM key, bool ctrl = false) {
    // The handlers read the Ctrl state from the input object and not from the message. It is
    // cleared again after the call, so that it does not stick to the next key.
    ui->KeyInput->ctrlDown = ctrl;
    // The view map is asked about first because it lies over either view: DisplayMode still names
    // the view below it while the map is open.
    const int r = ui->UIControl->UIMode == kUIModeViewMap ? ui->ViewMapKeys(win::WM_KEYDOWN, key)
                  : game->DisplayMode == 2                ? ui->FPKeys(win::WM_KEYDOWN, key)
                                                          : ui->OHKeys(win::WM_KEYDOWN, key);
    ui->KeyInput->ctrlDown = 0;
    return r;
  }
  // The first-person view on the same map (the demo has no vector sets).
  void FirstPerson() {
    // The display needs its sets before it is attached, and the map before a position on it can be
    // set. A failed ASSERT in this helper ends only the helper, and the calling test runs on.
    fp = std::make_unique<CMVDisplay>();
    ASSERT_EQ(fp->Init(0, 0, 1), 1);
    ASSERT_EQ(fp->SetVSets(&vtiles, &vframes), 1);
    ASSERT_EQ(game->AttachFPDisplay(fp.get()), 1);
    // This value makes Key send its keys to the first-person handler.
    game->DisplayMode = 2;
    ASSERT_EQ(game->FPDisplay->SetMap(game->MapObject), 1);
    ASSERT_EQ(game->FPDisplay->SetViewPos(game->PartyX, game->PartyY, game->Facing), 1);
    game->ResetMoveSound();
  }
  // The view map beside the overhead view, with its tiles.
  void ViewMap() {
    // Uses the overhead view's tiles instead of loading its own. The display is only attached
    // here; a test still has to call OpenViewMap.
    vm = std::make_unique<CMDisplay>();
    ASSERT_EQ(vm->Init(0, 0, 16, 16, 1), 1);
    ASSERT_EQ(vm->SetTileFrameSets(game->OHDisplay->GetTileSet(), game->OHDisplay->GetFrameSet()), 1);
    ASSERT_EQ(game->AttachVMDisplay(vm.get(), nullptr), 1);
  }
  CVPIList* sounds = nullptr;
  // Declared before the displays, so they are destroyed after them: the first-person display is
  // given the addresses of these two lists.
  CVPIList vtiles, vframes;
  std::unique_ptr<CMVDisplay> fp;
  std::unique_ptr<CMDisplay> vm;
};

TEST_F(MovementCommands, OverheadStepsFromTheKeys) {
  EXPECT_EQ(Key(win::VK_UP), 1);
  EXPECT_EQ(game->PartyY, 11);
  // FoodTimer serves all these tests as the turn counter: a command that costs a turn raises it by
  // one, and a refused one leaves it alone.
  EXPECT_EQ(game->FoodTimer, 1);
  auto lines = Printed();
  EXPECT_EQ(lines.front(), "NORTH");
  EXPECT_EQ(lines.back(), "CMD:");
  EXPECT_EQ(Played(), (std::vector<std::string>{"2"}));

  // The party stands at 4,11 after the first step, so this is the next cell to the north. The
  // refusal is added to the direction's own line, and the counter stays at 1.
  SetCell(4, 10, kMountain);
  EXPECT_EQ(Key(win::VK_UP), 1);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"NORTH--INVALID MOVE!", "CMD:"}));
  EXPECT_EQ(Played(), (std::vector<std::string>{"3"}));
  EXPECT_EQ(game->FoodTimer, 1);
  EXPECT_EQ(game->PartyY, 11);
}

TEST_F(MovementCommands, ParalysedLegsSpeakOnlyWhenVerbose) {
  me->Cond2 = 1;
  for (uint8_t verbosity : {1, 2}) {
    game->Verbosity = verbosity;
    EXPECT_EQ(Key(win::VK_RIGHT), 1);
    std::vector<std::string> expected{"EAST"};
    // The reason is printed from verbosity 2 up. At 1 only the direction and the refusal sound
    // tell the player that the step failed.
    if (verbosity >= 2) expected.emplace_back("Can't move (legs paralyzed)");
    expected.emplace_back("CMD:");
    EXPECT_EQ(Printed(), expected);
    EXPECT_EQ(Played(), (std::vector<std::string>{"3"}));
  }
  EXPECT_EQ(game->PartyX, 4);
  EXPECT_EQ(game->FoodTimer, 0);
}

TEST_F(MovementCommands, NothingHappensOutOfPlayButInCheatMode) {
  game->GameInPlay = 0;
  for (WPARAM key : {win::VK_UP, win::VK_SPACE}) EXPECT_EQ(Key(key), 1);
  EXPECT_EQ(TurnCmd(game, 1, "RIGHT"), 1);
  // Out of play the commands return 1 but do nothing. Empty lines are allowed in the output, text
  // is not.
  for (const std::string& line : Printed()) EXPECT_EQ(line, "");
  EXPECT_EQ(game->PartyY, 12);
  EXPECT_EQ(game->Facing, 0);
  game->CheatMode = 1;
  // Cheat mode lets the move through although the game is still out of play. The position line
  // takes the place of the usual "CMD:".
  EXPECT_EQ(MoveCmd(game, 0, -1, "NORTH"), 1);
  EXPECT_EQ(game->PartyY, 11);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"NORTH", "DBG: Position: 4 11, Facing: NORTH"}));
}

TEST_F(MovementCommands, CheatMovesWrapAndStayInsideALockedScreen) {
  game->CheatMode = 1;
  // One step west of column 0 leads to the last column, and one step east leads back. The
  // character's own position has to follow the party's in both.
  game->PartyX = 0;
  EXPECT_EQ(MoveCmd(game, -1, 0, "WEST"), 1);
  EXPECT_EQ(game->PartyX, game->MapWidth - 1);
  EXPECT_EQ(me->X, game->MapWidth - 1);
  EXPECT_EQ(MoveCmd(game, 1, 0, "EAST"), 1);
  EXPECT_EQ(game->PartyX, 0);
  game->PartyY = game->MapHeight - 1;
  EXPECT_EQ(MoveCmd(game, 0, 1, "SOUTH"), 1);
  EXPECT_EQ(game->PartyY, 0);
  // Cheat moves cost no turn and make no sound, even after three steps.
  EXPECT_EQ(game->FoodTimer, 0);
  EXPECT_TRUE(Played().empty());
  // Called only to throw away the output so far, so that the next comparison sees just its own
  // lines.
  Printed();

  game->PartyX = 4;
  game->PartyY = 12;
  // The lock takes over the view as it is, so the view is first moved to where the party was just
  // put.
  ASSERT_EQ(game->SetViewPosition(4, 12), 1);
  EXPECT_EQ(ToggleScreenLock(game), 1);
  // Puts the party's screen cell in the last column by hand. The next step east would leave the
  // locked screen and is blocked, and the position line still says 4 12.
  game->LockCellX = static_cast<int8_t>(game->LockLastColumn);
  Printed();
  EXPECT_EQ(MoveCmd(game, 1, 0, "EAST"), 1);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"EAST", "Blocked", "DBG: Position: 4 12, Facing: NORTH"}));
  game->LockCellY = static_cast<int8_t>(game->LockLastRow);
  EXPECT_EQ(MoveCmd(game, 0, 1, "SOUTH"), 1);
  EXPECT_TRUE(Has(Printed(), "Blocked"));
  EXPECT_EQ(MoveCmd(game, -1, 0, "WEST"), 1);  // inside: the screen cell moves, the view stays
  EXPECT_EQ(game->PartyX, 3);
  EXPECT_EQ(game->LockCellX, game->LockLastColumn - 1);
  int vx = 0, vy = 0;
  game->OHDisplay->GetViewPos(&vx, &vy);
  EXPECT_EQ(vx, 4);
}

TEST_F(MovementCommands, TurnsWrapBothWays) {
  FirstPerson();
  // With free turning on, the loop can turn five times without the counter moving. The last lines
  // switch it off and show that a turn then costs one.
  game->FPTurningFree = 1;
  const struct {
    uint8_t facing;
    int delta;
    uint8_t turned;
  } cases[] = {{0, -1, 3}, {3, 1, 0}, {0, 1, 1}, {2, -1, 1}, {2, 1, 3}};
  for (const auto& c : cases) {
    game->Facing = c.facing;
    EXPECT_EQ(TurnCmd(game, c.delta, c.delta < 0 ? "LEFT" : "RIGHT"), 1);
    EXPECT_EQ(game->Facing, c.turned) << int(c.facing) << " " << c.delta;
    // 9 is not a facing, so the check also fails if the display does not fill in the value.
    uint8_t fpFacing = 9;
    game->FPDisplay->GetViewPos(nullptr, nullptr, &fpFacing);
    EXPECT_EQ(fpFacing, c.turned);
  }
  EXPECT_EQ(game->FoodTimer, 0);  // free turns: no creature acts
  EXPECT_EQ(Printed().back(), "CMD:");
  game->FPTurningFree = 0;
  EXPECT_EQ(Key(win::VK_LEFT), 1);
  EXPECT_EQ(game->FoodTimer, 1);
}

TEST_F(MovementCommands, ARefusedFacingKeepsTheOldOne) {
  FirstPerson();
  game->Facing = 1;
  // Only the game's own number is changed. The turn hands it to the display together with the new
  // facing, the display refuses, and the facing has to go back to 1. The cheat-mode turn below is
  // held to the same rule.
  game->PartyX = -5;  // a cell the display refuses
  EXPECT_EQ(TurnCmd(game, 1, "RIGHT"), 0);
  EXPECT_EQ(game->Facing, 1);
  EXPECT_TRUE(Has(Printed(), "ERROR: Display move failed"));
  game->CheatMode = 1;
  EXPECT_EQ(FreeTurnCmd(game, -1, "LEFT"), 0);
  EXPECT_EQ(game->Facing, 1);
}

TEST_F(MovementCommands, FirstPersonAdvanceRetreatAndBlock) {
  // Cells without a tile are open ground in the first-person view; a tile
  // the (empty) vector set does not know blocks.
  for (int x = 2; x <= 6; ++x) SetCell(x, 12, 0);
  FirstPerson();
  game->Facing = 1;
  // FirstPerson placed the view while the facing was still 0, so it has to be set again after the
  // facing is changed to 1.
  game->FPDisplay->SetViewPos(4, 12, 1);
  EXPECT_EQ(Key(win::VK_UP), 1);
  EXPECT_EQ(game->PartyX, 5);
  EXPECT_EQ(Printed().front(), "ADVANCE");
  EXPECT_EQ(Key(win::VK_DOWN), 1);  // against the facing, which stays
  EXPECT_EQ(game->PartyX, 4);
  EXPECT_EQ(game->Facing, 1);
  EXPECT_EQ(Printed().front(), "RETREAT");
  EXPECT_TRUE(Played().empty());  // no step sound in the first-person view
  SetCell(5, 12, kMountain);
  EXPECT_EQ(Key(win::VK_UP), 1);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"ADVANCE--BLOCKED!", "CMD:"}));
  EXPECT_EQ(Played(), (std::vector<std::string>{"3"}));
  // The advance and the retreat cost a turn each; the blocked step costs none.
  EXPECT_EQ(game->FoodTimer, 2);
}

TEST_F(MovementCommands, PassEndsTheTurn) {
  // Set to something other than 0 beforehand, so that the check below shows the pass clearing it.
  game->LastMoveKind = 3;
  EXPECT_EQ(Key(win::VK_SPACE), 1);
  EXPECT_EQ(game->LastMoveKind, 0);
  EXPECT_EQ(game->FoodTimer, 1);
  auto lines = Printed();
  EXPECT_EQ(lines.front(), "PASS");
  EXPECT_EQ(lines.back(), "CMD:");
}

TEST_F(MovementCommands, TheViewMapScrollsCentresAndLeaves) {
  ViewMap();
  ASSERT_EQ(game->OpenViewMap(), 1);
  ASSERT_NE(game->VMDisplay, nullptr);
  int x0 = 0, y0 = 0, x = 0, y = 0;
  game->VMDisplay->GetViewPos(&x0, &y0);
  // The arrows scroll the map by one cell and do not move the party, so each check compares with
  // the position read at the start.
  EXPECT_EQ(Key(win::VK_RIGHT), 1);
  game->VMDisplay->GetViewPos(&x, &y);
  EXPECT_EQ(x, x0 + 1);
  EXPECT_EQ(Key(win::VK_UP), 1);
  game->VMDisplay->GetViewPos(&x, &y);
  EXPECT_EQ(y, y0 - 1);
  // SPACE goes to the middle of the map, with both halves rounded down, and not back to the party.
  EXPECT_EQ(Key(win::VK_SPACE), 1);
  game->VMDisplay->GetViewPos(&x, &y);
  EXPECT_EQ(x, game->MapWidth / 2);
  EXPECT_EQ(y, game->MapHeight / 2);
  EXPECT_FALSE(Has(Printed(), "ERROR"));
  Key('Q');
  EXPECT_EQ(game->FoodTimer, 1);  // leaving costs a turn

  // Leaving in cheat mode costs nothing, so the counter keeps the 1 from the first exit. The same
  // exit also sets CheatMode back to 0.
  game->CheatMode = 2;
  ASSERT_EQ(game->OpenViewMap(), 1);
  EXPECT_EQ(ExitViewMapCmd(game), 1);
  EXPECT_EQ(game->CheatMode, 0);
  EXPECT_EQ(game->FoodTimer, 1);
  EXPECT_NE(Printed().back().find("CMD:"), std::string::npos);
}

TEST_F(MovementCommands, ScreenLockToggleAndOptions) {
  int vx = 0, vy = 0, cx = 0, cy = 0, across = 0, down = 0;
  game->OHDisplay->GetCentreCell(&cx, &cy);
  game->OHDisplay->GetCellCount(&across, &down);
  EXPECT_EQ(Key(kF8), 1);
  EXPECT_EQ(game->ScreenLocked, 1);
  // The lock starts with the party in the display's centre cell. Cells count from 0, which makes
  // the last column one less than the number across.
  EXPECT_EQ(game->LockCellX, cx);
  EXPECT_EQ(game->LockLastColumn, across - 1);
  EXPECT_EQ(game->LockLastRow, down - 1);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"Screen locked", "CMD:"}));
  // A walk moves the party's screen cell, not the view.
  EXPECT_EQ(Key(win::VK_RIGHT), 1);
  EXPECT_EQ(game->PartyX, 5);
  EXPECT_EQ(game->LockCellX, cx + 1);
  game->OHDisplay->GetViewPos(&vx, &vy);
  EXPECT_EQ(vx, 4);
  EXPECT_EQ(Key(kF8), 1);
  EXPECT_EQ(game->ScreenLocked, 0);
  game->OHDisplay->GetViewPos(&vx, &vy);
  // Unlocking brings the view back to the party, which had walked on to 5,12 while the view stayed
  // at 4.
  EXPECT_EQ(vx, 5);
  EXPECT_EQ(vy, 12);
  EXPECT_TRUE(Has(Printed(), "Screen unlocked"));

  // The whole menu, the answer's word on the question's line; a key code is
  // taken as it comes (99, numeric-pad 3, is no C).
  const struct {
    const char* key;
    std::vector<std::string> after;
  } unlocked[] = {{"C", {"? CENTER", "Screen locking not active"}},
                  {"F", {"? FIT", "Screen locking not active"}},
                  {"M", {"? MAP", "Not here"}},
                  {"Z", {"? NONE!"}},
                  {"99", {"? NONE!"}}};
  for (const auto& c : unlocked) {
    Keys(std::string("key ") + c.key + "\n");
    // With Ctrl the same key opens the options instead of switching the lock. The answer is queued
    // beforehand because the menu waits for it inside this call.
    EXPECT_EQ(Key(kF8, true), 1);
    std::vector<std::string> screen = {"Screen locking options", "C: Center", "M: Set/reset map default position",
                                       "F: Fit by map and position"};
    screen.insert(screen.end(), c.after.begin(), c.after.end());
    screen.push_back("CMD:");
    EXPECT_EQ(Printed(), screen) << c.key;
  }
  // None of the answers may switch the lock on as a side effect, since the menu was opened with it
  // off each time.
  EXPECT_EQ(game->ScreenLocked, 0);

  // Locking belongs to the overhead view. In the first-person view the command still returns 1,
  // but it prints a refusal and leaves the lock off.
  FirstPerson();
  EXPECT_EQ(ToggleScreenLock(game), 1);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"NOT HERE!", "CMD:"}));
  EXPECT_EQ(game->ScreenLocked, 0);
}

}  // namespace
