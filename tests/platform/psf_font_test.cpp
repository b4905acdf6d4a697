// The PSF 1 reader: the header, the glyphs, the Unicode table placing Windows-1252 text, gzip, and broken files.
#include "platform/psf_font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/embedded_fonts.h"

namespace {

using win::PsfFont;
using win::ReadPsfFont;

// A font of 256 glyphs two rows high; glyph g holds rows {g, 255 - g}. The
// table gives glyph g the characters in `table[g]` (the rest get none).
std::vector<uint8_t> MakePsf(const std::vector<std::vector<uint16_t>>& table, uint8_t mode = 0x02) {
  // Four header bytes: two magic bytes, the mode, and a height of 2 rows. With 256 glyphs of 2
  // bytes each, the table starts at offset 4 + 512 = 516, and the cut cases below count on that.
  std::vector<uint8_t> psf = {0x36, 0x04, mode, 2};
  for (int g = 0; g < 256; ++g) {
    psf.push_back(static_cast<uint8_t>(g));
    psf.push_back(static_cast<uint8_t>(255 - g));
  }
  // Every glyph needs an entry in the table, so a glyph past the end of `table` still gets its
  // 0xFFFF terminator. Without it the reader would run out of data before glyph 255.
  for (int g = 0; g < 256; ++g) {
    if (g < static_cast<int>(table.size())) {
      for (uint16_t ch : table[g]) {
        // Table entries are 16-bit values, low byte first: 0x20AC is stored as AC 20.
        psf.push_back(static_cast<uint8_t>(ch & 0xFF));
        psf.push_back(static_cast<uint8_t>(ch >> 8));
      }
    }
    psf.push_back(0xFF);
    psf.push_back(0xFF);
  }
  return psf;
}

std::vector<uint8_t> Gzip(const std::vector<uint8_t>& data) {
  z_stream z{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
  // wrapper.
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // The buffer holds the worst case plus some slack, so a single deflate call with Z_FINISH must
  // reach the end of the stream.
  std::vector<uint8_t> out(deflateBound(&z, data.size()) + 32);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  // The vector is trimmed to the bytes really written; otherwise the file would carry trailing
  // zeros.
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

TEST(PsfFont, PlacesWindows1252TextOnTheGlyphsTheTableNames) {
  std::vector<std::vector<uint16_t>> table(256);
  table[5] = {'A', 0x00C0};  // two characters on one glyph
  table[6] = {0x20AC};       // the euro sign: byte 0x80
  table[7] = {0x00E9};       // e acute: byte 0xE9
  table[8] = {0xFFFD};       // the default glyph
  table[9] = {'?'};
  table[10] = {0x0009, 0x007F};                 // glyphs for controls are not used for them
  table[11] = {'B', 0xFFFE, 'B', 0x0301, 'C'};  // after 0xFFFE: sequences, ignored
  // The raw and the gzipped file must give the same font, so the same cases run on both.
  for (bool zipped : {false, true}) {
    SCOPED_TRACE(zipped);
    std::vector<uint8_t> file = MakePsf(table);
    if (zipped) file = Gzip(file);
    PsfFont font;
    std::string error;
    ASSERT_TRUE(ReadPsfFont(file.data(), file.size(), &font, &error)) << error;
    EXPECT_EQ(font.height, 2);
    EXPECT_EQ(font.defaultGlyph, 8);
    struct Case {
      unsigned char ch;
      int glyph;
      bool own;
    };
    // 'C' stands in the table only after 0xFFFE, so it falls back to glyph 8 and has no glyph of
    // its own. The second 'B' there changes nothing, because the first already placed it on glyph
    // 11.
    const Case cases[] = {{'A', 5, true},   {0xC0, 5, true},  {0x80, 6, true},  {0xE9, 7, true},
                          {'?', 9, true},   {'B', 11, true},  {'C', 8, false},  {0x09, 8, false},
                          {0x7F, 8, false}, {0x81, 8, false}, {0x00, 8, false}, {0xFF, 8, false}};
    for (const Case& c : cases) {
      SCOPED_TRACE(static_cast<int>(c.ch));
      EXPECT_EQ(font.glyphOf[c.ch], c.glyph);
      EXPECT_EQ(font.hasGlyph[c.ch], c.own);
      // The rows carry the glyph's number, so they show that RowsOf finds the right bytes: 'A' on
      // glyph 5 must give 5 and 250.
      EXPECT_EQ(font.RowsOf(c.ch)[0], c.glyph);
      EXPECT_EQ(font.RowsOf(c.ch)[1], 255 - c.glyph);
    }
  }
  // Without U+FFFD the default glyph is the question mark's, without that glyph 0.
  table[8] = {};
  // One font object takes both reads, so the second must replace the mapping of the first: 'C'
  // goes from glyph 9 to glyph 0. A null error pointer is accepted here.
  PsfFont font;
  std::vector<uint8_t> file = MakePsf(table);
  ASSERT_TRUE(ReadPsfFont(file.data(), file.size(), &font, nullptr));
  EXPECT_EQ(font.glyphOf['C'], 9);
  table[9] = {};
  file = MakePsf(table);
  ASSERT_TRUE(ReadPsfFont(file.data(), file.size(), &font, nullptr));
  EXPECT_EQ(font.glyphOf['C'], 0);
}

TEST(PsfFont, RefusesWhatIsNotAWholeFontOf256GlyphsWithATable) {
  std::vector<std::vector<uint16_t>> table(256, std::vector<uint16_t>{'x'});
  const std::vector<uint8_t> good = MakePsf(table);
  auto cut = [](std::vector<uint8_t> v, size_t n) {
    v.resize(n);
    return v;
  };
  // Changes one byte of a good file, so that each header case has a single cause for its refusal.
  auto with = [&good](size_t at, uint8_t value) {
    std::vector<uint8_t> v = good;
    v[at] = value;
    return v;
  };
  std::vector<uint8_t> damagedZip = Gzip(good);
  // Flipping bits in the middle leaves the gzip header and the length intact, so the damage shows
  // only on unpacking.
  damagedZip[damagedZip.size() / 2] ^= 0x55;
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    const char* error;
  };
  // The cuts sit on the borders. 4 + 511 lacks the last glyph byte, 4 + 512 ends where the table
  // would begin, and size - 1 takes half of the last terminator, so glyph 255 is the one named.
  const Case cases[] = {
      {"empty", {}, "not a PSF version 1 font"},
      {"PSF 2 magic", {0x72, 0xB5, 0x4A, 0x86, 0, 0, 0, 0}, "not a PSF version 1 font"},
      {"512 glyphs", with(2, 0x03), "the font has 512 glyphs; 256 are needed"},
      {"no table", with(2, 0x00), "the font has no Unicode table"},
      {"height 0", with(3, 0), "a glyph height of 0 rows"},
      {"height 33", with(3, 33), "a glyph height of 33 rows"},
      {"glyphs cut", cut(good, 4 + 511), "the glyphs are cut short"},
      {"table cut", cut(good, good.size() - 1), "the Unicode table is cut short at glyph 255"},
      {"no table at all", cut(good, 4 + 512), "the Unicode table is cut short at glyph 0"},
      {"zip cut", cut(Gzip(good), 40), "the gzip stream is damaged or cut short"},
      {"zip damaged", damagedZip, "the gzip stream is damaged or cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PsfFont font;
    // A height that no case contains, so a write to the font before the refusal would be noticed.
    font.height = 99;
    std::string error;
    EXPECT_FALSE(ReadPsfFont(c.file.data(), c.file.size(), &font, &error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(font.height, 99);  // left as it was
  }
}

TEST(PsfFont, TheBuiltInFacesAre8x15And8x13AndCoverTheCodePage) {
  struct Case {
    const win::embedded::FontFile& file;
    int height;
  } cases[] = {{win::embedded::kSystemFixedFont, 15}, {win::embedded::kAnsiFixedFont, 13}};
  for (const Case& c : cases) {
    PsfFont font;
    std::string error;
    ASSERT_TRUE(ReadPsfFont(c.file.data, c.file.size, &font, &error)) << error;
    EXPECT_EQ(font.height, c.height);
    // Every assigned printable character of Windows-1252 has a glyph of its own.
    for (int ch = 0x20; ch < 0x100; ++ch) {
      // Besides 0x7F, five codes have no character in Windows-1252. The comparison works both
      // ways: these six must not claim a glyph of their own.
      bool assigned = ch != 0x7F && ch != 0x81 && ch != 0x8D && ch != 0x8F && ch != 0x90 && ch != 0x9D;
      EXPECT_EQ(font.hasGlyph[ch], assigned) << ch;
    }
    // Guards against a table that puts all characters on one glyph, which the hasGlyph checks
    // alone would let through.
    EXPECT_NE(font.glyphOf['A'], font.glyphOf[0xE9]);
    EXPECT_EQ(font.glyphOf[0x01], font.defaultGlyph);
  }
}

}  // namespace
