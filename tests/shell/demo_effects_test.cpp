// The demo field's effect tiles and the shrine spirit, stepped on with the
// movement command: the trap's damage in the status bar, the charm against
// the swamp, and the spirit's words.
#include <filesystem>
#include <functional>

#include "data/characters/pc_object.h"
#include "data/characters/pc_res_list.h"
#include "demo_play_fixture.h"
#include "display/m_display.h"
#include "framework/random.h"
#include "platform/win_draw.h"
#include "platform/win_headless.h"
#include "world/view/fx_def.h"

namespace {

class DemoEffects : public DemoPlayTest {
 protected:
  // From the start on the road (4, 12): five steps east, then north onto the
  // spike trap at (9, 11).
  void ToTheTrap() {
    for (int i = 0; i < 5; ++i) ASSERT_EQ(MoveCmd(game, 1, 0, "EAST"), 1);
    ASSERT_EQ(MoveCmd(game, 0, -1, "NORTH"), 1);
  }
};

TEST_F(DemoEffects, TheSpikeTrapTakesFiveHitPointsShownInTheStatusBar) {
  ToTheTrap();
  EXPECT_EQ(game->PartyX, 9);
  EXPECT_EQ(game->PartyY, 11);
  EXPECT_EQ(me->CurHP, 15);
  EXPECT_TRUE(Has(Printed(), "Spikes pierce your feet: 5 damage!"));
  EXPECT_EQ(BarRow(0), "H.P.=0015");
}

TEST_F(DemoEffects, TheCharmKeepsTheSwampOffOrTheSaveDecides) {
  ASSERT_NE(game->ActivePC->Resistances, nullptr);
  ToTheTrap();
  Printed();
  // Every outcome the swamp has; the charm's is one of them at 75%.
  int resisted = 0, other = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    me->Cond3 = 0;
    me->CurHP = 20;
    game->PartyX = 9;
    game->TerrainEffect = 0;  // a first step into the swamp each time
    SeedRandom(seed);
    ASSERT_EQ(MoveCmd(game, 1, 0, "EAST"), 1);
    const std::vector<std::string> lines = Printed();
    if (Has(lines, "Swamp Fumes resisted by Antidote Charm")) {
      ++resisted;
      EXPECT_EQ(me->Cond3, 0);
    } else {
      ++other;
      EXPECT_TRUE(Has(lines, "Swamp Fumes evaded!") ||
                  (Has(lines, "The swamp's fumes make you sick!") && me->Cond3 == 1))
          << seed;
    }
  }
  EXPECT_GT(resisted, other);
  EXPECT_GT(other, 0);
}

TEST_F(DemoEffects, TheShrineSpiritsCellRunsItsScriptThatSpeaks) {
  // A step first: the turn of entering the map runs no object's trigger.
  ASSERT_EQ(MoveCmd(game, 1, 0, "EAST"), 1);
  EXPECT_EQ(game->MapEntryTurn, 0);
  Printed();
  game->PartyX = 11;
  game->PartyY = 11;
  ASSERT_EQ(MoveCmd(game, 1, 0, "EAST"), 1);
  EXPECT_EQ(game->PartyX, 12);
  EXPECT_TRUE(Has(Printed(), "The spirit whispers: beware the red flowers, traveller."));
}

// Takes a copy of the window's frame when the catch message comes; every
// other message goes on to the shell.
class FrameCatcher final : public CMessageHandler {
 public:
  static constexpr UINT kCatch = 0x0400 + 78;
  explicit FrameCatcher(CMessageHandler* next) : next_(next) {}
  int HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l, LRESULT* result) override {
    if (message != kCatch) return next_ ? next_->HandleMessage(window, message, w, l, result) : 0;
    if (const win::Frame* frame = win::GetFrame(gMainWindow)) caught = *frame;
    *result = 0;
    return 1;
  }
  win::Frame caught;

 private:
  CMessageHandler* next_;
};

TEST_F(DemoEffects, EachEffectShowsOnTheFieldAndGoesAgain) {
  // The cell north of the start on the road, (4, 11), is grass.
  CMDisplay* d = game->OHDisplay;
  int sx = 0, sy = 0;
  ASSERT_EQ(d->MapToScreenCell(&sx, &sy, 4, 11), 1);
  const int cellPixels = d->frameWidth * d->scale;
  // A pixel of the cell on the window (its middle, or its top left corner
  // for the box), and one two cells away, which only the tint and the
  // overlay over every cell reach.
  const size_t width = win::GetFrame(gMainWindow)->width;
  const size_t left = static_cast<size_t>(d->screenX + sx * cellPixels);
  const size_t top = static_cast<size_t>(d->screenY + sy * cellPixels);
  const size_t middle = (top + cellPixels / 2) * width + left + cellPixels / 2;
  const size_t corner = top * width + left;
  const size_t far = middle + 2 * static_cast<size_t>(cellPixels);
  const win::Frame before = *win::GetFrame(gMainWindow);
  FrameCatcher catcher(ui.get());
  ASetMessageHandler(&catcher);
  game->SoundOn = 0;
  FXDef ring;
  ring.Value = 4;  // mountains round the party
  TileOLFXRunOpts slow;
  slow.Delay = 200;
  struct Effect {
    const char* name;
    size_t pixel;
    bool changes, reachesFar;
    std::function<int()> run;
  };
  // The coloured grounds of types 3 to 6 show only through black parts of a
  // frame, and the demo's grass has none: the cell looks the same.
  const Effect effects[] = {
      {"fx-disc", middle, true, false, [&] { return game->ShowTileFX(2, 0, 4, 11); }},
      {"fx-white", middle, false, false, [&] { return game->ShowTileFX(3, 0, 4, 11); }},
      {"fx-red", middle, false, false, [&] { return game->ShowTileFX(4, 0, 4, 11); }},
      {"fx-green", middle, false, false, [&] { return game->ShowTileFX(5, 0, 4, 11); }},
      {"fx-blue", middle, false, false, [&] { return game->ShowTileFX(6, 0, 4, 11); }},
      {"fx-silhouette", middle, true, false, [&] { return game->ShowTileFX(7, 0, 4, 11); }},
      {"fx-box", corner, true, false, [&] { return game->ShowTileFX(8, 0, 4, 11); }},
      {"fx-tint", middle, true, true, [&] { return game->ShowTileFX(9, 0, 4, 11); }},
      {"fx-overlay", middle, true, false, [&] { return game->TileOLFX(4, 11, 104, 2, 0, &slow); }},
      {"fx-overlay-all", middle, true, true, [&] { return game->TileOLFXMulti(104, 2, 0, &slow); }},
      {"fx-circle", middle, true, false, [&] { return game->FXCircleIteratorStdFX(4, 12, 1, 0, &ring); }},
  };
  for (const Effect& e : effects) {
    SCOPED_TRACE(e.name);
    catcher.caught = win::Frame();
    win::headless::InjectMessage(win::headless::Now() + 1, gMainWindow, FrameCatcher::kCatch, 0, 0);
    ASSERT_EQ(e.run(), 1);
    ASSERT_FALSE(catcher.caught.pixels.empty());
    ASSERT_TRUE(win::WritePng((dir.Root() + "/out/" + e.name + ".png").c_str(), catcher.caught));
    EXPECT_EQ(catcher.caught.pixels[e.pixel] != before.pixels[e.pixel], e.changes);
    EXPECT_EQ(catcher.caught.pixels[far] != before.pixels[far], e.reachesFar);
    const win::Frame* now = win::GetFrame(gMainWindow);
    EXPECT_EQ(now->pixels[e.pixel], before.pixels[e.pixel]);  // the field comes back
    EXPECT_EQ(d->GetAnimate(), 1);
  }
  ASetMessageHandler(ui.get());
  EXPECT_TRUE(std::filesystem::exists(dir.Root() + "/out/fx-tint.png"));
}

TEST_F(DemoEffects, TheSpikeTrapFlashesWhenItHits) {
  for (int i = 0; i < 5; ++i) ASSERT_EQ(MoveCmd(game, 1, 0, "EAST"), 1);
  CMDisplay* d = game->OHDisplay;
  int sx = 0, sy = 0;
  FrameCatcher catcher(ui.get());
  ASetMessageHandler(&catcher);
  game->SoundOn = 0;
  win::headless::InjectMessage(win::headless::Now() + 1, gMainWindow, FrameCatcher::kCatch, 0, 0);
  ASSERT_EQ(MoveCmd(game, 0, -1, "NORTH"), 1);
  ASetMessageHandler(ui.get());
  // The view followed the party onto the trap.
  ASSERT_EQ(d->MapToScreenCell(&sx, &sy, 9, 11), 1);
  const int cellPixels = d->frameWidth * d->scale;
  const size_t px = static_cast<size_t>(d->screenX + sx * cellPixels);
  const size_t py = static_cast<size_t>(d->screenY + sy * cellPixels);
  ASSERT_FALSE(catcher.caught.pixels.empty());
  // A white box along the trap cell's edges.
  EXPECT_EQ(catcher.caught.pixels[py * catcher.caught.width + px] & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
