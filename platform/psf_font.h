// The reader of the console bitmap fonts the engine draws its text in: PSF
// version 1 files (gzip-compressed or not) of 256 glyphs eight pixels wide,
// with a Unicode table that places each 8-bit character of the engine's text
// (Windows-1252) on its glyph.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace win {

struct PsfFont {
  static constexpr int kWidth = 8;  // a PSF 1 glyph is one byte wide
  static constexpr int kGlyphs = 256;
  int height = 0;             // pixel rows of a glyph, 1 ... 32
  std::vector<uint8_t> rows;  // kGlyphs x height bytes, the leftmost pixel in the high bit
  uint8_t glyphOf[256] = {};  // the glyph each character shows
  bool hasGlyph[256] = {};    // false where the character shows the default glyph
  uint8_t defaultGlyph = 0;   // the glyph of U+FFFD, else of '?', else glyph 0

  // The `height` rows of the glyph a character shows.
  const uint8_t* RowsOf(unsigned char ch) const { return rows.data() + static_cast<size_t>(glyphOf[ch]) * height; }
};

// Reads a font from the bytes of its file. False, with the reason in `error`,
// for anything but a well-formed PSF 1 font of 256 glyphs with a Unicode table.
bool ReadPsfFont(const uint8_t* data, size_t size, PsfFont* font, std::string* error);

// The Unicode character a byte of Windows-1252 text stands for; 0xFFFD for the
// five bytes the code page leaves unassigned.
uint32_t Cp1252ToUnicode(uint8_t byte);

}  // namespace win
