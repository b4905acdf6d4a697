// Fixed-pitch fonts and text output: faces found with fontconfig, glyphs
// rasterised once by SDL2_ttf and drawn into the client frame by both back ends.
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <array>
#include <cstring>
#include <map>
#include <memory>

#include "platform/backend.h"

namespace win {

struct Font {
  TTF_Font* ttf = nullptr;
  TextMetrics metrics;
  bool stock = false;
  // Coverage (0-255) of each character's cell, made on first use.
  std::array<std::unique_ptr<uint8_t[]>, 256> glyphs;
  // Blend tables per colour pair: 256 pixels from background to foreground.
  std::map<uint64_t, std::array<uint32_t, 256>> ramps;
};

namespace {

bool EnsureTtf() {
  static bool ready = TTF_Init() == 0;
  return ready;
}

// Faces that the engine's configurations name as fixed-pitch faces. They are
// looked up as monospaced, so a system without them still gets a fixed face.
bool IsKnownFixedFace(const char* face) {
  static const char* kFixed[] = {"Fixedsys", "Courier New", "Courier", "Terminal", "Lucida Console",
                                 "Consolas", "monospace", "DejaVu Sans Mono"};
  for (const char* f : kFixed) {
    if (strcasecmp(face, f) == 0) return true;
  }
  return false;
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

std::string LookUpFontFile(const char* face, bool bold, std::string* family);

// Font files by (face, bold): a lookup asks fontconfig only once.
std::string FindFontFile(const char* face, bool bold, std::string* family) {
  static std::map<std::pair<std::string, bool>, std::pair<std::string, std::string>> cache;
  std::string key = face;
  for (char& c : key) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  auto it = cache.find({key, bold});
  if (it == cache.end()) {
    std::string fam;
    std::string file = LookUpFontFile(face, bold, &fam);
    it = cache.emplace(std::make_pair(key, bold), std::make_pair(file, fam)).first;
  }
  *family = it->second.second;
  return it->second.first;
}

std::string LookUpFontFile(const char* face, bool bold, std::string* family) {
  if (!EnsureFontconfig()) return "";
  std::string pattern = IsKnownFixedFace(face) ? "monospace" : face;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!pat) return "";
  if (IsKnownFixedFace(face)) FcPatternAddInteger(pat, FC_SPACING, FC_MONO);
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddString(pat, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  std::string file;
  if (match) {
    FcChar8* path = nullptr;
    FcChar8* fam = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<char*>(path);
    if (FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch) *family = reinterpret_cast<char*>(fam);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  if (file.empty() && IsKnownFixedFace(face)) {
    static const char* kFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    file = kFallback;
    *family = "DejaVu Sans Mono";
  }
  return file;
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

Font* MakeFont(int height, int width, bool bold, const char* faceName) {
  if (!EnsureTtf() || height <= 0 || height > 512 || width < 0 || width > 512) return nullptr;
  std::string family;
  std::string file = FindFontFile(faceName, bold, &family);
  if (file.empty()) return nullptr;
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

}  // namespace

HFONT CreateFont(int height, int width, bool bold, const char* faceName) {
  if (!faceName || !*faceName) return nullptr;
  return MakeFont(height, width, bold, faceName);
}

HFONT GetStockFont(int which) {
  static Font* systemFixed = nullptr;
  static Font* ansiFixed = nullptr;
  Font** slot = which == SYSTEM_FIXED_FONT ? &systemFixed : which == ANSI_FIXED_FONT ? &ansiFixed : nullptr;
  if (!slot) return nullptr;
  if (!*slot) {
    // The system fixed font is 8 x 15 cells, the ANSI fixed font 8 x 13.
    *slot = which == SYSTEM_FIXED_FONT ? MakeFont(15, 8, false, "Fixedsys") : MakeFont(13, 8, false, "Courier");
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
  Frame& f = w->frame;
  const int cw = font->metrics.aveCharWidth, ch = font->metrics.height;
  const auto& ramp = Ramp(font, fg, bg);
  for (int i = 0; i < length; ++i) {
    int cx = x + i * cw;
    if (cx >= f.width) break;
    if (cx + cw <= 0) continue;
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
  return true;
}

}  // namespace win
