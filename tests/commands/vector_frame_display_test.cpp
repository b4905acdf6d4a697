// The vector frame display tool on the window's pixels: the border, the
// corridor's placements and scales, the shift, the offsets, the animation on
// the virtual clock and the failures.
#include "commands/vector_frame_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_tool_fixture.h"
#include "platform/win.h"
#include "support/text_match.h"

namespace {

using testsupport::Has;

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// Frames 1 to 3 are single pixels at their origin: red, green, blue.
const char kFrames[] =
    "FS: 4\n"
    "F: 1 2\nCOLOR 255 0 0\nLINE 0 0 0 0\n"
    "F: 2 2\nCOLOR 0 255 0\nLINE 0 0 0 0\n"
    "F: 3 2\nCOLOR 0 0 255\nLINE 0 0 0 0\n";

class VectorFrameDisplayTest : public FileToolTest {
 protected:
  int WindowWidth() const override { return 860; }
  int WindowHeight() const override { return 520; }
  void SetUp() override {
    FileToolTest::SetUp();
    Write("DATA1/VFSET.dat", kFrames);
  }
  // Runs the tool on data set 1 with the keys; each Q (a key it ignores)
  // takes a picture of the window as it is then. The keys end with Escape.
  std::vector<std::string> RunTool(const std::string& keys) {
    shots.clear();
    handler.onKeyDown = [this](win::WPARAM key) {
      if (key == 'Q') shots.push_back(win::GetFrame(gMainWindow)->pixels);
    };
    return Run([] { return UIVectorFrameDisplay(1); }, keys + "{ESC}");
  }
  // A pixel of the default 258 x 128 image shown at (30, 90) with scale 3 in
  // a picture; the image's row 0 is its bottom row.
  uint32_t ImagePixel(size_t shot, int column, int row) const {
    return At(shot, 30 + 3 * column, 90 + 3 * (127 - row));
  }
  uint32_t At(size_t shot, int x, int y) const {
    if (shot >= shots.size()) return 0xDEADBEEF;
    return shots[shot][static_cast<size_t>(y) * static_cast<size_t>(WindowWidth()) + static_cast<size_t>(x)];
  }
  std::vector<std::vector<uint32_t>> shots;
};

TEST_F(VectorFrameDisplayTest, WithoutASettingsFileDrawsTheBorderOnly) {
  std::vector<std::string> lines = RunTool("{ENTER}Q");
  EXPECT_TRUE(Has(lines, "*** Vector Frame Display ***"));
  EXPECT_TRUE(Has(lines, "Displaying"));
  EXPECT_EQ(ImagePixel(0, 0, 64), 0x1FBF00u);
  EXPECT_EQ(ImagePixel(0, 257, 64), 0x9F00FFu);
  for (int column : {0, 257}) {
    for (int row : {0, 127}) EXPECT_EQ(ImagePixel(0, column, row), kWhite) << column << "," << row;
  }
  EXPECT_EQ(ImagePixel(0, 100, 64), 0u);
  EXPECT_EQ(At(0, 29, 90 + 3 * 64), 0u);   // left of the image
  EXPECT_EQ(At(0, 30 + 3 * 258, 90), 0u);  // right of it
  EXPECT_EQ(At(0, 30 + 3 * 100, 89), 0u);  // above it
}

TEST_F(VectorFrameDisplayTest, PlacesEachDistanceAndFollowsTheShift) {
  Write("DATA1/VFDisplay.cfg", "DIST: 4\nLWALLID: 1 0\nCWALLID: 2\n");
  std::vector<std::string> lines = RunTool("{ENTER}Q{UP}Q{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}Q");
  for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {65, 33}, {97, 49}, {113, 57}})
    EXPECT_EQ(ImagePixel(0, x, y), kRed) << x << "," << y;
  EXPECT_EQ(ImagePixel(0, 121, 61), kGreen);
  EXPECT_TRUE(Has(lines, "POS: +1"));
  EXPECT_EQ(ImagePixel(1, 121, 61), kRed);
  EXPECT_EQ(ImagePixel(1, 125, 63), kGreen);
  EXPECT_TRUE(Has(lines, "POS: +-5"));
  EXPECT_EQ(ImagePixel(2, 1, 1), kGreen);  // no walls: the end wall is nearest
  EXPECT_EQ(ImagePixel(2, 65, 33), 0u);
}

TEST_F(VectorFrameDisplayTest, AnOffsetOutsideTheImageIsReset) {
  Write("DATA1/VFDisplay.cfg", "ROFFSET: 300 5\nTESTFRID: 3\n");
  std::vector<std::string> lines = RunTool("{ENTER}Q");
  EXPECT_TRUE(Has(lines, "ERROR: Invalid X offset of 300, resetting to 0"));
  EXPECT_FALSE(Has(lines, "Invalid Y offset"));
  EXPECT_EQ(ImagePixel(0, 0, 5), kBlue);
}

TEST_F(VectorFrameDisplayTest, AnimationFramesComeTheirDelayApart) {
  Write("DATA1/VFDisplay.cfg", "DIST: 1\nAFRAMES: 3 1 2 3\nADELAY: 200\n");
  const uint32_t start = win::headless::Now();
  // Pictures taken 100, 300 and 500 ms on: one of each frame.
  for (uint32_t at : {100u, 300u, 500u}) {
    win::headless::InjectMessage(start + at, gMainWindow, win::WM_KEYDOWN, 'Q', 1);
    win::headless::InjectMessage(start + at, gMainWindow, win::WM_KEYUP, 'Q', 1);
  }
  RunTool("{ENTER}");
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(ImagePixel(0, 1, 1), kRed);
  EXPECT_EQ(ImagePixel(1, 1, 1), kGreen);
  EXPECT_EQ(ImagePixel(2, 1, 1), kBlue);
  EXPECT_GE(win::headless::Now() - start, 400u);
}

TEST_F(VectorFrameDisplayTest, FailuresAndFarDistances) {
  const struct {
    const char* config;
    bool fails;
    const char* reason;
  } kCases[] = {
      {"DIST: many\n", true, nullptr},
      {"BORDER: 9\n", true, nullptr},  // no such frame
      {"CWALLID: 9\nDIST: 1\n", true, nullptr},
      {"DIST: 2000000000\nLWALLID: 1 0\n", false, nullptr},  // beyond 32 nothing is left to draw
      // The test range below the smallest depth, and a place beyond any window.
      {"DIST: -2147483648\nLWALLID: 1 0\nTESTFRID: 2\n", false, nullptr},
      {"POS: 2147483647 -2147483648\n", false, nullptr},
      {"SIZE: 4096 4096\n", false, nullptr},
      {"SIZE: 4097 128\n", true, "ERROR: Image size of 4097 x 128 is above the limit of 4096 x 4096"},
      {"SIZE: 258 4097\n", true, "ERROR: Image size of 258 x 4097 is above the limit of 4096 x 4096"},
  };
  for (const auto& c : kCases) {
    Write("DATA1/VFDisplay.cfg", c.config);
    ClearPrintedLines();
    std::vector<std::string> lines = RunTool("{ENTER}");
    EXPECT_EQ(Has(lines, "ERROR in display"), c.fails) << c.config;
    if (c.reason) {
      EXPECT_TRUE(Has(lines, c.reason)) << c.config;
    }
  }
}

TEST_F(VectorFrameDisplayTest, DChoosesTheDataSetAndEscapeBlanksTheImage) {
  std::filesystem::remove("DATA1/VFSET.dat");
  Write("DATA2/VFSET.dat", kFrames);
  Write("DATA2/VFDisplay.cfg", "TESTFRID: 2\n");
  std::vector<std::string> lines = RunTool("D2{ENTER}{ENTER}Q");
  EXPECT_TRUE(Has(lines, "Data ID?"));
  EXPECT_FALSE(Has(lines, "ERROR in display"));
  EXPECT_EQ(ImagePixel(0, 1, 1), kGreen);
  const win::Frame* after = win::GetFrame(gMainWindow);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->pixels[static_cast<size_t>(90 + 3 * 126) * after->width + 33], 0u);
  EXPECT_EQ(after->pixels[static_cast<size_t>(90 + 3 * 64) * after->width + 30], 0u);
}

}  // namespace
