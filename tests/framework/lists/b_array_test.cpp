// CBArray drawing, blits and reorientation, checked cell by cell.
#include "framework/lists/b_array.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/text/messages.h"

namespace {

// Exercises byte pictures from set-up and pixel access to lines, fills, dotted boxes, scaled
// blits, rectangle copies and mirroring. Small pictures of depth 1 are wrapped in Grid, drawn into
// and compared as rows of text. Where the cases are too many to write out, two results are
// compared instead: vertical fills at depth 4 against the same fills at depth 3, and scaled blits
// against ReferenceBlit, a plain cell-by-cell model. Most checks also cover the return value, 1
// for done and 0 for refused.
const uint8_t kInk = '#';
const uint8_t kBorder = 'B';

// A depth-1 picture filled with '.', so that a grid of rows reads as text.
struct Grid {
  CBArray a;
  Grid(int w, int h) {
    EXPECT_EQ(a.Init(w, h, 1), 1);
    a.Fill('.');
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    // The cells have no terminating zero, so each string is built from a pointer and the width.
    for (int y = 0; y < a.height; ++y) rows.emplace_back(reinterpret_cast<const char*>(a.data) + y * a.width, a.width);
    return rows;
  }
  // There is no bounds check here; callers must keep x and y inside the grid.
  void Set(int x, int y, uint8_t v) { a.data[y * a.width + x] = v; }
};

using Rows = std::vector<std::string>;

TEST(BArray, InitGivesZeroedPictureAndSetupRules) {
  CBArray a;
  EXPECT_EQ(a.SetDims(0, 1, 1), 0);
  EXPECT_EQ(a.Init(3, 2, 4), 1);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(a.data[i], 0) << i;
  EXPECT_EQ(a.Alloc(), 0);  // data already set

  uint8_t* own = new uint8_t[24]();
  // Attach refuses while the picture holds data, so the new buffer still belongs to the test and
  // can be attached further down.
  EXPECT_EQ(a.Attach(own), 0);
  // Detach drops the pointer without freeing the buffer, so it is kept here for the test to
  // delete. Width and height go back to 0 too, which is why SetDims comes before the next Attach.
  uint8_t* was = a.data;
  EXPECT_EQ(a.Detach(), 1);
  EXPECT_EQ(a.data, nullptr);
  EXPECT_EQ(a.width, 0);
  EXPECT_EQ(a.height, 0);
  EXPECT_EQ(a.depth, 4);
  delete[] was;
  EXPECT_EQ(a.SetDims(3, 2, 4), 1);
  EXPECT_EQ(a.Attach(own), 1);

  CBArray b;
  EXPECT_EQ(b.Copy(&a), 1);
  EXPECT_EQ(b.width, 3);
  EXPECT_EQ(b.Copy(&a), 0);  // b already has data
  // A size that cannot be indexed is refused rather than allocated.
  CBArray huge;
  // 65536 x 65536 x 4 is 2^34 bytes, which is 0 when computed in 32 bits.
  EXPECT_EQ(huge.Init(65536, 65536, 4), 0);
  EXPECT_EQ(huge.data, nullptr);
}

TEST(BArray, PixelAccessFillsAndColours) {
  CBArray a;
  ASSERT_EQ(a.Init(3, 2, 2), 1);
  // Three pattern bytes over cells of two bytes: the pattern runs on through the bytes and does
  // not restart at each cell.
  const uint8_t pattern[3] = {1, 2, 3};
  EXPECT_EQ(a.FillPattern(pattern, 3), 1);
  EXPECT_EQ(std::vector<uint8_t>(a.data, a.data + 12), (std::vector<uint8_t>{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}));
  EXPECT_EQ(a.FillPattern(pattern, 0), 0);
  EXPECT_EQ(a.FillPattern(nullptr, 3), 0);

  const uint8_t p[2] = {7, 8};
  uint8_t out[2] = {0, 0};
  EXPECT_EQ(a.SetPixel(p, 2, 1), 1);
  // Cell (2, 1) in a picture 3 wide is cell 5, and at two bytes a cell it starts at byte 10.
  EXPECT_EQ(a.data[(3 * 1 + 2) * 2], 7);
  EXPECT_EQ(a.GetPixel(out, 2, 1), 1);
  EXPECT_EQ(out[1], 8);
  EXPECT_EQ(a.SetPixel(p, 3, 1), 0);
  EXPECT_EQ(a.GetPixel(out, 0, -1), 0);
  EXPECT_EQ(a.SetPixel(nullptr, 0, 0), 0);

  const uint8_t to[2] = {9, 9};
  EXPECT_EQ(a.ReplaceColor(p, to), 1);
  EXPECT_EQ(a.data[10], 9);
  EXPECT_EQ(a.ReplaceColor(p, nullptr), 0);

  std::vector<uint8_t> raw(12, 5);
  // Only the first cell equals the clear colour, so it alone keeps the 1 from the fill below while
  // the next cell takes the 5.
  raw[0] = 0;
  raw[1] = 0;
  const uint8_t clear[2] = {0, 0};
  a.Fill(1);
  EXPECT_EQ(a.CopyTransparent(raw.data(), clear), 1);
  EXPECT_EQ(a.data[0], 1);
  EXPECT_EQ(a.data[2], 5);
}

// One line on a 5 x 4 grid with the rows it must give. A nonzero mode truncates the computed
// coordinate instead of rounding it, and the offset counts only when shifted is set.
struct LineCase {
  const char* what;
  int x1, y1, x2, y2, mode;
  bool shifted;
  double offset;
  Rows rows;
};

TEST(BArray, LinesFollowTheRoundingRules) {
  // From (0,0) to (4,1) y runs 0, 0.25, 0.5, 0.75, 1: rounding moves to row 1 at x = 2, truncation
  // only at x = 4. The steep line steps along y and rounds x. The shifted rows match y = (x + 1) /
  // 2, so at x = 1 the truncated line is already on row 1.
  const LineCase cases[] = {
      {"rounded", 0, 0, 4, 1, 0, false, 0, {"##...", "..###", ".....", "....."}},
      {"truncated", 0, 0, 4, 1, 1, false, 0, {"####.", "....#", ".....", "....."}},
      {"ends swapped", 4, 1, 0, 0, 0, false, 0, {"##...", "..###", ".....", "....."}},
      {"steep", 2, 3, 1, 0, 0, false, 0, {".#...", ".#...", "..#..", "..#.."}},
      {"single point", 3, 2, 3, 2, 0, false, 0, {".....", ".....", "...#.", "....."}},
      {"shifted, truncated", 0, 0, 4, 2, 1, true, 1, {"#....", ".##..", "...##", "....."}},
      {"shifted, rounded", 0, 0, 4, 2, 0, true, 1, {".....", "##...", "..##.", "....#"}},
  };
  for (const auto& c : cases) {
    Grid g(5, 4);
    int r = c.shifted ? g.a.DrawLineShifted(&kInk, c.x1, c.y1, c.x2, c.y2, c.mode, c.offset)
            : c.mode  ? g.a.DrawLineTrunc(&kInk, c.x1, c.y1, c.x2, c.y2, c.mode)
                      : g.a.DrawLine(&kInk, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(r, 1) << c.what;
    EXPECT_EQ(g.Rows(), c.rows) << c.what;
  }
}

TEST(BArray, DrawingRefusesCoordinatesOutsideThePicture) {
  Grid g(5, 4);
  const Rows blank(4, ".....");
  EXPECT_EQ(g.a.DrawLine(&kInk, 0, 0, 5, 1), 0);
  EXPECT_EQ(g.a.DrawLine(nullptr, 0, 0, 1, 1), 0);
  EXPECT_EQ(g.a.DrawHLine(&kInk, -1, 2, 0), 0);
  EXPECT_EQ(g.a.DrawVLine(&kInk, 0, 0, 4), 0);
  // Both corners are part of the box, so y = 4 is already one row below a picture 4 high.
  EXPECT_EQ(g.a.FillBox(&kInk, 0, 0, 4, 4), 0);
  // This call takes a width, not a second corner: five columns from x = 1 end at x = 5, outside
  // the picture.
  EXPECT_EQ(g.a.DrawPatBox(1, 1, 5, 1, &kInk, 0, 0, 0, 0), 0);
  EXPECT_EQ(g.Rows(), blank);
  // A reversed span is drawn as nothing, but is not an error.
  EXPECT_EQ(g.a.DrawHLine(&kInk, 3, 1, 0), 1);
  EXPECT_EQ(g.a.DrawVLine(&kInk, 0, 3, 1), 1);
  EXPECT_EQ(g.Rows(), blank);
  // An offset that carries the whole line off the picture writes nothing.
  EXPECT_EQ(g.a.DrawLineShifted(&kInk, 0, 0, 4, 3, 0, 100.0), 1);
  EXPECT_EQ(g.a.DrawLineShifted(&kInk, 0, 0, 4, 3, 0, -100.0), 1);
  EXPECT_EQ(g.Rows(), blank);
}

TEST(BArray, SpansAndBoxes) {
  Grid g(7, 5);
  // The corners may come in either order: this paints columns 2 to 5 of rows 1 to 3. The spans are
  // not reordered in this way.
  EXPECT_EQ(g.a.FillBox(&kInk, 5, 1, 2, 3), 1);
  EXPECT_EQ(g.a.DrawHLine(&kBorder, 0, 1, 4), 1);
  EXPECT_EQ(g.a.DrawVLine(&kBorder, 6, 0, 2), 1);
  EXPECT_EQ(g.Rows(), (Rows{"......B", "..####B", "..####B", "..####.", "BB....."}));
}

// The 32-bit pictures fill a line's columns together, row by row; the cells
// they paint are those of the walk one column at a time, which the pictures
// of other depths take: the same random pictures and lines at depth 4 and 3.
TEST(BArray, VerticalFillsOfThirtyTwoBitPicturesPaintTheCellsOfTheColumnWalk) {
  // A fixed seed repeats the same pictures on each run. The helper returns 0 to n - 1 from the
  // upper bits of the state, so n must be above 0.
  uint32_t seed = 12345;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
  };
  // The fourth byte is 0 in each colour, so a depth-3 cell holds all that tells the colours apart.
  // The last entry serves as the border.
  const uint8_t palette[3][4] = {{0, 0, 0, 0}, {10, 20, 30, 0}, {200, 100, 50, 0}};
  for (int round = 0; round < 400; ++round) {
    const int w = 1 + next(40), h = 1 + next(30);
    CBArray wide, narrow;
    ASSERT_EQ(wide.Init(w, h, 4), 1);
    ASSERT_EQ(narrow.Init(w, h, 3), 1);
    // Few border cells in some pictures, many in others.
    const int density = 1 + next(20);
    for (int i = 0; i < w * h; ++i) {
      // One cell in density, on average, is border: a density of 1 makes the whole picture border,
      // 20 leaves it sparse.
      const uint8_t* colour = palette[next(density) == 0 ? 2 : next(2)];
      std::memcpy(wide.data + i * 4, colour, 4);
      std::memcpy(narrow.data + i * 3, colour, 3);
    }
    // In about half the rounds the ink is the border colour itself, so cells just painted could be
    // taken for a border by a fill that reads them back.
    const bool sameInk = next(2) == 0;
    const uint8_t* ink = sameInk ? palette[2] : palette[1];
    const int x1 = next(w), y1 = next(h), x2 = next(w), y2 = next(h), up = next(2), mode = next(2);
    ASSERT_EQ(wide.VFillFromLine(ink, palette[2], x1, y1, x2, y2, up, mode), 1);
    ASSERT_EQ(narrow.VFillFromLine(ink, palette[2], x1, y1, x2, y2, up, mode), 1);
    for (int i = 0; i < w * h; ++i) {
      ASSERT_EQ(std::memcmp(wide.data + i * 4, narrow.data + i * 3, 3), 0)
          << "round " << round << " cell " << i % w << "," << i / w << " line " << x1 << "," << y1 << "-" << x2 << ","
          << y2 << " up " << up;
    }
  }
}

TEST(BArray, FillsFromALineStopAtTheBorder) {
  {
    // The line cell is written even when it has the border colour; the walk
    // stops before the first border cell above it.
    Grid g(5, 5);
    g.Set(2, 1, kBorder);
    g.Set(2, 3, kBorder);
    EXPECT_EQ(g.a.VFillFromLine(&kInk, &kBorder, 2, 3, 2, 3, 1, 0), 1);
    EXPECT_EQ(g.Rows(), (Rows{".....", "..B..", "..#..", "..#..", "....."}));
  }
  {
    Grid g(5, 5);
    EXPECT_EQ(g.a.VFillFromLine(&kInk, &kBorder, 4, 0, 0, 4, 0, 0), 1);
    EXPECT_EQ(g.Rows(), (Rows{"....#", "...##", "..###", ".####", "#####"}));
  }
  {
    Grid g(5, 3);
    g.Set(1, 1, kBorder);
    // The line crosses row 1 at x = 2.5, which truncation makes 2. Going left from there the
    // border at x = 1 stops the fill at once, while rows 0 and 2 run to the left edge.
    EXPECT_EQ(g.a.HFillFromLine(&kInk, &kBorder, 2, 0, 3, 2, 1, 1), 1);
    EXPECT_EQ(g.Rows(), (Rows{"###..", ".B#..", "####."}));
  }
  {
    Grid g(7, 3);
    g.Set(5, 0, kBorder);
    g.Set(1, 1, kBorder);
    // The last argument picks the direction: 0 fills to the right, 1 to the left and 2 both ways.
    // The rows may be given bottom first, as here.
    EXPECT_EQ(g.a.HFillFromVLine(&kInk, &kBorder, 3, 2, 0, 2), 1);
    EXPECT_EQ(g.Rows(), (Rows{"#####B.", ".B#####", "#######"}));
    Grid right(7, 3), left(7, 3);
    EXPECT_EQ(right.a.HFillFromVLine(&kInk, &kBorder, 3, 0, 0, 0), 1);
    EXPECT_EQ(right.Rows()[0], "...####");
    EXPECT_EQ(left.a.HFillFromVLine(&kInk, &kBorder, 3, 0, 0, 1), 1);
    EXPECT_EQ(left.Rows()[0], "####...");
  }
}

TEST(BArray, DottedBoxes) {
  Grid g(6, 7);
  // One column and two rows are skipped between dots, starting from column 1 and row 0: columns 1,
  // 3, 5 and rows 0, 3, 6.
  EXPECT_EQ(g.a.DrawPatBox(0, 0, 6, 7, &kInk, 1, 2, 1, 0), 1);
  EXPECT_EQ(g.Rows(), (Rows{".#.#.#", "......", "......", ".#.#.#", "......", "......", ".#.#.#"}));

  Grid s(8, 6);
  // 3 x 2 dots at scale 2 x 1.5, every other column from the first.
  EXPECT_EQ(s.a.DrawPatBoxScaled(1, 1, 3, 2, &kInk, 1, 0, 0, 0, 2.0, 1.5), 1);
  EXPECT_EQ(s.Rows(), (Rows{"........", ".##..##.", ".##..##.", "........", "........", "........"}));
  EXPECT_EQ(s.a.DrawPatBoxScaled(1, 1, 4, 2, &kInk, 0, 0, 0, 0, 2.0, 1.0), 0);  // 4 * 2 + 1 - 1 = 8
}

TEST(BArray, ScaledBlitsPlaceBlocksAndClip) {
  CBArray src;
  ASSERT_EQ(src.Init(5, 1, 1), 1);
  for (int i = 0; i < 5; ++i) src.data[i] = static_cast<uint8_t>('a' + i);
  {
    Grid g(10, 1);
    // At scale 1.5 cell c starts at c * 1.5 truncated, giving 0, 1, 3, 4, 6, and each block is one
    // cell wide, so columns 2 and 5 stay unpainted.
    EXPECT_EQ(g.a.DrawImageScaled(&src, 0, 0, 1.5, 1.0, nullptr), 1);
    EXPECT_EQ(g.Rows()[0], "ab.cd.e...");
  }
  {
    Grid g(10, 2);
    const uint8_t clear = 'c';
    // The source is read from right to left, and the two columns of the transparent 'c' keep the
    // background.
    EXPECT_EQ(g.a.DrawImageScaledRev(&src, 0, 0, 2.0, 2.0, &clear, 1), 1);
    EXPECT_EQ(g.Rows(), (Rows{"eedd..bbaa", "eedd..bbaa"}));
  }
  {
    // Blocks that start left of or above the picture are clipped to it.
    CBArray sq;
    ASSERT_EQ(sq.Init(2, 2, 1), 1);
    const uint8_t v[4] = {'p', 'q', 'r', 's'};
    sq.SetBytes(v);
    Grid g(3, 3);
    EXPECT_EQ(g.a.DrawImageScaled(&sq, -1, -1, 2.0, 2.0, nullptr), 1);
    EXPECT_EQ(g.Rows(), (Rows{"pqq", "rss", "rss"}));
    Grid far(3, 3);
    // The first block covers far more than the picture and is clipped to the one cell at (2, 2);
    // the other blocks start far outside.
    EXPECT_EQ(far.a.DrawImageScaled(&sq, 2, 2, 1e9, 1e9, nullptr), 1);
    EXPECT_EQ(far.a.DrawImageScaled(&sq, 1000, -1000, 3.0, 3.0, nullptr), 1);
    // A negative scale still gives blocks one cell wide. Source column 0 stays at x = 0, painting
    // 'p' and 'r', and column 1 falls at x = -2, off the picture.
    EXPECT_EQ(far.a.DrawImageScaled(&sq, 0, 0, -2.0, 1.0, nullptr), 1);
    EXPECT_EQ(far.Rows(), (Rows{"p..", "r..", "..p"}));
  }
  {
    CBArray other;
    ASSERT_EQ(other.Init(2, 2, 4), 1);
    Grid g(3, 3);
    EXPECT_EQ(g.a.DrawImageScaled(&other, 0, 0, 1, 1, nullptr), 0);  // depth differs
    CBArray empty;
    EXPECT_EQ(g.a.DrawImageScaled(&empty, 0, 0, 1, 1, nullptr), 0);
  }
}

TEST(BArray, ScaledBlitOfDeepPicturesCopiesWholeCells) {
  CBArray src, dst;
  ASSERT_EQ(src.Init(2, 1, 4), 1);
  ASSERT_EQ(dst.Init(5, 2, 4), 1);
  const uint8_t cells[8] = {1, 2, 3, 0, 4, 5, 6, 0};
  src.SetBytes(cells);
  // The two blocks take columns 1-2 and 3-4 on both rows; column 0 keeps the zeros from Init.
  EXPECT_EQ(dst.DrawImageScaled(&src, 1, 0, 2.0, 2.0, nullptr), 1);
  const std::vector<uint8_t> row = {0, 0, 0, 0, 1, 2, 3, 0, 1, 2, 3, 0, 4, 5, 6, 0, 4, 5, 6, 0};
  EXPECT_EQ(std::vector<uint8_t>(dst.data, dst.data + 20), row);
  EXPECT_EQ(std::vector<uint8_t>(dst.data + 20, dst.data + 40), row);
}

// The placement rule written out cell by cell, keeping only target cells.
void ReferenceBlit(CBArray* t, const CBArray& s, int x, int y, double sx, double sy, const uint8_t* key, int rev) {
  // A block is the whole part of the scale but at least one cell, so a scale below 1 still paints
  // every cell. At 0.5 source columns 0 and 1 both land on target column 0 and the later one wins,
  // which makes the loop order part of the rule.
  const int bx = sx >= 1 ? static_cast<int>(sx) : 1, by = sy >= 1 ? static_cast<int>(sy) : 1;
  for (int r = 0; r < s.height; ++r)
    for (int c = 0; c < s.width; ++c) {
      // Reversing changes which source cell is read, not where column c is placed.
      const uint8_t* cell = s.data + (r * s.width + (rev ? s.width - 1 - c : c)) * s.depth;
      if (key && std::memcmp(cell, key, s.depth) == 0) continue;
      for (int j = 0; j < by; ++j)
        for (int i = 0; i < bx; ++i)
          t->SetPixel(cell, x + static_cast<int>(c * sx) + i, y + static_cast<int>(r * sy) + j);
    }
}

TEST(BArray, ScaledBlitsMatchThePlacementRuleAtEveryEdge) {
  CBArray src;
  ASSERT_EQ(src.Init(5, 4, 4), 1);
  for (int i = 0; i < 80; ++i) src.data[i] = static_cast<uint8_t>(i % 7 == 0 ? 0 : i + 1);
  const uint8_t key[4] = {0, 0, 0, 0};
  for (double scale : {1.0, 2.0, 3.0, 1.5, 0.5})
    for (int x : {-7, -2, -1, 0, 3, 9, 12})
      for (int y : {-3, 0, 5})
        for (int rev : {0, 1})
          for (const uint8_t* k : {static_cast<const uint8_t*>(nullptr), key}) {
            CBArray got, want;
            ASSERT_EQ(got.Init(13, 9, 4), 1);
            ASSERT_EQ(want.Init(13, 9, 4), 1);
            // Both pictures start with the same fill, so a write outside the blocks shows up as a
            // difference.
            got.Fill(0xEE);
            want.Fill(0xEE);
            ASSERT_EQ(got.DrawImageScaledRev(&src, x, y, scale, scale, k, rev), 1);
            ReferenceBlit(&want, src, x, y, scale, scale, k, rev);
            ASSERT_EQ(std::memcmp(got.data, want.data, 13 * 9 * 4), 0)
                << "scale " << scale << " at " << x << "," << y << " rev " << rev << " key " << (k != nullptr);
          }
}

// Transparent cells in runs at the start, middle and end of a row, a row of
// nothing but transparent cells and one without any: every target row of a
// block keeps the target under the holes, at every depth and edge.
TEST(BArray, TransparentScaledBlitsKeepTheHolesOnEveryRowOfABlock) {
  const char* const kMask[] = {"..#.##.", "#######", ".......", "##..#..", "#.#.#.#"};  // '.' transparent
  for (int depth : {1, 2, 3, 4}) {
    CBArray src;
    ASSERT_EQ(src.Init(7, 5, depth), 1);
    // Opaque bytes reach at most 4 * 16 + 6 * 2 + 3 + 1 = 80, below the key's 0x5A (90), so no
    // opaque cell can be mistaken for a transparent one.
    std::vector<uint8_t> key(depth, 0x5A);
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 7; ++c)
        for (int i = 0; i < depth; ++i)
          src.data[(r * 7 + c) * depth + i] = kMask[r][c] == '.' ? 0x5A : static_cast<uint8_t>(r * 16 + c * 2 + i + 1);
    for (double scale : {2.0, 3.0, 2.5, 1.5, 1.0})
      for (int x : {-9, -3, -1, 0, 4, 11})
        for (int y : {-4, -1, 0, 6})
          for (int rev : {0, 1}) {
            CBArray got, want;
            ASSERT_EQ(got.Init(15, 11, depth), 1);
            ASSERT_EQ(want.Init(15, 11, depth), 1);
            // The background runs from 128 to 188, apart from both the source bytes and the key.
            // Its period of 61 does not divide a row of 15 * depth bytes, so each row differs from
            // the one above and a hole filled by copying the previous target row is caught.
            for (int i = 0; i < 15 * 11 * depth; ++i) got.data[i] = want.data[i] = static_cast<uint8_t>(0x80 + i % 61);
            ASSERT_EQ(got.DrawImageScaledRev(&src, x, y, scale, scale, key.data(), rev), 1);
            ReferenceBlit(&want, src, x, y, scale, scale, key.data(), rev);
            ASSERT_EQ(std::memcmp(got.data, want.data, 15 * 11 * depth), 0)
                << "depth " << depth << " scale " << scale << " at " << x << "," << y << " rev " << rev;
          }
  }
}

TEST(BArray, CopyRectClipsAtRightAndBottom) {
  CBArray src;
  ASSERT_EQ(src.Init(3, 3, 1), 1);
  const uint8_t v[9] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'};
  src.SetBytes(v);
  Grid g(4, 4);
  // The target corner comes first, then two source corners in either order, both included. (2,2)
  // and (0,0) name the full 3 x 3 source, of which only 2 x 2 cells fit at (2,2).
  EXPECT_EQ(g.a.CopyRect(&src, 2, 2, 2, 2, 0, 0), 1);
  EXPECT_EQ(g.Rows(), (Rows{"....", "....", "..ab", "..de"}));
  // Clipping needs a start inside the target: x = 4 is refused, as is a source corner at x = 3
  // below.
  EXPECT_EQ(g.a.CopyRect(&src, 4, 0, 0, 0, 1, 1), 0);
  EXPECT_EQ(g.a.CopyRect(&src, 0, 0, 0, 0, 3, 1), 0);
  // Within one picture, overlapping rows are copied as they were.
  EXPECT_EQ(src.CopyRect(&src, 0, 1, 0, 0, 2, 1), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(src.data), 9), "abcabcdef");
}

TEST(BArray, MirrorTypes) {
  // Read as bits, 2 flips left to right, 4 flips top to bottom and 1 then swaps rows with columns:
  // type 3 turns "ab/cd" into "ba/dc" and then "bd/ac". Slot 0 is null because type 0 is refused.
  const char* expected[8] = {nullptr, "acbd", "badc", "bdac", "cdab", "cadb", "dcba", "dbca"};
  for (int type = 1; type <= 7; ++type) {
    Grid g(2, 2);
    const uint8_t v[4] = {'a', 'b', 'c', 'd'};
    g.a.SetBytes(v);
    EXPECT_EQ(g.a.Mirror(type), 1) << type;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(g.a.data), 4), expected[type]) << type;
  }
  Grid g(3, 2);
  const uint8_t v[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
  g.a.SetBytes(v);
  EXPECT_EQ(g.a.Mirror(2), 1);
  EXPECT_EQ(g.Rows(), (Rows{"cba", "fed"}));
  // Emptied first, so that the three refused calls below account for exactly the three lines
  // counted.
  ClearPrintedLines();
  EXPECT_EQ(g.a.Mirror(8), 0);
  EXPECT_EQ(g.a.Mirror(0), 0);
  // A transposing type needs a square picture; the picture stays as it was.
  EXPECT_EQ(g.a.Mirror(3), 0);
  EXPECT_EQ(g.Rows(), (Rows{"cba", "fed"}));
  EXPECT_EQ(g.a.width, 3);
  auto lines = PrintedLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "ERROR (CBArray::Mirror): Invalid mirror type 8");
  EXPECT_EQ(lines[2], "ERROR (CBArray::Mirror): Type 3 needs a square picture (3 x 2)");
}

}  // namespace
