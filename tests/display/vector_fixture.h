// A current temporary directory with "DATA1" for the tests of vector frames, vector tiles and the first-person display.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/v_frame.h"
#include "display/v_frame_set_file.h"
#include "display/v_tile_set_file.h"
#include "framework/file_test_fixture.h"
#include "framework/lists/b_array.h"
#include "framework/lists/vpi_list.h"
#include "framework/lists/vpt_list.h"
#include "framework/media/colors.h"
#include "framework/text/messages.h"
#include "support/engine_globals.h"
#include "support/text_match.h"

class VectorTest : public FileTest {
 protected:
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    FileTest::SetUp();
    MakeDir("DATA1");
  }
  void TearDown() override {
    FreeVFrameSet(frames);
    FreeVTileSet(tiles);
    FileTest::TearDown();
  }

  // The header line every data file starts with, then the lines.
  static std::string File(const std::string& lines) { return "QUORVELDAN1987\n" + lines; }
  // Loads VFSET.dat of DATA1 written from the lines into `frames`.
  CVPIList* LoadFrames(const std::string& lines, const CVFLoadContext* context = nullptr) {
    Write("DATA1/VFSET.dat", File(lines));
    ClearPrintedLines();
    CVPIList* set = LoadCreateVFrameSet("DATA1", "VFSET.dat", context);
    if (!context) frames = set;
    return set;
  }
  CVPIList* LoadTiles(const std::string& lines) {
    Write("DATA1/VTSET.dat", File(lines));
    ClearPrintedLines();
    tiles = LoadCreateVTileSet("DATA1", "VTSET.dat");
    return tiles;
  }
  // A byte image file of w x h pixels of one colour.
  static void WriteImage(const std::string& name, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    CBArray picture;
    ASSERT_EQ(picture.Init(w, h, 4), 1);
    uint8_t pixel[4];
    PackRGB(pixel, r, g, b);
    ASSERT_EQ(picture.FillPattern(pixel, 4), 1);
    ASSERT_EQ(picture.Save(("DATA1\\" + name).c_str()), 1);
  }
  static uint32_t PixelOf(const CBArray* picture, int x, int y) {
    uint32_t v = 0;
    memcpy(&v, picture->data + (static_cast<size_t>(y) * picture->width + x) * picture->depth, 4);
    return v & 0xFFFFFFu;
  }
  static uint32_t RGB(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint32_t>(b) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(r) << 16);
  }
  static bool Printed(const std::string& text) { return testsupport::Has(PrintedLines(), text); }

  CVPIList* frames = nullptr;
  CVPIList* tiles = nullptr;
};
