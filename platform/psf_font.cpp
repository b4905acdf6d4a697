// Reading PSF 1 console fonts and placing Windows-1252 text on their glyphs.
#include "platform/psf_font.h"

#include <zlib.h>

#include <cstring>
#include <map>

namespace win {

namespace {

constexpr uint8_t kMagic0 = 0x36, kMagic1 = 0x04;
constexpr uint8_t kMode512 = 0x01, kModeHasTable = 0x02, kModeHasSequences = 0x04;
constexpr uint16_t kSequenceStart = 0xFFFE, kGlyphEnd = 0xFFFF;
// A PSF 1 font of 256 glyphs of 32 rows and a generous table stays far below this.
constexpr size_t kMaxFontBytes = 1 << 20;

// The whole inflated stream of a gzip file; false when it is not one or is cut short.
bool Gunzip(const uint8_t* data, size_t size, std::vector<uint8_t>* out, std::string* error) {
  z_stream z{};
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {
    *error = "cannot start zlib";
    return false;
  }
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  out->clear();
  uint8_t chunk[16384];
  int status = Z_OK;
  while (status == Z_OK) {
    z.next_out = chunk;
    z.avail_out = sizeof(chunk);
    status = inflate(&z, Z_NO_FLUSH);
    out->insert(out->end(), chunk, chunk + (sizeof(chunk) - z.avail_out));
    if (out->size() > kMaxFontBytes) {
      inflateEnd(&z);
      *error = "the file inflates to more than a font's size";
      return false;
    }
    if (status == Z_BUF_ERROR && z.avail_in == 0) break;
  }
  inflateEnd(&z);
  if (status != Z_STREAM_END) {
    *error = "the gzip stream is damaged or cut short";
    return false;
  }
  return true;
}

}  // namespace

uint32_t Cp1252ToUnicode(uint8_t byte) {
  // 0x80 ... 0x9F are the code page's own; every other byte is its Latin-1 character.
  static const uint16_t kHigh[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                     0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
  return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte;
}

bool ReadPsfFont(const uint8_t* data, size_t size, PsfFont* font, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  if (!font) return false;
  if (!data) size = 0;
  std::vector<uint8_t> inflated;
  if (size >= 2 && data[0] == 0x1F && data[1] == 0x8B) {
    if (!Gunzip(data, size, &inflated, error)) return false;
    data = inflated.data();
    size = inflated.size();
  }
  if (size < 4 || data[0] != kMagic0 || data[1] != kMagic1) {
    *error = "not a PSF version 1 font";
    return false;
  }
  const uint8_t mode = data[2];
  const int height = data[3];
  if (mode & kMode512) {
    *error = "the font has 512 glyphs; 256 are needed";
    return false;
  }
  if (!(mode & (kModeHasTable | kModeHasSequences))) {
    *error = "the font has no Unicode table";
    return false;
  }
  if (height < 1 || height > 32) {
    *error = "a glyph height of " + std::to_string(height) + " rows";
    return false;
  }
  const size_t glyphBytes = static_cast<size_t>(PsfFont::kGlyphs) * height;
  if (size < 4 + glyphBytes) {
    *error = "the glyphs are cut short";
    return false;
  }

  // The table lists, glyph by glyph, the characters it shows, then sequences
  // of combined characters after 0xFFFE (not used here), and ends with 0xFFFF.
  std::map<uint32_t, uint8_t> glyphOfCharacter;
  size_t at = 4 + glyphBytes;
  for (int glyph = 0; glyph < PsfFont::kGlyphs; ++glyph) {
    bool inSequences = false;
    for (;;) {
      if (at + 2 > size) {
        *error = "the Unicode table is cut short at glyph " + std::to_string(glyph);
        return false;
      }
      uint16_t value = static_cast<uint16_t>(data[at] | (data[at + 1] << 8));
      at += 2;
      if (value == kGlyphEnd) break;
      if (value == kSequenceStart) inSequences = true;
      if (!inSequences) glyphOfCharacter.emplace(value, static_cast<uint8_t>(glyph));
    }
  }

  PsfFont result;
  result.height = height;
  result.rows.assign(data + 4, data + 4 + glyphBytes);
  auto find = [&glyphOfCharacter](uint32_t ch, uint8_t* glyph) {
    auto it = glyphOfCharacter.find(ch);
    if (it == glyphOfCharacter.end()) return false;
    *glyph = it->second;
    return true;
  };
  if (!find(0xFFFD, &result.defaultGlyph) && !find('?', &result.defaultGlyph)) result.defaultGlyph = 0;
  for (int ch = 0; ch < 256; ++ch) {
    uint32_t unicode = Cp1252ToUnicode(static_cast<uint8_t>(ch));
    // Control characters and the unassigned bytes are not text: the default glyph.
    bool text = unicode >= 0x20 && unicode != 0x7F && !(unicode >= 0x80 && unicode < 0xA0) && unicode != 0xFFFD;
    result.hasGlyph[ch] = text && find(unicode, &result.glyphOf[ch]);
    if (!result.hasGlyph[ch]) result.glyphOf[ch] = result.defaultGlyph;
  }
  *font = std::move(result);
  return true;
}

}  // namespace win
