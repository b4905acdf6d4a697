// The game's control of its displays: the redraw switched off and on, an
// image wider than the view, the view map's availability, and the overlay
// that the view map only borrows.
#include "display/ba_display.h"
#include "framework/media/os_window.h"
#include "platform/win.h"
#include "world/map_fixture.h"

namespace {

// Drives the game's display switches on a headless window: redraws held back while the display is
// off, the image and view map modes, and who holds the overlay. The overlay belongs to the
// overhead display and is lent to the view map between OpenViewMap and CloseViewMap. UIMode tells
// which view is up. Displays attached to the game belong to the test, so the game must drop its
// pointer before they are destroyed.
class DisplayControl : public MapTest {
 protected:
  void SetUp() override {
    win::headless::ResetForTest();
    gMainWindow = nullptr;
    ASSERT_EQ(ACreateMainWindow(0, 0, 200, 200), 1);
    MapTest::SetUp();
    Grid(1);
    ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
    // Loading the map may already have printed lines, and Redraws must count only the test's own.
    ClearPrintedLines();
  }
  int Redraws() {
    int n = 0;
    for (const std::string& line : PrintedLines()) n += line == "RedrawAll";
    return n;
  }
};

TEST_F(DisplayControl, OffChangesNothingAndOffThenOnRedrawsOnce) {
  game->RedrawDebug = 1;
  game->RedrawPending = 1;
  ASSERT_EQ(game->SetDisplayEnabled(0), 1);
  EXPECT_EQ(game->DisplayOn, 0);
  // While off, RedrawAll succeeds without drawing and leaves the request pending, so that
  // switching on can serve it.
  EXPECT_EQ(game->RedrawAll(), 1);
  EXPECT_EQ(game->RedrawPending, 1);
  EXPECT_EQ(game->SetDisplayEnabled(0), 1);
  ClearPrintedLines();
  ASSERT_EQ(game->SetDisplayEnabled(1), 1);
  EXPECT_EQ(game->SetDisplayEnabled(1), 1);
  EXPECT_EQ(Redraws(), 1);
  EXPECT_EQ(game->RedrawPending, 0);
}

TEST_F(DisplayControl, AnImageWiderThanTheViewStartsAtColumnZero) {
  CBADisplay image;
  ASSERT_EQ(image.SetPosition(0, 0, 1), 1);
  game->AttachImageDisplay(&image);
  struct Case {
    int width, height;
    int x, y;
  };
  // The view is 5 x 5 cells of 4 pixels: 20 x 20.
  const Case cases[] = {{40, 10, 0, 5}, {10, 40, 5, 0}, {20, 20, 0, 0}, {11, 9, 4, 5}};
  // Half the space left over is the start: (20 - 11) / 2 = 4 across and (20 - 9) / 2 = 5 down. For
  // width 40 that would be -10, so it stops at 0.
  for (const Case& c : cases) {
    CBArray picture;
    ASSERT_EQ(picture.Init(c.width, c.height, 4), 1);
    ASSERT_EQ(picture.Save("DATA1\\picture.til"), 1);
    CBArray shown;
    ASSERT_EQ(game->ShowImageFile("picture.til", &shown), 1) << c.width;
    EXPECT_EQ(image.x, c.x) << c.width;
    EXPECT_EQ(image.y, c.y) << c.width;
    EXPECT_EQ(control.UIMode, kUIModeImage);
    // The array shown dies with this pass of the loop, so the display must drop it first.
    image.SetImage(nullptr);
  }
  CBArray shown;
  EXPECT_EQ(game->ShowImageFile("../../outside.til", &shown), 0);
  ASSERT_EQ(game->ShowImageFile("picture.til", &shown), 1);
  ASSERT_EQ(game->SetNormalDisplay(&shown), 1);
  EXPECT_EQ(shown.data[0], 0);
  EXPECT_EQ(control.UIMode, kUIModeOverhead);
  game->AttachImageDisplay(nullptr);
}

TEST_F(DisplayControl, TheViewMapIsAvailableByViewAndType) {
  CMDisplay viewMap;
  CTileSet alt;
  struct Case {
    bool display;
    uint8_t mode, type;
    bool alt;
    int available;
  };
  // Mode 1 has a view map for types 0 and 1, mode 2 for types 1 and 2. VMAltTileSet opens type 0
  // in mode 2 as well, and without a display there is none.
  const Case cases[] = {
      {false, 1, 0, false, 0}, {true, 1, 0, false, 1}, {true, 1, 1, false, 1}, {true, 1, 2, false, 0},
      {true, 2, 0, false, 0},  {true, 2, 1, false, 1}, {true, 2, 2, false, 1}, {true, 2, 0, true, 1},
  };
  for (const Case& c : cases) {
    game->VMDisplay = c.display ? &viewMap : nullptr;
    game->DisplayMode = c.mode;
    game->VMType = c.type;
    game->VMAltTileSet = c.alt ? &alt : nullptr;
    EXPECT_EQ(game->IsViewMapAvailable(), c.available) << c.display << c.mode << c.type << c.alt;
  }
  game->VMDisplay = nullptr;
  game->VMAltTileSet = nullptr;
  game->DisplayMode = 1;
}

TEST_F(DisplayControl, TheOverlayStaysWithTheActiveEngine) {
  auto viewMap = std::make_unique<CMDisplay>();
  ASSERT_EQ(viewMap->Init(0, 0, 8, 8, 1), 1);
  ASSERT_EQ(viewMap->SetTileFrameSets(tiles.get(), frames.get()), 1);
  game->AttachVMDisplay(viewMap.get(), nullptr);
  CBArray* overlay = display->GetOverlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_EQ(game->OpenViewMap(), 1);
  EXPECT_EQ(control.UIMode, kUIModeViewMap);
  EXPECT_EQ(viewMap->GetOverlay(), overlay);
  ASSERT_EQ(game->CloseViewMap(), 1);
  EXPECT_EQ(viewMap->GetOverlay(), nullptr);
  EXPECT_EQ(display->GetOverlay(), overlay);
  EXPECT_EQ(control.UIMode, kUIModeOverhead);
  // Open again and let the view map go: the layer is the overhead display's to free.
  ASSERT_EQ(game->OpenViewMap(), 1);
  // The view map is destroyed while it still borrows the layer. The game's pointer goes first, so
  // that nothing reaches the dead display; the tile write below would touch freed memory if the
  // layer had gone with it.
  game->VMDisplay = nullptr;
  viewMap.reset();
  EXPECT_EQ(display->GetOverlay(), overlay);
  EXPECT_EQ(game->SetOverlayTile(1, 1, kItemTile), 1);
  // A layer of another size is refused.
  CBArray small;
  ASSERT_EQ(small.Init(2, 2, 2), 1);
  EXPECT_EQ(display->SetOverlay(&small, 0), 0);
  EXPECT_EQ(display->GetOverlay(), overlay);
}

TEST_F(DisplayControl, AFailedViewMapLeavesARedrawPending) {
  CMDisplay viewMap;  // no tile set: it cannot draw
  game->AttachVMDisplay(&viewMap, nullptr);
  game->RedrawPending = 0;
  EXPECT_EQ(game->OpenViewMap(), 0);
  // The failure takes back the lent overlay and the mode, and the pending request lets the
  // overhead view be drawn again.
  EXPECT_EQ(game->RedrawPending, 1);
  EXPECT_EQ(viewMap.GetOverlay(), nullptr);
  EXPECT_EQ(control.UIMode, kUIModeOverhead);
  EXPECT_NE(display->GetOverlay(), nullptr);
  game->VMDisplay = nullptr;
}

}  // namespace
