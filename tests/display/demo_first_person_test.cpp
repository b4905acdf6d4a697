// The demo's cellar in first person: its vector sets and view configuration
// load, every tile of the cellar has its vector tile, and the view from the
// foot of the stairs shows the corridor, its side walls and the torch ahead.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "data/maps/g_map.h"
#include "data/maps/map_set.h"
#include "display/mv_display.h"
#include "display/v_frame.h"
#include "display/v_tile.h"
#include "display/v_tile_set_file.h"
#include "display/vm_display_config.h"
#include "framework/lists/b_array.h"
#include "framework/lists/vpi_list.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "platform/win.h"
#include "support/engine_globals.h"
#include "support/text_match.h"

namespace {

constexpr uint16_t kCellar = 3;

class DemoFirstPerson : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(DRELM_SOURCE_DIR) / "demo");
    testsupport::ResetEngineGlobals();
    ClearPrintedLines();
    ASSERT_EQ(ACreateMainWindow(0, 0, 640, 320), 1);
    ASSERT_EQ(LoadCreateVFVTSets(&tiles, &frames, 1), 1) << Lines();
    CGMap* m = nullptr;
    ASSERT_EQ(LoadCreateMap(&m, 1, kCellar), 1);
    map.reset(m);
  }
  void TearDown() override {
    display.reset();
    FreeVTileSet(tiles);
    FreeVFrameSet(frames);
    std::filesystem::current_path(previous_);
  }
  static std::string Lines() {
    std::string text;
    for (const std::string& line : PrintedLines()) text += line + "\n";
    return text;
  }
  uint32_t Pixel(int x, int y) const {
    const CBArray* image = display->GetImage();
    uint32_t v = 0;
    std::memcpy(&v, image->data + (static_cast<size_t>(y) * image->width + x) * 4, 4);
    return v & 0xFFFFFFu;
  }

  std::filesystem::path previous_;
  CVPIList* tiles = nullptr;
  CVPIList* frames = nullptr;
  std::unique_ptr<CGMap> map;
  std::unique_ptr<CMVDisplay> display;
};

TEST_F(DemoFirstPerson, TheCellarShowsItsCorridorAndTheTorchAhead) {
  EXPECT_EQ(map->ViewMode, 2);
  std::set<uint16_t> used;
  for (int y = 0; y < map->GetHeight(); ++y)
    for (int x = 0; x < map->GetWidth(); ++x) used.insert(map->GetCell(x, y));
  for (uint16_t id : used) EXPECT_NE(tiles->GetByID(id), nullptr) << id;

  display = std::make_unique<CMVDisplay>();
  ASSERT_EQ(LoadCVMDisplayConfig(display.get(), 1), 1);
  int w = 0, h = 0;
  display->GetImageSize(&w, &h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 160);
  ASSERT_EQ(display->Init(0, 0, 2), 1);
  ASSERT_EQ(display->SetVSets(tiles, frames), 1);
  ASSERT_EQ(display->SetMap(map.get()), 1);
  ASSERT_EQ(display->FullRedraw(), 1);
  EXPECT_FALSE(testsupport::Has(PrintedLines(), "ERROR"));

  // From the foot of the stairs at (3, 4) facing north: the walls beside
  // the viewer left and right, the torch's flame at the corridor's end,
  // flickering with the timer.
  EXPECT_EQ(Pixel(20, 60), 0x5A4837u);
  EXPECT_EQ(Pixel(300, 60), 0x5A4837u);
  EXPECT_EQ(Pixel(160, 80), 0xFFC828u);
  ASSERT_EQ(display->AnimationTick(0), 1);
  EXPECT_EQ(Pixel(160, 80), 0xFF7814u);

  const auto picture = std::filesystem::path(DRELM_HOST_PATH).parent_path() / "demo_cellar_first_person.png";
  ASSERT_TRUE(win::WritePng(picture.string().c_str(), *win::GetFrame(gMainWindow)));
}

}  // namespace
