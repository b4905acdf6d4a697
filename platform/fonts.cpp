// Fixed-pitch fonts and text output. The engine's own faces, "Fixedsys" (8 x 15
// cells, the system fixed font) and "Courier" (8 x 13, the ANSI fixed font),
// are console bitmap fonts built into the library and drawn pixel for pixel
// at whole-number scales, so text looks the same on every machine. Any other
// face is an installed one, found by its exact family with fontconfig and
// rasterised once by SDL2_ttf. Both back ends draw into the client frame.
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "platform/backend.h"
#include "platform/embedded_fonts.h"
#include "platform/psf_font.h"

namespace win {

struct Font {
  TextMetrics metrics;
  bool stock = false;
  // A bitmap face: the glyph rows each character shows (bold already applied)
  // and the whole number every pixel is multiplied by.
  const PsfFont* bitmap = nullptr;
  int scale = 1;
  std::vector<uint8_t> rows;
  // Per colour pair: the pixels of every row byte, 8 x scale for each.
  std::map<uint64_t, std::vector<uint32_t>> spans;
  // An installed face.
  TTF_Font* ttf = nullptr;
  // Coverage (0-255) of each character's cell, made on first use.
  std::array<std::unique_ptr<uint8_t[]>, 256> glyphs;
  // Blend tables per colour pair: 256 pixels from background to foreground.
  std::map<uint64_t, std::array<uint32_t, 256>> ramps;
};

namespace {

constexpr char kSystemFixedFace[] = "Fixedsys";
constexpr char kAnsiFixedFace[] = "Courier";
// What "Courier New" is where no face of that family is installed.
constexpr char kCourierNewStandIn[] = "DejaVu Sans Mono";

uint32_t ToPixel(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// The engine's bitmap faces, read from the library's own bytes on first use.
// Null only if those bytes were damaged, which the build rules out.
const PsfFont* EngineFace(int which) {
  struct Slot {
    PsfFont font;
    bool tried = false, ok = false;
  };
  static Slot slots[2];
  Slot& slot = slots[which == ANSI_FIXED_FONT ? 1 : 0];
  if (!slot.tried) {
    slot.tried = true;
    const embedded::FontFile& file = which == ANSI_FIXED_FONT ? embedded::kAnsiFixedFont : embedded::kSystemFixedFont;
    std::string error;
    slot.ok = ReadPsfFont(file.data, file.size, &slot.font, &error);
    if (!slot.ok) fprintf(stderr, "drelm: the built-in font is damaged: %s\n", error.c_str());
  }
  return slot.ok ? &slot.font : nullptr;
}

// A bitmap face at the whole-number scale nearest to the asked cell height.
// Bold ORs every glyph with itself shifted one pixel right, inside the cell.
Font* MakeBitmapFont(const PsfFont* face, int height, bool bold, const char* faceName, bool fixedPitch) {
  if (!face) return nullptr;
  auto font = std::make_unique<Font>();
  font->bitmap = face;
  font->scale = std::clamp((height + face->height / 2) / face->height, 1, 32);
  font->rows.resize(static_cast<size_t>(256) * face->height);
  for (int ch = 0; ch < 256; ++ch) {
    const uint8_t* in = face->RowsOf(static_cast<unsigned char>(ch));
    uint8_t* out = &font->rows[static_cast<size_t>(ch) * face->height];
    for (int r = 0; r < face->height; ++r) out[r] = bold ? static_cast<uint8_t>(in[r] | (in[r] >> 1)) : in[r];
  }
  TextMetrics& m = font->metrics;
  m.height = face->height * font->scale;
  m.aveCharWidth = PsfFont::kWidth * font->scale;
  m.maxCharWidth = m.aveCharWidth;
  m.ascent = m.height;
  m.descent = 0;
  m.fixedPitch = fixedPitch;
  m.faceName = faceName;
  return font.release();
}

bool EnsureTtf() {
  static bool ready = TTF_Init() == 0;
  return ready;
}

bool EnsureFontconfig() {
  // The library's caches live until the process ends; freeing them then keeps
  // leak checkers quiet about memory that was never lost.
  static bool ready = [] {
    if (!FcInit()) return false;
    atexit(FcFini);
    return true;
  }();
  return ready;
}

// The file of the installed scalable face whose family is exactly `family`
// (in any letter case), or "". Substitutes fontconfig offers for a missing
// family (an alias, the default face) do not count: a face is there or not.
std::string LookUpFace(const std::string& family, bool bold) {
  if (!EnsureFontconfig()) return "";
  FcPattern* pat = FcPatternCreate();
  if (!pat) return "";
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return "";
  bool sameFamily = false;
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0) sameFamily = true;
  }
  FcBool scalable = FcFalse;
  FcPatternGetBool(match, FC_SCALABLE, 0, &scalable);
  FcChar8* path = nullptr;
  std::string file;
  if (sameFamily && scalable && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    file = reinterpret_cast<const char*>(path);
  }
  FcPatternDestroy(match);
  return file;
}

// Face files by (family, bold): each is asked for only once.
std::string FindFace(const char* face, bool bold, std::string* family) {
  static std::map<std::pair<std::string, bool>, std::pair<std::string, std::string>> cache;
  std::string key = face;
  for (char& c : key) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  auto it = cache.find({key, bold});
  if (it == cache.end()) {
    std::string fam = face;
    std::string file = LookUpFace(fam, bold);
    if (file.empty() && strcasecmp(face, "Courier New") == 0) {
      fam = kCourierNewStandIn;
      file = LookUpFace(fam, bold);
      // The stand-in comes with the base system; its usual place serves when
      // fontconfig itself cannot be used.
      std::string usual =
          std::string("/usr/share/fonts/truetype/dejavu/DejaVuSansMono") + (bold ? "-Bold" : "") + ".ttf";
      if (file.empty() && access(usual.c_str(), R_OK) == 0) file = usual;
    }
    it = cache.emplace(std::make_pair(key, bold), std::make_pair(file, fam)).first;
  }
  *family = it->second.second;
  return it->second.first;
}

// Opens the face at the largest size whose line height fits the cell height.
// The line height grows with the size in near proportion, so one measurement
// gives a close first guess and a step or two settles it.
TTF_Font* OpenSized(const std::string& file, int cellHeight) {
  cellHeight = std::max(cellHeight, 4);
  TTF_Font* probe = TTF_OpenFont(file.c_str(), cellHeight);
  if (!probe) return nullptr;
  int probeHeight = std::max(TTF_FontHeight(probe), 1);
  int size = std::max(4, cellHeight * cellHeight / probeHeight);
  TTF_Font* f = nullptr;
  if (size == cellHeight) {
    f = probe;
  } else {
    TTF_CloseFont(probe);
    f = TTF_OpenFont(file.c_str(), size);
  }
  while (f && TTF_FontHeight(f) > cellHeight && size > 4) {
    TTF_CloseFont(f);
    f = TTF_OpenFont(file.c_str(), --size);
  }
  while (f) {
    TTF_Font* bigger = TTF_OpenFont(file.c_str(), size + 1);
    if (!bigger || TTF_FontHeight(bigger) > cellHeight) {
      if (bigger) TTF_CloseFont(bigger);
      break;
    }
    TTF_CloseFont(f);
    f = bigger;
    ++size;
  }
  return f;
}

bool IsFixedPitch(TTF_Font* f) {
  if (TTF_FontFaceIsFixedWidth(f)) return true;
  int a = 0, b = 0;
  TTF_GlyphMetrics(f, 'i', nullptr, nullptr, nullptr, nullptr, &a);
  TTF_GlyphMetrics(f, 'W', nullptr, nullptr, nullptr, nullptr, &b);
  return a == b && a > 0;
}

Font* MakeInstalledFont(const std::string& file, const std::string& family, int height, int width) {
  if (!EnsureTtf()) return nullptr;
  TTF_Font* ttf = OpenSized(file, height);
  if (!ttf) return nullptr;
  // Light hinting keeps the cells crisp without running each face's hinting
  // programs, which cost more than the rest of the start-up's drawing.
  TTF_SetFontHinting(ttf, TTF_HINTING_LIGHT);
  auto font = std::make_unique<Font>();
  font->ttf = ttf;
  int advance = 0;
  TTF_GlyphMetrics(ttf, 'M', nullptr, nullptr, nullptr, nullptr, &advance);
  TextMetrics& m = font->metrics;
  m.height = height;
  m.aveCharWidth = width > 0 ? width : std::max(advance, 1);
  m.maxCharWidth = m.aveCharWidth;
  m.ascent = TTF_FontAscent(ttf);
  m.descent = -TTF_FontDescent(ttf);
  m.fixedPitch = IsFixedPitch(ttf);
  m.faceName = family;
  return font.release();
}

const uint8_t* Glyph(Font* font, unsigned char ch) {
  auto& slot = font->glyphs[ch];
  if (slot) return slot.get();
  const int w = font->metrics.aveCharWidth, h = font->metrics.height;
  slot = std::make_unique<uint8_t[]>(static_cast<size_t>(w) * h);
  memset(slot.get(), 0, static_cast<size_t>(w) * h);
  if (ch <= 32 || ch == 127 || !font->ttf) return slot.get();
  SDL_Color white{255, 255, 255, 255}, black{0, 0, 0, 255};
  SDL_Surface* s = TTF_RenderGlyph_Shaded(font->ttf, static_cast<Uint16>(ch), white, black);
  if (!s) return slot.get();
  if (SDL_LockSurface(s) == 0) {
    // Centre the glyph's advance in the cell; the line's top is the cell's top.
    int advance = 0;
    TTF_GlyphMetrics(font->ttf, ch, nullptr, nullptr, nullptr, nullptr, &advance);
    int offsetX = (w - std::min(advance > 0 ? advance : s->w, s->w)) / 2;
    int offsetY = (h - TTF_FontHeight(font->ttf)) / 2;
    const SDL_Palette* palette = s->format->palette;
    for (int y = 0; y < s->h; ++y) {
      int ty = y + offsetY;
      if (ty < 0 || ty >= h) continue;
      const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
      for (int x = 0; x < s->w; ++x) {
        int tx = x + offsetX;
        if (tx < 0 || tx >= w) continue;
        uint8_t index = row[x];
        uint8_t level = palette ? palette->colors[index].r : index;
        slot[static_cast<size_t>(ty) * w + tx] = level;
      }
    }
    SDL_UnlockSurface(s);
  }
  SDL_FreeSurface(s);
  return slot.get();
}

const std::array<uint32_t, 256>& Ramp(Font* font, COLORREF fg, COLORREF bg) {
  uint64_t key = (static_cast<uint64_t>(fg) << 32) | bg;
  auto it = font->ramps.find(key);
  if (it != font->ramps.end()) return it->second;
  std::array<uint32_t, 256> ramp;
  for (int a = 0; a < 256; ++a) {
    auto mix = [&](int shift) {
      int f = (fg >> shift) & 0xFF, b = (bg >> shift) & 0xFF;
      return static_cast<uint32_t>(b + (f - b) * a / 255);
    };
    ramp[a] = (mix(0) << 16) | (mix(8) << 8) | mix(16);
  }
  return font->ramps.emplace(key, ramp).first->second;
}

const std::vector<uint32_t>& Spans(Font* font, COLORREF fg, COLORREF bg) {
  uint64_t key = (static_cast<uint64_t>(fg) << 32) | bg;
  auto it = font->spans.find(key);
  if (it != font->spans.end()) return it->second;
  const int s = font->scale, cw = PsfFont::kWidth * s;
  const uint32_t colour[2] = {ToPixel(bg), ToPixel(fg)};
  std::vector<uint32_t> spans(static_cast<size_t>(256) * cw);
  for (int bits = 0; bits < 256; ++bits) {
    for (int x = 0; x < cw; ++x) spans[static_cast<size_t>(bits) * cw + x] = colour[(bits >> (7 - x / s)) & 1];
  }
  return font->spans.emplace(key, std::move(spans)).first->second;
}

// Every cell is drawn whole in both colours; pixels outside the frame are cut.
void DrawBitmapText(Frame& f, Font* font, int x, int y, const char* text, int length, COLORREF fg, COLORREF bg) {
  const int s = font->scale, glyphRows = font->bitmap->height;
  const int cw = PsfFont::kWidth * s, ch = glyphRows * s;
  const int y0 = std::max(y, 0), y1 = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(y) + ch, f.height));
  if (y0 >= y1 || length <= 0) return;
  const std::vector<uint32_t>& spans = Spans(font, fg, bg);
  for (int i = 0; i < length; ++i) {
    const int64_t left = static_cast<int64_t>(x) + static_cast<int64_t>(i) * cw;
    if (left >= f.width) break;
    if (left + cw <= 0) continue;
    const int cx = static_cast<int>(left);
    const int gx0 = std::max(0, -cx), gx1 = std::min(cw, f.width - cx);
    const size_t bytes = sizeof(uint32_t) * static_cast<size_t>(gx1 - gx0);
    const uint8_t* rows = &font->rows[static_cast<size_t>(static_cast<unsigned char>(text[i])) * glyphRows];
    uint32_t* out = &f.pixels[static_cast<size_t>(y0) * f.width + cx + gx0];
    for (int py = y0; py < y1; ++py, out += f.width) {
      memcpy(out, &spans[static_cast<size_t>(rows[(py - y) / s]) * cw + gx0], bytes);
    }
  }
}

void DrawInstalledText(Frame& f, Font* font, int x, int y, const char* text, int length, COLORREF fg, COLORREF bg) {
  const int cw = font->metrics.aveCharWidth, ch = font->metrics.height;
  const auto& ramp = Ramp(font, fg, bg);
  for (int i = 0; i < length; ++i) {
    const int64_t left = static_cast<int64_t>(x) + static_cast<int64_t>(i) * cw;
    if (left >= f.width) break;
    if (left + cw <= 0) continue;
    const int cx = static_cast<int>(left);
    const uint8_t* glyph = Glyph(font, static_cast<unsigned char>(text[i]));
    for (int gy = 0; gy < ch; ++gy) {
      int py = y + gy;
      if (py < 0 || py >= f.height) continue;
      uint32_t* out = &f.pixels[static_cast<size_t>(py) * f.width];
      const uint8_t* in = glyph + static_cast<size_t>(gy) * cw;
      int gx0 = std::max(0, -cx), gx1 = std::min(cw, f.width - cx);
      for (int gx = gx0; gx < gx1; ++gx) out[cx + gx] = ramp[in[gx]];
    }
  }
}

}  // namespace

HFONT CreateFont(int height, int width, bool bold, const char* faceName) {
  if (!faceName || !*faceName || height <= 0 || height > 512 || width < 0 || width > 512) return nullptr;
  if (strcasecmp(faceName, kSystemFixedFace) == 0) {
    return MakeBitmapFont(EngineFace(SYSTEM_FIXED_FONT), height, bold, kSystemFixedFace, true);
  }
  if (strcasecmp(faceName, kAnsiFixedFace) == 0) {
    return MakeBitmapFont(EngineFace(ANSI_FIXED_FONT), height, bold, kAnsiFixedFace, true);
  }
  std::string family;
  std::string file = FindFace(faceName, bold, &family);
  if (!file.empty()) {
    if (Font* font = MakeInstalledFont(file, family, height, width)) return font;
  }
  // A face that is not installed gets a substitute that is not fixed-pitch,
  // so the font chain passes over it unless told to take any font.
  return MakeBitmapFont(EngineFace(SYSTEM_FIXED_FONT), height, bold, kSystemFixedFace, false);
}

HFONT GetStockFont(int which) {
  static Font* systemFixed = nullptr;
  static Font* ansiFixed = nullptr;
  Font** slot = which == SYSTEM_FIXED_FONT ? &systemFixed : which == ANSI_FIXED_FONT ? &ansiFixed : nullptr;
  if (!slot) return nullptr;
  if (!*slot) {
    const PsfFont* face = EngineFace(which);
    *slot = face ? MakeBitmapFont(face, face->height, false,
                                  which == SYSTEM_FIXED_FONT ? kSystemFixedFace : kAnsiFixedFace, true)
                 : nullptr;
    if (*slot) (*slot)->stock = true;
  }
  return *slot;
}

void DeleteFont(HFONT font) {
  if (!font || font->stock) return;
  if (font->ttf) TTF_CloseFont(font->ttf);
  delete font;
}

bool GetTextMetrics(HFONT font, TextMetrics* metrics) {
  if (!font || !metrics) return false;
  *metrics = font->metrics;
  return true;
}

bool TextOut(HWND hwnd, HFONT font, int x, int y, const char* text, int length, COLORREF fg, COLORREF bg) {
  Window* w = LiveWindow(hwnd);
  if (!w || !font || !text) return false;
  if (font->bitmap) {
    DrawBitmapText(w->frame, font, x, y, text, length, fg, bg);
  } else {
    DrawInstalledText(w->frame, font, x, y, text, length, fg, bg);
  }
  return true;
}

}  // namespace win
