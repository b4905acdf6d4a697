// The object state display: the choice of the property and the markers it
// draws over the overhead screen, read from the headless frame while the
// display waits for its key.
#include "commands/object_state_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "display/m_display.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "platform/win.h"
#include "platform/win_headless.h"
#include "support/text_match.h"
#include "world/game.h"
#include "world/map_fixture.h"

namespace {

using testsupport::Has;

// 0x0400 is WM_USER, where Windows starts the numbers for private messages, so this one cannot be
// mistaken for a paint or key message.
constexpr UINT kCatch = 0x0400 + 78;

// Takes a copy of the window's frame when the catch message arrives, and
// hands every other message to the keyboard input.
class FrameCatcher final : public CMessageHandler {
 public:
  int HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) override {
    *result = 0;
    // There is no return here: after validation the paint message still goes on to the input
    // below, like every message except kCatch.
    if (message == win::WM_PAINT) AValidatePaint();
    if (message != kCatch) return input ? input->HandleMessage(message, wParam) : 0;
    const win::Frame* frame = win::GetFrame(gMainWindow);
    // A full copy, because the display goes on drawing into the window's frame after this. With no
    // frame, caught stays empty, which the colour test checks for.
    if (frame) caught = *frame;
    *result = 0;
    return 1;
  }
  win::Frame caught;
  // Not owned. It points into the fixture's input, and while it is null other messages are
  // reported as unhandled (0).
  CTextInput* input = nullptr;
};

class ObjectState : public MapTest {
 protected:
  // The order matters: the window must exist before the text display is attached to it, the text
  // display before the input built on it, and the catcher gets its input before it is installed.
  // Lines printed along the way are cleared last, so a test sees only its own.
  void SetUp() override {
    win::headless::ResetForTest();
    gMainWindow = nullptr;
    ASSERT_EQ(ACreateMainWindow(0, 0, 400, 300), 1);
    MapTest::SetUp();
    // The text display lies below the map's 20 x 20 pixels.
    td = std::make_unique<CTextDisplay>();
    td->SetWindow(gMainWindow, 0, 100);
    td->SetSize(45, 8);
    ASSERT_EQ(td->InitBuffer(100), 1);
    ASSERT_EQ(td->SetDefaultFont(1, nullptr), 1);
    td->SetAutoPause(0);
    input = std::make_unique<CTextInput>(td.get());
    catcher.input = input.get();
    SetCurrentInput(input.get());
    SwitchTD(td.get());
    Grid(1);
    ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
    game->GameInPlay = 1;
    ASSERT_EQ(game->RedrawAll(), 1);
    ASetMessageHandler(&catcher);
    ClearPrintedLines();
  }
  void TearDown() override {
    MapTest::TearDown();
    // The global hooks are cleared before the objects behind them are destroyed. The input goes
    // before the text display, whose pointer it was given.
    ASetMessageHandler(nullptr);
    SetCurrentInput(nullptr);
    SwitchTD(nullptr);
    input.reset();
    td.reset();
  }
  // Runs the command with a catch of the frame while it waits, then a key.
  int Run(std::function<int()> command) {
    // Emptied first, so that a frame left from an earlier run cannot pass for this one.
    catcher.caught = win::Frame();
    // The catch is due one tick before the space key. In the other order the key would end the
    // wait and the markers could be gone before the copy is made.
    win::headless::InjectMessage(win::headless::Now() + 1, gMainWindow, kCatch, 0, 0);
    win::headless::InjectKey(win::headless::Now() + 2, win::VK_SPACE);
    return command();
  }
  // The colour of pixel (1, 1) of a screen cell (drawn bottom-up, 4 rows a cell).
  static uint32_t CellPixel(const win::Frame& f, int sx, int sy) {
    const int x = sx * 4 + 1, y = sy * 4 + 1;
    // Rows are flipped only within a cell. For sy = 1, y is 5 and the row is 4 + 3 - 1 = 6. The
    // mask then drops the top byte, leaving RRGGBB.
    const int row = y / 4 * 4 + 3 - y % 4;
    return f.pixels[static_cast<size_t>(row) * f.width + x] & 0xFFFFFF;
  }
  CGCreature* Rat(int x, int y) {
    CGCreature* c = game->CreateApplyCreature(1, static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
    // A fatal ASSERT needs a void function, so a null only records a failure here and the caller
    // has to check the pointer.
    EXPECT_NE(c, nullptr);
    return c;
  }

  FrameCatcher catcher;
  std::unique_ptr<CTextDisplay> td;
  std::unique_ptr<CTextInput> input;
};

TEST_F(ObjectState, EachFilterColoursEachStateOfACreature) {
  enum : uint32_t { kNone = 1, kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00 };
  enum : uint32_t { kBlue = 0x0000FF, kYellow = 0xFFFF00, kGrey = 0x7F7F7F };
  // Each state is applied to a rat that is already attacking (AIMode 3), so a row sets only what
  // differs. The HP rows pin the edge between red and yellow: 49 of 100 is still red, 50 is
  // yellow.
  struct Case {
    const char* what;
    uint8_t filter;
    std::function<void(CGCreature*)> state;
    uint32_t colour;  // kNone: the cell's own picture
  } cases[] = {
      {"any creature", 1, [](CGCreature*) {}, kWhite},
      {"not met", 2, [](CGCreature*) {}, kWhite},
      {"met", 2, [](CGCreature* c) { c->CrFlags2 |= CGCreature::kMet; }, kNone},
      {"ally", 3, [](CGCreature* c) { c->TargetFlags |= 0x08; }, kBlue},
      {"peaceful", 3, [](CGCreature* c) { c->AIMode = 5; }, kGreen},
      {"delayed, not attacking", 3, [](CGCreature* c) { c->Delay = 2; }, kWhite},
      {"asleep, not attacking", 3, [](CGCreature* c) { c->Cond4 = 3; }, kWhite},
      {"retreating", 3, [](CGCreature* c) { c->AIMode = 6; }, kYellow},
      {"cornered", 3, [](CGCreature* c) { c->AIMode = 11; }, kYellow},
      {"attacking", 3, [](CGCreature* c) { c->AIMode = 3; }, kNone},
      {"30 of 100", 4, [](CGCreature* c) { c->Def->HP = 100, c->CurHP = 30; }, kRed},
      {"49 of 100", 4, [](CGCreature* c) { c->Def->HP = 100, c->CurHP = 49; }, kRed},
      {"50 of 100", 4, [](CGCreature* c) { c->Def->HP = 100, c->CurHP = 50; }, kYellow},
      {"75 of 100", 4, [](CGCreature* c) { c->Def->HP = 100, c->CurHP = 75; }, kYellow},
      {"unhurt", 4, [](CGCreature* c) { c->Def->HP = 100, c->CurHP = 100; }, kNone},
      {"delayed", 5, [](CGCreature* c) { c->Delay = 1; }, kGreen},
      {"asleep", 5, [](CGCreature* c) { c->Cond4 = 1; }, kBlue},
      {"arms and legs", 5, [](CGCreature* c) { c->Cond1 = c->Cond2 = 1; }, kWhite},
      {"arms", 5, [](CGCreature* c) { c->Cond1 = 1; }, kRed},
      {"legs", 5, [](CGCreature* c) { c->Cond2 = 1; }, kGrey},
      {"able", 5, [](CGCreature*) {}, kNone},
      {"delay counter", 6, [](CGCreature* c) { c->Delay = 1; }, kWhite},
      {"no delay", 6, [](CGCreature*) {}, kNone},
      {"allied", 7, [](CGCreature* c) { c->TargetFlags |= 0x08; }, kWhite},
      {"not allied", 7, [](CGCreature*) {}, kNone},
  };
  // In x and in y of the screen: east and south of the party.
  for (const auto& c : cases) {
    for (const int dx : {1, 0}) {
      SCOPED_TRACE(testing::Message() << c.what << (dx ? " east" : " south"));
      // dx = 1 gives (PartyX + 1, PartyY), dx = 0 gives (PartyX, PartyY + 1).
      CGCreature* rat = Rat(game->PartyX + dx, game->PartyY + 1 - dx);
      ASSERT_NE(rat, nullptr);
      // The HP rows write through Def, which outlives this rat, so the old value is kept and put
      // back before the next case.
      const int16_t hp = rat->Def->HP;
      rat->AIMode = 3;
      c.state(rat);
      ASSERT_EQ(game->RedrawAll(), 1);
      int sx = 0, sy = 0;
      ASSERT_EQ(game->OHDisplay->MapToScreenCell(&sx, &sy, rat->X, rat->Y), 1);
      // Sampled after the redraw with the rat in place but before the command, so it holds the
      // unmarked picture that kNone rows and the final restore check compare with.
      const uint32_t before = CellPixel(*win::GetFrame(gMainWindow), sx, sy);
      EXPECT_EQ(Run([&] { return game->ShowGObjectState(c.filter); }), 1);
      // Must stop the test here: CellPixel would index into an empty pixel array.
      ASSERT_FALSE(catcher.caught.pixels.empty());
      EXPECT_EQ(CellPixel(catcher.caught, sx, sy), c.colour == kNone ? before : c.colour);
      // The party's own cell is never marked, and the picture comes back.
      int px = 0, py = 0;
      game->OHDisplay->MapToScreenCell(&px, &py, game->PartyX, game->PartyY);
      EXPECT_EQ(CellPixel(catcher.caught, px, py), CellPixel(*win::GetFrame(gMainWindow), px, py));
      EXPECT_EQ(CellPixel(*win::GetFrame(gMainWindow), sx, sy), before);
      rat->Def->HP = hp;
      // The next pass puts its rat on one of the same two cells, so this one has to go.
      game->RemoveCreature(rat);
    }
  }
}

TEST_F(ObjectState, TheChoiceIsNamedAndKept) {
  EXPECT_EQ(Run([&] { return game->ShowObjectStateCmd(0, 0); }), 1);
  EXPECT_TRUE(Has(PrintedLines(), "SHOW OBJECT STATE - NOT MET"));
  EXPECT_EQ(game->SGOFilter, 2);
  struct Case {
    const char* key;
    const char* name;
    uint8_t filter;
  } choices[] = {{"M", "NOT MET", 2},   {"A", "NOT ATTACKING", 3}, {"H", "HP", 4},    {"D", "DISABLED", 5},
                 {"0", "CREATURES", 1}, {"1", "DELAYED", 6},       {"2", "ALLIES", 7}};
  for (const Case& c : choices) {
    SCOPED_TRACE(c.key);
    ClearPrintedLines();
    // The first key answers the choice, the space ends the display that follows.
    ASSERT_TRUE(win::headless::LoadScript(std::string("key ") + c.key + "\nkey SPACE\n"));
    EXPECT_EQ(game->ShowObjectStateCmd(1, 0), 1);
    EXPECT_TRUE(Has(PrintedLines(), std::string("> ") + c.name));
    EXPECT_EQ(game->SGOFilter, c.filter);
  }
  ClearPrintedLines();
  ASSERT_TRUE(win::headless::LoadScript("key X\n"));
  EXPECT_EQ(game->ShowObjectStateCmd(1, 0), 1);
  EXPECT_TRUE(Has(PrintedLines(), "> NONE!"));
  // An unknown key leaves the filter from the last row of the table, 7, and starts no display, so
  // no second key is queued.
  EXPECT_EQ(game->SGOFilter, 7);
  ClearPrintedLines();
  // With 2 as first argument the filter comes from the second, here 4, without asking.
  EXPECT_EQ(Run([&] { return game->ShowObjectStateCmd(2, 4); }), 1);
  EXPECT_TRUE(Has(PrintedLines(), "SHOW OBJECT STATE - HP"));
  // 9 is past the highest filter used above, 7; the command falls back to 2 and stores it.
  game->SGOFilter = 9;
  ClearPrintedLines();
  EXPECT_EQ(Run([&] { return game->ShowObjectStateCmd(0, 0); }), 1);
  EXPECT_TRUE(Has(PrintedLines(), "SHOW OBJECT STATE - NOT MET"));
  EXPECT_EQ(game->SGOFilter, 2);
}

TEST_F(ObjectState, DarknessAndAnUnshownDisplayDrawNothing) {
  Rat(game->PartyX + 1, game->PartyY);
  game->Darkness = 1;
  // Called without Run: no key is queued, as the refusal must return without waiting. The rat
  // beside the party would otherwise be marked by filter 1.
  EXPECT_EQ(game->ShowGObjectState(1), 1);
  EXPECT_EQ(PrintedLines(), std::vector<std::string>{"IT IS TOO DARK!"});
  game->Darkness = 0;
  game->DisplayOn = 0;
  ClearPrintedLines();
  ASSERT_TRUE(win::headless::LoadScript("key Q\n"));
  EXPECT_EQ(game->ShowGObjectState(1), 1);
  EXPECT_TRUE(PrintedLines().empty());
  // Q was queued before the command, so reading it back here shows that the command left the key
  // alone.
  EXPECT_EQ(WaitInputKey(), 'Q');  // no key was waited for
}

}  // namespace
