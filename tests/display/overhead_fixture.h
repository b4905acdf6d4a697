// A headless window with a small frame set, tile set and map for the tests of the overhead display engine.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/maps/g_map.h"
#include "display/m_display.h"
#include "display/tile.h"
#include "display/tile_set.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "platform/win.h"
#include "support/engine_globals.h"

// Frame f is 4 x 4 pixels: its row 0 (shown at the bottom of a cell) is
// BottomColour(f), the other rows TopColour(f), as the frame reads them.
inline uint32_t TopColour(uint16_t f) { return 0x200000u | 0x1000u | (f & 0xFFu); }
inline uint32_t BottomColour(uint16_t f) { return 0x800000u | 0x4000u | (f & 0xFFu); }

inline uint8_t* NewFrame(uint16_t f, int w, int h) {
  auto* frame = new uint8_t[static_cast<size_t>(w) * h * 4];
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = y == 0 ? BottomColour(f) : TopColour(f);
      memcpy(frame + (static_cast<size_t>(y) * w + x) * 4, &c, 4);
    }
  return frame;
}

// Tiles 1-255 have the single frame of their own ID, except the animated
// one; tile kBlocker blocks sight.
constexpr uint16_t kBlocker = 9;
constexpr uint16_t kAnimated = 50;  // frames 51, 52, 53, 54

class OverheadTest : public ::testing::Test {
 protected:
  static constexpr int kFrameW = 4, kFrameH = 4;

  void SetUp() override {
    testsupport::ResetEngineGlobals();
    ASSERT_EQ(ACreateMainWindow(0, 0, 640, 560), 1);
    frames = std::make_unique<CBArraySet>();
    ASSERT_EQ(frames->Init(kFrameW, kFrameH, 4, 512, 0), 1);
    tiles = std::make_unique<CTileSet>();
    ASSERT_EQ(tiles->Init(512, 0, 0), 1);
    for (uint16_t t = 1; t < 256; ++t) {
      if (t != kAnimated) AddTile(t, {t}, t == kBlocker ? kTileBlocked : kTileUnblocked);
    }
    AddTile(kAnimated, {51, 52, 53, 54});
    for (uint16_t f = 1; f < 256; ++f) ASSERT_EQ(frames->Add(f, NewFrame(f, kFrameW, kFrameH)), 1);
  }

  void AddTile(uint16_t id, std::vector<uint16_t> frameIDs, uint8_t blocking = kTileUnblocked) {
    auto* tile = new CTile;
    ASSERT_EQ(tile->InitFrames(static_cast<int>(frameIDs.size())), 1);
    for (size_t i = 0; i < frameIDs.size(); ++i) tile->SetFrame(static_cast<int>(i), frameIDs[i]);
    tile->blocking = blocking;
    ASSERT_EQ(tiles->Append(id, tile), 1);
  }

  // A map of the given size whose cells hold cell(x, y), started at (sx, sy).
  static std::unique_ptr<CGMap> MakeMap(int w, int h, const std::function<uint16_t(int, int)>& cell, int sx = 0,
                                        int sy = 0) {
    auto map = std::make_unique<CGMap>();
    CBArray* grid = map->CreateArray();
    EXPECT_EQ(grid->Init(w, h, 2), 1);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint16_t v = cell(x, y);
        grid->data[(y * w + x) * 2] = static_cast<uint8_t>(v & 0xFF);
        grid->data[(y * w + x) * 2 + 1] = static_cast<uint8_t>(v >> 8);
      }
    map->StartX = static_cast<int16_t>(sx);
    map->StartY = static_cast<int16_t>(sy);
    return map;
  }

  // A display of across x down cells at (0, 0) with the sets and the map.
  std::unique_ptr<CMDisplay> MakeDisplay(int across, int down, CGMap* map, int scale = 1) {
    auto display = std::make_unique<CMDisplay>();
    EXPECT_EQ(display->Init(0, 0, across, down, scale), 1);
    EXPECT_EQ(display->SetTileFrameSets(tiles.get(), frames.get()), 1);
    if (map) {
      EXPECT_EQ(display->SetMap(map), 1);
    }
    return display;
  }

  static uint16_t ST(const CMDisplay& d, int c, int r) {
    const uint8_t* cell = d.GetSTMap()->data + (r * d.cellsAcross + c) * 2;
    return static_cast<uint16_t>(cell[0] | (cell[1] << 8));
  }
  static std::vector<std::vector<int>> STRows(const CMDisplay& d) {
    std::vector<std::vector<int>> rows(static_cast<size_t>(d.cellsDown));
    for (int r = 0; r < d.cellsDown; ++r)
      for (int c = 0; c < d.cellsAcross; ++c) rows[static_cast<size_t>(r)].push_back(ST(d, c, r));
    return rows;
  }
  static uint32_t Pixel(int x, int y) {
    const win::Frame* f = win::GetFrame(gMainWindow);
    return f->pixels[static_cast<size_t>(y) * f->width + x] & 0x00FFFFFFu;
  }
  static std::vector<uint32_t> FramePixels() { return win::GetFrame(gMainWindow)->pixels; }
  static void ClearWindow() {
    const win::Frame* f = win::GetFrame(gMainWindow);
    win::FillRect(gMainWindow, 0, 0, f->width, f->height, win::RGB(1, 2, 3));
  }

  std::unique_ptr<CBArraySet> frames;
  std::unique_ptr<CTileSet> tiles;
};
