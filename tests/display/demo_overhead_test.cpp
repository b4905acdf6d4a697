// The demo's tile set and map set drawn by the overhead engine: every tile and frame present, the two linked maps
// shown, animated, and written as pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "data/maps/g_map.h"
#include "data/maps/map_set.h"
#include "display/m_display.h"
#include "display/tile.h"
#include "display/tile_set.h"
#include "display/tile_set_file.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "platform/win.h"
#include "support/engine_globals.h"

namespace {

constexpr int kAcross = 11, kDown = 9, kFrame = 32;

class DemoOverhead : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    // The pictures go beside the test programs, into the build directory.
    output_ = std::filesystem::path(DRELM_HOST_PATH).parent_path();
    std::filesystem::current_path(std::filesystem::path(DRELM_SOURCE_DIR) / "demo");
    testsupport::ResetEngineGlobals();
    ASSERT_EQ(ACreateMainWindow(0, 0, kAcross * kFrame, kDown * kFrame), 1);
    CTileSet* t = nullptr;
    CBArraySet* f = nullptr;
    ASSERT_EQ(LoadCreateTSFSByDataID(&t, &f, 1, nullptr), 1);
    tiles.reset(t);
    frames.reset(f);
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  std::unique_ptr<CGMap> LoadMap(uint16_t number) {
    CGMap* map = nullptr;
    EXPECT_EQ(LoadCreateMap(&map, 1, number), 1);
    return std::unique_ptr<CGMap>(map);
  }
  // The screen cell shows the frame: each frame row upside down, row 0 at the bottom.
  static bool CellShows(int c, int r, const uint8_t* frame) {
    const win::Frame* window = win::GetFrame(gMainWindow);
    for (int y = 0; y < kFrame; ++y)
      for (int x = 0; x < kFrame; ++x) {
        uint32_t expected;
        memcpy(&expected, frame + ((kFrame - 1 - y) * kFrame + x) * 4, 4);
        const uint32_t got = window->pixels[static_cast<size_t>(r * kFrame + y) * window->width + c * kFrame + x];
        if ((got & 0xFFFFFF) != (expected & 0xFFFFFF)) return false;
      }
    return true;
  }
  uint8_t* FrameOfTile(uint16_t tile, int step) {
    uint16_t id = 0;
    EXPECT_EQ(tiles->Get(tile)->GetFrame(step, &id), 1);
    return frames->GetByID(id);
  }
  void WritePicture(const char* name) {
    const std::string path = (output_ / name).string();
    ASSERT_TRUE(win::WritePng(path.c_str(), *win::GetFrame(gMainWindow)));
    EXPECT_TRUE(std::filesystem::exists(path));
  }

  std::filesystem::path previous_, output_;
  std::unique_ptr<CTileSet> tiles;
  std::unique_ptr<CBArraySet> frames;
};

TEST_F(DemoOverhead, EveryTileOfTheMapsHasItsFrames) {
  EXPECT_EQ(frames->width, kFrame);
  EXPECT_EQ(tiles->defaultID, 1);
  for (uint16_t number : {1, 2}) {
    auto map = LoadMap(number);
    ASSERT_NE(map, nullptr);
    std::set<uint16_t> used;
    for (int y = 0; y < map->GetHeight(); ++y)
      for (int x = 0; x < map->GetWidth(); ++x) used.insert(map->GetCell(x, y));
    for (CGMapBorder* b : map->Borders)
      if (b && b->OutsideMode == kOutsideFill) used.insert(b->FillTile);
    for (uint16_t id : used) {
      SCOPED_TRACE(id);
      int slot = -1;
      for (int i = 0; i < tiles->capacity && slot < 0; ++i)
        if (tiles->ids[i] == id) slot = i;
      ASSERT_GE(slot, 0) << "tile " << id << " is not in the set";
      EXPECT_EQ(tiles->Get(id), tiles->items[slot]);
      CTile* tile = tiles->Get(id);
      for (int i = 0; i < tile->frameCount; ++i) EXPECT_NE(frames->GetByID(tile->frames[i]), nullptr);
    }
  }
  // Some tiles are animated.
  EXPECT_EQ(tiles->Get(2)->frameCount, 4);
  EXPECT_EQ(tiles->Get(9)->frameCount, 3);
  EXPECT_EQ(tiles->Get(14)->frameCount, 4);
}

TEST_F(DemoOverhead, TheFieldAndTheTownAreDrawnAndAnimated) {
  auto field = LoadMap(1);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->GetWidth(), 32);
  EXPECT_EQ(field->StartX, 4);
  EXPECT_EQ(field->StartY, 12);
  CGMapBorder* east = field->Borders[kSideE - 1];
  ASSERT_NE(east, nullptr);
  EXPECT_EQ(east->MoveMode, kMoveLink);
  EXPECT_EQ(east->LinkMap, 2);

  CMDisplay display;
  ASSERT_EQ(display.Init(0, 0, kAcross, kDown, 1), 1);
  ASSERT_EQ(display.SetTileFrameSets(tiles.get(), frames.get()), 1);
  ASSERT_EQ(display.SetFSBMode(1), 1);
  ASSERT_EQ(display.SetMap(field.get()), 1);
  ASSERT_EQ(display.CreateSTMap(), 1);
  ASSERT_EQ(display.CreateSFMap(), 1);
  ASSERT_EQ(display.ApplyLOS(), 1);
  ASSERT_EQ(display.Display(), 1);
  WritePicture("demo_field_overhead.png");
  // The party's cell on the road; the sea beyond the west edge.
  EXPECT_TRUE(CellShows(5, 4, FrameOfTile(field->GetCell(4, 12), 0)));
  EXPECT_EQ(field->GetCell(4, 12), 7);
  EXPECT_TRUE(CellShows(0, 4, FrameOfTile(2, 0)));
  // The next animation step moves the waves.
  ASSERT_EQ(display.AnimationTick(0), 1);
  EXPECT_TRUE(CellShows(0, 4, FrameOfTile(2, 1)));
  EXPECT_FALSE(CellShows(0, 4, FrameOfTile(2, 0)));

  // Over the east edge lies the town.
  auto town = LoadMap(east->LinkMap);
  ASSERT_NE(town, nullptr);
  town->StartX = east->LinkX;
  town->StartY = east->LinkY;
  ASSERT_EQ(display.SetMap(town.get()), 1);
  display.CreateSTMap();
  display.CreateSFMap();
  display.ApplyLOS();
  ASSERT_EQ(display.Display(), 1);
  WritePicture("demo_town_overhead.png");
  EXPECT_EQ(town->GetCell(0, 10), 11);  // the door in the west wall
  EXPECT_TRUE(CellShows(4, 4, FrameOfTile(11, display.GetAnimationStep())));
  // The wall hides what lies beyond it: the echoed wall two cells west is blank.
  EXPECT_EQ(display.GetCellTile(2, 0), nullptr);
  EXPECT_TRUE(CellShows(2, 0, display.GetBlankFrame()->data));
  EXPECT_TRUE(PrintedLines().empty());
}

}  // namespace
