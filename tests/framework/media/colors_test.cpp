// Colour operations: packing, pixel tests, the round mask, channel adjustment and greyscale.
#include "framework/media/colors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/lists/b_array.h"
#include "framework/text/messages.h"

namespace {

TEST(Colors, PackAndUnpack) {
  uint8_t p[4] = {9, 9, 9, 9};
  PackRGB(p, 1, 2, 3);
  // The bytes lie in the order blue, green, red, and the fourth is set to 0.
  EXPECT_EQ(std::vector<uint8_t>(p, p + 4), (std::vector<uint8_t>{3, 2, 1, 0}));
  uint8_t r = 0, b = 0;
  // A channel the caller does not want may be passed as null.
  UnpackRGB(p, &r, nullptr, &b);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(b, 3);
  float f[4] = {9, 9, 9, 9};
  SetBGRFactors(f, 0.5f, 0.25f, 2.0f);
  EXPECT_EQ(std::vector<float>(f, f + 4), (std::vector<float>{2.0f, 0.25f, 0.5f, 0.0f}));
}

TEST(Colors, IsPixelColorComparesTheCellBytes) {
  std::vector<uint8_t> pixels(200 * 200 * 4, 0);
  const uint8_t colour[4] = {1, 2, 3, 0};
  // The cell at x 100, y 100 starts at byte (100 * 200 + 100) * 4 = 80400.
  std::copy(colour, colour + 4, pixels.begin() + 80400);
  EXPECT_EQ(IsPixelColor(100, 100, colour, pixels.data(), 200, 200, 4), 1);
  EXPECT_EQ(IsPixelColor(101, 100, colour, pixels.data(), 200, 200, 4), 0);
  // With a width of 200 the last column is 199, so 200 is refused rather than read as the start of
  // the next row.
  EXPECT_EQ(IsPixelColor(200, 0, colour, pixels.data(), 200, 200, 4), 0);
  EXPECT_EQ(IsPixelColor(0, -1, colour, pixels.data(), 200, 200, 4), 0);
  EXPECT_EQ(IsPixelColor(0, 0, nullptr, pixels.data(), 200, 200, 4), 0);
}

TEST(Colors, CircleMaskOfAnEightByEightPicture) {
  CBArray a;
  ASSERT_EQ(a.Init(8, 8, 4), 1);
  ASSERT_EQ(CBADrawCircleMask(&a), 1);
  const std::vector<std::string> expected = {"...##...", "..####..", ".######.", "########",
                                             "########", ".######.", "..####..", "...##..."};
  for (int y = 0; y < 8; ++y) {
    std::string row;
    for (int x = 0; x < 8; ++x) {
      const uint8_t* p = a.data + (y * 8 + x) * 4;
      // A drawn cell is white with its fourth byte still 0. Anything that is neither that nor all
      // zero shows as '?', so a half-written cell fails the row comparison.
      if (p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 0)
        row += '#';
      else if (p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0)
        row += '.';
      else
        row += '?';
    }
    EXPECT_EQ(row, expected[y]) << "row " << y;
  }
  CBArray tiny;
  ASSERT_EQ(tiny.Init(3, 3, 4), 1);
  EXPECT_EQ(CBADrawCircleMask(&tiny), 1);  // radius 1: nothing drawn
  for (int i = 0; i < 36; ++i) EXPECT_EQ(tiny.data[i], 0);
  // A picture taller than wide: spans that leave it are refused, never written.
  CBArray tall;
  ASSERT_EQ(tall.Init(8, 3, 4), 1);
  EXPECT_EQ(CBADrawCircleMask(&tall), 1);
}

// In mode 0 the factor is added to the channel, in mode 1 the channel is multiplied by it.
struct AdjustCase {
  int mode;
  float factor;
  uint8_t in, out;
};

TEST(Colors, AdjustAllColorsClampsEachChannel) {
  // 200 * 2 = 400 is held at 255 and 20 - 30.5 at 0. Fractions are cut off, not rounded: 100 -
  // 30.5 = 69.5 gives 69, and 3 * 0.5 = 1.5 gives 1.
  const AdjustCase cases[] = {{1, 2.0f, 200, 255},  {1, 2.0f, 100, 200}, {0, -30.5f, 20, 0},
                              {0, -30.5f, 100, 69}, {1, 0.5f, 3, 1},     {0, 300.0f, 1, 255}};
  for (const auto& c : cases) {
    CBArray a;
    ASSERT_EQ(a.Init(1, 1, 4), 1);
    a.Fill(c.in);
    const float f[4] = {c.factor, c.factor, c.factor, c.factor};
    EXPECT_EQ(CBAAdjustAllColors(&a, c.mode, f, nullptr), 1);
    EXPECT_EQ(a.data[0], c.out) << c.mode << " " << c.factor << " " << int(c.in);
    // The fourth byte has a factor of its own and is adjusted like the colours.
    EXPECT_EQ(a.data[3], c.out);
  }
}

TEST(Colors, AdjustSkipsTheKeyAndHonoursTheMinimum) {
  CBArray a;
  ASSERT_EQ(a.Init(2, 1, 4), 1);
  const uint8_t cells[8] = {10, 10, 10, 0, 50, 60, 70, 0};
  a.SetBytes(cells);
  float f[4];
  // The arguments come as red, green, blue but are stored as blue, green, red, so -100 applies to
  // the third byte of each cell.
  SetBGRFactors(f, -100.0f, 5.0f, 0.0f);
  const uint8_t key[4] = {10, 10, 10, 0};
  const uint8_t minimum[4] = {40, 0, 20, 0};
  // The first cell equals the key and stays as it is. In the second, 50 + 0 stays 50, 60 + 5 gives
  // 65, and 70 - 100 = -30 is raised to that byte's minimum of 20.
  EXPECT_EQ(CBAAdjustAllColorsEx(&a, 0, f, key, minimum), 1);
  EXPECT_EQ(std::vector<uint8_t>(a.data, a.data + 8), (std::vector<uint8_t>{10, 10, 10, 0, 50, 65, 20, 0}));

  ClearPrintedLines();
  EXPECT_EQ(CBAAdjustAllColors(nullptr, 1, f, nullptr), 0);
  CBArray empty;
  EXPECT_EQ(CBAAdjustAllColorsEx(&empty, 1, f, nullptr, nullptr), 0);
  EXPECT_EQ(CBAAdjustAllColorsEx(&a, 1, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"ERROR (CBAAdjustAllColors): Missing param(s)",
                                                      "ERROR (CBAAdjustAllColorsEx): Could not get array",
                                                      "ERROR (CBAAdjustAllColorsEx): Missing param(s)"}));
}

TEST(Colors, GreyscaleAveragesTheWeightedChannels) {
  CBArray a;
  ASSERT_EQ(a.Init(4, 1, 4), 1);
  // The example pixel; one of only key bytes; one whose mean is the key; one
  // weighed by its channels' number, not by the sum of the weights.
  const uint8_t cells[16] = {10, 20, 30, 0, 0, 0, 0, 7, 1, 0, 0, 0, 10, 20, 30, 0};
  a.SetBytes(cells);
  // A weight of -1 leaves a channel out: it is neither averaged nor written.
  const float weights[4] = {1, 1, 1, -1};
  EXPECT_EQ(CBASetGreyscale(&a, weights, 0), 1);
  // (10 + 20 + 30) / 3 = 20. The second pixel keeps its 7 because its three weighted bytes all
  // equal the key 0. The third averages 1/3 and is stored as 1, so it does not turn into the key.
  EXPECT_EQ(std::vector<uint8_t>(a.data, a.data + 12), (std::vector<uint8_t>{20, 20, 20, 0, 0, 0, 0, 7, 1, 1, 1, 0}));

  CBArray b;
  ASSERT_EQ(b.Init(1, 1, 4), 1);
  const uint8_t px[4] = {10, 20, 30, 40};
  b.SetBytes(px);
  const float half[4] = {0.5f, -1, 2.0f, -1};
  EXPECT_EQ(CBASetGreyscale(&b, half, 0), 1);
  // 10 * 0.5 + 30 * 2 = 65, divided by the two channels in use, is 32.5 and is stored as 33.
  // Dividing by the weights' sum, 2.5, would give 26. Bytes 1 and 3 keep 20 and 40.
  EXPECT_EQ(std::vector<uint8_t>(b.data, b.data + 4), (std::vector<uint8_t>{33, 20, 33, 40}));

  ClearPrintedLines();
  EXPECT_EQ(CBASetGreyscale(nullptr, weights, 0), 0);
  CBArray empty;
  EXPECT_EQ(CBASetGreyscale(&empty, weights, 0), 0);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"ERROR (CBASetGreyscale): Missing param(s)",
                                                      "ERROR (CBASetGreyscale): Could not get array"}));
}

}  // namespace
