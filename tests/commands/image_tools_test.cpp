// The bitmap conversion (bitmap files of every form into byte image files,
// with the preview) and the image viewer.
#include "commands/image_tools.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "file_tool_fixture.h"
#include "framework/lists/b_array.h"
#include "platform/win.h"
#include "support/text_match.h"

namespace {

using testsupport::Has;

// Builds small bitmap files in memory, converts them and compares the image bytes, the saved file
// and the pixels on the display. Bmp puts the headers in front of an optional palette or masks and
// the pixel rows, which the Row helpers encode from the same few colours. LoadBitmapFile turns
// such a file into a CBArray of four bytes a pixel, bottom row first. The tools are then run with
// queued keys, and both show the picture with its top row uppermost.
struct Rgb {
  uint8_t r, g, b;
};

// The picture every bitmap below holds, top row first: blue, white / red, green.
const Rgb kTop[2] = {{0, 0, 255}, {255, 255, 255}};
const Rgb kBottom[2] = {{255, 0, 0}, {0, 255, 0}};
// Its image: the bottom row first, blue, green, red, 0 a pixel.
const std::string kImage("\x00\x00\xff\x00\x00\xff\x00\x00\xff\x00\x00\x00\xff\xff\xff\x00", 16);

// Low byte first, as bitmap files store numbers. Bits above the lowest 16 are dropped.
void Put16(std::string* s, uint32_t v) {
  for (int i = 0; i < 2; ++i) s->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put32(std::string* s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A bitmap file: the headers, then extra (palette or masks), then the pixel bytes.
std::string Bmp(int32_t width, int32_t height, int bits, uint32_t compression, const std::string& extra,
                const std::string& pixels, uint32_t colours = 0) {
  std::string s = "BM";
  // The two headers take 14 + 40 bytes. A 2 by 2 picture of 24 bits without a palette has two rows
  // of 8 bytes, so the file is 54 + 16 = 70 bytes long.
  Put32(&s, static_cast<uint32_t>(14 + 40 + extra.size() + pixels.size()));
  Put32(&s, 0);
  // Where the pixels begin: 54 plus the palette or masks, so 70 with the 16 bytes of kPalette.
  Put32(&s, static_cast<uint32_t>(14 + 40 + extra.size()));
  Put32(&s, 40);
  Put32(&s, static_cast<uint32_t>(width));
  // A negative height marks rows stored top first. The cast keeps its two's complement form: -2 is
  // written as FE FF FF FF.
  Put32(&s, static_cast<uint32_t>(height));
  Put16(&s, 1);
  Put16(&s, static_cast<uint32_t>(bits));
  Put32(&s, compression);
  Put32(&s, static_cast<uint32_t>(pixels.size()));
  Put32(&s, 2835);
  Put32(&s, 2835);
  // At 8 bits a count of 0 means a full palette of 256 entries, so cases with a shorter palette
  // must pass its length.
  Put32(&s, colours);
  Put32(&s, 0);
  return s + extra + pixels;
}

// Pixels go out as blue, green, red, and the row is filled with zeros to a multiple of four bytes:
// two pixels take 6 bytes and become 8, three take 9 and become 12.
std::string Row24(const Rgb* row, int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += {static_cast<char>(row[i].b), static_cast<char>(row[i].g), static_cast<char>(row[i].r)};
  while (s.size() % 4) s.push_back('\0');
  return s;
}
// Takes exactly two pixels. At four bytes each the row needs no filling.
std::string Row32(const Rgb* row) {
  std::string s;
  for (int i = 0; i < 2; ++i)
    s += {static_cast<char>(row[i].b), static_cast<char>(row[i].g), static_cast<char>(row[i].r), 0};
  return s;
}
// Two pixels of 5, 6 and 5 bits, together four bytes, so no filling is needed. Full green is 63 <<
// 5, or 0x07E0.
std::string Row565(const Rgb* row) {
  std::string s;
  for (int i = 0; i < 2; ++i) Put16(&s, ((row[i].r >> 3) << 11) | ((row[i].g >> 2) << 5) | (row[i].b >> 3));
  return s;
}
// Blue, white, red, green as palette entries 0 to 3.
const std::string kPalette("\xff\x00\x00\x00\xff\xff\xff\x00\x00\x00\xff\x00\x00\xff\x00\x00", 16);
// Red 0xF800, green 0x07E0 and blue 0x001F, each as 32 bits with the low byte first. They match
// the shifts in Row565.
const std::string kMasks565("\x00\xf8\x00\x00\xe0\x07\x00\x00\x1f\x00\x00\x00", 12);
// 1 bit: a palette of blue and red; the picture red, blue / blue, red.
const std::string kPalette1("\xff\x00\x00\x00\x00\x00\xff\x00", 8);

class BitmapConversionTest : public FileToolTest {};

// In the run-length case each pair is a count and a palette index: 01 02 01 03 gives red, green,
// then 00 00 ends the row and 00 01 ends the picture. In the 1-bit case the top bit is the
// leftmost pixel, so 0x40 reads 0, 1: blue, red.
TEST_F(BitmapConversionTest, ConvertsEveryFormToTheSameImage) {
  // The saved file starts with width, height and bytes a pixel, here 2 2 4, and the raw pixels
  // follow the <Data> line.
  const std::string header = std::string("QUORVELDAN1987 B1 V1\n2 2 4\n<Data>\n");
  const struct {
    const char* name;
    std::string file;
    std::string image;
  } kCases[] = {
      {"24 bits bottom-up", Bmp(2, 2, 24, 0, "", Row24(kBottom, 2) + Row24(kTop, 2)), kImage},
      {"24 bits top-down", Bmp(2, -2, 24, 0, "", Row24(kTop, 2) + Row24(kBottom, 2)), kImage},
      {"32 bits", Bmp(2, 2, 32, 0, "", Row32(kBottom) + Row32(kTop)), kImage},
      // 565 as the decoder widens it: full green comes out as 0xFE.
      {"16 bits 565", Bmp(2, 2, 16, 3, kMasks565, Row565(kBottom) + Row565(kTop)),
       std::string("\x00\x00\xff\x00\x00\xfe\x00\x00\xff\x00\x00\x00\xff\xfe\xff\x00", 16)},
      {"8-bit palette", Bmp(2, 2, 8, 0, kPalette, std::string("\x02\x03\x00\x00\x00\x01\x00\x00", 8), 4), kImage},
      {"8-bit run lengths",
       Bmp(2, 2, 8, 1, kPalette, std::string("\x01\x02\x01\x03\x00\x00\x01\x00\x01\x01\x00\x01", 12), 4), kImage},
      {"1 bit", Bmp(2, 2, 1, 0, kPalette1, std::string("\x40\x00\x00\x00\x80\x00\x00\x00", 8), 2),
       std::string("\xff\x00\x00\x00\x00\x00\xff\x00\x00\x00\xff\x00\xff\x00\x00\x00", 16)},
  };
  for (const auto& c : kCases) {
    Write("pic.bmp", c.file);
    // LoadBitmapFile hands over a raw pointer, which the caller has to delete.
    std::unique_ptr<CBArray> image(LoadBitmapFile("pic.bmp"));
    ASSERT_NE(image, nullptr) << c.name;
    EXPECT_EQ(image->depth, 4) << c.name;
    ASSERT_EQ(image->Save("pic.til"), 1) << c.name;
    EXPECT_EQ(Read("pic.til"), header + c.image) << c.name;
  }
}

// Width and height differ, so swapping them would show. The 9 bytes of a row are filled to 12 in
// the file, and those 3 extra bytes must not reach the image, which is 3 * 2 * 4 = 24 bytes. Pixel
// {1, 2, 3} comes out as 03 02 01 00.
TEST_F(BitmapConversionTest, KeepsWidthAndHeightApartAndPadsRows) {
  const Rgb row0[3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  const Rgb row1[3] = {{10, 11, 12}, {13, 14, 15}, {16, 17, 18}};
  Write("wide.bmp", Bmp(3, 2, 24, 0, "", Row24(row0, 3) + Row24(row1, 3)));
  std::unique_ptr<CBArray> image(LoadBitmapFile("wide.bmp"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 2);
  EXPECT_EQ(
      std::string(reinterpret_cast<char*>(image->data), 24),
      std::string("\x03\x02\x01\x00\x06\x05\x04\x00\x09\x08\x07\x00\x0c\x0b\x0a\x00\x0f\x0e\x0d\x00\x12\x11\x10\x00",
                  24));
}

TEST_F(BitmapConversionTest, RefusesWhatIsNoBitmap) {
  Write("text.bmp", "just some text\n");
  // The headers promise 70000 by 70000 pixels with no data behind them. At four bytes a pixel that
  // is 19.6 billion bytes, more than 32 bits can count.
  Write("huge.bmp", Bmp(70000, 70000, 24, 0, "", ""));
  EXPECT_EQ(LoadBitmapFile("text.bmp"), nullptr);
  EXPECT_EQ(LoadBitmapFile("huge.bmp"), nullptr);
  EXPECT_EQ(LoadBitmapFile("missing.bmp"), nullptr);
}

TEST_F(BitmapConversionTest, TheToolConvertsPreviewsAndSaves) {
  Write("sign.bmp", Bmp(2, 2, 24, 0, "", Row24(kBottom, 2) + Row24(kTop, 2)));
  Write("notes.bmp", "not a picture");
  // Names are typed without an extension: the tool reads sign.bmp and writes sign.til. After the
  // failure on notes it asks for a name again.
  std::vector<std::string> lines = Run(UIBitmapConversion, "notes{ENTER}sign{ENTER} {ENTER}");
  EXPECT_TRUE(Has(lines, "*** Bitmap Conversion ***"));
  EXPECT_TRUE(Has(lines, "Converting bitmap ... ERROR: Could not convert notes.bmp"));
  EXPECT_TRUE(Has(lines, "Converting bitmap ... DONE"));
  EXPECT_TRUE(Has(lines, "Displaying converted image ... DONE"));
  EXPECT_FALSE(Exists("notes.til"));
  EXPECT_EQ(Read("sign.til"), std::string("QUORVELDAN1987 B1 V1\n2 2 4\n<Data>\n") + kImage);
  // Shown at (0, 0) four times enlarged: the top-left blue, the bottom-right green.
  EXPECT_EQ(Pixel(0, 0), 0x0000FFu);
  // Each picture pixel covers a square of 4 by 4, so (3, 3) is still the top-left blue and x = 4
  // begins the white one.
  EXPECT_EQ(Pixel(3, 3), 0x0000FFu);
  EXPECT_EQ(Pixel(4, 0), 0xFFFFFFu);
  EXPECT_EQ(Pixel(7, 7), 0x00FF00u);
  EXPECT_EQ(Pixel(0, 7), 0xFF0000u);
}

class ImageViewerTest : public FileToolTest {};

TEST_F(ImageViewerTest, ShowsAByteImageAndAsksAgainAfterAFailure) {
  // Written by hand in the saved form, so the viewer is tested without the converter.
  Write("pic.til", std::string("QUORVELDAN1987 B1 V1\n2 2 4\n<Data>\n") + kImage);
  Write("notes.txt", "hello\n");
  // The viewer takes the full file name, extension included, and asks again after notes.txt fails
  // to load.
  std::vector<std::string> lines = Run(UIImageViewer, "notes.txt{ENTER}pic.til{ENTER}{ENTER}");
  EXPECT_TRUE(Has(lines, "*** Image Viewer ***"));
  EXPECT_TRUE(Has(lines, "ERROR: Could not load notes.txt"));
  EXPECT_EQ(Pixel(0, 0), 0x0000FFu);
  EXPECT_EQ(Pixel(7, 7), 0x00FF00u);
}

}  // namespace
