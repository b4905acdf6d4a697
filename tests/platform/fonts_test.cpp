// Text in the engine's own bitmap faces: cell sizes, glyphs pixel for pixel at whole scales, bold, the
// cut at the cell and the client area, and how named faces are found.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/embedded_fonts.h"
#include "platform/win.h"

namespace {

// Draws text into a small headless window and reads the window's frame back pixel by pixel. The
// expected glyphs come by a separate path: they are unpacked here from the built-in font bytes, so
// a mistake in the platform's own font reader cannot appear on both sides of a comparison. The
// fixture fills the window with a colour that is neither ink nor paper, and a pixel still holding
// it was not drawn on. Cell sizes and named faces are checked through text metrics alone.
constexpr win::COLORREF kInk = win::RGB(255, 255, 255);
constexpr win::COLORREF kPaper = win::RGB(0, 0, 96);
// The two colours as a frame stores them, with red in the high byte and blue in the low one: blue
// 96 is 0x60. kUntouched must differ from both.
constexpr uint32_t kInkPixel = 0xFFFFFF, kPaperPixel = 0x000060, kUntouched = 0x123456;

win::LRESULT Proc(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  return win::DefWindowProc(hwnd, message, wParam, lParam);
}

// The rows of the glyph that the font file's own table gives a Unicode
// character, read straight from the built-in bytes (not through the reader).
std::vector<uint8_t> FileRows(const win::embedded::FontFile& file, uint16_t unicode) {
  // The whole font must fit here, because a single inflate call unpacks it; the vector is then cut
  // to the bytes produced.
  std::vector<uint8_t> psf(64 * 1024);
  uLongf size = 0;
  z_stream z{};
  // Adding 16 to the window bits makes zlib expect a gzip header and trailer.
  inflateInit2(&z, 16 + MAX_WBITS);
  z.next_in = const_cast<Bytef*>(file.data);
  z.avail_in = static_cast<uInt>(file.size);
  z.next_out = psf.data();
  z.avail_out = static_cast<uInt>(psf.size());
  inflate(&z, Z_FINISH);
  size = z.total_out;
  inflateEnd(&z);
  psf.resize(size);
  const int height = psf[3];
  // The layout is a 4-byte header whose last byte is the glyph height, then 256 glyphs of one byte
  // per row, then the Unicode table. With height 15 the table starts at 4 + 256 * 15 = 3844.
  size_t at = 4 + 256 * static_cast<size_t>(height);
  for (int glyph = 0; glyph < 256 && at + 1 < psf.size(); ++glyph) {
    for (;;) {
      // Entries are 16 bits, low byte first. Each glyph lists the characters it serves and ends
      // with 0xFFFF, so the count of terminators passed is the glyph's index.
      uint16_t v = static_cast<uint16_t>(psf[at] | (psf[at + 1] << 8));
      at += 2;
      if (v == 0xFFFF) break;
      if (v == unicode) {
        const uint8_t* rows = &psf[4 + static_cast<size_t>(glyph) * height];
        return std::vector<uint8_t>(rows, rows + height);
      }
    }
  }
  // A character without a glyph gives no rows; callers check the row count before they compare
  // cells, which would otherwise pass without looking at a pixel.
  return {};
}

class FontsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::headless::ResetForTest("12:00:00.000", 200, 100);
    ASSERT_TRUE(win::RegisterClass(nullptr, "fonts", Proc, false));
    window = win::CreateWindowEx(nullptr, "fonts", "fonts", false, 60, 40);
    ASSERT_NE(window, nullptr);
    Paint(kUntouched);
  }
  void TearDown() override {
    for (win::HFONT f : made) win::DeleteFont(f);
  }
  // Fonts are kept for TearDown, so one made inside an expression is still deleted when an ASSERT
  // leaves the test early.
  win::HFONT Make(int height, bool bold, const char* face) {
    win::HFONT f = win::CreateFont(height, 0, bold, face);
    made.push_back(f);
    return f;
  }
  void Paint(uint32_t pixel) {
    // Writes the frame directly, without going through any drawing call under test.
    auto& pixels = const_cast<win::Frame*>(win::GetFrame(window))->pixels;
    std::fill(pixels.begin(), pixels.end(), pixel);
  }
  uint32_t At(int x, int y) const {
    const win::Frame* f = win::GetFrame(window);
    // Rows are stored one after another: in a frame 60 wide, (3, 2) is index 123. The caller keeps
    // x and y inside the frame.
    return f->pixels[static_cast<size_t>(y) * f->width + x];
  }
  // Compares the cell at (x, y) with the rows scaled by `scale`, pixel for pixel.
  void ExpectCell(int x, int y, const std::vector<uint8_t>& rows, int scale) {
    for (int py = 0; py < static_cast<int>(rows.size()) * scale; ++py) {
      for (int px = 0; px < 8 * scale; ++px) {
        // Bit 7 is the leftmost pixel. At scale 2, px 5 falls in column 2 and so reads bit 5. The
        // first mismatch ends this helper, not the test that called it.
        bool ink = (rows[py / scale] >> (7 - px / scale)) & 1;
        ASSERT_EQ(At(x + px, y + py), ink ? kInkPixel : kPaperPixel) << "pixel " << px << "," << py;
      }
    }
  }
  win::HWND window = nullptr;
  std::vector<win::HFONT> made;
};

TEST_F(FontsTest, TheStockFontsAndTheEngineFacesHaveTheirCellSizes) {
  struct Case {
    win::HFONT font;
    int width, height;
    const char* face;
  };
  // Heights snap to whole multiples of the face's cell, and bold does not widen it. 45 / 15 is
  // scale 3, so 24 wide; 24 is 6 from 30 but 9 from 15 and goes up, while 20 goes down.
  const Case cases[] = {
      {win::GetStockFont(win::SYSTEM_FIXED_FONT), 8, 15, "Fixedsys"},
      {win::GetStockFont(win::ANSI_FIXED_FONT), 8, 13, "Courier"},
      {Make(30, false, "Fixedsys"), 16, 30, "Fixedsys"},
      {Make(45, true, "FIXEDSYS"), 24, 45, "Fixedsys"},
      {Make(26, true, "courier"), 16, 26, "Courier"},
      {Make(13, false, "Courier"), 8, 13, "Courier"},
      // Between whole scales: the nearest one.
      {Make(24, false, "Fixedsys"), 16, 30, "Fixedsys"},
      {Make(20, false, "Fixedsys"), 8, 15, "Fixedsys"},
      {Make(1, false, "Fixedsys"), 8, 15, "Fixedsys"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    win::TextMetrics m;
    ASSERT_TRUE(win::GetTextMetrics(c.font, &m));
    EXPECT_EQ(m.aveCharWidth, c.width);
    EXPECT_EQ(m.maxCharWidth, c.width);
    EXPECT_EQ(m.height, c.height);
    EXPECT_TRUE(m.fixedPitch);
    EXPECT_EQ(m.faceName, c.face);
  }
  EXPECT_EQ(win::GetStockFont(7), nullptr);
  EXPECT_EQ(win::CreateFont(0, 0, false, "Fixedsys"), nullptr);
  EXPECT_EQ(win::CreateFont(15, 0, false, ""), nullptr);
}

TEST_F(FontsTest, GlyphsArePixelForPixelTheFontsBitsAtEachScale) {
  const std::vector<uint8_t> a = FileRows(win::embedded::kSystemFixedFont, 'A');
  const std::vector<uint8_t> eAcute = FileRows(win::embedded::kSystemFixedFont, 0x00E9);
  ASSERT_EQ(a.size(), 15u);
  ASSERT_EQ(eAcute.size(), 15u);
  // If both glyphs were alike, drawing the wrong character would go unnoticed.
  ASSERT_NE(a, eAcute);
  const char text[] = "A\xE9";  // "A" and e acute in Windows-1252
  struct Case {
    win::HFONT font;
    int scale;
  };
  const Case cases[] = {{win::GetStockFont(win::SYSTEM_FIXED_FONT), 1}, {Make(30, false, "Fixedsys"), 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    Paint(kUntouched);
    ASSERT_TRUE(win::TextOut(window, c.font, 3, 2, text, 2, kInk, kPaper));
    ExpectCell(3, 2, a, c.scale);
    ExpectCell(3 + 8 * c.scale, 2, eAcute, c.scale);
    // One probe just beyond each side of the text. At scale 2 it covers x 3 to 34 and y 2 to 31,
    // so the far probes are at x 35 and y 32.
    EXPECT_EQ(At(2, 2), kUntouched);
    EXPECT_EQ(At(3 + 16 * c.scale, 2), kUntouched);
    EXPECT_EQ(At(3, 1), kUntouched);
    EXPECT_EQ(At(3, 2 + 15 * c.scale), kUntouched);
  }
  // The ANSI face has glyphs of its own.
  const std::vector<uint8_t> small = FileRows(win::embedded::kAnsiFixedFont, 'A');
  ASSERT_EQ(small.size(), 13u);
  Paint(kUntouched);
  ASSERT_TRUE(win::TextOut(window, win::GetStockFont(win::ANSI_FIXED_FONT), 0, 0, "A", 1, kInk, kPaper));
  ExpectCell(0, 0, small, 1);
}

TEST_F(FontsTest, BoldIsTheGlyphWithItselfOnePixelRightInsideItsCell) {
  std::vector<uint8_t> bold = FileRows(win::embedded::kSystemFixedFont, 'A');
  // A row 00010000 becomes 00011000; a bit shifted past the right edge is lost, which keeps the
  // bold inside its cell.
  for (uint8_t& row : bold) row = static_cast<uint8_t>(row | (row >> 1));
  ASSERT_TRUE(win::TextOut(window, Make(15, true, "Fixedsys"), 0, 0, "A", 1, kInk, kPaper));
  ExpectCell(0, 0, bold, 1);
  ASSERT_TRUE(win::TextOut(window, Make(30, true, "Fixedsys"), 8, 0, "A", 1, kInk, kPaper));
  // The rows are made bold before scaling, so at scale 2 the shift is two screen pixels.
  ExpectCell(8, 0, bold, 2);
  // The em dash (0x97) fills its row to the cell's right edge: bold adds
  // nothing there, and nothing spills into the next cell.
  std::vector<uint8_t> dash = FileRows(win::embedded::kSystemFixedFont, 0x2014);
  // Without a full row the check for spilling would prove nothing.
  ASSERT_TRUE(std::count(dash.begin(), dash.end(), 0xFF) > 0);
  for (uint8_t& row : dash) row = static_cast<uint8_t>(row | (row >> 1));
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    Paint(kUntouched);
    ASSERT_TRUE(win::TextOut(window, Make(15 * scale, true, "Fixedsys"), 4, 1, "\x97", 1, kInk, kPaper));
    ExpectCell(4, 1, dash, scale);
    for (int y = 0; y < 40; ++y) EXPECT_EQ(At(4 + 8 * scale, y), kUntouched) << y;
  }
}

TEST_F(FontsTest, TextIsCutAtTheClientAreaAtAnyScale) {
  // The window is 60 x 40: cells hang over each edge, and text starts far outside.
  struct Case {
    int height, x, y;
  };
  // Every height is a multiple of 15, so the cell width below is exact. {45, 50, 30} shows only
  // columns 50 to 59 of rows 30 to 39, {30, 59, 39} a single pixel, and the far positions nothing.
  const Case cases[] = {{15, -5, -7},        {45, 50, 30},        {45, -20, 20},
                        {30, 59, 39},        {15, -1000000, 0},   {30, 0, -29},
                        {60, 2147483000, 0}, {15, 0, 2147483000}, {45, -2147483000, -2147483000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.height) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
    Paint(kUntouched);
    win::HFONT font = Make(c.height, true, "Fixedsys");
    // Succeeds even when no part of the text is visible.
    ASSERT_TRUE(win::TextOut(window, font, c.x, c.y, "W\xE9W\xE9", 4, kInk, kPaper));
    const int cw = 8 * c.height / 15, ch = c.height;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 60; ++x) {
        // The sums are made in 64 bits so that positions near the limits of int cannot overflow.
        bool inText = static_cast<int64_t>(x) >= c.x && static_cast<int64_t>(x) < static_cast<int64_t>(c.x) + 4 * cw &&
                      static_cast<int64_t>(y) >= c.y && static_cast<int64_t>(y) < static_cast<int64_t>(c.y) + ch;
        uint32_t p = At(x, y);
        if (inText) {
          // Only the extent matters here, so either colour will do.
          ASSERT_TRUE(p == kInkPixel || p == kPaperPixel) << x << "," << y;
        } else {
          ASSERT_EQ(p, kUntouched) << x << "," << y;
        }
      }
    }
  }
}

TEST_F(FontsTest, NamedFacesAreFoundByTheirExactFamily) {
  win::TextMetrics m;
  // "Courier New" is DejaVu Sans Mono wherever it is not installed.
  ASSERT_TRUE(win::GetTextMetrics(Make(15, true, "Courier New"), &m));
  // The substitute's name is reported, whereas a face found directly keeps the spelling it was
  // asked by, as the lower-case request below shows.
  EXPECT_EQ(m.faceName, "DejaVu Sans Mono");
  EXPECT_TRUE(m.fixedPitch);
  EXPECT_EQ(m.height, 15);
  ASSERT_TRUE(win::GetTextMetrics(Make(20, false, "dejavu sans mono"), &m));
  EXPECT_EQ(m.faceName, "dejavu sans mono");
  EXPECT_TRUE(m.fixedPitch);
  ASSERT_TRUE(win::GetTextMetrics(Make(20, false, "DejaVu Sans"), &m));
  EXPECT_FALSE(m.fixedPitch);
  // A face that is not installed is not taken for another one (the
  // system's aliases would offer one): it is not fixed-pitch.
  for (const char* missing : {"No Such Face Anywhere", "monospace", "Courier New Drelm"}) {
    SCOPED_TRACE(missing);
    // An unknown face still yields a usable font of the requested height. The last name begins
    // with a known family, so a match on the beginning alone would be caught.
    win::HFONT f = Make(15, false, missing);
    ASSERT_TRUE(win::GetTextMetrics(f, &m));
    EXPECT_FALSE(m.fixedPitch);
    EXPECT_EQ(m.aveCharWidth, 8);
    EXPECT_EQ(m.height, 15);
  }
}

}  // namespace
