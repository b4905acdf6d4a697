// The overhead display engine: a full redraw and an animation tick of 11x11 and 64x64 cells at scales 1-3, cell by
// cell and through the full-screen buffer, against a memcpy of the window bytes they produce; tile and frame
// look-ups by ID in sets of 64 and 4096.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/maps/g_map.h"
#include "display/frame_index.h"
#include "display/m_display.h"
#include "display/tile.h"
#include "display/tile_set.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/media/os_window.h"
#include "platform/win.h"
#include "ratio_report.h"

namespace {

// The overhead view's frames are 32 pixels square; the 64 x 64 view map's 16.
int FrameSizeFor(int cells) { return cells > 32 ? 16 : 32; }

// A tile set of `count` tiles (IDs 1..count), each with its own frame, tile 3
// a blocker and every eighth tile animated over four frames.
struct Sets {
  std::unique_ptr<CTileSet> tiles = std::make_unique<CTileSet>();
  std::unique_ptr<CBArraySet> frames = std::make_unique<CBArraySet>();

  // count should be a multiple of 8 or leave the last animated tile's frames within count + 3, the
  // highest frame ID added below.
  Sets(int count, int frameSize) {
    tiles->Init(count, 0, 1);
    frames->Init(frameSize, frameSize, 4, count + 4, 0);
    // An animated tile uses its own ID and the three after it, so three more frames than tiles are
    // needed: tile 64 of 64 uses frames 64 to 67.
    for (int id = 1; id <= count + 3; ++id) {
      auto* frame = new uint8_t[static_cast<size_t>(frameSize) * frameSize * 4];
      // The ID shifts the byte pattern, so neighbouring frames differ: frame 1 starts at 31, frame
      // 2 at 62, and frame 9 wraps to 279 - 256 = 23.
      for (int i = 0; i < frameSize * frameSize * 4; ++i) frame[i] = static_cast<uint8_t>(id * 31 + i);
      frames->Add(static_cast<uint16_t>(id), frame);
    }
    for (int id = 1; id <= count; ++id) {
      auto* tile = new CTile;
      const bool animated = id % 8 == 0;
      tile->InitFrames(animated ? 4 : 1);
      // A still tile has one frame, with its own ID; tile 8 gets frames 8, 9, 10 and 11.
      for (int f = 0; f < tile->frameCount; ++f) tile->SetFrame(f, static_cast<uint16_t>(id + f));
      tile->blocking = id == 3 ? kTileBlocked : kTileUnblocked;
      tiles->Append(static_cast<uint16_t>(id), tile);
    }
  }
};

// The fixed seed gives the same map on every run, so timings of different runs cover the same
// cells. Tile IDs lie between 1 and tileCount, which must not exceed the tile set's size.
std::unique_ptr<CGMap> MakeMap(int w, int h, int tileCount) {
  auto map = std::make_unique<CGMap>();
  CBArray* grid = map->CreateArray();
  grid->Init(w, h, 2);
  std::mt19937 random(7);
  for (int i = 0; i < w * h; ++i) {
    uint16_t tile = static_cast<uint16_t>(1 + random() % tileCount);
    // Three in four of the 3s become 4s, so with 64 tiles about one cell in 256 blocks sight, or
    // some 36 of the 9216 cells of a 96 x 96 map.
    if (tile == 3 && random() % 4) tile = 4;  // a few blockers
    // A cell holds its tile ID in two bytes, low byte first: 4096 is stored as 0x00, 0x10. Both
    // are needed for the set of 4096 tiles.
    grid->data[i * 2] = static_cast<uint8_t>(tile & 0xFF);
    grid->data[i * 2 + 1] = static_cast<uint8_t>(tile >> 8);
  }
  auto* wrap = new CGMapBorder;
  wrap->OutsideMode = kOutsideWrap;
  map->SetBorders(wrap);
  // Starts in the middle, at (48, 48) on the 96 x 96 map, so a view of 64 cells has map around it
  // on all sides.
  map->StartX = static_cast<int16_t>(w / 2);
  map->StartY = static_cast<int16_t>(h / 2);
  return map;
}

// The display is given raw pointers to the sets and the map. It is declared after them, so it is
// destroyed first and they are still alive at that point.
struct Scene {
  Sets sets;
  std::unique_ptr<CGMap> map;
  CMDisplay display;

  Scene(int cells, int scale, bool fsb) : sets(64, FrameSizeFor(cells)), map(MakeMap(96, 96, 64)) {
    const int frame = FrameSizeFor(cells);
    // The window is made exactly as large as the view: 11 cells of 32 pixels at scale 3 need 1056
    // pixels a side. The reset and the cleared pointer come first, so no earlier scene's window is
    // reused.
    win::headless::ResetForTest("12:00:00.000", cells * frame * scale, cells * frame * scale);
    gMainWindow = nullptr;
    ACreateMainWindow(0, 0, cells * frame * scale, cells * frame * scale);
    // Cells and scale must be those used for the window size above and in WindowBytes, or the
    // throughput would not match the pixels drawn.
    display.Init(0, 0, cells, cells, scale);
    display.SetTileFrameSets(sets.tiles.get(), sets.frames.get());
    display.SetFSBMode(fsb ? 1 : 0);
    display.SetMap(map.get());
  }
};

// Counts four bytes a pixel: 11 cells at scale 1 are 352 pixels a side, or 495,616 bytes. Starting
// with an int64_t keeps the whole product in 64 bits.
int64_t WindowBytes(int cells, int scale) {
  const int64_t side = int64_t{cells} * FrameSizeFor(cells) * scale;
  return side * side * 4;
}

// Args: cells across and down, scale, full-screen buffer.
void BM_Redraw(benchmark::State& state) {
  const int cells = static_cast<int>(state.range(0)), scale = static_cast<int>(state.range(1));
  Scene scene(cells, scale, state.range(2) != 0);
  for (auto _ : state) {
    // The order matters: the frame map is built from the screen tile map, line of sight is applied
    // to the result, and then it is drawn.
    scene.display.CreateSTMap();
    scene.display.CreateSFMap();
    scene.display.ApplyLOS();
    benchmark::DoNotOptimize(scene.display.Display());
    // Makes the compiler treat memory as read, so the pixel writes cannot be dropped as unused.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * WindowBytes(cells, scale));
}

void BM_AnimationTick(benchmark::State& state) {
  const int cells = static_cast<int>(state.range(0)), scale = static_cast<int>(state.range(1));
  Scene scene(cells, scale, state.range(2) != 0);
  // The maps are built once before the loop, so a tick is timed without the cost of preparing
  // them.
  scene.display.CreateSTMap();
  scene.display.CreateSFMap();
  scene.display.ApplyLOS();
  for (auto _ : state) {
    benchmark::DoNotOptimize(scene.display.AnimationTick(0));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * WindowBytes(cells, scale));
}

void BM_MemcpyOfWindow(benchmark::State& state) {
  const int cells = static_cast<int>(state.range(0)), scale = static_cast<int>(state.range(1));
  bench::MemcpyBaseline(state, static_cast<size_t>(WindowBytes(cells, scale)));
}

// Makes twelve cases. Their order of arguments shapes the names main looks up, such as
// BM_Redraw/11/1/0.
void DrawArgs(benchmark::internal::Benchmark* b) {
  for (int cells : {11, 64})
    for (int scale : {1, 2, 3})
      for (int fsb : {0, 1}) b->Args({cells, scale, fsb});
}
// Leaves out the buffer flag, since both drawing modes produce the same number of window bytes and
// share one reference.
void CopyArgs(benchmark::internal::Benchmark* b) {
  for (int cells : {11, 64})
    for (int scale : {1, 2, 3}) b->Args({cells, scale});
}
BENCHMARK(BM_Redraw)->Apply(DrawArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimationTick)->Apply(DrawArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyOfWindow)->Apply(CopyArgs)->Unit(benchmark::kMicrosecond);

// Each stage of a redraw of 11 x 11 cells at scale 1 through the buffer: 0 the
// screen tile map, 1 the frame map, 2 line of sight, 3 the buffer, 4 its blit.
void BM_RedrawStage(benchmark::State& state) {
  Scene scene(11, 1, true);
  CMDisplay& d = scene.display;
  // Built before timing, so that a later stage run alone has the tile and frame maps it works on.
  d.CreateSTMap();
  d.CreateSFMap();
  const int stage = static_cast<int>(state.range(0));
  for (auto _ : state) {
    switch (stage) {
      case 0: benchmark::DoNotOptimize(d.CreateSTMap()); break;
      case 1: benchmark::DoNotOptimize(d.CreateSFMap()); break;
      case 2: benchmark::DoNotOptimize(d.ApplyLOS()); break;
      case 3: benchmark::DoNotOptimize(d.RenderFSBuffer()); break;
      default: benchmark::DoNotOptimize(d.DisplayFSBuffer()); break;
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RedrawStage)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// Look-ups of random IDs present in a set of the given size.
std::vector<uint16_t> RandomIDs(int count) {
  std::mt19937 random(11);
  // The size is a power of two, so the look-up loops can wrap their index with & 4095: after 4095
  // comes 4096 & 4095 = 0.
  std::vector<uint16_t> ids(4096);
  for (auto& id : ids) id = static_cast<uint16_t>(1 + random() % count);
  return ids;
}

void BM_TileSetGet(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  // Frames of 4 x 4 pixels take 64 bytes each; the look-ups do not need the pixels, so the set
  // stays cheap to build.
  Sets sets(count, 4);
  const std::vector<uint16_t> ids = RandomIDs(count);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sets.tiles->Get(ids[i]));
    i = (i + 1) & 4095;
  }
}
BENCHMARK(BM_TileSetGet)->Arg(64)->Arg(4096);

void BM_FrameLookup(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Sets sets(count, 4);
  CFrameIndex index;
  // Fills the index from the frame set before the first Find; this cost is outside the timing.
  index.Sync(sets.frames.get());
  const std::vector<uint16_t> ids = RandomIDs(count);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(index.Find(ids[i]));
    i = (i + 1) & 4095;
  }
}
BENCHMARK(BM_FrameLookup)->Arg(64)->Arg(4096);

// The frame map of a 64 x 64 screen over tiles drawn from sets of 64 and 4096.
void BM_CreateSFMap(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Sets sets(count, 4);
  auto map = MakeMap(64, 64, count);
  CMDisplay display;
  // Needs no window, because this benchmark stops at the frame map and draws nothing.
  display.Init(0, 0, 64, 64, 1);
  display.SetTileFrameSets(sets.tiles.get(), sets.frames.get());
  display.SetMap(map.get());
  // The frame map reads the screen tile map, so that is made first. The screen is 64 x 64 for both
  // set sizes, which leaves the number of tiles as the difference.
  display.CreateSTMap();
  for (auto _ : state) benchmark::DoNotOptimize(display.CreateSFMap());
}
BENCHMARK(BM_CreateSFMap)->Arg(64)->Arg(4096);

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::RatioPair> pairs;
  // These loops must cover the same values as DrawArgs and CopyArgs, because pairs are matched by
  // name: BM_Redraw/11/1/0 and BM_Redraw/11/1/1 both go against BM_MemcpyOfWindow/11/1.
  for (const char* what : {"BM_Redraw", "BM_AnimationTick"})
    for (int cells : {11, 64})
      for (int scale : {1, 2, 3})
        for (int fsb : {0, 1}) {
          const std::string size = "/" + std::to_string(cells) + "/" + std::to_string(scale);
          pairs.push_back(
              {std::string(what) + size + "/" + std::to_string(fsb), "BM_MemcpyOfWindow" + size, "at most 4x"});
        }
  pairs.push_back({"BM_TileSetGet/4096", "BM_TileSetGet/64", "about 1x: constant time"});
  pairs.push_back({"BM_FrameLookup/4096", "BM_FrameLookup/64", "about 1x: constant time"});
  pairs.push_back({"BM_CreateSFMap/4096", "BM_CreateSFMap/64", "about 1x"});
  return bench::RunWithRatios(argc, argv, pairs);
}
