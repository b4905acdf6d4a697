// CMVDisplay: view cells by facing and border, row origins, blocked rows, side slots, overlay, borders, darkness,
// animation, the configuration file, showing on the window and the benchmark.
#include "display/mv_display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "data/maps/g_map.h"
#include "display/v_tile.h"
#include "display/vm_display_config.h"
#include "framework/media/os_window.h"
#include "framework/text_console_fixture.h"
#include "platform/win.h"
#include "vector_fixture.h"

namespace {

// Frame k puts (k, 1, 2) at its row's origin and at (3k, 100) of the frame.
std::string MarkerFrames(int last) {
  std::string text = "FS: " + std::to_string(last) + "\n";
  for (int k = 1; k <= last; ++k)
    text += "F: " + std::to_string(k) + " 3\nCOLOR " + std::to_string(k) + " 1 2\nBOX 0 0 0 0\nBOX " +
            std::to_string(3 * k) + " 100 " + std::to_string(3 * k) + " 100\n";
  return text;
}

// Tile t shows frame 10 t + s for view slot s, except where said.
const char kTiles[] =
    "TS: 16\n"
    "T: 1 7 1 UNBLOCKED 0 0 \"floor\"\nP: 0 10\n"
    "T: 2 7 1 BLOCKED 0 0 \"wall\"\nP: 0 20\nP: 1 21\nP: 2 22\nP: 3 23\nP: 4 24\nP: 5 25\nP: 6 26\n"
    "T: 3 7 1 UNBLOCKED 0 0 \"pillar\"\nP: 0 30\nP: 1 31\nP: 2 32\nP: 3 33\nP: 4 34\nP: 5 35\nP: 6 36\n"
    "T: 4 1 2 UNBLOCKED 0 0 \"torch\"\nP: 0 40 41\n"
    "T: 5 7 1 UNBLOCKED 0 0 \"creature\"\nP: 0 50\nP: 1 51\nP: 2 52\n"
    "T: 6 1 1 UNBLOCKED 0 0 \"border\"\nP: 0 60\n"
    "T: 7 1 1 UNBLOCKED 0 0 \"broken\"\nCDEF: 0\n"
    "T: 8 7 1 UNBLOCKED 0 0 \"empty\"\n";
// A fallback no rule answers makes tile 7's frame fail.
constexpr uint16_t kFloor = 1, kWall = 2, kPillar = 3, kTorch = 4, kCreature = 5, kBorderTile = 6, kBroken = 7,
                   kEmpty = 8;

const int kRowX[] = {0, 64, 96, 112, 120}, kRowY[] = {0, 32, 48, 56, 60};

class MVDisplay : public VectorTest {
 protected:
  void SetUp() override {
    VectorTest::SetUp();
    ASSERT_EQ(ACreateMainWindow(0, 0, 800, 600), 1);
    ASSERT_NE(LoadFrames(MarkerFrames(85)), nullptr);
    ASSERT_NE(LoadTiles(kTiles), nullptr);
    static_cast<CVTile*>(tiles->GetByID(kBroken))->fallback = 7;
  }

  // A map of w x h cells all holding `fill`.
  static std::unique_ptr<CGMap> MakeMap(int w, int h, uint16_t fill, int sx = 0, int sy = 0, uint8_t facing = 0) {
    auto map = std::make_unique<CGMap>();
    CBArray* grid = map->CreateArray();
    EXPECT_EQ(grid->Init(w, h, 2), 1);
    for (int i = 0; i < w * h; ++i) {
      grid->data[i * 2] = static_cast<uint8_t>(fill & 0xFF);
      grid->data[i * 2 + 1] = static_cast<uint8_t>(fill >> 8);
    }
    map->StartX = static_cast<int16_t>(sx);
    map->StartY = static_cast<int16_t>(sy);
    map->StartFacing = facing;
    return map;
  }
  static void SetCell(CGMap* map, int x, int y, uint16_t v) {
    uint8_t* c = map->Grid->data + (y * map->Grid->width + x) * 2;
    c[0] = static_cast<uint8_t>(v & 0xFF);
    c[1] = static_cast<uint8_t>(v >> 8);
  }
  std::unique_ptr<CMVDisplay> MakeDisplay(CGMap* map, int x = 0, int y = 0, int scale = 1) {
    auto d = std::make_unique<CMVDisplay>();
    EXPECT_EQ(d->Init(x, y, scale), 1);
    EXPECT_EQ(d->SetVSets(tiles, frames), 1);
    if (map) {
      EXPECT_EQ(d->SetMap(map), 1);
    }
    return d;
  }
  // Whether frame k was drawn at distance r (its own marker pixel).
  static bool Drawn(const CMVDisplay& d, int r, int k) {
    const float s = std::ldexp(1.0f, -r);
    const int x = static_cast<int>(std::trunc(static_cast<float>(3 * k) * s + static_cast<float>(kRowX[r])));
    const int y = static_cast<int>(std::trunc(100.0f * s + static_cast<float>(kRowY[r])));
    return PixelOf(d.GetImage(), x, y) == RGB(static_cast<uint8_t>(k), 1, 2);
  }
  // The frame whose colour is at row r's origin (0 for none).
  static int AtOrigin(const CMVDisplay& d, int r) {
    const uint32_t p = PixelOf(d.GetImage(), kRowX[r], kRowY[r]);
    return (p & 0xFFFF) == 0x0102 ? static_cast<int>(p >> 16) : 0;
  }
  static uint32_t Window(int x, int y) {
    const win::Frame* f = win::GetFrame(gMainWindow);
    return f->pixels[static_cast<size_t>(y) * f->width + x] & 0xFFFFFFu;
  }
};

TEST_F(MVDisplay, ViewCellsFollowTheFacing) {
  auto map = MakeMap(12, 12, 0);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) SetCell(map.get(), x, y, static_cast<uint16_t>(100 + 10 * y + x));
  auto d = MakeDisplay(map.get());
  ASSERT_EQ(d->SetViewPos(5, 5, 1), 1);
  ASSERT_EQ(d->CreateViewArrays(), 1);
  // East from (5, 5): the left column holds y = 4, the centre (5, 5), (6, 5), ...
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(d->GetViewTile(0, r), 100 + 10 * 4 + 5 + r);
    EXPECT_EQ(d->GetViewTile(1, r), 100 + 10 * 5 + 5 + r);
    EXPECT_EQ(d->GetViewTile(2, r), 100 + 10 * 6 + 5 + r);
  }
  struct Case {
    uint8_t facing;
    int column, row, x, y;
  };
  const Case cases[] = {{0, 0, 2, 4, 3}, {0, 2, 1, 6, 4}, {2, 0, 1, 6, 6}, {2, 2, 3, 4, 8},
                        {3, 0, 2, 3, 6}, {3, 2, 4, 1, 4}, {1, 2, 6, 11, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "facing " << int(c.facing) << " cell " << c.column << ", " << c.row);
    ASSERT_EQ(d->SetViewPos(5, 5, c.facing), 1);
    ASSERT_EQ(d->CreateViewArrays(), 1);
    EXPECT_EQ(d->GetViewTile(c.column, c.row), 100 + 10 * c.y + c.x);
  }
  // 255 keeps the facing; 4 to 254 and cells off the map are refused.
  ASSERT_EQ(d->SetViewPos(2, 3, 255), 1);
  uint8_t facing = 9;
  d->GetViewPos(nullptr, nullptr, &facing);
  EXPECT_EQ(facing, 1);
  EXPECT_EQ(d->SetViewPos(2, 3, 4), 0);
  EXPECT_EQ(d->SetViewPos(12, 3, 0), 0);
  EXPECT_EQ(d->SetViewPos(2, -1, 0), 0);
}

TEST_F(MVDisplay, CellsBeyondTheEdgeFollowTheirSidesBorder) {
  // A 4 x 4 map of cells 1 + 4 y + x; each side's record fills with 100 + its code.
  auto map = MakeMap(4, 4, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) SetCell(map.get(), x, y, static_cast<uint16_t>(1 + 4 * y + x));
  for (int side = 1; side <= 8; ++side) {
    map->Borders[side - 1] = new CGMapBorder;
    map->Borders[side - 1]->FillTile = static_cast<uint16_t>(100 + side);
  }
  auto d = MakeDisplay(map.get());
  CBArray* overlay = d->CreateOverlay();
  ASSERT_NE(overlay, nullptr);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) d->SetOverlayCell(x, y, static_cast<uint16_t>(200 + 4 * y + x));
  struct Case {
    uint8_t side;
    int vx, vy;
    uint8_t facing;
    int column;
    uint16_t fill, wrap, echo;  // the tile under FILL, WRAP and ECHO
  };
  const Case cases[] = {
      {kSideN, 1, 0, 0, 1, 101, 14, 2}, {kSideNE, 3, 0, 0, 2, 102, 13, 0}, {kSideE, 3, 1, 1, 1, 103, 5, 8},
      {kSideSE, 3, 3, 2, 0, 104, 1, 0}, {kSideS, 1, 3, 2, 1, 105, 2, 14},  {kSideSW, 0, 3, 2, 2, 106, 4, 0},
      {kSideW, 0, 1, 3, 1, 107, 8, 5},  {kSideNW, 0, 0, 0, 0, 108, 16, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << int(c.side));
    ASSERT_EQ(d->SetViewPos(c.vx, c.vy, c.facing), 1);
    const struct {
      uint8_t mode;
      uint16_t tile, over;
    } modes[] = {{kOutsideNone, 0, 0},
                 {kOutsideFill, c.fill, 0},
                 {kOutsideWrap, c.wrap, static_cast<uint16_t>(c.wrap + 199)},
                 {kOutsideEcho, c.echo, 0},
                 {9, 0, 0}};
    for (const auto& m : modes) {
      map->Borders[c.side - 1]->OutsideMode = m.mode;
      ASSERT_EQ(d->CreateViewArrays(), 1);
      EXPECT_EQ(d->GetViewTile(c.column, 1), m.tile) << "mode " << int(m.mode);
      EXPECT_EQ(d->GetViewOverlay(c.column, 1), m.over) << "mode " << int(m.mode);
    }
  }
  // A side without a record shows nothing; WRAP reaches far beyond the edge.
  map->Borders[kSideN - 1]->OutsideMode = kOutsideWrap;
  ASSERT_EQ(d->SetViewPos(1, 0, 0), 1);
  ASSERT_EQ(d->CreateViewArrays(), 1);
  EXPECT_EQ(d->GetViewTile(1, 11), 1 + 4 * 1 + 1);  // y = -11 wraps to 1
  delete map->Borders[kSideS - 1];
  map->Borders[kSideS - 1] = nullptr;
  ASSERT_EQ(d->SetViewPos(1, 3, 2), 1);
  ASSERT_EQ(d->CreateViewArrays(), 1);
  EXPECT_EQ(d->GetViewTile(1, 1), 0);
  map->FreeBorders();
}

TEST_F(MVDisplay, RowsHalveTheirStepAndScale) {
  auto map = MakeMap(3, 20, kFloor, 1, 19, 0);
  auto d = MakeDisplay(map.get());
  ASSERT_EQ(d->FullRedraw(), 1);
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(AtOrigin(*d, r), 10) << "row " << r;
    EXPECT_TRUE(Drawn(*d, r, 10)) << "row " << r;
  }
}

TEST_F(MVDisplay, ABlockingCellEndsTheViewInEveryColumn) {
  auto map = MakeMap(3, 20, kPillar, 1, 19, 0);
  for (int y = 0; y < 20; ++y) SetCell(map.get(), 1, y, kFloor);
  SetCell(map.get(), 1, 17, kWall);  // two cells ahead
  auto d = MakeDisplay(map.get());
  ASSERT_EQ(d->FullRedraw(), 1);
  EXPECT_EQ(AtOrigin(*d, 2), 20);
  EXPECT_EQ(AtOrigin(*d, 3), 0);
  EXPECT_FALSE(Drawn(*d, 3, 31));
  EXPECT_FALSE(Drawn(*d, 3, 32));
  // The side cells of the last row lose their own frames (far-blocked).
  EXPECT_FALSE(Drawn(*d, 2, 31));
  EXPECT_FALSE(Drawn(*d, 2, 32));
  EXPECT_TRUE(Drawn(*d, 1, 31));
  EXPECT_TRUE(Drawn(*d, 1, 32));
  EXPECT_TRUE(Drawn(*d, 0, 31));

  // With the viewer's own cell blocking, the own side frames of row 0 go too.
  SetCell(map.get(), 1, 19, kWall);
  ASSERT_EQ(d->FullRedraw(), 1);
  EXPECT_FALSE(Drawn(*d, 0, 31));
  EXPECT_FALSE(Drawn(*d, 0, 32));
  EXPECT_TRUE(Drawn(*d, 1, 31));
  EXPECT_TRUE(Drawn(*d, 0, 20));
}

TEST_F(MVDisplay, SideSlotsComeInTheirOrder) {
  // The centre and right columns draw nothing, so the last frame at each
  // row's origin is the left column's.
  auto map = MakeMap(3, 20, kEmpty, 1, 19, 0);
  for (int y = 0; y < 20; ++y) SetCell(map.get(), 0, y, kPillar);
  auto d = MakeDisplay(map.get());
  ASSERT_EQ(d->FullRedraw(), 1);
  // Before an open cell: the farther cell's slot 3, the own frame, then slot 5.
  EXPECT_TRUE(Drawn(*d, 1, 33));
  EXPECT_TRUE(Drawn(*d, 1, 31));
  EXPECT_EQ(AtOrigin(*d, 1), 35);

  // Before a blocking cell: the wall's slot 3 under the own frame, no slot 5.
  SetCell(map.get(), 0, 17, kWall);
  ASSERT_EQ(d->FullRedraw(), 1);
  EXPECT_TRUE(Drawn(*d, 1, 23));
  EXPECT_FALSE(Drawn(*d, 1, 35));
  EXPECT_EQ(AtOrigin(*d, 1), 31);
  // A wall itself draws no slot 3 of the cell beyond it.
  EXPECT_FALSE(Drawn(*d, 2, 33));
  EXPECT_EQ(AtOrigin(*d, 2), 25);

  // Without an own frame the farther cell's slot 3 still shows, and slot 5 does not.
  SetCell(map.get(), 0, 18, kEmpty);
  ASSERT_EQ(d->FullRedraw(), 1);
  EXPECT_EQ(AtOrigin(*d, 1), 23);
  // The right column uses slots 2, 4 and 6.
  for (int y = 0; y < 20; ++y) SetCell(map.get(), 2, y, kPillar);
  ASSERT_EQ(d->FullRedraw(), 1);
  EXPECT_TRUE(Drawn(*d, 0, 34));
  EXPECT_TRUE(Drawn(*d, 0, 32));
  EXPECT_EQ(AtOrigin(*d, 0), 36);
}

TEST_F(MVDisplay, TheOverlayShowsInTheCentreColumnOnly) {
  auto map = MakeMap(3, 20, kEmpty, 1, 19, 0);
  auto d = MakeDisplay(map.get());
  ASSERT_NE(d->CreateOverlay(), nullptr);
  ASSERT_EQ(d->SetOverlayCell(1, 18, kCreature), 1);
  ASSERT_EQ(d->SetOverlayCell(0, 19, kCreature), 1);
  ASSERT_EQ(d->FullRedraw(), 1);
  EXPECT_EQ(AtOrigin(*d, 1), 50);
  EXPECT_FALSE(Drawn(*d, 0, 51));
  EXPECT_FALSE(Drawn(*d, 0, 50));
  // Moving it on.
  ASSERT_EQ(d->MoveOverlayCell(1, 18, 1, 17), 1);
  ASSERT_EQ(d->FullRedraw(), 1);
  EXPECT_EQ(AtOrigin(*d, 1), 0);
  EXPECT_EQ(AtOrigin(*d, 2), 50);
  EXPECT_EQ(d->SetOverlayCell(3, 0, 1), 0);
  EXPECT_EQ(d->MoveOverlayCell(1, 17, 1, 20), 0);
}

TEST_F(MVDisplay, BorderStylesAndDarkness) {
  auto map = MakeMap(3, 20, kFloor, 1, 19, 0);
  auto d = MakeDisplay(map.get());
  const CBArray* image = d->GetImage();
  ASSERT_EQ(d->FullRedraw(), 1);
  EXPECT_EQ(PixelOf(image, 5, 0), RGB(255, 255, 255));
  EXPECT_EQ(PixelOf(image, 5, 127), RGB(255, 255, 255));
  EXPECT_EQ(PixelOf(image, 0, 1), RGB(31, 191, 0));
  EXPECT_EQ(PixelOf(image, 0, 126), RGB(31, 191, 0));
  EXPECT_EQ(PixelOf(image, 255, 1), RGB(159, 0, 255));
  EXPECT_EQ(PixelOf(image, 255, 126), RGB(159, 0, 255));

  ASSERT_EQ(d->SetBorder(1, 0), 1);
  ASSERT_EQ(d->SetDarkness(1), 1);
  ASSERT_EQ(d->FullRedraw(), 1);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 256; ++x) ASSERT_EQ(PixelOf(image, x, y), 0u) << x << ", " << y;

  ASSERT_EQ(d->SetBorder(2, 80), 1);
  ASSERT_EQ(d->Render(), 1);
  EXPECT_TRUE(Drawn(*d, 0, 80));
  EXPECT_FALSE(Drawn(*d, 0, 10));  // dark: the view itself is not drawn

  ASSERT_EQ(d->SetBorder(3, kBorderTile), 1);
  ASSERT_EQ(d->Render(), 1);
  EXPECT_TRUE(Drawn(*d, 0, 60));
  ASSERT_EQ(d->SetBorder(3, 99), 1);  // an absent tile draws nothing
  ASSERT_EQ(d->Render(), 1);
  EXPECT_EQ(AtOrigin(*d, 0), 0);
  ASSERT_EQ(d->SetBorder(2, 99), 1);  // an absent frame fails
  EXPECT_EQ(d->Render(), 0);
  // A new map clears the darkness.
  ASSERT_EQ(d->SetMap(map.get()), 1);
  EXPECT_EQ(d->dark, 0);
}

TEST_F(MVDisplay, TheTimerMovesTheStepByItsDivisor) {
  auto map = MakeMap(3, 20, kFloor, 1, 19, 0);
  SetCell(map.get(), 1, 18, kTorch);
  auto d = MakeDisplay(map.get());
  ASSERT_EQ(d->SetAnimationDivisor(2), 1);
  EXPECT_EQ(d->SetAnimationDivisor(0), 0);
  ASSERT_EQ(d->FullRedraw(), 1);
  EXPECT_EQ(AtOrigin(*d, 1), 40);
  EXPECT_EQ(d->AnimationTick(7), 1);
  EXPECT_EQ(d->GetAnimationStep(), 0);
  EXPECT_EQ(AtOrigin(*d, 1), 40);
  EXPECT_EQ(d->AnimationTick(8), 1);
  EXPECT_EQ(d->GetAnimationStep(), 1);
  EXPECT_EQ(AtOrigin(*d, 1), 41);
  d->SetAnimate(0);
  EXPECT_EQ(d->AnimationTick(10), 1);
  EXPECT_EQ(d->GetAnimationStep(), 1);
  d->SetAnimate(1);
  ASSERT_EQ(d->SetAnimationStep(23), 1);
  ASSERT_EQ(d->AnimationTick(0), 1);
  EXPECT_EQ(d->GetAnimationStep(), 0);
  ASSERT_EQ(d->SetAnimationStep(-1), 1);
  EXPECT_EQ(d->GetAnimationStep(), 23);
  ASSERT_EQ(d->AdvanceAnimationStep(1), 1);
  EXPECT_EQ(d->GetAnimationStep(), 0);
  ASSERT_EQ(d->AdvanceAnimationStep(-25), 1);
  EXPECT_EQ(d->GetAnimationStep(), 23);
}

TEST_F(MVDisplay, RefusalsBeforeAndAfterInit) {
  CMVDisplay d;
  EXPECT_EQ(d.SetImageSize(0, 5), 0);
  EXPECT_EQ(d.SetRows(0), 0);
  EXPECT_EQ(d.SetRowOffset(-1, 0), 0);
  EXPECT_EQ(d.SetSideStep(0, -1), 0);
  ASSERT_EQ(d.SetImageSize(64, 32), 1);
  ASSERT_EQ(d.SetRows(4), 1);
  // Before a map nothing renders, redraws or animates.
  EXPECT_EQ(d.Render(), 0);
  EXPECT_EQ(d.AnimationTick(0), 0);
  EXPECT_EQ(d.GetAnimationStep(), 1);  // the tick moved the step on; only its render failed
  ASSERT_EQ(d.SetAnimate(0), 1);
  EXPECT_EQ(d.AnimationTick(0), 1);  // no tick of its own: nothing done, and that is no failure
  EXPECT_EQ(d.GetAnimationStep(), 1);
  ASSERT_EQ(d.SetAnimate(1), 1);
  ASSERT_EQ(d.Init(0, 0, 1), 1);
  EXPECT_EQ(d.GetImage()->width, 64);
  EXPECT_EQ(d.Init(0, 0, 1), 0);
  EXPECT_EQ(d.SetImageSize(128, 32), 0);
  EXPECT_EQ(d.SetRows(12), 0);
  EXPECT_EQ(d.SetRowOffset(1, 1), 0);
  EXPECT_EQ(d.SetSideStep(1, 1), 0);
  EXPECT_EQ(d.rows, 4);
  ClearPrintedLines();
  EXPECT_EQ(d.Render(), 0);
  EXPECT_EQ(d.AnimationTick(0), 0);
  EXPECT_EQ(d.FullRedraw(), 0);
  EXPECT_TRUE(Printed("ERROR (FullRedraw vector): Create screen tile map failed"));
  EXPECT_EQ(d.CreateOverlay(), nullptr);

  // Only a grid of 2 bytes a cell is taken.
  CGMap wide;
  ASSERT_EQ(wide.CreateArray()->Init(3, 3, 4), 1);
  EXPECT_EQ(d.SetMap(&wide), 0);
  CGMap none;
  EXPECT_EQ(d.SetMap(&none), 0);
  EXPECT_EQ(d.SetMap(nullptr), 0);
  EXPECT_EQ(d.map, nullptr);
  // Off its start position a map is stored but refused.
  auto map = MakeMap(3, 3, kFloor, -1, -1);
  EXPECT_EQ(d.SetMap(map.get()), 0);
}

// A map refused at its start keeps the darkness, as every refusal changes
// nothing more, but never the layer of the map before, which the new map's
// size would read past its end.
TEST_F(MVDisplay, AMapRefusedAtItsStartKeepsTheDarknessButNotTheOldLayer) {
  auto small = MakeMap(3, 4, kFloor, 1, 3, 0);
  auto d = MakeDisplay(small.get());
  ASSERT_NE(d->CreateOverlay(), nullptr);
  ASSERT_EQ(d->SetDarkness(1), 1);
  auto large = MakeMap(30, 30, kFloor, -1, -1);
  EXPECT_EQ(d->SetMap(large.get()), 0);
  EXPECT_EQ(d->GetOverlay(), nullptr);
  EXPECT_EQ(d->dark, 1);
  auto good = MakeMap(30, 30, kFloor, 2, 2);
  ASSERT_EQ(d->SetMap(good.get()), 1);
  EXPECT_EQ(d->dark, 0);
}

TEST_F(MVDisplay, TheOverlayIsFreedOnlyWhenOwned) {
  auto map = MakeMap(3, 20, kFloor, 1, 19, 0);
  auto d = MakeDisplay(map.get());
  CBArray wrong;
  ASSERT_EQ(wrong.Init(3, 19, 2), 1);
  EXPECT_EQ(d->SetOverlay(&wrong, 0), 0);
  CBArray deep;
  ASSERT_EQ(deep.Init(3, 20, 4), 1);
  EXPECT_EQ(d->SetOverlay(&deep, 0), 0);
  // A shared layer is never freed (the sanitizer build would see it go twice).
  CBArray shared;
  ASSERT_EQ(shared.Init(3, 20, 2), 1);
  ASSERT_EQ(d->SetOverlay(&shared, 0), 1);
  EXPECT_EQ(d->GetOverlay(), &shared);
  ASSERT_EQ(d->SetMap(map.get()), 1);
  EXPECT_EQ(d->GetOverlay(), nullptr);
  ASSERT_EQ(d->SetOverlay(&shared, 0), 1);
  d.reset();
  EXPECT_NE(shared.data, nullptr);
  // A detached layer belongs to the caller.
  d = MakeDisplay(map.get());
  std::unique_ptr<CBArray> made(d->CreateOverlay());
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(d->DetachOverlay(), 1);
  EXPECT_EQ(d->GetOverlay(), nullptr);
  // An owned one goes with the display (the sanitizer build sees a leak otherwise).
  ASSERT_NE(d->CreateOverlay(), nullptr);
}

TEST_F(MVDisplay, FailingFramesAndTheRedrawMessages) {
  auto map = MakeMap(3, 20, kFloor, 1, 19, 0);
  SetCell(map.get(), 1, 18, kBroken);
  auto d = MakeDisplay(map.get());
  ClearPrintedLines();
  EXPECT_EQ(d->FullRedraw(), 0);
  EXPECT_EQ(PrintedLines(), std::vector<std::string>{"ERROR (FullRedraw vector): Render failed"});
  EXPECT_EQ(AtOrigin(*d, 2), 10);  // what was drawn before the failure stays

  SetCell(map.get(), 1, 18, kFloor);
  // Without a window there is nowhere to show the image.
  const HWND window = gMainWindow;
  gMainWindow = nullptr;
  ClearPrintedLines();
  EXPECT_EQ(d->FullRedraw(), 0);
  gMainWindow = window;
  EXPECT_EQ(PrintedLines(), std::vector<std::string>{"ERROR (FullRedraw vector): Display function failed"});
}

TEST_F(MVDisplay, TheImageShowsScaledWithRowZeroAtTheBottom) {
  auto map = MakeMap(3, 20, kFloor, 1, 19, 0);
  auto d = MakeDisplay(map.get(), 10, 20, 2);
  ASSERT_EQ(d->FullRedraw(), 1);
  // Image pixel (64, 32), row 1's origin, shows at (10 + 2 * 64, 20 + 2 * (127 - 32)).
  EXPECT_EQ(Window(10 + 2 * 64, 20 + 2 * (127 - 32)), RGB(10, 1, 2));
  EXPECT_EQ(Window(10 + 2 * 64 + 1, 20 + 2 * (127 - 32) + 1), RGB(10, 1, 2));
  EXPECT_EQ(Window(10 + 2 * 5, 20 + 2 * 127), RGB(255, 255, 255));  // the bottom line is row 0
  ASSERT_EQ(d->ClearDisplay(), 1);
  EXPECT_EQ(Window(10 + 2 * 64, 20 + 2 * (127 - 32)), 0u);
  int32_t x = 0, y = 0, w = 0, h = 0;
  d->GetScreenPos(&x, &y);
  d->GetImageSize(&w, &h);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  EXPECT_EQ(w, 256);
  EXPECT_EQ(h, 128);
}

TEST_F(MVDisplay, RendersAndTicksAllocateNothing) {
  auto map = MakeMap(3, 20, kPillar, 1, 19, 0);
  SetCell(map.get(), 1, 18, kTorch);
  auto d = MakeDisplay(map.get());
  ASSERT_NE(d->CreateOverlay(), nullptr);
  d->SetOverlayCell(1, 17, kCreature);
  ASSERT_EQ(d->FullRedraw(), 1);
  const long before = DisplayTestAllocations();
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(d->FullRedraw(), 1);
    ASSERT_EQ(d->Render(), 1);
    ASSERT_EQ(d->AnimationTick(i), 1);
  }
  EXPECT_EQ(DisplayTestAllocations() - before, 0);
}

TEST_F(MVDisplay, TheConfigurationFile) {
  auto load = [&](const std::string& lines, CMVDisplay* d) {
    Write("DATA1/VConfig.dat", File(lines));
    ClearPrintedLines();
    return LoadCVMDisplayConfig(d, 1);
  };
  CMVDisplay d;
  EXPECT_EQ(load("SIZE: 320 160\nSIDE: 80 40\nROWS: 8\nROFFSET: 2 3\nBORDER: TILE 6\nODD: 1\n", &d), 1);
  EXPECT_EQ(d.imageWidth, 320);
  EXPECT_EQ(d.imageHeight, 160);
  EXPECT_EQ(d.sideStepX, 80);
  EXPECT_EQ(d.sideStepY, 40);
  EXPECT_EQ(d.rows, 8);
  EXPECT_EQ(d.rowOffsetX, 2);
  EXPECT_EQ(d.rowOffsetY, 3);
  EXPECT_EQ(d.borderStyle, 3);
  EXPECT_EQ(d.borderID, 6);
  EXPECT_TRUE(PrintedLines().empty());
  struct Border {
    const char* line;
    uint8_t style;
    uint16_t id;
  };
  for (const Border& b : {Border{"BORDER: NONE", 1, 0}, Border{"BORDER: FRAME 7", 2, 7},
                          Border{"BORDER: FRAME 0", 1, 0}, Border{"BORDER: 9", 2, 9}, Border{"BORDER: TILE 0", 1, 0}}) {
    SCOPED_TRACE(b.line);
    EXPECT_EQ(load(std::string(b.line) + "\n", &d), 1);
    EXPECT_EQ(d.borderStyle, b.style);
    EXPECT_EQ(d.borderID, b.id);
  }
  // Words are matched whole and in their case: near misses are passed over.
  {
    CMVDisplay fresh;
    EXPECT_EQ(load("ROWS: 5\nrows: 3\nROWS 3\nROWS:: 3\nRows: 3\nSIDE 1 1\nside: 1 1\nSIZE:: 0 0\nBORDER WOOD\n",
                   &fresh),
              1);
    EXPECT_EQ(fresh.rows, 5);
    EXPECT_EQ(fresh.sideStepX, 64);
    EXPECT_TRUE(PrintedLines().empty());
  }
  // A bad line stops the reading; the lines before it keep their effect.
  for (const char* bad : {"ROWS: 5\nSIZE: 0 10\nSIDE: 1 1\n", "ROWS: 5\nROFFSET: -1 0\n", "ROWS: 5\nBORDER: FRAME\n",
                          "ROWS: 5\nBORDER: WOOD\n", "ROWS: 5\nROWS: 0\n", "ROWS: 5\nSIDE: 4\n"}) {
    SCOPED_TRACE(bad);
    CMVDisplay fresh;
    EXPECT_EQ(load(bad, &fresh), 0);
    EXPECT_EQ(PrintedLines(), std::vector<std::string>{"ERROR (LoadCVMDisplayConfig): Failed"});
    EXPECT_EQ(fresh.rows, 5);
    EXPECT_EQ(fresh.sideStepX, 64);
  }
  // Refused after Init, like the setters.
  CMVDisplay made;
  ASSERT_EQ(made.Init(0, 0, 1), 1);
  EXPECT_EQ(load("ROWS: 3\n", &made), 0);
  EXPECT_EQ(made.rows, 12);
  EXPECT_EQ(LoadCVMDisplayConfig(nullptr, 1), 0);
  EXPECT_EQ(LoadCVMDisplayConfig(&d, 0), 0);
  EXPECT_TRUE(Printed("ERROR (LoadCVMDisplayConfig): Failed"));
  ClearPrintedLines();
  EXPECT_EQ(LoadCVMDisplayConfig(&d, 2), 0);  // no file: silently
  EXPECT_TRUE(PrintedLines().empty());
}

// Each size of the configuration at its limit is taken, one past it is refused
// with its reason: a new game would otherwise make the view's arrays or image
// as large as the number asks.
TEST_F(MVDisplay, TheConfigurationsSizesStopAtTheirLimits) {
  struct Case {
    const char* lines;
    const char* reason;  // null: accepted
    int32_t rows, width, height;
  };
  const Case kCases[] = {
      {"ROWS: 256\n", nullptr, 256, 256, 128},
      {"ROWS: 257\n", "ROWS: 257 is above the limit of 256", 12, 256, 128},
      {"ROWS: 2147483647\n", "ROWS: 2147483647 is above the limit of 256", 12, 256, 128},
      {"SIZE: 4096 4096\n", nullptr, 12, 4096, 4096},
      {"SIZE: 4097 16\n", "SIZE: 4097 is above the limit of 4096", 12, 256, 128},
      {"SIZE: 16 4097\n", "SIZE: 4097 is above the limit of 4096", 12, 256, 128},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.lines);
    Write("DATA1/VConfig.dat", File(c.lines));
    ClearPrintedLines();
    CMVDisplay d;
    EXPECT_EQ(LoadCVMDisplayConfig(&d, 1), c.reason ? 0 : 1);
    std::vector<std::string> expected;
    if (c.reason) expected = {std::string("ERROR (LoadCVMDisplayConfig): ") + c.reason, "ERROR (LoadCVMDisplayConfig): Failed"};
    EXPECT_EQ(PrintedLines(), expected);
    EXPECT_EQ(d.rows, c.rows);
    EXPECT_EQ(d.imageWidth, c.width);
    EXPECT_EQ(d.imageHeight, c.height);
    EXPECT_EQ(d.Init(0, 0, 1), 1);
  }
  // The setters hold the same limits.
  CMVDisplay d;
  EXPECT_EQ(d.SetRows(257), 0);
  EXPECT_EQ(d.SetImageSize(4097, 1), 0);
  EXPECT_EQ(d.SetImageSize(1, 4097), 0);
  EXPECT_EQ(d.rows, 12);
  EXPECT_EQ(d.imageWidth, 256);
}

class MVDisplayBenchmark : public TextConsoleTest {};

TEST_F(MVDisplayBenchmark, PrintsItsMenuAndTimes) {
  auto td = MakeDisplay(80, 40, 300);
  MakeCurrent(td.get());
  // One frame, 1: a white box at (1, 1).
  CVPIList set;
  ASSERT_EQ(set.Init(1, 0), 1);
  CVPTList frame;
  ASSERT_EQ(frame.Init(1), 1);
  CVFCoords box{1, 1, 1, 1};
  frame.Set(1, &box, kVFBox);
  set.Add(1, &frame);
  CMVDisplay d;
  ASSERT_EQ(d.Init(0, 0, 1), 1);
  d.SetVSets(nullptr, &set);
  const std::vector<std::string> menu = {"*** CMVDisplay Benchmarks ***", "1) Render frame", "2) Full render"};
  struct Case {
    std::vector<std::string> answers;
    int result;
    std::vector<std::string> after;
  };
  const Case kCases[] = {
      {{"0"}, 1, {"Choice: 0"}},
      {{""}, 1, {"Choice:"}},
      {{"1", "1", "3", "3"},
       1,
       {"Choice: 1", "Frame? 1", "Iterations? 3", "Start time: H:*", "End time: H:*", "*menu*", "Choice: 3"}},
      {{"1", "2", "3"}, 0, {"Choice: 1", "Frame? 2", "Iterations? 3", "ERROR (Benchmark)"}},
      // No map yet: the render fails.
      {{"2", "1"}, 0, {"Choice: 2", "Iterations? 1", "ERROR (Benchmark)"}},
  };
  for (const Case& c : kCases) {
    std::string script;
    for (const std::string& a : c.answers) {
      if (!a.empty()) script += "type " + a + "\n";
      script += "key RETURN\n";
    }
    ASSERT_TRUE(win::headless::LoadScript(script));
    ClearPrintedLines();
    EXPECT_EQ(d.Benchmark(), c.result);
    std::vector<std::string> expected = menu;
    for (const std::string& line : c.after) {
      if (line == "*menu*")
        expected.insert(expected.end(), menu.begin(), menu.end());
      else
        expected.push_back(line);
    }
    std::vector<std::string> printed = PrintedLines();
    for (std::string& line : printed)
      for (const char* label : {"Start time: H:", "End time: H:"})
        if (line.rfind(label, 0) == 0) line = std::string(label) + "*";
    EXPECT_EQ(printed, expected);
  }
  uint8_t white[4];
  PackRGB(white, 255, 255, 255);
  uint8_t pixel[4] = {};
  d.GetImage()->GetPixel(pixel, 1, 1);
  EXPECT_EQ(memcmp(pixel, white, 4), 0);
}

}  // namespace
