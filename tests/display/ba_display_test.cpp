// CBADisplay and DisplayCBArray: position and scale, a picture shown bottom row first, and refusals.
#include "display/ba_display.h"

#include <gtest/gtest.h>

#include <cstring>

#include "framework/lists/b_array.h"
#include "framework/media/os_window.h"
#include "platform/win.h"
#include "support/engine_globals.h"

namespace {

class BADisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    ASSERT_EQ(ACreateMainWindow(0, 0, 200, 100), 1);
    // A 3 x 2 picture: row 0 (shown at the bottom) red, row 1 green.
    ASSERT_EQ(picture.Init(3, 2, 4), 1);
    const uint8_t red[4] = {0, 0, 255, 0}, green[4] = {0, 255, 0, 0};
    for (int x = 0; x < 3; ++x) {
      picture.SetPixel(red, x, 0);
      picture.SetPixel(green, x, 1);
    }
  }
  static uint32_t Pixel(int x, int y) {
    const win::Frame* f = win::GetFrame(gMainWindow);
    return f->pixels[static_cast<size_t>(y) * f->width + x] & 0xFFFFFF;
  }
  CBArray picture;
};

TEST_F(BADisplay, ShowsThePictureAtItsCellPositionAndScale) {
  CBADisplay record;
  EXPECT_EQ(record.image, nullptr);
  EXPECT_EQ(record.scale, 0);
  EXPECT_EQ(record.Display(), 0);  // no picture yet
  ASSERT_EQ(record.SetPosition(10, 20, 2), 1);
  ASSERT_EQ(record.SetCellPosition(5, 4), 1);
  EXPECT_EQ(record.x, 10);
  EXPECT_EQ(record.y, 8);
  ASSERT_EQ(record.SetImage(&picture), 1);
  EXPECT_EQ(record.width, 3);
  EXPECT_EQ(record.height, 2);
  EXPECT_EQ(record.depth, 4);
  EXPECT_EQ(record.pixels, picture.data);
  ASSERT_EQ(record.Display(), 1);
  EXPECT_EQ(Pixel(10, 8), 0x00FF00u);  // the top row is the picture's row 1
  EXPECT_EQ(Pixel(15, 9), 0x00FF00u);
  EXPECT_EQ(Pixel(10, 10), 0xFF0000u);  // row 0 at the bottom, two pixels high
  EXPECT_EQ(Pixel(15, 11), 0xFF0000u);
  EXPECT_NE(Pixel(16, 11), 0xFF0000u);
  EXPECT_NE(Pixel(10, 12), 0xFF0000u);
}

TEST_F(BADisplay, OnlyWholeThirtyTwoBitPicturesAreShown) {
  EXPECT_EQ(DisplayCBArray(&picture, 50, 50, 3), 1);
  EXPECT_EQ(Pixel(50, 53), 0xFF0000u);
  CBArray grid;
  ASSERT_EQ(grid.Init(3, 2, 2), 1);
  EXPECT_EQ(DisplayCBArray(&grid, 0, 0, 1), 0);
  CBArray empty;
  EXPECT_EQ(DisplayCBArray(&empty, 0, 0, 1), 0);
  EXPECT_EQ(DisplayCBArray(nullptr, 0, 0, 1), 0);
  CBADisplay record;
  record.SetPosition(0, 0, 1);
  record.SetImage(&grid);
  EXPECT_EQ(record.Display(), 0);
  record.SetImage(&picture);
  record.SetPosition(0, 0, 0);
  EXPECT_EQ(record.Display(), 0);  // a scale of 0 draws nothing
}

}  // namespace
