// Drawing into a window's client frame: colours, the frame itself, scaled
// bitmaps, rectangles, fixed-pitch fonts and text, and PNG snapshots of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win_window.h"

namespace win {

struct Font;
using HFONT = Font*;
using COLORREF = uint32_t;  // 0x00BBGGRR

constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}

// ---- drawing into the client frame ----------------------------------------
// The frame is the client area as 32-bit BGRX pixels, top row first.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB in memory order B, G, R, X
};
const Frame* GetFrame(HWND hwnd);
// Draws a bottom-up 32-bit BGRX buffer of srcW x srcH pixels stretched into the
// destination rectangle; the buffer's first row lands on the bottom row.
// 0 when there is no window, else 1.
int StretchDIBits(HWND hwnd, int x, int y, int dstW, int dstH, const void* bits, int srcW, int srcH);
bool FillRect(HWND hwnd, int x, int y, int w, int h, COLORREF colour);
bool InvertRect(HWND hwnd, int x, int y, int w, int h);

// ---- fonts and text --------------------------------------------------------
struct TextMetrics {
  int height = 0;        // cell height in pixels
  int aveCharWidth = 0;  // cell width of every glyph of a fixed-pitch face
  int maxCharWidth = 0;
  int ascent = 0;
  int descent = 0;
  bool fixedPitch = false;
  std::string faceName;  // the face it maps to
};
// A face by name and cell height (and width, 0 for the face's own). The
// engine's own faces are "Fixedsys" (8 x 15) and "Courier" (8 x 13), bitmaps
// taken to the whole-number scale nearest the height; any other name is an
// installed face of exactly that family, "Courier New" being DejaVu Sans Mono
// where it is not installed. A face that is not installed gets a substitute
// whose metrics say it is not fixed-pitch. Null for an empty name or a size
// out of range.
HFONT CreateFont(int height, int width, bool bold, const char* faceName);
void DeleteFont(HFONT font);
// The stock fixed-pitch fonts (owned by the platform; DeleteFont ignores them).
enum : int { ANSI_FIXED_FONT = 11, SYSTEM_FIXED_FONT = 16 };
HFONT GetStockFont(int which);
bool GetTextMetrics(HFONT font, TextMetrics* metrics);
// Draws one line of 8-bit text in a fixed-pitch cell grid: each character takes
// aveCharWidth x height pixels painted in the background colour, the glyph on top.
bool TextOut(HWND hwnd, HFONT font, int x, int y, const char* text, int length, COLORREF fg, COLORREF bg);

// Writes the client frame as a PNG file.
bool WritePng(const char* hostPath, const Frame& frame);

}  // namespace win
