// The flashes of cells and views on the headless frame's pixels, caught while
// they are held, and screen locking on screens and maps of several sizes.
#include <memory>
#include <string>
#include <vector>

#include "display/mv_display.h"
#include "display/std_fx.h"
#include "display/tile.h"
#include "display/tile_ol_fx.h"
#include "framework/lists/b_array_set.h"
#include "framework/media/os_window.h"
#include "framework/media/sound_set.h"
#include "platform/win.h"
#include "platform/win_draw.h"
#include "platform/win_headless.h"
#include "platform/win_sound.h"
#include "platform/win_time.h"
#include "support/wave_file.h"
#include "world/map_fixture.h"
#include "world/scripts/circle_iterator.h"
#include "world/view/fx_def.h"

namespace {

constexpr UINT kCatch = 0x0400 + 77;

// Takes a copy of the window's frame when the catch message arrives.
class FrameCatcher final : public CMessageHandler {
 public:
  int HandleMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT* result) override {
    if (message != kCatch) return 0;
    const win::Frame* frame = win::GetFrame(gMainWindow);
    if (frame) caught = *frame;
    *result = 0;
    return 1;
  }
  win::Frame caught;
};

class TileFX : public MapTest {
 protected:
  void SetUp() override {
    win::headless::ResetForTest();
    gMainWindow = nullptr;
    ASSERT_EQ(ACreateMainWindow(0, 0, 200, 200), 1);
    MapTest::SetUp();
    Grid(1);
    ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
    // The ground's frame gets a black 2 x 2 corner at the top left.
    uint8_t* ground = frames->GetByID(kGround);
    ASSERT_NE(ground, nullptr);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) std::fill_n(ground + (y * 4 + x) * 4, 4, uint8_t{0});
    ASSERT_EQ(game->RedrawAll(), 1);
    ASetMessageHandler(&catcher);
    game->SoundOn = 0;
    ClearPrintedLines();
  }
  void TearDown() override {
    ASetMessageHandler(nullptr);
    MapTest::TearDown();
  }
  // Runs an effect with a catch of the frame 1 ms into it.
  template <typename F>
  void During(F&& effect) {
    catcher.caught = win::Frame();
    win::headless::InjectMessage(win::headless::Now() + 1, gMainWindow, kCatch, 0, 0);
    effect();
  }
  // Pixel (x, y) of a frame as its buffer holds it: the display draws frames
  // bottom-up, so row 0 of a 4-row cell is its bottom row on the screen.
  static uint32_t At(const win::Frame& f, int x, int y) {
    const int row = y / 4 * 4 + 3 - y % 4;
    return f.pixels[static_cast<size_t>(row) * f.width + x];
  }
  uint32_t Caught(int x, int y) const { return At(catcher.caught, x, y); }
  uint32_t Now(int x, int y) const { return At(*win::GetFrame(gMainWindow), x, y); }

  FrameCatcher catcher;
};

constexpr uint32_t kBlack = 0, kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;
constexpr uint32_t kGroundColour = 0x0A0A1E;  // red 10, green 10, blue 30

TEST_F(TileFX, EachTypePaintsItsPictureAndTheFrameComesBack) {
  // The cell east of the party: screen cell (3, 2), pixels from (12, 8).
  int sx = 0, sy = 0;
  ASSERT_EQ(display->MapToScreenCell(&sx, &sy, game->PartyX + 1, game->PartyY), 1);
  const int px = sx * 4, py = sy * 4;
  const struct {
    uint16_t type;
    uint32_t corner, inBlack, inFrame;  // pixels (0, 0), (1, 1), (2, 2) of the cell
  } cases[] = {
      {2, kBlack, kWhite, kBlack},        {3, kWhite, kWhite, kGroundColour}, {4, kRed, kRed, kGroundColour},
      {5, kGreen, kGreen, kGroundColour}, {6, kBlue, kBlue, kGroundColour},   {7, kWhite, kWhite, kBlack},
      {8, kWhite, kBlack, kGroundColour}, {9, kWhite, kWhite, kBlack},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    During([&] { EXPECT_EQ(game->ShowTileFX(c.type, 0, game->PartyX + 1, game->PartyY), 1); });
    ASSERT_FALSE(catcher.caught.pixels.empty());
    EXPECT_EQ(Caught(px, py), c.corner);
    EXPECT_EQ(Caught(px + 1, py + 1), c.inBlack);
    EXPECT_EQ(Caught(px + 2, py + 2), c.inFrame);
    // Only the tint reaches another cell.
    EXPECT_EQ(Caught(0, 0), c.type == 9 ? kWhite : kBlack);
    EXPECT_EQ(Now(px + 2, py + 2), kGroundColour);
    EXPECT_EQ(Now(px + 1, py + 1), kBlack);
    EXPECT_EQ(display->GetAnimate(), 1);
  }
}

TEST_F(TileFX, WithoutSoundAFlashLastsTheDelayAndOffScreenCellsDrawNothing) {
  game->FXDelay = 250;
  display->SetAnimate(0);
  uint32_t start = win::GetTickCount();
  EXPECT_EQ(game->ShowTileFX(3, 0, game->PartyX, game->PartyY), 1);
  EXPECT_EQ(win::GetTickCount() - start, 250u);
  EXPECT_EQ(display->GetAnimate(), 0);  // the setting it had
  for (int32_t x : {-1, 60}) {
    start = win::GetTickCount();
    During([&] { EXPECT_EQ(game->ShowTileFX(3, 0, x, game->PartyY), 1); });
    EXPECT_EQ(win::GetTickCount() - start, 0u) << x;
  }
  start = win::GetTickCount();
  EXPECT_EQ(game->ShowTileFX(0, 0, game->PartyX, game->PartyY), 1);  // type 0: only the sound
  EXPECT_EQ(win::GetTickCount() - start, 0u);
  game->DisplayOn = 0;
  EXPECT_EQ(game->ShowTileFX(9, 0, game->PartyX, game->PartyY), 1);
  EXPECT_EQ(win::GetTickCount() - start, 0u);
}

// A tint whose redraw fails reports it, and still gives the display its
// animation back rather than leaving the map frozen.
TEST_F(TileFX, ATintWhoseRedrawFailsStillGivesTheAnimationBack) {
  game->DisplayMode = 2;  // no first-person display to redraw
  ASSERT_EQ(display->GetAnimate(), 1);
  EXPECT_EQ(game->TintViewFX(1, 0), 0);
  EXPECT_EQ(display->GetAnimate(), 1);
  game->DisplayMode = 1;
}

TEST_F(TileFX, TheHitFlashesTheAttackType) {
  game->FXAttack = 4;
  During([&] { EXPECT_EQ(game->ShowHitFXAt(game->PartyX + 1, game->PartyY), 1); });
  int sx = 0, sy = 0;
  display->MapToScreenCell(&sx, &sy, game->PartyX + 1, game->PartyY);
  EXPECT_EQ(Caught(sx * 4, sy * 4), kRed);
  // No creature hit: nothing to show, and no failure.
  ClearPrintedLines();
  EXPECT_EQ(game->ShowHitFX(nullptr), 1);
  EXPECT_TRUE(PrintedLines().empty());
}

TEST_F(TileFX, FirstPersonInverts) {
  CVPIList vtiles, vframes;
  CMVDisplay fp;
  ASSERT_EQ(fp.SetImageSize(8, 8), 1);
  ASSERT_EQ(fp.Init(0, 0, 1), 1);
  ASSERT_EQ(fp.SetVSets(&vtiles, &vframes), 1);
  ASSERT_EQ(fp.SetMap(game->MapObject), 1);
  game->AttachFPDisplay(&fp);
  game->DisplayMode = 2;
  ASSERT_EQ(fp.FullRedraw(), 1);
  const uint32_t before = Now(0, 0);
  const uint32_t start = win::GetTickCount();
  EXPECT_EQ(game->InvertViewFX(1, 0), 1);  // sound 0: nothing at all
  EXPECT_EQ(win::GetTickCount(), start);
  During([&] { EXPECT_EQ(game->ShowTileFX(3, 5, 0, 0), 1); });
  ASSERT_FALSE(catcher.caught.pixels.empty());
  EXPECT_EQ(Caught(0, 0), before == kBlack ? kWhite : kBlack);
  EXPECT_EQ(Now(0, 0), before);
  EXPECT_EQ(fp.GetAnimate(), 1);
  game->DisplayMode = 1;
  game->AttachFPDisplay(nullptr);
}

TEST_F(TileFX, OverlayCodesPaintCopiesAndReuseBuildsOnce) {
  int sx = 0, sy = 0;
  ASSERT_EQ(display->MapToScreenCell(&sx, &sy, game->PartyX + 1, game->PartyY), 1);
  const int px = sx * 4, py = sy * 4;
  CTileOLFX fx;
  ASSERT_EQ(fx.Init(display.get()), 1);
  ASSERT_EQ(fx.Draw(sx, sy, 1, nullptr), 1);  // a white box on the edges
  EXPECT_EQ(Now(px, py + 2), kWhite);
  EXPECT_EQ(Now(px + 1, py + 1), kBlack);
  EXPECT_EQ(Now(px + 2, py + 2), kGroundColour);
  ASSERT_EQ(fx.Draw(sx, sy, 1, nullptr), 1);
  EXPECT_EQ(fx.builds, 1);
  ASSERT_EQ(fx.Draw(sx, sy, 4, nullptr), 1);  // a red cross at the centre
  EXPECT_EQ(fx.builds, 2);
  EXPECT_EQ(Now(px + 2, py + 2), kRed);
  EXPECT_EQ(Now(px + 1, py + 2), kRed);
  EXPECT_EQ(Now(px + 2, py + 1), kRed);
  EXPECT_EQ(Now(px + 3, py + 3), kGroundColour);
  TileOLFXOpts grey;
  grey.Reuse = 0;
  ASSERT_EQ(fx.Draw(sx, sy, 4, &grey), 1);  // reuse not allowed: built again
  EXPECT_EQ(fx.builds, 3);
  EXPECT_EQ(fx.Draw(sx, sy, 7, nullptr), 0);  // code 7 needs its options
  EXPECT_EQ(fx.Draw(5, 0, 1, nullptr), 0);    // off the screen
  ASSERT_EQ(fx.Restore(), 1);
  EXPECT_EQ(Now(px + 2, py + 2), kGroundColour);
  EXPECT_EQ(Now(px, py + 2), kGroundColour);

  // The whole screen: every cell's frames once.
  CTileOLFX all;
  ASSERT_EQ(all.Init(display.get()), 1);
  const int needed = CountScreenFrames(display.get());
  EXPECT_GE(needed, 1);
  ASSERT_EQ(all.DrawMulti(11, 0, nullptr), 1);
  EXPECT_EQ(all.fxFrames->size, needed);
  EXPECT_EQ(Now(2, 2), kWhite);
  EXPECT_EQ(Now(px + 2, py + 2), kWhite);
  ASSERT_EQ(all.Restore(), 1);
  EXPECT_EQ(Now(px + 2, py + 2), kGroundColour);
}

TEST_F(TileFX, AnOverlayTilePlaysItsPassesWithThePause) {
  uint32_t start = win::GetTickCount();
  EXPECT_EQ(game->TileOLFX(game->PartyX + 1, game->PartyY, kItemTile, 3, 0, nullptr), 1);
  EXPECT_EQ(win::GetTickCount() - start, 300u);  // three passes over its one frame
  int sx = 0, sy = 0;
  display->MapToScreenCell(&sx, &sy, game->PartyX + 1, game->PartyY);
  EXPECT_EQ(Now(sx * 4 + 2, sy * 4 + 2), kGroundColour);
  TileOLFXRunOpts quick;
  quick.Delay = 0;
  start = win::GetTickCount();
  EXPECT_EQ(game->TileOLFXMulti(kItemTile, 5, 0, &quick), 1);
  EXPECT_EQ(win::GetTickCount() - start, 0u);
  start = win::GetTickCount();
  EXPECT_EQ(game->TileOLFX(-40, 0, kItemTile, 3, 0, nullptr), 1);  // off the screen: nothing
  EXPECT_EQ(win::GetTickCount() - start, 0u);
}

using testsupport::Wav;

TEST_F(TileFX, AnOverlayTileRunsAsLongAsItsSoundAtMostNinetyNinePasses) {
  win::WaveOutForceSdl(false);
  win::WaveOutSetHeadlessDevices(1);
  dir.Write("1.wav", Wav(1000));
  dir.Write("2.wav", Wav(20000));
  dir.Write("SSET.dat", "SS: 2\nS: 1 2\n");
  game->SoundSet = LoadCreateSoundSet("DATA1", "SSET.dat");  // freed with the game
  ASSERT_NE(game->SoundSet, nullptr);
  const int32_t x = game->PartyX + 1, y = game->PartyY;
  // Sound off: none plays, the three passes run.
  uint32_t start = win::GetTickCount();
  EXPECT_EQ(game->TileOLFX(x, y, kItemTile, 3, 1, nullptr), 1);
  EXPECT_EQ(win::GetTickCount() - start, 300u);
  game->SoundOn = 1;
  // A second's sound outlasts three passes of 100 ms: the passes go on
  // until it has ended.
  start = win::GetTickCount();
  EXPECT_EQ(game->TileOLFX(x, y, kItemTile, 3, 1, nullptr), 1);
  const uint32_t took = win::GetTickCount() - start;
  EXPECT_GE(took, 1000u);
  EXPECT_LE(took, 1100u);
  EXPECT_EQ(took % 100, 0u);  // whole passes
  // Twenty seconds of sound: 99 passes, then the effect ends.
  start = win::GetTickCount();
  EXPECT_EQ(game->TileOLFX(x, y, kItemTile, 1, 2, nullptr), 1);
  EXPECT_EQ(win::GetTickCount() - start, 9900u);
  EXPECT_EQ(display->GetAnimate(), 1);
  game->SoundOn = 0;
}

TEST_F(TileFX, AFailedOverlaySaysSoAndGivesTheScreenBack) {
  int sx = 0, sy = 0;
  ASSERT_EQ(display->MapToScreenCell(&sx, &sy, game->PartyX + 1, game->PartyY), 1);
  CTileSet* set = game->OHTileSet;
  game->OHTileSet = nullptr;  // no overlay tile to be had
  EXPECT_EQ(game->TileOLFX(game->PartyX + 1, game->PartyY, kItemTile, 3, 0, nullptr), 0);
  EXPECT_TRUE(Printed("ERROR (TileOLFX)"));
  EXPECT_EQ(game->TileOLFXMulti(kItemTile, 3, 0, nullptr), 0);
  EXPECT_TRUE(Printed("ERROR (TileOLFXMulti)"));
  game->OHTileSet = set;
  EXPECT_EQ(Now(sx * 4 + 2, sy * 4 + 2), kGroundColour);
  EXPECT_EQ(display->GetAnimate(), 1);
  // With the map display off only the sound would play: nothing is drawn, no time passes.
  game->DisplayOn = 0;
  const uint32_t start = win::GetTickCount();
  EXPECT_EQ(game->TileOLFX(game->PartyX + 1, game->PartyY, kItemTile, 3, 0, nullptr), 1);
  EXPECT_EQ(game->TileOLFXMulti(kItemTile, 3, 0, nullptr), 1);
  EXPECT_EQ(win::GetTickCount() - start, 0u);
}

constexpr uint32_t kItemColour = 0x0A0AB4;     // tile 6: red 10, green 10, blue 180
constexpr uint32_t kBlockerColour = 0x0A0AD2;  // tile 7

// A circle round map cell (4, 3), the middle of the 5 x 5 screen, with a
// blocking tile just east of it.
class FXCircle : public TileFX {
 protected:
  void SetUp() override {
    TileFX::SetUp();
    tiles->Get(kLocationTile)->blocking = kTileBlocked;
    game->MapCells[3 * game->MapWidth + 5] = kLocationTile;
    game->PartyX = 4;
    game->PartyY = 3;
    ASSERT_EQ(game->SetViewPosition(4, 3), 1);
    ASSERT_EQ(game->RedrawAll(), 1);
    game->FXDelay = 100;
  }
  // The caught colour of map cell (x, y), inside the ground's black corner.
  uint32_t CaughtCell(int x, int y) const {
    int sx = 0, sy = 0;
    display->MapToScreenCell(&sx, &sy, x, y);
    return Caught(sx * 4 + 2, sy * 4 + 2);
  }
  uint32_t NowCell(int x, int y) const {
    int sx = 0, sy = 0;
    display->MapToScreenCell(&sx, &sy, x, y);
    return Now(sx * 4 + 2, sy * 4 + 2);
  }
};

TEST_F(FXCircle, TheFirstRingChangesWhateverTheSightAndTheSecondOnlyWhereSeen) {
  for (uint8_t withCentre : {0, 1}) {
    SCOPED_TRACE(withCentre);
    const uint32_t start = win::GetTickCount();
    During([&] { EXPECT_EQ(game->FXCircleIterator(4, 3, 2, withCentre, kItemTile, 0), 1); });
    ASSERT_FALSE(catcher.caught.pixels.empty());
    EXPECT_EQ(win::GetTickCount() - start, 100u);  // no sound: FXDelay
    EXPECT_EQ(CaughtCell(5, 3), kItemColour);      // the blocker itself, ring 1
    EXPECT_EQ(CaughtCell(3, 2), kItemColour);
    EXPECT_EQ(CaughtCell(2, 3), kItemColour);  // ring 2, in sight
    EXPECT_EQ(CaughtCell(4, 1), kItemColour);
    EXPECT_EQ(CaughtCell(6, 3), kGroundColour);  // ring 2, behind the blocker
    EXPECT_EQ(CaughtCell(4, 3), withCentre ? kItemColour : kGroundColour);
    EXPECT_EQ(NowCell(5, 3), kBlockerColour);  // and the map comes back
    EXPECT_EQ(NowCell(2, 3), kGroundColour);
    EXPECT_EQ(NowCell(4, 3), kGroundColour);
  }
}

TEST_F(FXCircle, ACircleShowsNoMoreThan255Cells) {
  // Rings 1 to 10 round the middle of an open 30 x 30 map hold more cells
  // than 255: the circle stops after the 255th in the iterator's order.
  Grid(2, 30, 30);
  ASSERT_EQ(game->ChangeMap(2, 15, 15, 1), 1);
  CCircleIterator it;
  ASSERT_EQ(it.Init(1, 10), 1);
  it.SetOrigin(15, 15);
  int32_t cells[257][2] = {};
  for (int n = 1; n <= 256; ++n) ASSERT_EQ(it.Next(&cells[n][0], &cells[n][1]), 1) << n;
  ASSERT_EQ(game->SetViewPosition(cells[255][0], cells[255][1]), 1);
  ASSERT_EQ(game->RedrawAll(), 1);
  int sx = 0, sy = 0;
  ASSERT_TRUE(display->MapToScreenCell(&sx, &sy, cells[254][0], cells[254][1]));
  ASSERT_TRUE(display->MapToScreenCell(&sx, &sy, cells[256][0], cells[256][1]));
  During([&] { EXPECT_EQ(game->FXCircleIterator(15, 15, 10, 0, kItemTile, 0), 1); });
  ASSERT_FALSE(catcher.caught.pixels.empty());
  EXPECT_EQ(CaughtCell(cells[254][0], cells[254][1]), kItemColour);
  EXPECT_EQ(CaughtCell(cells[255][0], cells[255][1]), kItemColour);
  EXPECT_EQ(CaughtCell(cells[256][0], cells[256][1]), kGroundColour);
}

TEST_F(FXCircle, TheDefinitionChoosesTilesOrTheStandardPicture) {
  EXPECT_EQ(game->FXCircleIteratorStdFX(4, 3, 1, 0, nullptr), 0);
  EXPECT_TRUE(Printed("ERROR (FXCircleIterator): FX definition param missing"));
  FXDef tile;  // tile mode
  tile.Value = kItemTile;
  During([&] { EXPECT_EQ(game->FXCircleIteratorStdFX(4, 3, 1, 1, &tile), 1); });
  EXPECT_EQ(CaughtCell(4, 3), kItemColour);
  EXPECT_EQ(CaughtCell(3, 3), kItemColour);
  FXDef fill;  // the standard picture: red ground under the frame
  fill.Mode = 1;
  fill.Kind = 3;
  fill.Green = fill.Blue = 0;
  During([&] { EXPECT_EQ(game->FXCircleIteratorStdFX(4, 3, 1, 0, &fill), 1); });
  EXPECT_EQ(CaughtCell(3, 3), kGroundColour);
  int sx = 0, sy = 0;
  display->MapToScreenCell(&sx, &sy, 3, 3);
  EXPECT_EQ(Caught(sx * 4, sy * 4), kRed);  // the frame's black corner
  EXPECT_EQ(CaughtCell(4, 3), kGroundColour);
  EXPECT_EQ(display->GetAnimate(), 1);
  FXDef missing;  // laying a frame the set lacks over the cells fails at the first cell
  missing.Mode = 1;
  missing.Kind = 6;
  missing.Value = 99;
  ClearPrintedLines();
  EXPECT_EQ(game->FXCircleIteratorStdFX(4, 3, 1, 0, &missing), 0);
  EXPECT_TRUE(Printed("ERROR (FXCircleIterator): Error in draw function for pos"));
  EXPECT_EQ(display->GetAnimate(), 1);
  EXPECT_EQ(NowCell(3, 3), kGroundColour);
  // With the map display off only the sound: no time passes, nothing drawn.
  game->DisplayOn = 0;
  const uint32_t start = win::GetTickCount();
  EXPECT_EQ(game->FXCircleIteratorStdFX(4, 3, 1, 0, &fill), 1);
  EXPECT_EQ(game->FXCircleIterator(4, 3, 1, 0, kItemTile, 0), 1);
  EXPECT_EQ(win::GetTickCount() - start, 0u);
}

TEST_F(FXCircle, EachStandardKindAndPostMode) {
  // Pixels of the cell west of the centre: (0, 0) in the frame's black
  // corner, (1, 1) on the odd pattern, (2, 2) and (2, 0) in the ground.
  const struct {
    uint8_t kind, post;
    uint16_t value;
    int result;
    uint32_t corner, odd, ground, side;
  } cases[] = {
      {1, 0, 0, 1, kWhite, kWhite, kBlack, kBlack},  // post 2: the silhouette
      {2, 0, 0, 1, kBlack, kWhite, kBlack, kBlack},  // the disc through the black parts
      {3, 0, 0, 1, kRed, kRed, kGroundColour, kGroundColour},
      {4, 0, 0, 1, kRed, kRed, kRed, kGroundColour},  // the corner-to-corner cross
      {5, 0, 0, 1, kBlack, kRed, kGroundColour, kGroundColour},
      {6, 0, kItemTile, 1, kItemColour, kItemColour, kItemColour, kItemColour},
      {7, 0, kItemTile, 1, kItemColour, kItemColour, kGroundColour, kGroundColour},
      {8, 0, kItemTile, 1, kBlack, kItemColour, kGroundColour, kGroundColour},
      {9, 0, 0, 1, kBlack, kBlack, kGroundColour, kGroundColour},  // no such kind: nothing drawn
      {3, 2, 0, 1, kWhite, kWhite, kBlack, kBlack},
      {4, 3, 0, 1, kRed, kRed, kBlack, kBlack},
      {1, 4, 0, 1, kBlack, kBlack, kGroundColour, kGroundColour},
      {7, 0, 99, 0, kBlack, kBlack, kGroundColour, kGroundColour},  // no frame 99
  };
  int sx = 0, sy = 0;
  ASSERT_EQ(display->MapToScreenCell(&sx, &sy, 3, 3), 1);
  const int px = sx * 4, py = sy * 4;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.kind} << " post " << int{c.post});
    {
      CStdFX fx;
      ASSERT_EQ(fx.Init(display.get()), 1);
      EXPECT_EQ(display->GetAnimate(), 0);
      fx.SetType(c.kind);
      fx.SetColor(255, 0, 0);
      fx.SetValue(c.value);
      fx.SetPostMode(c.post);
      EXPECT_EQ(fx.DrawAt(sx, sy), c.result);
      EXPECT_EQ(Now(px, py), c.corner);
      EXPECT_EQ(Now(px + 1, py + 1), c.odd);
      EXPECT_EQ(Now(px + 2, py + 2), c.ground);
      EXPECT_EQ(Now(px + 2, py), c.side);
      EXPECT_EQ(fx.DrawAt(9, 9), 0);  // off the screen
    }
    EXPECT_EQ(display->GetAnimate(), 1);  // given back by the destructor
    ASSERT_EQ(game->RedrawAll(), 1);
  }
}

// Screen locking on a display of its own size over a map of its own size.
class ScreenLocking : public TileFX {
 protected:
  void Use(int w, int h, int across, int down) {
    Grid(2, w, h);
    ASSERT_EQ(game->ChangeMap(2, 0, 0, 1), 1);
    screen = std::make_unique<CMDisplay>();
    ASSERT_EQ(screen->Init(0, 0, across, down, 1), 1);
    ASSERT_EQ(screen->SetTileFrameSets(tiles.get(), frames.get()), 1);
    ASSERT_EQ(screen->SetMap(game->MapObject), 1);
    game->OHDisplay = screen.get();
  }
  void TearDown() override {
    game->OHDisplay = display.get();
    TileFX::TearDown();
  }
  int ViewX() const {
    int x = 0, y = 0;
    screen->GetViewPos(&x, &y);
    return x;
  }
  std::unique_ptr<CMDisplay> screen;
};

TEST_F(ScreenLocking, AdjustKeepsThePartyAsNearTheMiddleAsTheEdgesAllow) {
  const struct {
    int across, party, view;
  } cases[] = {{9, 0, 4}, {9, 3, 4}, {9, 20, 20}, {9, 36, 35}, {9, 39, 35}, {10, 39, 35}, {10, 0, 5}, {10, 34, 34}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.across << " " << c.party);
    Use(40, 6, c.across, 5);
    game->ScreenLocked = 1;
    game->PartyX = c.party;
    game->PartyY = 5;
    EXPECT_EQ(game->AdjustScreenLocking(), 1);
    EXPECT_EQ(ViewX(), c.view);
    int sx = 0, sy = 0;
    screen->MapToScreenCell(&sx, &sy, c.party, 5);
    EXPECT_EQ(game->LockCellX, sx);
    EXPECT_EQ(game->LockCellY, 4);  // rows: view 3 of 2 .. 3, the last row
  }
  game->ScreenLocked = 0;
  EXPECT_EQ(game->AdjustScreenLocking(), 0);
}

TEST_F(ScreenLocking, ByMapCentresASmallMapAndRefusesATinyScreen) {
  Use(4, 4, 9, 9);
  game->PartyX = 1;
  game->PartyY = 3;
  ASSERT_EQ(game->SetScreenLockingByMap(), 1);
  int x = 0, y = 0;
  screen->GetViewPos(&x, &y);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(game->LockCellX, 4 - 2 + 1);
  EXPECT_EQ(game->LockCellY, 4 - 2 + 3);
  EXPECT_EQ(game->LockLastColumn, 8);
  EXPECT_EQ(game->ScreenLockMode, 1);
  game->ClearScreenLocking();
  EXPECT_EQ(game->ScreenLocked, 0);

  Use(8, 6, 2, 5);
  ClearPrintedLines();
  EXPECT_EQ(game->SetScreenLockingByMap(), 0);
  EXPECT_TRUE(Printed("ERROR (SetScreenLockingByMap): Failed"));
  EXPECT_EQ(game->ScreenLocked, 0);
}

}  // namespace
