// The target cursor of ranged attacks driven by keys: where it starts, what
// it prints at each key, the blocked move and its sound, and the attack that
// gives up.
#include <memory>
#include <string>
#include <vector>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "display/tile.h"
#include "framework/media/os_window.h"
#include "framework/media/sound_set.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "platform/win.h"
#include "support/engine_globals.h"
#include "world/map_fixture.h"

namespace {

// Hands the window's messages to the keyboard input.
class KeyHandler final : public CMessageHandler {
 public:
  CTextInput* input = nullptr;
  int HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) override {
    *result = 0;
    if (message == win::WM_DESTROY) {
      ARequestQuit();
      return 1;
    }
    if (message == win::WM_PAINT) AValidatePaint();
    return input ? input->HandleMessage(message, wParam) : 0;
  }
};

// A canonical PCM file: 8-bit mono at 8000 samples a second, 10 ms long.
std::string ShortWav() {
  const uint32_t bytes = 80;
  std::string w = "RIFF";
  auto u32 = [&w](uint32_t v) {
    for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  u32(36 + bytes);
  w += "WAVEfmt ";
  u32(16);
  w += std::string("\x01\x00\x01\x00", 4);
  u32(8000);
  u32(8000);
  w += std::string("\x01\x00\x08\x00", 4);
  w += "data";
  u32(bytes);
  w.append(bytes, '\x80');
  return w;
}

// The overhead display shows the 8 x 6 map's cells 0-4 x 0-4 with the party
// at the centre cell (2, 2), which is map cell (2, 2) too.
class TargetCursor : public MapTest {
 protected:
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    win::WaveOutForceSdl(false);
    win::WaveOutSetHeadlessDevices(1);
    win::WaveOutClearLog();
    MapTest::SetUp();
    Grid(1);
    MapData(1, "CLIST: 4\nEND\n");
    ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
    ASSERT_EQ(ACreateMainWindow(0, 0, 640, 240), 1);
    ASetMessageHandler(&handler);
    console = std::make_unique<CTextDisplay>();
    console->SetWindow(gMainWindow, 0, 100);
    console->SetSize(70, 5);
    ASSERT_EQ(console->InitBuffer(200), 1);
    ASSERT_EQ(console->SetDefaultFont(1, nullptr), 1);
    input = std::make_unique<CTextInput>(console.get());
    handler.input = input.get();
    SetCurrentInput(input.get());
    game->DisplayOn = 1;
    game->RedrawPending = 0;
    game->PartyX = 2;
    game->PartyY = 2;
    ASSERT_EQ(display->SetViewPos(2, 2), 1);
    tiles->Get(kVehicleTile)->blocking = kTileBlocked;
    Show();
    ClearPrintedLines();
  }
  void TearDown() override {
    ASetMessageHandler(nullptr);
    SetCurrentInput(nullptr);
    MapTest::TearDown();
  }

  // A wall on map cell (x, y), shown on the screen.
  void Wall(int x, int y) {
    game->MapCells[y * game->MapWidth + x] = kVehicleTile;
    Show();
  }
  void Show() {
    ASSERT_EQ(display->CreateSTMap(), 1);
    ASSERT_EQ(display->CreateSFMap(), 1);
  }
  // Queues key presses (virtual key codes) for the window.
  static void Keys(std::initializer_list<win::UINT> keys) {
    for (win::UINT vk : keys) {
      win::headless::InjectMessage(0, gMainWindow, win::WM_KEYDOWN, vk, 1);
      win::headless::InjectMessage(0, gMainWindow, win::WM_KEYUP, vk, 1);
    }
  }
  // The rows printed so far on the console (the "CMD: " prompt of the row in
  // progress without its blank), then cleared.
  static std::vector<std::string> Lines() {
    std::vector<std::string> lines = PrintedLines();
    ClearPrintedLines();
    return lines;
  }
  // Sounds 1-3 of the scenario's sound set, played for real (headless).
  void LoadSounds() {
    for (int id = 1; id <= 3; ++id) dir.Write(std::to_string(id) + ".wav", ShortWav());
    dir.Write("SSET.dat", "SS: 4\nS: 1 3\n");
    game->SoundSet = LoadCreateSoundSet("DATA1", "SSET.dat");  // freed with the game's definitions
    ASSERT_NE(game->SoundSet, nullptr);
    game->SoundOn = 1;
  }
  static int Played(const std::string& file) {
    int n = 0;
    for (const std::string& line : win::WaveOutLog()) n += line.find(file) != std::string::npos;
    return n;
  }

  KeyHandler handler;
  std::unique_ptr<CTextDisplay> console;
  std::unique_ptr<CTextInput> input;
};

using win::VK_DOWN;
using win::VK_ESCAPE;
using win::VK_LEFT;
using win::VK_RETURN;
using win::VK_RIGHT;
using win::VK_SPACE;
using win::VK_UP;

TEST_F(TargetCursor, StartsAtTheRememberedCellOnlyWhenItIsVisibleInRangeAndInSight) {
  Wall(2, 3);  // south of the party
  struct Case {
    int32_t dx, dy;
    int16_t range;
    int32_t startX, startY;  // where RETURN finds the cursor
    const char* dist;
  };
  const Case cases[] = {
      {1, -1, 3, 1, -1, "DIST: 1"}, {2, 0, 2, 2, 0, "DIST: 2"},  // at the range itself
      {2, 0, 1, 0, 0, "DIST: 2"},                                // beyond it: the centre, the distance kept
      {3, 0, 5, 0, 0, "DIST: 0"},                                // off the screen
      {0, -3, 5, 0, 0, "DIST: 0"},  {-3, 0, 5, 0, 0, "DIST: 0"}, {0, 2, 5, 0, 0, "DIST: 2"},  // the wall is in the way
      {0, 1, 5, 0, 1, "DIST: 1"},  // the wall itself, next to the party: nothing between
      {0, 0, 0, 0, 0, "DIST: 0"},
  };
  for (const Case& c : cases) {
    int32_t dx = c.dx, dy = c.dy;
    uint8_t none = 9;
    Keys({VK_RETURN});
    EXPECT_EQ(game->SelectRangedTarget(&dx, &dy, &none, c.range), 1);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(dx, c.startX) << c.dx << "," << c.dy;
    EXPECT_EQ(dy, c.startY) << c.dx << "," << c.dy;
    EXPECT_EQ(Lines(), (std::vector<std::string>{c.dist, "CMD:"})) << c.dx << "," << c.dy;
  }
}

TEST_F(TargetCursor, ArrowsPrintTheirWayAndTheDistanceAndStopAtTheScreenEdge) {
  LoadSounds();
  Wall(3, 1);
  int32_t dx = 0, dy = 0;
  uint8_t none = 9;
  // East twice to the screen's edge, once more against it; north-west behind
  // the wall where RETURN does nothing; SPACE back and RETURN on the party.
  Keys({VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_UP, VK_UP, VK_RETURN, VK_LEFT, VK_RETURN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN,
        VK_SPACE, VK_RETURN});
  EXPECT_EQ(game->SelectRangedTarget(&dx, &dy, &none, 2), 1);
  EXPECT_EQ(none, 0);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  // A prompt without a line end and the word of the next key share a row.
  const std::vector<std::string> expected = {
      "DIST: 0",     "CMD: EAST",         "DIST: 1",    "CMD: EAST", "DIST: 2",    "CMD: EAST",
      "BLOCKED!",    "DIST: 2",           "CMD: NORTH", "DIST: 2",  // (4, 1): the line passes below the wall
      "CMD: NORTH",  "DIST: 3 (BLOCKED)",                           // (4, 0): out of range and behind (3, 1)
      "CMD: WEST",   "DIST: 2 (BLOCKED)",                           // (3, 0): in range, still behind it
      "CMD: SOUTH",  "DIST: 1",                                     // the wall's own cell: nothing lies between
      "CMD: SOUTH",  "DIST: 1",           "CMD: SOUTH", "DIST: 1",   "CMD: SOUTH", "DIST: 2",  // (3, 4), the bottom row
      "CMD: CENTER", "DIST: 0",           "CMD:",
  };
  EXPECT_EQ(Lines(), expected);
  EXPECT_EQ(Played("3.wav"), 1);  // the one move against the edge
  EXPECT_EQ(Played("1.wav") + Played("2.wav"), 0);
}

TEST_F(TargetCursor, ReturnOutOfRangeIsIgnoredAndEscapeGivesUp) {
  int32_t dx = 0, dy = 0;
  uint8_t none = 0;
  Keys({VK_LEFT, VK_LEFT, VK_RETURN, VK_ESCAPE});
  EXPECT_EQ(game->SelectRangedTarget(&dx, &dy, &none, 1), 1);
  EXPECT_EQ(none, 1);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"DIST: 0", "CMD: WEST", "DIST: 1", "CMD: WEST", "DIST: 2", "CMD:"}));
  // Keys outside RETURN ... DOWN, and those inside it without a meaning, do nothing.
  Keys({'A', win::VK_F1, 20, VK_LEFT, VK_RETURN});
  EXPECT_EQ(game->SelectRangedTarget(&dx, &dy, &none, 1), 1);
  EXPECT_EQ(none, 0);
  EXPECT_EQ(dx, -1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"DIST: 0", "CMD: WEST", "DIST: 1", "CMD:"}));
}

TEST_F(TargetCursor, TheErrorTheDarkScreenAndTheQuit) {
  int32_t dx = 1, dy = 0;
  uint8_t none = 0;
  EXPECT_EQ(game->SelectRangedTarget(nullptr, &dy, &none, 3), 0);
  EXPECT_EQ(game->SelectRangedTarget(&dx, nullptr, &none, 3), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"ERROR (SelectRangedTarget): Position required",
                                               "ERROR (SelectRangedTarget): Position required"}));
  game->DisplayOn = 0;
  EXPECT_EQ(game->SelectRangedTarget(&dx, &dy, &none, 3), 1);
  EXPECT_EQ(none, 1);
  EXPECT_EQ(game->SelectRangedTarget(&dx, &dy, nullptr, 3), 1);
  EXPECT_TRUE(Lines().empty());
  // The program quits while the cursor waits: nothing is chosen.
  game->DisplayOn = 1;
  none = 0;
  ARequestQuit();
  EXPECT_EQ(game->SelectRangedTarget(&dx, &dy, &none, 3), 1);
  EXPECT_EQ(none, 1);
  EXPECT_EQ(dx, 1);
}

TEST_F(TargetCursor, TheChosenCellIsRememberedForTheNextAim) {
  int32_t x = 0, y = 0;
  uint8_t none = 9;
  EXPECT_EQ(game->ChooseRangedTarget(nullptr, &y, &none, 3), 0);
  Keys({VK_UP, VK_LEFT, VK_RETURN});
  ASSERT_EQ(game->ChooseRangedTarget(&x, &y, &none, 3), 1);
  EXPECT_EQ(none, 0);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(game->LastTargetX, 1);
  EXPECT_EQ(game->LastTargetY, 1);
  // The party moved a cell east (the view with it): the cursor starts on the
  // remembered cell, two west and one north of the party now.
  game->PartyX = 3;
  ASSERT_EQ(display->SetViewPos(3, 2), 1);
  Show();
  ClearPrintedLines();
  Keys({VK_RETURN});
  ASSERT_EQ(game->ChooseRangedTarget(&x, &y, &none, 3), 1);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(Lines().front(), "DIST: 2");
  // Giving up keeps the last target.
  Keys({VK_ESCAPE});
  ASSERT_EQ(game->ChooseRangedTarget(&x, &y, &none, 3), 1);
  EXPECT_EQ(none, 1);
  EXPECT_EQ(game->LastTargetX, 1);
}

TEST_F(TargetCursor, FireWithoutATargetSaysNone) {
  auto* pc = new CPCObject;
  ASSERT_EQ(pc->Init(), 1);
  game->ActivePC = pc;  // owned by the game
  pc->Creature->Def->Range = 5;
  for (int verbosity : {3, 4}) {
    game->Verbosity = static_cast<uint8_t>(verbosity);
    Keys({VK_ESCAPE});
    EXPECT_EQ(game->AttackSelectedTarget("FIRE"), 1);
    const std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "DIST: 0");
    EXPECT_EQ(lines[2], verbosity == 4 ? "CMD: FIRE -- NONE!" : "CMD: FIRE--NONE!");
  }
  game->Verbosity = 3;
  Keys({VK_ESCAPE});
  EXPECT_EQ(game->AttackSelectedTarget(nullptr), 1);
  EXPECT_EQ(Lines().at(2), "CMD: ATTACK--NONE!");
}

}  // namespace
