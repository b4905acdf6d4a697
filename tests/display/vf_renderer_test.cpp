// CVFRenderer: exact pixels of offsets, scales, rounding adjustments, mirroring, the scale condition, nested frames,
// images, pixel lists and the debug lines.
#include "display/vf_renderer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "allocation_count.h"
#include "vector_fixture.h"

namespace {

using Points = std::set<std::pair<int, int>>;

class VFRenderer : public VectorTest {
 protected:
  void SetUp() override {
    VectorTest::SetUp();
    ASSERT_EQ(target.Init(16, 16, 4), 1);
    ASSERT_EQ(renderer.SetTarget(&target), 1);
  }
  // Loads the lines as frame 1 of a set (with any further frames they hold)
  // and gives the set to the renderer.
  void Frames(const std::string& lines) {
    ASSERT_NE(LoadFrames("FS: 8\nF: 1 32\n" + lines), nullptr);
    renderer.SetVFrameSet(frames);
  }
  int Draw(float sx = 1.0f, float sy = 1.0f, int x = 0, int y = 0, uint16_t id = 1) {
    target.Fill(0);
    return renderer.DrawVFrameByID(id, x, y, sx, sy);
  }
  // The pixels that are not black.
  Points Lit(uint32_t colour = 0) const {
    Points lit;
    for (int y = 0; y < target.height; ++y)
      for (int x = 0; x < target.width; ++x) {
        const uint32_t p = PixelOf(&target, x, y);
        if (p != 0 && (colour == 0 || p == colour)) lit.insert({x, y});
      }
    return lit;
  }
  static Points Row(int x1, int x2, int y) {
    Points p;
    for (int x = x1; x <= x2; ++x) p.insert({x, y});
    return p;
  }

  CBArray target;
  CVFRenderer renderer;
};

struct LineCase {
  const char* what;
  const char* lines;
  float sx, sy;
  int x, y;
  Points lit;
};

const uint32_t kWhite = 0xFFFFFF;

TEST_F(VFRenderer, MapsLinesByOffsetScaleAdjustmentAndMirror) {
  const LineCase cases[] = {
      {"plain at the origin", "LINE 0 0 3 0\n", 1, 1, 2, 3, Row(2, 5, 3)},
      {"offset unscaled", "OFFSET 1 2\nLINE 0 0 3 0\n", 1, 1, 2, 3, Row(3, 6, 5)},
      {"element scale", "SCALE 2 1\nLINE 0 0 3 0\n", 1, 1, 0, 0, Row(0, 6, 0)},
      {"frame scale 0.5", "LINE 2 4 6 4\n", 0.5f, 0.5f, 0, 0, Row(1, 3, 2)},
      {"RA at 1.0 does nothing", "RA 0.5 0.5\nLINE 1 1 3 1\n", 1, 1, 0, 0, Row(1, 3, 1)},
      {"RA at 0.5 moves both points", "RA 0.5 0.5\nLINE 1 1 3 1\n", 0.5f, 0.5f, 0, 0, Row(1, 2, 1)},
      {"RA at 0.5, 1.0 moves only x", "RA 0.5 2\nLINE 1 1 3 1\n", 0.5f, 1.0f, 0, 0, Row(1, 2, 1)},
      {"RA2 at 0.5 moves the second point", "RA2 0.5 0\nLINE 1 1 3 1\n", 0.5f, 0.5f, 0, 0, Row(0, 2, 0)},
      {"REV of all bits", "REV 1 1 1 1\nLINE 0 0 3 0\n", 1, 1, 0, 0, Row(12, 15, 15)},
      {"REV of x1 and y2", "REV 1 0 0 1\nLINE 0 15 3 0\n", 1, 1, 0, 0, Row(3, 15, 15)},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    Frames(c.lines);
    ASSERT_EQ(Draw(c.sx, c.sy, c.x, c.y), 1);
    EXPECT_EQ(Lit(), c.lit);
    FreeVFrameSet(frames);
    frames = nullptr;
  }
}

TEST_F(VFRenderer, TheScaleConditionDrawsOneBranchAndDoesNotNest) {
  Frames(
      "CSCALE 1 1\nCOLOR 255 0 0\nBOX 4 4 4 4\nCELSE\nCOLOR 0 255 0\nBOX 4 4 4 4\nCEND\nBOX 8 8 8 8\n"
      // A condition inside a skipped branch is passed over; the first CEND ends the skipping.
      "CSCALE 1 1\nCSCALE 0.1 0.1\nBOX 12 0 12 0\nCEND\nBOX 14 14 14 14\n");
  ASSERT_EQ(Draw(1.0f, 1.0f), 1);
  EXPECT_EQ(Lit(), (Points{{4, 4}, {8, 8}, {12, 0}, {14, 14}}));
  EXPECT_EQ(PixelOf(&target, 8, 8), RGB(255, 0, 0));
  ASSERT_EQ(Draw(0.5f, 0.5f), 1);
  EXPECT_EQ(Lit(), (Points{{2, 2}, {4, 4}, {7, 7}}));
  EXPECT_EQ(PixelOf(&target, 2, 2), RGB(0, 255, 0));
  // The first CSCALE skipped to the CEND; the colour of the else branch stays.
  EXPECT_EQ(PixelOf(&target, 7, 7), RGB(0, 255, 0));
}

TEST_F(VFRenderer, NestedFramesStartFromTheDefaultStyle) {
  Frames(
      "COLOR 255 0 0\nOFFSET 5 0\nFRAME 2\nBOX 0 0 0 0\n"
      "F: 2 2\nBOX 1 1 1 1\nCOLOR 0 0 255\n"
      "F: 3 1\nFRAME 3\n");
  ASSERT_EQ(Draw(1.0f, 1.0f, 2, 2), 1);
  // The nested frame drew in white at the caller's placement without its
  // offset; after it the caller's style is back at white with no offset.
  EXPECT_EQ(Lit(), (Points{{3, 3}, {2, 2}}));
  EXPECT_EQ(PixelOf(&target, 2, 2), kWhite);
  EXPECT_EQ(PixelOf(&target, 3, 3), kWhite);
  // A frame that names itself fails after 32 levels.
  EXPECT_EQ(Draw(1.0f, 1.0f, 0, 0, 3), 0);
  EXPECT_EQ(renderer.DrawVFrameByID(77, 0, 0, 1, 1), 0);
  EXPECT_EQ(renderer.DrawVFrame(nullptr, 0, 0, 1, 1), 0);
}

TEST_F(VFRenderer, ImagesAndImageReferences) {
  WriteImage("img.bai", 2, 2, 10, 20, 30);
  Frames(
      "OFFSET 3 4\nIMAGE img.bai\nOFFSET 0 0\nIMAGEREF 0 2\n"
      "F: 2 2\nOFFSET 6 6\nIMAGEREF 1 2\n"
      "F: 3 1\nIMAGEREF 1 1\n");
  ASSERT_EQ(Draw(1.0f, 1.0f), 1);
  Points expected{{3, 4}, {4, 4}, {3, 5}, {4, 5}, {0, 0}, {1, 0}, {0, 1}, {1, 1}};
  EXPECT_EQ(Lit(RGB(10, 20, 30)), expected);
  // The element position scales the offset by the frame scale.
  ASSERT_EQ(Draw(2.0f, 2.0f, 0, 0, 2), 1);
  EXPECT_EQ(Lit().size(), 16u);
  EXPECT_EQ(PixelOf(&target, 16 - 1, 16 - 1), RGB(10, 20, 30));
  // An IMAGEREF that does not point at an IMAGE fails.
  EXPECT_EQ(Draw(1.0f, 1.0f, 0, 0, 3), 0);
  // Without a frame set IMAGEREF fails, also with frame ID 0.
  CVFRenderer bare;
  ASSERT_EQ(bare.SetTarget(&target), 1);
  EXPECT_EQ(bare.DrawVFrame(static_cast<const CVPTList*>(frames->GetByID(1)), 0, 0, 1, 1), 0);
}

TEST_F(VFRenderer, PixelListsDrawBlocksClippedToTheTarget) {
  Frames("COLOR 0 0 200\nPIXELS 3 0 0 5 5 7 7\n");
  ASSERT_EQ(Draw(0.4f, 0.4f, 1, 1), 1);
  // Block 0 raised to 1; points at trunc(0.4 x).
  EXPECT_EQ(Lit(), (Points{{1, 1}, {3, 3}, {3, 3}, {3, 3}}));
  ASSERT_EQ(Draw(2.0f, 2.0f, 2, 2), 1);
  Points blocks;
  for (int p : {0, 10, 14})
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx)
        if (2 + p + dx < 16 && 2 + p + dy < 16) blocks.insert({2 + p + dx, 2 + p + dy});
  EXPECT_EQ(Lit(), blocks);
}

TEST_F(VFRenderer, NoPixelIsWrittenOutsideAndHugeCoordinatesFail) {
  Frames("LINE 0 0 20 0\n");
  EXPECT_EQ(Draw(), 0);
  FreeVFrameSet(frames);
  Frames("SCALE 1e30 1\nLINE 0 0 1 0\n");
  EXPECT_EQ(Draw(), 0);
  FreeVFrameSet(frames);
  Frames("RA inf 0\nLINE 0 0 1 0\n");
  EXPECT_EQ(Draw(0.5f, 0.5f), 0);
  FreeVFrameSet(frames);
  Frames("SCALE 1e30 1\nPIXELS 1 1 0\n");
  EXPECT_EQ(Draw(), 0);
  // A failing element stops the walk: what came before stays.
  FreeVFrameSet(frames);
  Frames("BOX 1 1 1 1\nLINE 0 0 99 0\nBOX 2 2 2 2\n");
  EXPECT_EQ(Draw(), 0);
  EXPECT_EQ(Lit(), (Points{{1, 1}}));
}

TEST_F(VFRenderer, TheDebugLines) {
  Frames("OFFSET 1 0\nDBGON\nLINE 1 2 3 4\nLINE 0 0 1 1\nDBG\n");
  ClearPrintedLines();
  ASSERT_EQ(Draw(1.0f, 1.0f, 2, 3), 1);
  const std::vector<std::string> expected = {
      "*** LINE:  E#3  TP: 4 5 6 7",
      "x1: 1 * 1 (1) + 3  OS: 2 + 1 + 0  R: 0",
      "y1: 2 * 1 (2) + 3  OS: 3 + 0 + 0  R: 0",
      "x2: 3 * 1 (3) + 3  OS: 2 + 1 + 0  R: 0",
      "y2: 4 * 1 (4) + 3  OS: 3 + 0 + 0  R: 0",
      "*** DBG: E#5",
      "X: ST 2  SC 1  ESC 1  OS 2  EOS 1",
      "X1: TSC 1  TOS 3  RA 0  RV 0",
      "X2: TSC 1  TOS 3  RA 0  RV 0",
      "Y: ST 3  SC 1  ESC 1  OS 3  EOS 0",
      "Y1: TSC 1  TOS 3  RA 0  RV 0",
      "Y2: TSC 1  TOS 3  RA 0  RV 0",
  };
  EXPECT_EQ(PrintedLines(), expected);
}

TEST_F(VFRenderer, ADrawAllocatesNothing) {
  WriteImage("img.bai", 2, 2, 10, 20, 30);
  Frames("IMAGE img.bai\nPIXELS 1 3 3\nFRAME 2\nLINE 0 0 5 5\nF: 2 1\nBOX 9 9 10 10\n");
  ASSERT_EQ(Draw(), 1);  // the index beside the set is built here
  const long before = DisplayTestAllocations();
  for (int i = 0; i < 10; ++i) ASSERT_EQ(Draw(0.5f, 0.5f), 1);
  EXPECT_EQ(DisplayTestAllocations() - before, 0);
}

}  // namespace
