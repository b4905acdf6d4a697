// CMDisplay: the screen tile map with borders and overlay, frames, line of sight, both ways of drawing, animation,
// views, the effect rectangle, allocation-free redraws and the benchmark's texts.
#include "display/m_display.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "allocation_count.h"
#include "framework/text_console_fixture.h"
#include "overhead_fixture.h"

// Every allocation of this test program is counted, so that a test can show
// that a redraw makes none.
namespace {
// The atomic is constant-initialised, so the counter is ready before any static object's
// constructor calls operator new, and increments from several threads are not lost.
std::atomic<long> gAllocations{0};
}  // namespace
// The other display tests count allocations through this (allocation_count.h).
long DisplayTestAllocations() { return gAllocations.load(); }
namespace {
// A request is counted before malloc runs, so a failed one counts too. malloc(0) may return null,
// which the throwing operators would take for exhausted memory, so a size of 0 asks for one byte.
void* CountedAlloc(size_t n) {
  ++gAllocations;
  return malloc(n ? n : 1);
}
// Out of line, so that the compiler does not pair a free with a new it sees.
__attribute__((noinline)) void Release(void* p) { free(p); }
}  // namespace

// Defined at global scope because replacements for operator new cannot live in a namespace. They
// take effect for the whole program, so the engine's and the test framework's own allocations are
// counted as well.
void* operator new(size_t n) {
  if (void* p = CountedAlloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) {
  if (void* p = CountedAlloc(n)) return p;
  throw std::bad_alloc();
}
// The nothrow forms report failure by returning null, so CountedAlloc's result goes straight back.
void* operator new(size_t n, const std::nothrow_t&) noexcept { return CountedAlloc(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return CountedAlloc(n); }
// Memory from the operators above comes from malloc, so each form of delete has to end in free.
// The sized forms ignore the size, which free does not need.
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }

namespace {

using Rows = std::vector<std::vector<int>>;

// Map cell (x, y) holds 100 + 10 y + x; border records fill with their side code.
uint16_t Numbered(int x, int y) { return static_cast<uint16_t>(100 + 10 * y + x); }

class Overhead : public OverheadTest {
 protected:
  // Eight FILL records, each showing its own side code.
  void FillBorders(CGMap* map) {
    // Side codes run from 1 to 8 while the Borders array starts at 0, so side s sits in slot s -
    // 1. Because the fill tile equals the side code, a tile id read from the screen map names the
    // record that supplied it.
    for (int side = 1; side <= 8; ++side) {
      auto* b = new CGMapBorder;
      b->OutsideMode = kOutsideFill;
      b->FillTile = static_cast<uint16_t>(side);
      map->Borders[side - 1] = b;
    }
  }
  // One record is handed to SetBorders for the whole map. The pointer is returned so that a test
  // can still reach the record.
  static CGMapBorder* AllSides(CGMap* map, uint8_t outside, uint16_t fill = 0) {
    auto* b = new CGMapBorder;
    b->OutsideMode = outside;
    b->FillTile = fill;
    map->SetBorders(b);
    return b;
  }
};

// Init reads its arguments as changes to the present state: -1 keeps a position or a count, and 0
// keeps the scale. The centre cell is half of each count rounded down, so 7 x 5 gives (3, 2). The
// screen tile map holds two bytes a cell, one 16-bit tile id.
TEST_F(Overhead, InitKeepsOrRemakesTheScreen) {
  CMDisplay d;
  EXPECT_EQ(d.cellsAcross, 1);
  EXPECT_EQ(d.scale, 1);
  EXPECT_EQ(d.animate, 1);
  EXPECT_EQ(d.animRate, 1);
  ASSERT_EQ(d.Init(10, 20, 7, 5, 2), 1);
  int x, y;
  d.GetCentreCell(&x, &y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(3, 2));
  CBArray* st = d.GetSTMap();
  ASSERT_NE(st, nullptr);
  EXPECT_EQ(st->width, 7);
  EXPECT_EQ(st->depth, 2);
  ASSERT_EQ(d.Init(-1, -1, 7, 5, 0), 1);  // same counts: nothing is remade
  EXPECT_EQ(d.GetSTMap(), st);
  d.GetScreenPos(&x, &y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(10, 20));
  EXPECT_EQ(d.scale, 2);
  ASSERT_EQ(d.Init(5, -1, 0, 0, 3), 1);  // no counts: only the position and scale
  EXPECT_EQ(d.screenX, 5);
  EXPECT_EQ(d.scale, 3);
  EXPECT_EQ(d.cellsAcross, 7);
  // One count can change alone: 9 and -1 on a 7 x 5 screen give 9 x 5.
  ASSERT_EQ(d.Init(-1, -1, 9, -1, 0), 1);
  EXPECT_EQ(d.cellsAcross, 9);
  EXPECT_EQ(d.cellsDown, 5);
  EXPECT_EQ(d.Init(-1, -1, 0, 4, 0), 0);  // a count of 0 makes no map
  // The failed call has also dropped the old map, so calls that need it return 0 from here on.
  EXPECT_EQ(d.GetSTMap(), nullptr);
  EXPECT_EQ(d.SetCell(0, 0, 1), 0);
  EXPECT_EQ(d.CreateSFMap(), 0);
}

// A null set means "keep the one held", so it is an error just while none is held. The blank frame
// comes into being with the first accepted frame set and takes that set's size.
TEST_F(Overhead, SetsAndMapsAreChecked) {
  CMDisplay d;
  ASSERT_EQ(d.Init(0, 0, 5, 5, 1), 1);
  EXPECT_EQ(d.SetTileFrameSets(nullptr, frames.get()), 0);  // no tile set held
  EXPECT_EQ(d.SetTileFrameSets(tiles.get(), nullptr), 0);   // no frame set held
  CBArraySet words;
  // The third argument is the depth in bytes: 2 makes 16-bit frames, which the display refuses.
  ASSERT_EQ(words.Init(4, 4, 2, 4, 0), 1);
  EXPECT_EQ(d.SetTileFrameSets(nullptr, &words), 0);  // not 32-bit frames
  ASSERT_EQ(d.SetTileFrameSets(nullptr, frames.get()), 1);
  ASSERT_NE(d.GetBlankFrame(), nullptr);
  EXPECT_EQ(d.GetBlankFrame()->width, kFrameW);

  // A map is accepted if it has cells and its start position lies on it. That start then becomes
  // the view position, here (3, 1).
  EXPECT_EQ(d.SetMap(nullptr), 0);
  CGMap empty;
  EXPECT_EQ(d.SetMap(&empty), 0);
  auto offMap = MakeMap(4, 4, Numbered, -1, -1);
  EXPECT_EQ(d.SetMap(offMap.get()), 0);
  auto map = MakeMap(4, 4, Numbered, 3, 1);
  ASSERT_EQ(d.SetMap(map.get()), 1);
  EXPECT_EQ(d.viewX, 3);
  EXPECT_EQ(d.viewY, 1);
  EXPECT_EQ(d.mapWidth, 4);
}

// The view position is shown in the centre cell, (2, 2) on a 5 x 5 screen, so with the view at (0,
// 0) screen cell (c, r) shows map cell (c - 2, r - 2). Two columns and two rows fall outside, and
// where both coordinates are outside the corner's record is used, not that of a straight side.
TEST_F(Overhead, CornersTakeTheirBorderRecords) {
  auto map = MakeMap(10, 10, Numbered, 0, 0);
  FillBorders(map.get());
  auto d = MakeDisplay(5, 5, map.get());
  ASSERT_EQ(d->CreateSTMap(), 1);
  EXPECT_EQ(
      STRows(*d),
      (Rows{{8, 8, 1, 1, 1}, {8, 8, 1, 1, 1}, {7, 7, 100, 101, 102}, {7, 7, 110, 111, 112}, {7, 7, 120, 121, 122}}));
  // Now screen cell (0, 0) shows map cell (7, 7), which is 100 + 70 + 7 = 177, and columns 3 and 4
  // are map columns 10 and 11, past the east edge.
  ASSERT_EQ(d->SetViewPos(9, 9), 1);
  ASSERT_EQ(d->CreateSTMap(), 1);
  EXPECT_EQ(
      STRows(*d),
      (Rows{{177, 178, 179, 3, 3}, {187, 188, 189, 3, 3}, {197, 198, 199, 3, 3}, {5, 5, 5, 4, 4}, {5, 5, 5, 4, 4}}));
  ASSERT_EQ(d->SetViewPos(9, 0), 1);
  ASSERT_EQ(d->CreateSTMap(), 1);
  EXPECT_EQ(ST(*d, 4, 0), 2);  // NE
  d->SetViewPos(0, 9);
  d->CreateSTMap();
  EXPECT_EQ(ST(*d, 0, 4), 6);  // SW
}

// The records are passed straight to GetBorderTile, so the map supplies just its size and cells.
// Wrapping takes the coordinate modulo the map size: (-25, 34) on 10 x 10 becomes (5, 4), tile
// 145. An echo clamps the coordinate that is outside and keeps the other: (12, 6) becomes (9, 6),
// tile 169. A result of 0 means no tile.
TEST_F(Overhead, BorderModes) {
  auto map = MakeMap(10, 10, Numbered, 0, 4);
  CGMapBorder wrap, echo, fill, none, odd;
  wrap.OutsideMode = kOutsideWrap;
  echo.OutsideMode = kOutsideEcho;
  fill.OutsideMode = kOutsideFill;
  fill.FillTile = 33;
  // A mode with no meaning here, to show that an unrecognised value gives no tile.
  odd.OutsideMode = 7;
  auto d = MakeDisplay(5, 5, map.get());
  struct Case {
    const char* what;
    int mx, my;
    const CGMapBorder* border;
    int side;
    int tile;
  };
  const Case kCases[] = {
      {"wrap two west of column 0", -2, 4, &wrap, kSideW, Numbered(8, 4)},
      {"wrap east", 10, 3, &wrap, kSideE, Numbered(0, 3)},
      {"wrap a corner", -1, -1, &wrap, kSideNW, Numbered(9, 9)},
      {"wrap more than a map away", -25, 34, &wrap, kSideSW, Numbered(5, 4)},
      {"echo east repeats the last column", 12, 6, &echo, kSideE, Numbered(9, 6)},
      {"echo north", 3, -4, &echo, kSideN, Numbered(3, 0)},
      {"echo south", 2, 11, &echo, kSideS, Numbered(2, 9)},
      {"echo west", -3, 7, &echo, kSideW, Numbered(0, 7)},
      {"echo a corner gives nothing", 10, -1, &echo, kSideNE, 0},
      {"fill", -1, 0, &fill, kSideW, 33},
      {"no outside mode", -1, 0, &none, kSideW, 0},
      {"an unknown mode", -1, 0, &odd, kSideW, 0},
      {"no record", -1, 0, nullptr, kSideW, 0},
  };
  for (const Case& c : kCases) EXPECT_EQ(d->GetBorderTile(c.mx, c.my, c.border, c.side), c.tile) << c.what;
}

TEST_F(Overhead, WrappingRepeatsASmallMapAcrossAWideScreen) {
  // An 11 x 11 screen over a 3 x 2 map: cells up to five away wrap round.
  auto map = MakeMap(3, 2, Numbered, 1, 0);
  // The corners need the wrapping record too, since both coordinates leave this small map in much
  // of the screen.
  AllSides(map.get(), kOutsideWrap);
  auto d = MakeDisplay(11, 11, map.get());
  ASSERT_EQ(d->CreateSTMap(), 1);
  for (int r = 0; r < 11; ++r)
    for (int c = 0; c < 11; ++c) {
      // The centre cell (5, 5) shows the view position (1, 0). Screen cell (0, 0) is therefore map
      // cell (-4, -5), which wraps to (2, 1) on the 3 x 2 map and must hold tile 112.
      const int mx = 1 - 5 + c, my = 0 - 5 + r;
      ASSERT_EQ(ST(*d, c, r), Numbered(WrapCoordinate(mx, 3), WrapCoordinate(my, 2))) << c << "," << r;
    }
}

// With a 3 x 3 screen and the view at (0, 0), screen cell (c, r) shows map cell (c - 1, r - 1).
// The west side wraps, the north side echoes and the north-west corner has no record, so screen
// cell (0, 0) stays 0.
TEST_F(Overhead, TheOverlayComesFirstExceptForEchoes) {
  auto map = MakeMap(4, 4, Numbered, 0, 0);
  map->Borders[kSideW - 1] = new CGMapBorder;
  map->Borders[kSideW - 1]->OutsideMode = kOutsideWrap;
  map->Borders[kSideN - 1] = new CGMapBorder;
  map->Borders[kSideN - 1]->OutsideMode = kOutsideEcho;
  auto d = MakeDisplay(3, 3, map.get());
  EXPECT_EQ(d->SetOverlayCell(0, 0, 5), 0);  // no layer yet
  CBArray* layer = d->CreateOverlay();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(d->CreateOverlay(), layer);
  ASSERT_EQ(d->SetOverlayCell(3, 1, 44), 1);  // seen west of column 0 through the wrap
  ASSERT_EQ(d->SetOverlayCell(0, 0, 45), 1);  // on the map, but not echoed to the north
  ASSERT_EQ(d->SetOverlayCell(1, 1, 46), 1);
  EXPECT_EQ(d->SetOverlayCell(4, 0, 1), 0);
  ASSERT_EQ(d->CreateSTMap(), 1);
  // The 103 is map cell (3, 0) seen through the wrap, and the 44 is the overlay at (3, 1) seen the
  // same way. The echo above (0, 0) shows the map's own 100 although the overlay holds 45 there.
  EXPECT_EQ(STRows(*d), (Rows{{0, 100, 101}, {103, 45, 101}, {44, 110, 46}}));
  // Moving empties the source cell, so the map's 111 shows again at (1, 1). A move onto the same
  // cell must not empty it, or the 45 would vanish.
  ASSERT_EQ(d->MoveOverlayCell(1, 1, 0, 1), 1);
  ASSERT_EQ(d->MoveOverlayCell(0, 0, 0, 0), 1);  // onto itself: kept
  EXPECT_EQ(d->MoveOverlayCell(0, 0, 0, 4), 0);
  d->CreateSTMap();
  EXPECT_EQ(STRows(*d), (Rows{{0, 100, 101}, {103, 45, 101}, {44, 46, 111}}));
}

// A layer belongs to the display if CreateOverlay made it or SetOverlay took it over, which is the
// default. A second argument of 0 leaves it with the caller. SetMap drops either kind and also
// switches darkness off.
TEST_F(Overhead, SetMapFreesItsOwnLayerButNotASharedOne) {
  auto map = MakeMap(4, 4, Numbered, 1, 1);
  auto d = MakeDisplay(3, 3, map.get());
  ASSERT_NE(d->CreateOverlay(), nullptr);
  ASSERT_EQ(d->SetDarkness(1), 1);
  ASSERT_EQ(d->SetMap(map.get()), 1);  // the display's own layer is freed
  EXPECT_EQ(d->GetOverlay(), nullptr);
  EXPECT_EQ(d->dark, 0);

  // This array lives on the stack, so the display must not free it. The marker byte shows that its
  // data is still intact after SetMap.
  CBArray shared;
  ASSERT_EQ(shared.Init(4, 4, 2), 1);
  shared.data[0] = 7;
  ASSERT_EQ(d->SetOverlay(&shared, 0), 1);
  EXPECT_EQ(d->GetOverlay(), &shared);
  ASSERT_EQ(d->SetMap(map.get()), 1);  // forgotten, not freed
  EXPECT_EQ(d->GetOverlay(), nullptr);
  EXPECT_EQ(shared.data[0], 7);

  CBArray bytes;
  ASSERT_EQ(bytes.Init(4, 4, 1), 1);
  EXPECT_EQ(d->SetOverlay(&bytes, 0), 0);  // not a tile layer

  auto* adopted = new CBArray;
  ASSERT_EQ(adopted->Init(4, 4, 2), 1);
  ASSERT_EQ(d->SetOverlay(adopted), 1);     // taken over: freed with the display
  ASSERT_EQ(d->SetOverlay(&shared, 0), 1);  // replacing it frees it
  ASSERT_EQ(d->DetachOverlay(), 1);
  EXPECT_EQ(d->GetOverlay(), nullptr);
  // Detaching gives up ownership without freeing, so the test has to delete the layer itself.
  auto* kept = d->CreateOverlay();
  ASSERT_EQ(d->DetachOverlay(), 1);  // the caller owns it now
  delete kept;
}

TEST_F(Overhead, DarknessBlanksEverything) {
  // With the view at (2, 2) the 5 x 5 screen lies wholly on the 6 x 6 map, so the zeros below come
  // from the darkness and not from an edge without a record.
  auto map = MakeMap(6, 6, Numbered, 2, 2);
  auto d = MakeDisplay(5, 5, map.get());
  d->SetDarkness(1);
  ASSERT_EQ(d->CreateSTMap(), 1);
  ASSERT_EQ(d->CreateSFMap(), 1);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) {
      EXPECT_EQ(ST(*d, c, r), 0);
      EXPECT_EQ(d->GetCellFrame(c, r), d->GetBlankFrame()->data);
      EXPECT_EQ(d->GetCellTile(c, r), nullptr);
    }
}

// The frame shown is the tile's frame at step modulo its frame count. The animated tile has four,
// starting at id 51, so step 23 gives 23 % 4 = 3 and frame 54. CreateSFMap has to run after each
// change of step because it stores frame pointers, not steps.
TEST_F(Overhead, FramesFollowTilesAndTheAnimationStep) {
  auto map = MakeMap(3, 1, [](int x, int) { return static_cast<uint16_t>(x == 0 ? kAnimated : x == 1 ? 300 : 3); });
  auto d = MakeDisplay(3, 1, map.get());
  d->SetViewPos(1, 0);
  ASSERT_EQ(d->CreateSTMap(), 1);
  for (int step : {0, 1, 2, 3, 4, 23}) {
    d->SetAnimationStep(step);
    ASSERT_EQ(d->CreateSFMap(), 1);
    EXPECT_EQ(d->GetCellFrame(0, 0), frames->GetByID(static_cast<uint16_t>(51 + step % 4))) << step;
    EXPECT_EQ(d->GetCellTile(0, 0), tiles->Get(kAnimated));
    EXPECT_EQ(d->GetCellFrame(1, 0), d->GetBlankFrame()->data);  // tile 300 does not exist
    EXPECT_EQ(d->GetCellTile(1, 0), nullptr);
    EXPECT_EQ(d->GetCellFrame(2, 0), frames->GetByID(3));
  }
  // A tile whose frame is missing shows the blank frame but keeps its record.
  ASSERT_EQ(frames->RemoveByID(3, 1), 1);
  ASSERT_EQ(d->CreateSFMap(), 1);
  EXPECT_EQ(d->GetCellFrame(2, 0), d->GetBlankFrame()->data);
  EXPECT_EQ(d->GetCellTile(2, 0), tiles->Get(3));
  // Null marks a cell off the screen. A cell on the screen with nothing to show has the blank
  // frame instead.
  EXPECT_EQ(d->GetCellFrame(3, 0), nullptr);
}

// The step is kept in 0 to 23 by a modulo that also works for negative values: -25 becomes 23 and
// 49 becomes 1. Advancing wraps the same way, so 22 + 3 gives 1 and 1 - 2 gives 23.
TEST_F(Overhead, AnimationStepsAndDivisor) {
  CMDisplay d;
  struct Set {
    int value, step;
  };
  for (const Set& s : {Set{-1, 23}, Set{24, 0}, Set{49, 1}, Set{-25, 23}}) {
    d.SetAnimationStep(s.value);
    EXPECT_EQ(d.GetAnimationStep(), s.step) << s.value;
  }
  d.SetAnimationStep(22);
  d.AdvanceAnimationStep(3);
  EXPECT_EQ(d.GetAnimationStep(), 1);
  d.AdvanceAnimationStep(-2);
  EXPECT_EQ(d.GetAnimationStep(), 23);
  EXPECT_EQ(d.SetAnimationRate(0), 0);
  EXPECT_EQ(d.SetAnimationRate(65536), 0);
  // With a rate of 3 the step moves on ticks divisible by 3. From 22, tick 0 gives 23, ticks 1 and
  // 2 hold it, tick 3 wraps to 0 and tick 6 gives 1.
  ASSERT_EQ(d.SetAnimationRate(3), 1);
  d.SetAnimationStep(22);
  std::vector<int> steps;
  for (int tick = 0; tick <= 7; ++tick) {
    d.AnimationTick(tick);
    steps.push_back(d.GetAnimationStep());
  }
  EXPECT_EQ(steps, (std::vector<int>{23, 23, 23, 0, 0, 0, 1, 1}));
  // Tick 9 is divisible by 3 and would advance the step, so an unchanged 1 shows that the switch
  // works.
  d.SetAnimate(0);
  d.AnimationTick(9);
  EXPECT_EQ(d.GetAnimationStep(), 1);
}

// The blocker at (2, 1) stands directly north of the centre (2, 2), so row 0 is blanked. The
// line-of-sight pass clears tile ids as well as frames, which is why the blanking survives when
// the tick rebuilds the frames without another ApplyLOS.
TEST_F(Overhead, TheTickShowsTheNextFrameAndKeepsTheBlanking) {
  auto map = MakeMap(
      5, 5, [](int x, int y) { return static_cast<uint16_t>(y == 1 && x == 2 ? kBlocker : kAnimated); }, 2, 2);
  for (bool fsb : {false, true}) {
    SCOPED_TRACE(fsb ? "full-screen buffer" : "cells");
    auto d = MakeDisplay(5, 5, map.get());
    ASSERT_EQ(d->SetFSBMode(fsb), 1);
    // The order matters: tile ids come first, frames are looked up from them, line of sight blanks
    // both, and drawing comes last.
    d->CreateSTMap();
    d->CreateSFMap();
    d->ApplyLOS();
    d->Display();
    EXPECT_EQ(Pixel(2 * kFrameW, 2 * kFrameH), TopColour(51));
    ASSERT_EQ(d->AnimationTick(0), 1);
    EXPECT_EQ(Pixel(2 * kFrameW, 2 * kFrameH), TopColour(52));
    EXPECT_EQ(Pixel(2 * kFrameW, 2 * kFrameH + kFrameH - 1), BottomColour(52));
    EXPECT_EQ(Pixel(0, 0), 0u);  // row 0 stays blanked behind the blocker
    EXPECT_EQ(Pixel(4 * kFrameW, 0), 0u);
  }
}

// Each case: the screen size, the blockers (screen cells), whether the walks
// start from another cell, and the cells that end up blank.
struct LosCase {
  const char* what;
  int across, down;
  std::vector<std::pair<int, int>> blockers;
  // ApplyLOS starts at the centre cell, while ApplyLOSFrom starts at the cell given.
  std::pair<int, int> from;  // (-1, -1) for ApplyLOS round the centre
  std::set<std::pair<int, int>> blank;
};

// Both corners are included, so Rect(5, 0, 6, 1) is four cells.
std::set<std::pair<int, int>> Rect(int x1, int y1, int x2, int y2) {
  std::set<std::pair<int, int>> cells;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) cells.insert({x, y});
  return cells;
}

// The first set is taken by value, so the caller's set stays as it was.
std::set<std::pair<int, int>> Union(std::set<std::pair<int, int>> a, const std::set<std::pair<int, int>>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// A blocker straight along an axis hides the full rows or columns beyond it: on 7 x 7 with centre
// (3, 3), one at (3, 2) blanks the whole of rows 0 and 1. A diagonal blocker hides the block
// beyond its corner: (4, 2) blanks columns 5 and 6 of rows 0 and 1. A blocker on the outer ring
// has nothing behind it.
TEST_F(Overhead, LineOfSightBlanksBehindBlockers) {
  const LosCase kCases[] = {
      {"7x7, north of the centre", 7, 7, {{3, 2}}, {-1, -1}, Rect(0, 0, 6, 1)},
      {"7x7, north-east of the centre", 7, 7, {{4, 2}}, {-1, -1}, Rect(5, 0, 6, 1)},
      {"7x7, east", 7, 7, {{4, 3}}, {-1, -1}, Rect(5, 0, 6, 6)},
      {"7x7, south-west", 7, 7, {{2, 4}}, {-1, -1}, Rect(0, 5, 1, 6)},
      {"7x7, west further out", 7, 7, {{1, 3}}, {-1, -1}, Rect(0, 0, 0, 6)},
      {"7x7, the outer ring never blocks", 7, 7, {{0, 3}, {3, 0}, {6, 6}}, {-1, -1}, {}},
      {"7x7, two blockers", 7, 7, {{3, 2}, {2, 4}}, {-1, -1}, Union(Rect(0, 0, 6, 1), Rect(0, 5, 1, 6))},
      {"5x5, a single-cell walk north", 5, 5, {{2, 1}}, {-1, -1}, Rect(0, 0, 4, 0)},
      {"5x5, a single-cell walk north-east", 5, 5, {{3, 1}}, {-1, -1}, Rect(4, 0, 4, 0)},
      {"3x3, too small to walk", 3, 3, {{1, 0}, {0, 1}}, {-1, -1}, {}},
      {"from a cell, east", 7, 7, {{2, 1}}, {1, 1}, Rect(3, 0, 6, 6)},
      {"from a cell, north to the edge", 7, 7, {{3, 1}}, {3, 3}, Rect(0, 0, 6, 0)},
      {"from a cell, a blocker on the edge", 7, 7, {{3, 0}}, {3, 3}, {}},
      {"from a corner cell, south-east", 7, 7, {{1, 1}}, {0, 0}, Rect(2, 2, 6, 6)},
      {"from a cell, west", 7, 7, {{1, 5}}, {2, 5}, Rect(0, 0, 0, 6)},
  };
  for (const LosCase& c : kCases) {
    SCOPED_TRACE(c.what);
    CMDisplay d;
    ASSERT_EQ(d.Init(0, 0, c.across, c.down, 1), 1);
    ASSERT_EQ(d.SetTileFrameSets(tiles.get(), frames.get()), 1);
    // No map is set. The screen tiles are written directly, which shows that line of sight works
    // from the screen's own cells. Tile 1 serves as open ground, and the blockers go in afterwards
    // so that they overwrite it.
    for (int r = 0; r < c.down; ++r)
      for (int col = 0; col < c.across; ++col) d.SetCell(col, r, 1);
    for (auto [x, y] : c.blockers) d.SetCell(x, y, kBlocker);
    ASSERT_EQ(d.CreateSFMap(), 1);
    if (c.from.first < 0)
      ASSERT_EQ(d.ApplyLOS(), 1);
    else
      ASSERT_EQ(d.ApplyLOSFrom(c.from.first, c.from.second), 1);
    std::set<std::pair<int, int>> blank;
    for (int r = 0; r < c.down; ++r)
      for (int col = 0; col < c.across; ++col)
        if (ST(d, col, r) == 0) {
          // A blanked cell must agree in three places: tile id 0, no tile record and the blank
          // frame. A cell blanked in just one of them would return or still be drawn later.
          blank.insert({col, r});
          EXPECT_EQ(d.GetCellTile(col, r), nullptr);
          EXPECT_EQ(d.GetCellFrame(col, r), d.GetBlankFrame()->data);
        }
    EXPECT_EQ(blank, c.blank);
  }
  // Columns of a 5-wide screen run from 0 to 4, so starting from column 5 is refused.
  CMDisplay d;
  ASSERT_EQ(d.Init(0, 0, 5, 5, 1), 1);
  EXPECT_EQ(d.ApplyLOSFrom(5, 0), 0);
}

// A frame drawn cell by cell and the same frames through the full-screen
// buffer give the same pixels; row 0 of a frame lands at its cell's bottom.
TEST_F(Overhead, CellsAndTheFullScreenBufferDrawAlike) {
  // The 11 x 9 screen is one cell larger than the map on each side, so all eight border records
  // are drawn too. The tile formula gives neighbouring cells different colours, so a shifted or
  // swapped cell shows up in the comparison.
  auto map = MakeMap(
      9, 7, [](int x, int y) { return static_cast<uint16_t>(1 + (x * 7 + y * 3) % 40); }, 4, 3);
  FillBorders(map.get());
  for (int scale : {1, 2, 3}) {
    SCOPED_TRACE(scale);
    auto d = MakeDisplay(11, 9, map.get(), scale);
    // Moves the display to window position (6, 5) and keeps its counts and scale, so an error in
    // applying the offset is caught as well.
    ASSERT_EQ(d->Init(6, 5, -1, -1, 0), 1);
    d->CreateSTMap();
    d->CreateSFMap();
    // Clearing before each drawing keeps pixels of the earlier one from making a missing cell look
    // right.
    ClearWindow();
    ASSERT_EQ(d->Display(), 1);
    const std::vector<uint32_t> cells = FramePixels();
    ASSERT_EQ(d->SetFSBMode(1), 1);
    ClearWindow();
    ASSERT_EQ(d->Display(), 1);
    EXPECT_EQ(FramePixels(), cells);
    // The map's top-left cell (0, 0) is screen cell (1, 1).
    const int x = 6 + 1 * kFrameW * scale, y = 5 + 1 * kFrameH * scale;
    // Map cell (0, 0) has tile 1 + 0 = 1 and its right-hand neighbour has 1 + 7 = 8. The frame's
    // upper edge must come out on top although its rows are stored bottom first.
    const uint16_t tile = 1;
    EXPECT_EQ(Pixel(x, y), TopColour(tile));
    EXPECT_EQ(Pixel(x, y + kFrameH * scale - 1), BottomColour(tile));
    EXPECT_EQ(Pixel(x + kFrameW * scale, y), TopColour(static_cast<uint16_t>(1 + 7)));
    EXPECT_EQ(Pixel(6, 5), TopColour(8));  // the NW record
  }
}

// The buffer is stored bottom row first, like the frames, so frames can be copied in without
// flipping. On this 4 x 3 screen the view (1, 1) is in cell (2, 1), so screen cell (c, r) shows
// map cell (c - 1, r).
TEST_F(Overhead, TheFullScreenBufferLaysTheTopRowLast) {
  auto map = MakeMap(4, 3, Numbered, 1, 1);
  auto d = MakeDisplay(4, 3, map.get());
  ASSERT_EQ(d->SetFSBMode(1), 1);
  ASSERT_NE(d->fsBuffer, nullptr);
  EXPECT_EQ(d->fsBuffer->width, 4 * kFrameW);
  EXPECT_EQ(d->fsBuffer->height, 3 * kFrameH);
  d->CreateSTMap();
  d->CreateSFMap();
  ASSERT_EQ(d->RenderFSBuffer(), 1);
  // Copies four bytes out of the byte buffer instead of casting the pointer, which avoids
  // alignment and aliasing trouble. The whole 32-bit value is compared, so the fourth byte counts
  // too.
  auto pixel = [&](int x, int y) {
    uint32_t p;
    memcpy(&p, d->fsBuffer->data + (static_cast<size_t>(y) * d->fsBuffer->width + x) * 4, 4);
    return p;
  };
  // Screen cell (1, 0) shows map cell (0, 0): the buffer's last frame rows.
  const int top = 3 * kFrameH - kFrameH;
  EXPECT_EQ(pixel(1 * kFrameW, top), BottomColour(Numbered(0, 0)));
  EXPECT_EQ(pixel(1 * kFrameW, top + 1), TopColour(Numbered(0, 0)));
  // Buffer row 0 is the bottom of the screen: column 2 there is screen cell (2, 2), which shows
  // map cell (1, 2), tile 121.
  EXPECT_EQ(pixel(2 * kFrameW, 0), BottomColour(Numbered(1, 2)));
  // Leaving the mode releases the buffer. Rendering then succeeds as a no-op, while displaying
  // fails because there is nothing to show.
  ASSERT_EQ(d->SetFSBMode(0), 1);
  EXPECT_EQ(d->fsBuffer, nullptr);
  EXPECT_EQ(d->RenderFSBuffer(), 1);  // nothing to do outside the mode
  EXPECT_EQ(d->DisplayFSBuffer(), 0);
}

TEST_F(Overhead, ClearAndRedraw) {
  auto map = MakeMap(3, 3, Numbered, 1, 1);
  for (bool fsb : {false, true}) {
    auto d = MakeDisplay(3, 3, map.get());
    d->SetFSBMode(fsb);
    d->CreateSTMap();
    ClearWindow();
    // This pixel lies just right of the three cells, so it tells whether clearing stays within the
    // display's rectangle.
    const uint32_t background = Pixel(3 * kFrameW, 0);
    // CreateSFMap has not been called here: RedrawFrames looks the frames up from the tile map
    // itself and then draws them.
    ASSERT_EQ(d->RedrawFrames(), 1);
    EXPECT_EQ(Pixel(kFrameW, kFrameH), TopColour(Numbered(1, 1)));
    ASSERT_EQ(d->ClearDisplay(), 1);
    EXPECT_EQ(Pixel(kFrameW, kFrameH), 0u);
    EXPECT_EQ(Pixel(3 * kFrameW - 1, 3 * kFrameH - 1), 0u);
    EXPECT_EQ(Pixel(3 * kFrameW, 0), background);  // outside the display
  }
}

// The display keeps pointers into the frame set, so a change of set has to reset them at once. The
// new set holds no frames, so each cell falls back to the new 8 x 8 blank frame, and the buffer is
// remade 3 * 8 = 24 pixels wide.
TEST_F(Overhead, AFrameSetOfAnotherSizeLeavesNoOldFrameOnShow) {
  auto map = MakeMap(3, 3, Numbered, 1, 1);
  auto d = MakeDisplay(3, 3, map.get());
  d->SetFSBMode(1);
  d->CreateSTMap();
  d->CreateSFMap();
  auto big = std::make_unique<CBArraySet>();
  ASSERT_EQ(big->Init(8, 8, 4, 4, 0), 1);
  ASSERT_EQ(d->SetTileFrameSets(nullptr, big.get()), 1);
  // Freed before Display is called, so a stale frame pointer would make the drawing read released
  // memory.
  frames.reset();  // the old frames are gone
  EXPECT_EQ(d->GetBlankFrame()->width, 8);
  EXPECT_EQ(d->fsBuffer->width, 24);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(d->GetCellFrame(c, r), d->GetBlankFrame()->data);
  EXPECT_EQ(d->Display(), 1);
}

// Scrolling wraps round the map whatever its borders are: from (19, 5), a move of (-41, 27) gives
// -22 and 32, which become 18 and 2 on the 20 x 10 map. SetViewPos and SetViewFraction refuse a
// position off the map instead of wrapping it.
TEST_F(Overhead, ViewsScrollingAndConversions) {
  auto map = MakeMap(20, 10, Numbered, 0, 5);
  auto d = MakeDisplay(11, 11, map.get());
  int x = 0, y = 0;
  ASSERT_EQ(d->ScrollView(-1, 0), 1);
  d->GetViewPos(&x, &y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(19, 5));
  ASSERT_EQ(d->ScrollView(-41, 27), 1);  // more than a map away
  d->GetViewPos(&x, &y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(18, 2));
  ASSERT_EQ(d->SetViewFraction(0.5, 0.5), 1);
  d->GetViewPos(&x, &y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(10, 5));
  EXPECT_EQ(d->SetViewFraction(1.0, 0.5), 0);
  EXPECT_EQ(d->SetViewPos(20, 0), 0);
  ASSERT_EQ(d->SetViewPos(0, 5), 1);

  // Map cell 18 lies off the screen's right side unless the east side wraps.
  int sx = 0, sy = 0;
  // With the view at 0 in screen column 5, map column 18 lands at 18 - 0 + 5 = 23. The coordinates
  // are filled in even though the call returns 0. With an east wrap, one map width is taken off
  // and 23 - 20 = 3 is on the screen.
  EXPECT_EQ(d->MapToScreenCell(&sx, &sy, 18, 5), 0);
  EXPECT_EQ(std::make_pair(sx, sy), std::make_pair(23, 5));
  auto* wrap = new CGMapBorder;
  wrap->OutsideMode = kOutsideWrap;
  map->Borders[kSideE - 1] = wrap;
  EXPECT_EQ(d->MapToScreenCell(&sx, &sy, 18, 5), 1);
  EXPECT_EQ(std::make_pair(sx, sy), std::make_pair(3, 5));
  // The same from the other edge: column 0 lands at 0 - 19 + 5 = -14, and the west wrap adds 20 to
  // give 6. The record is moved, not shared, so it stands in one slot.
  ASSERT_EQ(d->SetViewPos(19, 5), 1);
  map->Borders[kSideE - 1] = nullptr;
  map->Borders[kSideW - 1] = wrap;
  EXPECT_EQ(d->MapToScreenCell(&sx, &sy, 0, 0), 1);
  EXPECT_EQ(std::make_pair(sx, sy), std::make_pair(6, 0));

  // The reverse conversion does not wrap: screen column 6 gives 6 - 5 + 19 = 20, which is reported
  // as it stands along with a return of 0.
  EXPECT_EQ(d->ScreenToMapPos(&x, &y, 0, 0), 1);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(14, 0));
  EXPECT_EQ(d->ScreenToMapPos(&x, &y, 6, 0), 0);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(20, 0));

  // Map cell (17, 6) lands at column 17 - 19 + 5 = 3. Offsets count from the centre cell (5, 5),
  // so (-5, 5) is the bottom-left cell (0, 10) and an offset of 6 reaches column 11, off the
  // screen.
  ASSERT_EQ(d->SetCellAtMapPos(17, 6, 33), 1);
  EXPECT_EQ(ST(*d, 3, 6), 33);
  EXPECT_EQ(d->SetCellAtMapPos(0, 6, 33), 0);  // not wrapped onto the screen
  ASSERT_EQ(d->SetCellAtOffset(-5, 5, 34), 1);
  EXPECT_EQ(ST(*d, 0, 10), 34);
  EXPECT_EQ(d->SetCellAtOffset(6, 0, 1), 0);
  EXPECT_EQ(d->SetCell(11, 0, 1), 0);
  EXPECT_EQ(d->GetCellFrame(-1, 0), nullptr);
  EXPECT_EQ(d->GetCellTile(0, 11), nullptr);
}

TEST_F(Overhead, TheEffectRectangleReplacesFrames) {
  auto map = MakeMap(5, 5, Numbered, 2, 2);
  auto d = MakeDisplay(5, 5, map.get());
  d->CreateSTMap();
  d->CreateSFMap();
  CTile fx, blank, none;
  ASSERT_EQ(fx.InitFrames(2), 1);
  fx.SetFrame(0, 200);
  fx.SetFrame(1, 201);
  ASSERT_EQ(blank.InitFrames(1), 1);
  blank.SetFrame(0, 202);
  blank.blocking = kTileFXBlank;
  ASSERT_EQ(none.InitFrames(1), 1);
  none.SetFrame(0, 999);  // no such frame
  // The list runs row by row over the rectangle from (1, 1) to (2, 2), both corners included: fx
  // at (1, 1), blank at (2, 1), null at (1, 2) and none at (2, 2).
  CTile* list[] = {&fx, &blank, nullptr, &none};
  EXPECT_EQ(d->SetFXTileRect(list, 1, 1, 2, 5, nullptr), 0);  // off the screen
  EXPECT_EQ(d->SetFXTileRect(list, 2, 1, 1, 2, nullptr), 0);
  CBArraySet other;
  ASSERT_EQ(other.Init(8, 8, 4, 2, 0), 1);
  EXPECT_EQ(d->SetFXTileRect(list, 1, 1, 2, 2, &other), 0);  // frames of another size
  ASSERT_EQ(d->SetFXTileRect(list, 1, 1, 2, 2, nullptr), 1);
  // fx has two frames, so step 1 shows 201. A tile marked kTileFXBlank puts its frame on the cell
  // but leaves it without a tile record.
  d->SetAnimationStep(1);
  ASSERT_EQ(d->DrawFXTileRect(), 1);
  EXPECT_EQ(d->GetCellFrame(1, 1), frames->GetByID(201));
  EXPECT_EQ(d->GetCellTile(1, 1), &fx);
  EXPECT_EQ(d->GetCellFrame(2, 1), frames->GetByID(202));
  EXPECT_EQ(d->GetCellTile(2, 1), nullptr);
  EXPECT_EQ(d->GetCellTile(1, 2), tiles->Get(Numbered(1, 2)));  // null entry: unchanged
  EXPECT_EQ(d->GetCellTile(2, 2), tiles->Get(Numbered(2, 2)));  // no frame: unchanged
  // The tick draws the rectangle over the rebuilt frames.
  d->SetAnimationStep(1);
  // The tick advances the step to 2, and 2 % 2 = 0 brings back frame 200.
  d->AnimationTick(0);
  EXPECT_EQ(d->GetCellFrame(1, 1), frames->GetByID(200));
  // A null list removes the rectangle, after which there is nothing to draw and DrawFXTileRect
  // returns 0.
  ASSERT_EQ(d->SetFXTileRect(nullptr, 0, 0, 0, 0, nullptr), 1);
  EXPECT_EQ(d->DrawFXTileRect(), 0);
}

// The frame look-up index follows frames added, replaced and removed between redraws.
TEST_F(Overhead, FrameChangesBetweenRedrawsAreSeen) {
  auto map = MakeMap(1, 1, [](int, int) { return uint16_t{5}; });
  auto d = MakeDisplay(1, 1, map.get());
  d->CreateSTMap();
  d->CreateSFMap();
  EXPECT_EQ(d->GetCellFrame(0, 0), frames->GetByID(5));
  // Made in colour 6 but stored under id 5, so the pointer alone tells the new frame from the old.
  // A look-up index that was not refreshed would still return the old one.
  uint8_t* replacement = NewFrame(6, kFrameW, kFrameH);
  int slot = -1;
  ASSERT_EQ(frames->FindIndex(5, &slot), 1);
  ASSERT_EQ(frames->SetAt(slot, 5, replacement), 1);
  d->CreateSFMap();
  EXPECT_EQ(d->GetCellFrame(0, 0), replacement);
  ASSERT_EQ(frames->RemoveByID(5, 1), 1);
  d->CreateSFMap();
  EXPECT_EQ(d->GetCellFrame(0, 0), d->GetBlankFrame()->data);
  uint8_t* added = NewFrame(7, kFrameW, kFrameH);
  ASSERT_EQ(frames->SetAt(0, 5, added), 1);  // an earlier slot than before
  d->CreateSFMap();
  EXPECT_EQ(d->GetCellFrame(0, 0), added);
}

// A redraw, in either mode, allocates nothing once the display is set up.
TEST_F(Overhead, ARedrawAllocatesNothing) {
  // The 64 x 64 screen centred on (32, 32) covers the map exactly. The scroll at the end of each
  // redraw shifts the view, so later rounds draw border cells as well.
  auto map = MakeMap(
      64, 64, [](int x, int y) { return static_cast<uint16_t>(x == 30 && y < 30 ? kBlocker : kAnimated); }, 32, 32);
  FillBorders(map.get());
  for (bool fsb : {false, true}) {
    SCOPED_TRACE(fsb ? "full-screen buffer" : "cells");
    auto d = MakeDisplay(64, 64, map.get(), 2);
    ASSERT_EQ(d->SetFSBMode(fsb), 1);
    CBArray* layer = d->CreateOverlay();
    ASSERT_NE(layer, nullptr);
    d->SetOverlayCell(31, 31, 3);
    auto redraw = [&] {
      d->CreateSTMap();
      d->CreateSFMap();
      d->ApplyLOS();
      d->Display();
      d->AnimationTick(0);
      d->RedrawFrames();
      d->ScrollView(1, 0);
    };
    redraw();  // the first redraw may size what the window layer keeps
    // Shows that the replaced operators really are in use. Without this, a difference of 0 below
    // would prove nothing.
    const long probe = gAllocations.load();
    delete new int(1);
    ASSERT_GT(gAllocations.load(), probe);  // the hook counts
    // Read after the assertion above, so whatever the assertion itself allocates is not charged to
    // the redraws.
    const long before = gAllocations.load();
    for (int i = 0; i < 3; ++i) redraw();
    EXPECT_EQ(gAllocations.load() - before, 0);
  }
}

// Uses the text console fixture because the benchmark talks to its user through a text display and
// not through the map drawing.
class OverheadBenchmark : public TextConsoleTest {};

TEST_F(OverheadBenchmark, PrintsItsMenuAndTimes) {
  // The text display is made current before the benchmark runs, while d gets no tile or frame set.
  // That lack is what makes choice 5 fail in the last case.
  auto td = MakeDisplay(80, 40, 300);
  MakeCurrent(td.get());
  CMDisplay d;
  ASSERT_EQ(d.Init(0, 0, 3, 3, 1), 1);
  const std::vector<std::string> menu = {
      "*** CMDisplay Benchmarks ***", "1) CreateSTMap", "2) CreateSFMap", "3) Display", "4) FS buffer",
      "5) FSB display test"};
  struct Case {
    std::vector<std::string> answers;
    std::vector<std::string> after;
  };
  // An answer of 0, an empty line or a number outside the menu ends the benchmark. After a timed
  // run the menu is printed again, which *menu* stands for, so that case needs a closing 0.
  const Case kCases[] = {
      {{"0"}, {"Choice: 0"}},
      {{""}, {"Choice:"}},
      {{"6"}, {"Choice: 6"}},
      {{"1", "5", "0"}, {"Choice: 1", "Iterations: 5", "Start time: H:*", "End time: H:*", "*menu*", "Choice: 0"}},
      // Without frames the buffer cannot be made.
      {{"5", "2"}, {"Choice: 5", "Iterations: 2", "ERROR (UIBenchmark): SetFSBMode failed"}},
  };
  for (const Case& c : kCases) {
    // The whole input is queued before the call. The answers 1, 5, 0 become three typed texts,
    // each followed by RETURN, and an empty answer is a RETURN alone.
    std::string script;
    for (const std::string& a : c.answers) {
      if (!a.empty()) script += "type " + a + "\n";
      script += "key RETURN\n";
    }
    ASSERT_TRUE(win::headless::LoadScript(script));
    // Drops the lines of the previous case, since the comparison below is over everything printed.
    ClearPrintedLines();
    EXPECT_EQ(d.UIBenchmark(), 1);
    std::vector<std::string> expected = menu;
    for (const std::string& line : c.after) {
      if (line == "*menu*")
        expected.insert(expected.end(), menu.begin(), menu.end());
      else
        expected.push_back(line);
    }
    // Works on a copy of the lines, where text after a time label is replaced by an asterisk to
    // match the expected entry.
    std::vector<std::string> printed = PrintedLines();
    // The times are the local time's: only their labels are fixed.
    for (std::string& line : printed)
      for (const char* label : {"Start time: H:", "End time: H:"})
        if (line.rfind(label, 0) == 0) line = std::string(label) + "*";
    EXPECT_EQ(printed, expected);
  }
  // Neither the timed run nor the failed choice 5 may leave the display changed: buffer mode is
  // still off and animation still on.
  EXPECT_EQ(d.GetFSBMode(), 0);
  EXPECT_EQ(d.GetAnimate(), 1);
}

}  // namespace
