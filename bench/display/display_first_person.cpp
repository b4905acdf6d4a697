// The first-person display engine: a render of a 256 x 128 view of 12 rows (corridor, side walls, a far wall with a
// scaled image) against a memcpy of the image's bytes; an animation tick against a render and a display; renders
// over vector sets of 100 and 10,000 entries and maps of 16 and 1024 cells a side.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "data/maps/g_map.h"
#include "display/mv_display.h"
#include "display/v_frame.h"
#include "display/v_tile.h"
#include "display/v_tile_set_file.h"
#include "framework/lists/b_array.h"
#include "framework/lists/vpi_list.h"
#include "framework/lists/vpt_list.h"
#include "framework/media/os_window.h"
#include "platform/win.h"
#include "ratio_report.h"

namespace {

// Times the first-person display on a small world built in memory. World fills the frame and tile
// sets, lays out a corridor map, creates a headless window and attaches everything to the display
// before a benchmark starts its loop. The display works on pointers to the sets and the map that
// World holds, so World must outlive every call on it. The view size here sets the window and also
// the byte count of the memcpy that renders are compared with.
constexpr int kWidth = 256, kHeight = 128;

// Takes the kind before the record, while Set takes it last. Positions count from 1, and the
// builders below fill every position they reserve with Init.
template <typename T>
void Put(CVPTList* frame, int pos, uint16_t kind, T* record) {
  frame->Set(pos, record, kind);
}

// The casts are required: brace initialisation rejects narrowing an int parameter to int16_t.
CVFCoords* Coords(int x1, int y1, int x2, int y2) {
  return new CVFCoords{static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                       static_cast<int16_t>(y2)};
}

// Both sides share the same left-hand coordinates; the right one differs just in its first record,
// which sets both X reverse flags instead of 0.
CVPTList* WallSide(bool right) {
  auto* f = new CVPTList;
  f->Init(6);
  Put(f, 1, kVFRev, new uint8_t(right ? (kVFRevX1 | kVFRevX2) : 0));
  Put(f, 2, kVFColor, new CColorRGB{120, 60, 30});
  Put(f, 3, kVFLine, Coords(0, 0, 63, 31));
  Put(f, 4, kVFLine, Coords(0, 127, 63, 95));
  Put(f, 5, kVFLine, Coords(63, 31, 63, 95));
  Put(f, 6, kVFVFill, Coords(0, 0, 63, 31));
  return f;
}

CVPTList* Floor() {
  auto* f = new CVPTList;
  f->Init(2);
  Put(f, 1, kVFColor, new CColorRGB{80, 80, 80});
  Put(f, 2, kVFBox, Coords(64, 0, 191, 15));
  return f;
}

// The offset and scale records stand before the image. At a scale of 2.0 the 32 x 32 image is to
// be drawn at 64 x 64.
CVPTList* FarWall() {
  auto* f = new CVPTList;
  f->Init(5);
  Put(f, 1, kVFColor, new CColorRGB{100, 100, 140});
  Put(f, 2, kVFBox, Coords(64, 32, 191, 95));
  Put(f, 3, kVFOffset, new CWordPair{96, 48});
  Put(f, 4, kVFScale, new CVFScalePair{2.0f, 2.0f});
  auto* image = new CBArray;
  image->Init(32, 32, 4);
  // The cast wraps the pattern at 256: byte 36 is 253 and byte 37 is 260 - 256 = 4.
  for (int i = 0; i < 32 * 32 * 4; ++i) image->data[i] = static_cast<uint8_t>(i * 7 + 1);
  Put(f, 5, kVFImage, image);
  return f;
}

// Reserves seven slots of one frame and sets the first three. A slot given 0 names no entry, since
// frame IDs in these sets are 1 to 4 or 1000 and up.
CVTile* MakeTile(uint8_t view, uint16_t slot0, uint16_t slot1, uint16_t slot2) {
  auto* t = new CVTile;
  t->InitFrames(7, 1);
  t->SetFrame(0, 0, slot0);
  t->SetFrame(1, 0, slot1);
  t->SetFrame(2, 0, slot2);
  t->viewCode = view;
  return t;
}

// Sets of `count` entries: fillers first, the four frames and three tiles
// the view uses in the last slots, where a search slot by slot finds them last.
struct World {
  CVPIList* frames = new CVPIList;
  CVPIList* tiles = new CVPIList;
  CGMap map;
  CMVDisplay display;

  // count must be at least 4 to hold the view's own frames, and side at least 12 so that the far
  // wall falls inside the map.
  World(int count, int side) {
    frames->Init(count, 0);
    tiles->Init(count, 0);
    // Filler IDs start at 1000 to stay clear of 1 to 4. With 10,000 entries the last filler frame
    // is 1000 + 9995 = 10995, which fits 16 bits.
    for (int i = 0; i < count - 4; ++i) frames->Add(static_cast<uint16_t>(1000 + i), Floor());
    for (int i = 0; i < count - 3; ++i) tiles->Add(static_cast<uint16_t>(1000 + i), MakeTile(1, 1, 0, 0));
    frames->Add(1, Floor());
    frames->Add(2, WallSide(false));
    frames->Add(3, WallSide(true));
    frames->Add(4, FarWall());
    tiles->Add(1, MakeTile(1, 1, 0, 0));
    // Slots 1 and 2 name frames 2 and 3, the left and right side walls; tile 3 below names the far
    // wall, frame 4, in slot 0.
    tiles->Add(2, MakeTile(2, 0, 2, 3));
    tiles->Add(3, MakeTile(2, 4, 0, 0));
    CBArray* grid = map.CreateArray();
    grid->Init(side, side, 2);
    const int vx = side / 2, vy = side - 1;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        // Tile 2 fills the columns on both sides of the start column. For side 16 the start is (8,
        // 15), the walls are columns 7 and 9, and the far wall is at row 15 - 11 = 4, the twelfth
        // row of the view.
        uint16_t v = (x == vx - 1 || x == vx + 1) ? 2 : 1;
        if (x == vx && y == vy - 11) v = 3;
        grid->data[(y * side + x) * 2] = static_cast<uint8_t>(v);
      }
    map.StartX = static_cast<int16_t>(vx);
    map.StartY = static_cast<int16_t>(vy);
    map.StartFacing = 0;
    // The platform is reset and the window pointer cleared before a window is created, so a
    // benchmark does not draw into the window of the one before.
    win::headless::ResetForTest("12:00:00.000", kWidth, kHeight);
    gMainWindow = nullptr;
    ACreateMainWindow(0, 0, kWidth, kHeight);
    display.Init(0, 0, 1);
    display.SetVSets(tiles, frames);
    display.SetMap(&map);
    // Comes last, once the display has its position, sets and map.
    display.CreateViewArrays();
  }
  ~World() {
    FreeVFrameSet(frames);
    FreeVTileSet(tiles);
  }
};

void BM_Render(benchmark::State& state) {
  World world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  // One untimed render checks that the world can be drawn; an error set here keeps the loop from
  // running.
  if (!world.display.Render()) state.SkipWithError("render failed");
  for (auto _ : state) benchmark::DoNotOptimize(world.display.Render());
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
// Arguments are the set size and the map side. main compares the larger cases with 100/16 to show
// whether either size affects the time.
BENCHMARK(BM_Render)
    ->Args({100, 16})
    ->Args({10000, 16})
    ->Args({100, 1024})
    ->Args({10000, 1024})
    ->Unit(benchmark::kMicrosecond);

void BM_RenderAndDisplay(benchmark::State& state) {
  World world(100, 16);
  for (auto _ : state) {
    benchmark::DoNotOptimize(world.display.Render());
    benchmark::DoNotOptimize(world.display.Display());
  }
}
BENCHMARK(BM_RenderAndDisplay)->Unit(benchmark::kMicrosecond);

void BM_AnimationTick(benchmark::State& state) {
  World world(100, 16);
  int32_t tick = 0;
  // The tick rises by one per pass, so the animation is driven forward rather than asked for the
  // same moment again.
  for (auto _ : state) benchmark::DoNotOptimize(world.display.AnimationTick(tick++));
}
BENCHMARK(BM_AnimationTick)->Unit(benchmark::kMicrosecond);

void BM_MemcpyOfImage(benchmark::State& state) { bench::MemcpyBaseline(state, kWidth * kHeight * 4); }
BENCHMARK(BM_MemcpyOfImage)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::RatioPair> pairs = {
      {"BM_Render/100/16", "BM_MemcpyOfImage", "at most 10x"},
      {"BM_AnimationTick", "BM_RenderAndDisplay", "at most 1.1x"},
      {"BM_Render/10000/16", "BM_Render/100/16", "within 1.1x"},
      {"BM_Render/100/1024", "BM_Render/100/16", "within 1.1x"},
      {"BM_Render/10000/1024", "BM_Render/100/16", "within 1.1x"},
  };
  return bench::RunWithRatios(argc, argv, pairs);
}
