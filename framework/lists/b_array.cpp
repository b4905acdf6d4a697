// CBArray set-up, drawing, blits and reorientation (the image file is in b_array_file.cpp).
#include "framework/lists/b_array.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "framework/text/messages.h"

namespace {

// Pictures above this many bytes are refused: cell offsets are computed from
// signed 32-bit fields and the byte image file's loader sets the same limit.
constexpr uint64_t kMaxBytes = uint64_t{1} << 31;

// The integer part of a scale factor as a block size, at least 1 and never
// more than `limit` cells (a larger block is clipped to the target anyway).
int BlockSize(double scale, int limit) {
  double whole = std::trunc(scale);
  if (!(whole >= 1.0)) return 1;
  if (whole > limit) return std::max(limit, 1);
  return static_cast<int>(whole);
}

// trunc(value) as a 64-bit position, saturated far outside any picture.
int64_t TruncPos(double value) {
  if (!(value > -1e15)) return -(int64_t{1} << 50);
  if (value > 1e15) return int64_t{1} << 50;
  return static_cast<int64_t>(value);
}

// Writes one source cell into the cells [x0, x1) of a target row.
template <int D>
inline void FillCells(uint8_t* row, int64_t x0, int64_t x1, const uint8_t* pixel, int depth) {
  if constexpr (D > 0) {
    uint8_t* p = row + x0 * D;
    for (int64_t x = x0; x < x1; ++x, p += D) std::memcpy(p, pixel, D);
  } else {
    uint8_t* p = row + x0 * depth;
    for (int64_t x = x0; x < x1; ++x, p += depth) std::memcpy(p, pixel, depth);
  }
}

struct BlitRow {
  const uint8_t* source;  // first cell of the source row
  int sourceWidth;
  int reverse;
  int64_t x;
  double scaleX;
  int blockX;
  int targetWidth;
  int depth;
  const uint8_t* transparent;
};

// One target row of a scaled blit: every source cell of the row becomes a
// clipped span of blockX cells at x + trunc(c * scaleX).
template <int D>
void DrawBlitRow(const BlitRow& b, uint8_t* target) {
  const int depth = D > 0 ? D : b.depth;
  for (int c = 0; c < b.sourceWidth; ++c) {
    const uint8_t* cell = b.source + static_cast<int64_t>(b.reverse ? b.sourceWidth - 1 - c : c) * depth;
    if (b.transparent && std::memcmp(cell, b.transparent, depth) == 0) continue;
    int64_t x0 = b.x + TruncPos(c * b.scaleX);
    int64_t x1 = x0 + b.blockX;
    if (x0 < 0) x0 = 0;
    if (x1 > b.targetWidth) x1 = b.targetWidth;
    if (x0 < x1) FillCells<D>(target, x0, x1, cell, depth);
  }
}

// The same row when the scale is a whole number: blocks follow each other,
// so the columns whose block lies wholly inside the row are found once and
// drawn without clipping; only the two edge columns are clipped.
template <int D>
void DrawBlitRowWhole(const BlitRow& b, uint8_t* target) {
  const int depth = D > 0 ? D : b.depth;
  const int bx = b.blockX;
  const int64_t sw = b.sourceWidth;
  const int64_t first = b.x >= 0 ? 0 : (-b.x + bx - 1) / bx;
  const int64_t room = static_cast<int64_t>(b.targetWidth) - b.x;
  const int64_t end = std::max<int64_t>(std::min<int64_t>(sw, room > 0 ? room / bx : 0), first);
  const int64_t step = b.reverse ? -depth : depth;
  const uint8_t* cells = b.source + (b.reverse ? (sw - 1) * depth : 0);
  auto edge = [&](int64_t c) {
    if (c < 0 || c >= sw) return;
    const uint8_t* cell = cells + c * step;
    if (b.transparent && std::memcmp(cell, b.transparent, depth) == 0) return;
    const int64_t x0 = b.x + c * bx;
    const int64_t lo = std::max<int64_t>(x0, 0), hi = std::min<int64_t>(x0 + bx, b.targetWidth);
    if (lo < hi) FillCells<D>(target, lo, hi, cell, depth);
  };
  edge(first - 1);
  uint8_t* out = target + (b.x + first * bx) * depth;
  const uint8_t* cell = cells + first * step;
  if constexpr (D == 4) {
    if (bx == 2) {
      // The common frame scale: one 8-byte store per source cell.
      for (int64_t c = first; c < end; ++c, cell += step, out += 8) {
        uint32_t v;
        std::memcpy(&v, cell, 4);
        if (b.transparent && std::memcmp(cell, b.transparent, 4) == 0) continue;
        const uint64_t pair = v | (static_cast<uint64_t>(v) << 32);
        std::memcpy(out, &pair, 8);
      }
      edge(end);
      return;
    }
  }
  for (int64_t c = first; c < end; ++c, cell += step, out += static_cast<int64_t>(bx) * depth) {
    if (b.transparent && std::memcmp(cell, b.transparent, depth) == 0) continue;
    FillCells<D>(out, 0, bx, cell, depth);
  }
  edge(end);
}

// The target spans [lo, hi) that a row of the blit writes, clipped to the
// row: the blocks of its opaque cells, neighbouring and overlapping blocks
// joined. Every target row of a block receives the same cells, so these
// spans of the first row are all the others need.
template <int D, typename Emit>
void ForEachOpaqueSpanOf(const BlitRow& b, Emit& emit) {
  const int depth = D > 0 ? D : b.depth;
  int64_t lo = 0, hi = 0;  // the span being joined; empty while lo == hi
  for (int c = 0; c < b.sourceWidth; ++c) {
    const uint8_t* cell = b.source + static_cast<int64_t>(b.reverse ? b.sourceWidth - 1 - c : c) * depth;
    if (b.transparent && std::memcmp(cell, b.transparent, depth) == 0) continue;
    int64_t x0 = b.x + TruncPos(c * b.scaleX);
    int64_t x1 = x0 + b.blockX;
    if (x0 < 0) x0 = 0;
    if (x1 > b.targetWidth) x1 = b.targetWidth;
    if (x0 >= x1) continue;
    if (lo < hi && x0 <= hi && x1 >= lo) {
      lo = std::min(lo, x0);
      hi = std::max(hi, x1);
      continue;
    }
    if (lo < hi) emit(lo, hi);
    lo = x0;
    hi = x1;
  }
  if (lo < hi) emit(lo, hi);
}

// The same when the scale is a whole number: the blocks of neighbouring
// cells touch, so a run of opaque cells is one span and only the run's ends
// need a position.
template <int D, typename Emit>
void ForEachOpaqueRunOf(const BlitRow& b, Emit& emit) {
  const int depth = D > 0 ? D : b.depth;
  const int64_t sw = b.sourceWidth;
  const int64_t step = b.reverse ? -depth : depth;
  const uint8_t* cells = b.source + (b.reverse ? (sw - 1) * depth : 0);
  auto clear = [&](int64_t c) { return std::memcmp(cells + c * step, b.transparent, depth) == 0; };
  int64_t c = 0;
  while (c < sw) {
    while (c < sw && clear(c)) ++c;
    const int64_t start = c;
    while (c < sw && !clear(c)) ++c;
    if (start == c) break;
    const int64_t lo = std::max<int64_t>(b.x + start * b.blockX, 0);
    const int64_t hi = std::min<int64_t>(b.x + c * b.blockX, b.targetWidth);
    if (lo < hi) emit(lo, hi);
  }
}

// The spans of a row, the cell comparison sized at compile time for the
// usual depths.
template <typename Emit>
void ForEachOpaqueSpan(const BlitRow& b, bool whole, Emit emit) {
  switch (b.depth) {
    case 1: return whole ? ForEachOpaqueRunOf<1>(b, emit) : ForEachOpaqueSpanOf<1>(b, emit);
    case 2: return whole ? ForEachOpaqueRunOf<2>(b, emit) : ForEachOpaqueSpanOf<2>(b, emit);
    case 4: return whole ? ForEachOpaqueRunOf<4>(b, emit) : ForEachOpaqueSpanOf<4>(b, emit);
    default: return whole ? ForEachOpaqueRunOf<0>(b, emit) : ForEachOpaqueSpanOf<0>(b, emit);
  }
}

using BlitRowFn = void (*)(const BlitRow&, uint8_t*);

BlitRowFn PickBlitRow(int depth, bool whole) {
  switch (depth) {
    case 1: return whole ? DrawBlitRowWhole<1> : DrawBlitRow<1>;
    case 2: return whole ? DrawBlitRowWhole<2> : DrawBlitRow<2>;
    case 4: return whole ? DrawBlitRowWhole<4> : DrawBlitRow<4>;
    default: return whole ? DrawBlitRowWhole<0> : DrawBlitRow<0>;
  }
}

}  // namespace

CBArray::~CBArray() { FreeData(); }

void CBArray::FreeData() {
  delete[] data;
  data = nullptr;
}

uint64_t CBArray::ByteSize(int64_t w, int64_t h, int64_t d) {
  if (w < 1 || h < 1 || d < 1) return 0;
  if (w > static_cast<int64_t>(kMaxBytes) || h > static_cast<int64_t>(kMaxBytes) || d > static_cast<int64_t>(kMaxBytes))
    return 0;
  uint64_t size = static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
  if (size > kMaxBytes) return 0;
  size *= static_cast<uint64_t>(d);
  return size > kMaxBytes ? 0 : size;
}

// ---- set-up and access -------------------------------------------------------

int CBArray::SetDims(int w, int h, int d) {
  if (w < 1 || h < 1 || d < 1) return 0;
  width = w;
  height = h;
  depth = d;
  return 1;
}

int CBArray::Alloc() {
  if (data) return 0;
  uint64_t size = GetByteSize();
  if (size == 0) return 0;
  // Zeroed, so that a fresh picture never shows stale memory.
  data = new (std::nothrow) uint8_t[size]();
  return data ? 1 : 0;
}

int CBArray::Init(int w, int h, int d) {
  if (!SetDims(w, h, d)) return 0;
  return Alloc();
}

int CBArray::Attach(uint8_t* buffer) {
  if (data || !buffer) return 0;
  data = buffer;
  return 1;
}

int CBArray::Detach() {
  data = nullptr;
  width = 0;
  height = 0;
  return 1;
}

int CBArray::SetBytes(const uint8_t* raw) {
  if (!raw) return 0;
  if (!data && !Alloc()) return 0;
  uint64_t size = GetByteSize();
  if (size == 0) return 0;
  std::memcpy(data, raw, size);
  return 1;
}

int CBArray::Copy(const CBArray* source) {
  if (!source || !source->data || data) return 0;
  uint64_t size = source->GetByteSize();
  if (size == 0) return 0;
  width = source->width;
  height = source->height;
  depth = source->depth;
  if (!Alloc()) return 0;
  std::memcpy(data, source->data, size);
  return 1;
}

int CBArray::GetDims(int* w, int* h, int* d) const {
  if (w) *w = width;
  if (h) *h = height;
  if (d) *d = depth;
  return 1;
}

int CBArray::GetData(uint8_t** out) const {
  if (!out) return 0;
  *out = data;
  return 1;
}

int CBArray::Fill(uint8_t byte) {
  uint64_t size = GetByteSize();
  if (!data || size == 0) return 0;
  std::memset(data, byte, size);
  return 1;
}

int CBArray::FillPattern(const uint8_t* pattern, int length) {
  uint64_t size = GetByteSize();
  if (!pattern || length < 1 || !data || size == 0) return 0;
  for (uint64_t at = 0; at < size; at += static_cast<uint64_t>(length)) {
    uint64_t n = std::min<uint64_t>(static_cast<uint64_t>(length), size - at);
    std::memcpy(data + at, pattern, n);
  }
  return 1;
}

int CBArray::SetPixel(const uint8_t* pixel, int x, int y) {
  if (!pixel || !data || !Inside(x, y)) return 0;
  std::memcpy(Cell(x, y), pixel, depth);
  return 1;
}

int CBArray::GetPixel(uint8_t* out, int x, int y) const {
  if (!out || !data || !Inside(x, y)) return 0;
  std::memcpy(out, Cell(x, y), depth);
  return 1;
}

int CBArray::ReplaceColor(const uint8_t* from, const uint8_t* to) {
  if (!from || !to || !data) return 0;
  uint64_t size = GetByteSize();
  if (depth == 4) {
    // Whole 32-bit pixels at a time: the common case of the frame sets.
    uint32_t a = 0, b = 0;
    std::memcpy(&a, from, 4);
    std::memcpy(&b, to, 4);
    // Branch-free blocks of 8 pixels of a fixed count, which the compiler
    // runs as whole vectors; then the pixels left over.
    const uint64_t pixels = size / 4;
    uint64_t i = 0;
    for (; i + 8 <= pixels; i += 8) {
      uint32_t block[8];
      std::memcpy(block, data + 4 * i, sizeof block);
      for (uint32_t& p : block) p = p == a ? b : p;
      std::memcpy(data + 4 * i, block, sizeof block);
    }
    for (; i < pixels; ++i) {
      uint32_t p;
      std::memcpy(&p, data + 4 * i, 4);
      if (p == a) std::memcpy(data + 4 * i, &b, 4);
    }
    return 1;
  }
  for (uint64_t at = 0; at < size; at += depth)
    if (std::memcmp(data + at, from, depth) == 0) std::memcpy(data + at, to, depth);
  return 1;
}

int CBArray::CopyTransparent(const uint8_t* raw, const uint8_t* colour) {
  if (!raw || !colour || !data) return 0;
  uint64_t size = GetByteSize();
  for (uint64_t at = 0; at < size; at += depth)
    if (std::memcmp(raw + at, colour, depth) != 0) std::memcpy(data + at, raw + at, depth);
  return 1;
}

// ---- drawing -----------------------------------------------------------------

void CBArray::Put(const uint8_t* pixel, int x, int y) {
  if (!Inside(x, y)) return;
  if (depth == 4)
    std::memcpy(Cell(x, y), pixel, 4);
  else
    std::memcpy(Cell(x, y), pixel, depth);
}

bool CBArray::Equals(int x, int y, const uint8_t* colour) const { return std::memcmp(Cell(x, y), colour, depth) == 0; }

void CBArray::LineLoop(const uint8_t* pixel, int x1, int y1, int x2, int y2, double rounding, double shift) {
  const bool steep = std::abs(x2 - x1) < std::abs(y2 - y1);
  int major1 = steep ? y1 : x1, minor1 = steep ? x1 : y1;
  int major2 = steep ? y2 : x2, minor2 = steep ? x2 : y2;
  if (major2 < major1) {
    std::swap(major1, major2);
    std::swap(minor1, minor2);
  }
  const double slope = major2 == major1 ? 0.0 : static_cast<double>(minor2 - minor1) / (major2 - major1);
  // The shifted lines move every minor value by slope * offset, taken at
  // single precision as the vector renderer's figures expect.
  const double term = (shift != 0.0 ? static_cast<double>(static_cast<float>(slope * shift)) : 0.0) + rounding;
  double minor = minor1;
  for (int major = major1; major <= major2; ++major) {
    int64_t m = TruncPos(minor + term);
    if (m >= -1 && m <= (steep ? width : height)) {
      int v = static_cast<int>(m);
      if (steep)
        Put(pixel, v, major);
      else
        Put(pixel, major, v);
    }
    minor += slope;
  }
}

int CBArray::DrawLine(const uint8_t* pixel, int x1, int y1, int x2, int y2) {
  return DrawLineTrunc(pixel, x1, y1, x2, y2, 0);
}

int CBArray::DrawLineTrunc(const uint8_t* pixel, int x1, int y1, int x2, int y2, int mode) {
  if (!pixel || !data || !Inside(x1, y1) || !Inside(x2, y2)) return 0;
  LineLoop(pixel, x1, y1, x2, y2, mode == 1 ? 0.0 : 0.5, 0.0);
  return 1;
}

int CBArray::DrawLineShifted(const uint8_t* pixel, int x1, int y1, int x2, int y2, int mode, double offset) {
  if (!pixel || !data || !Inside(x1, y1) || !Inside(x2, y2)) return 0;
  if (!std::isfinite(offset)) return 0;
  LineLoop(pixel, x1, y1, x2, y2, mode == 1 ? 0.0 : 0.5, offset);
  return 1;
}

int CBArray::DrawHLine(const uint8_t* pixel, int x1, int x2, int y) {
  if (!pixel || !data || !Inside(x1, y) || !Inside(x2, y)) return 0;
  for (int x = x1; x <= x2; ++x) std::memcpy(Cell(x, y), pixel, depth);
  return 1;
}

int CBArray::DrawVLine(const uint8_t* pixel, int x, int y1, int y2) {
  if (!pixel || !data || !Inside(x, y1) || !Inside(x, y2)) return 0;
  for (int y = y1; y <= y2; ++y) std::memcpy(Cell(x, y), pixel, depth);
  return 1;
}

int CBArray::FillBox(const uint8_t* pixel, int x1, int y1, int x2, int y2) {
  if (!pixel || !data || !Inside(x1, y1) || !Inside(x2, y2)) return 0;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (depth == 4) {
    uint32_t paint = 0;
    std::memcpy(&paint, pixel, 4);
    for (int y = y1; y <= y2; ++y) {
      uint8_t* cell = Cell(x1, y);
      for (int x = x1; x <= x2; ++x, cell += 4) std::memcpy(cell, &paint, 4);
    }
    return 1;
  }
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) std::memcpy(Cell(x, y), pixel, depth);
  return 1;
}

void CBArray::WalkFill(const uint8_t* pixel, const uint8_t* border, int x, int y, int dx, int dy) {
  // The cells from (x, y) to the picture's edge, not counting (x, y) itself.
  const int64_t steps = dx > 0 ? width - 1 - x : dx < 0 ? x : dy > 0 ? height - 1 - y : y;
  const int64_t stride = (static_cast<int64_t>(dy) * width + dx) * depth;
  uint8_t* cell = Cell(x, y);
  if (depth == 4) {
    // The common 32-bit picture: whole cells compared and written as words,
    // which the first-person view's fills spend most of their time on.
    uint32_t paint = 0, stop = 0;
    std::memcpy(&paint, pixel, 4);
    std::memcpy(&stop, border, 4);
    for (int64_t i = 0; i < steps; ++i) {
      cell += stride;
      uint32_t here = 0;
      std::memcpy(&here, cell, 4);
      if (here == stop) break;
      std::memcpy(cell, &paint, 4);
    }
    return;
  }
  for (int64_t i = 0; i < steps; ++i) {
    cell += stride;
    if (std::memcmp(cell, border, depth) == 0) break;
    std::memcpy(cell, pixel, depth);
  }
}

int CBArray::VFillFromLine(const uint8_t* pixel, const uint8_t* border, int x1, int y1, int x2, int y2, int up,
                           int mode) {
  if (!pixel || !border || !data || !Inside(x1, y1) || !Inside(x2, y2)) return 0;
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const double slope = x1 == x2 ? 0.0 : static_cast<double>(y2 - y1) / (x2 - x1);
  const double rounding = mode == 1 ? 0.0 : 0.5;
  double y = y1;
  if (depth == 4) {
    // Each column's walk reads and writes only its own column, so the walks
    // of a run of neighbouring columns are done together row by row (the
    // picture's memory order), which gives the same cells as walking one
    // column at a time.
    int rows[kFillChunk];
    int first = 0, count = 0;
    for (int x = x1; x <= x2; ++x, y += slope) {
      int64_t row = TruncPos(y + rounding);
      if (row < 0 || row >= height) continue;
      if (count == kFillChunk || (count > 0 && x != first + count)) {
        WalkColumns(pixel, border, first, rows, count, up ? -1 : 1);
        count = 0;
      }
      if (count == 0) first = x;
      rows[count++] = static_cast<int>(row);
    }
    if (count > 0) WalkColumns(pixel, border, first, rows, count, up ? -1 : 1);
    return 1;
  }
  for (int x = x1; x <= x2; ++x, y += slope) {
    int64_t row = TruncPos(y + rounding);
    if (row < 0 || row >= height) continue;
    int r = static_cast<int>(row);
    std::memcpy(Cell(x, r), pixel, depth);
    WalkFill(pixel, border, x, r, 0, up ? -1 : 1);
  }
  return 1;
}

void CBArray::WalkColumns(const uint8_t* pixel, const uint8_t* border, int x0, const int* rows, int count, int dy) {
  uint32_t paint = 0, stop = 0;
  std::memcpy(&paint, pixel, 4);
  std::memcpy(&stop, border, 4);
  for (int i = 0; i < count; ++i) std::memcpy(Cell(x0 + i, rows[i]), &paint, 4);
  // A straight line's rows run one way along it; anything else is walked
  // column by column.
  const bool ascending = rows[count - 1] >= rows[0];
  for (int i = 1; i < count; ++i) {
    if (ascending ? rows[i] < rows[i - 1] : rows[i] > rows[i - 1]) {
      for (int j = 0; j < count; ++j) WalkFill(pixel, border, x0 + j, rows[j], 0, dy);
      return;
    }
  }
  // The walk reaches the columns from the first one on (prefix) or from the
  // last one back; `reached` bounds the columns it has reached, [lo, hi) are
  // those not stopped yet.
  const bool prefix = ascending == (dy > 0);
  uint8_t stopped[kFillChunk];
  std::memset(stopped, 0, static_cast<size_t>(count));
  auto past = [&](int i, int y) { return (y - rows[i]) * dy > 0; };
  int lo = 0, hi = count, reached = prefix ? 0 : count;
  const int64_t rowBytes = static_cast<int64_t>(width) * 4;
  for (int y = (prefix ? rows[0] : rows[count - 1]) + dy; y >= 0 && y < height;) {
    int a = lo, b = hi;
    if (prefix) {
      while (reached < count && past(reached, y)) ++reached;
      b = std::min(hi, reached);
    } else {
      while (reached > 0 && past(reached - 1, y)) --reached;
      a = std::max(lo, reached);
    }
    if (a >= b) {
      // No running column has been reached yet: on to the next start row.
      y = (prefix ? rows[lo] : rows[hi - 1]) + dy;
      continue;
    }
    uint8_t* row = data + rowBytes * y + static_cast<int64_t>(x0) * 4;
    for (int i = a; i < b; ++i) {
      if (stopped[i]) continue;
      uint8_t* cell = row + static_cast<int64_t>(i) * 4;
      uint32_t here = 0;
      std::memcpy(&here, cell, 4);
      if (here == stop)
        stopped[i] = 1;
      else
        std::memcpy(cell, &paint, 4);
    }
    while (lo < hi && stopped[lo]) ++lo;
    while (hi > lo && stopped[hi - 1]) --hi;
    if (lo >= hi) break;
    y += dy;
  }
}

int CBArray::HFillFromLine(const uint8_t* pixel, const uint8_t* border, int x1, int y1, int x2, int y2, int left,
                           int mode) {
  if (!pixel || !border || !data || !Inside(x1, y1) || !Inside(x2, y2)) return 0;
  if (y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const double slope = y1 == y2 ? 0.0 : static_cast<double>(x2 - x1) / (y2 - y1);
  const double rounding = mode == 1 ? 0.0 : 0.5;
  double x = x1;
  for (int y = y1; y <= y2; ++y, x += slope) {
    int64_t column = TruncPos(x + rounding);
    if (column < 0 || column >= width) continue;
    int c = static_cast<int>(column);
    std::memcpy(Cell(c, y), pixel, depth);
    WalkFill(pixel, border, c, y, left ? -1 : 1, 0);
  }
  return 1;
}

int CBArray::HFillFromVLine(const uint8_t* pixel, const uint8_t* border, int x, int y1, int y2, int direction) {
  if (!pixel || !border || !data || !Inside(x, y1) || !Inside(x, y2)) return 0;
  if (y1 > y2) std::swap(y1, y2);
  auto pass = [&](int dx) {
    for (int y = y1; y <= y2; ++y) {
      std::memcpy(Cell(x, y), pixel, depth);
      WalkFill(pixel, border, x, y, dx, 0);
    }
  };
  if (direction == 0) {
    pass(1);
  } else if (direction == 2) {
    pass(1);
    pass(-1);
  } else {
    pass(-1);
  }
  return 1;
}

namespace {
// The dotted-box selection: index i is drawn when it is at or past `start`
// and the counter (starting at `skip`) has reached `skip`.
struct PatCounter {
  int skip, start, counter;
  PatCounter(int skipIn, int startIn) : skip(skipIn), start(startIn), counter(skipIn) {}
  bool Take(int index) {
    if (index < start) return false;
    if (counter >= skip) {
      counter = 0;
      return true;
    }
    ++counter;
    return false;
  }
};
}  // namespace

int CBArray::DrawPatBox(int x, int y, int w, int h, const uint8_t* pixel, uint8_t xSkip, uint8_t ySkip, uint8_t xStart,
                        uint8_t yStart) {
  if (!pixel || !data || !Inside(x, y) || w < 0 || h < 0) return 0;
  if (static_cast<int64_t>(x) + w - 1 >= width || static_cast<int64_t>(y) + h - 1 >= height) return 0;
  PatCounter rows(ySkip, yStart);
  for (int r = 0; r < h; ++r) {
    if (!rows.Take(r)) continue;
    PatCounter columns(xSkip, xStart);
    for (int c = 0; c < w; ++c)
      if (columns.Take(c)) std::memcpy(Cell(x + c, y + r), pixel, depth);
  }
  return 1;
}

int CBArray::DrawPatBoxScaled(int x, int y, int w, int h, const uint8_t* pixel, uint8_t xSkip, uint8_t ySkip,
                              uint8_t xStart, uint8_t yStart, double scaleX, double scaleY) {
  if (!pixel || !data || !Inside(x, y) || w < 0 || h < 0) return 0;
  if (!std::isfinite(scaleX) || !std::isfinite(scaleY)) return 0;
  if (!(w * scaleX + x - 1 < width) || !(h * scaleY + y - 1 < height)) return 0;
  const int bx = BlockSize(scaleX, width), by = BlockSize(scaleY, height);
  PatCounter rows(ySkip, yStart);
  for (int r = 0; r < h; ++r) {
    if (!rows.Take(r)) continue;
    const int64_t top = y + TruncPos(r * scaleY);
    PatCounter columns(xSkip, xStart);
    for (int c = 0; c < w; ++c) {
      if (!columns.Take(c)) continue;
      const int64_t left = x + TruncPos(c * scaleX);
      // A negative scale walks the dots off the picture; clip block by block.
      for (int64_t ty = std::max<int64_t>(top, 0); ty < std::min<int64_t>(top + by, height); ++ty)
        for (int64_t tx = std::max<int64_t>(left, 0); tx < std::min<int64_t>(left + bx, width); ++tx)
          std::memcpy(Cell(static_cast<int>(tx), static_cast<int>(ty)), pixel, depth);
    }
  }
  return 1;
}

// ---- blits -------------------------------------------------------------------

int CBArray::DrawImageScaled(const CBArray* source, int x, int y, double scaleX, double scaleY,
                             const uint8_t* transparent) {
  return DrawImageScaledRev(source, x, y, scaleX, scaleY, transparent, 0);
}

int CBArray::DrawImageScaledRev(const CBArray* source, int x, int y, double scaleX, double scaleY,
                                const uint8_t* transparent, int reverse) {
  if (!source || !source->data || source->depth != depth || !data) return 0;
  if (!std::isfinite(scaleX) || !std::isfinite(scaleY)) return 0;
  const int bx = BlockSize(scaleX, width), by = BlockSize(scaleY, height);
  // Every target row of a block gets the same cells, so only the first is
  // drawn cell by cell and the others copy from it: with a whole-number
  // scale and no transparent colour the blocks of a row touch, and one copy
  // of the whole span does; otherwise the spans the row wrote are copied.
  const bool whole = scaleX == bx && scaleX >= 1.0;
  const BlitRowFn drawRow = PickBlitRow(depth, whole);
  const int64_t rowBytes = static_cast<int64_t>(width) * depth;
  BlitRow b{nullptr, source->width, reverse, x, scaleX, bx, width, depth, transparent};
  int64_t spanLo = std::max<int64_t>(x, 0);
  int64_t spanHi = std::min<int64_t>(static_cast<int64_t>(x) + static_cast<int64_t>(source->width) * bx, width);
  for (int r = 0; r < source->height; ++r) {
    const int64_t top = y + TruncPos(r * scaleY);
    const int64_t lo = std::max<int64_t>(top, 0);
    const int64_t hi = std::min<int64_t>(top + by, height);
    if (lo >= hi) continue;
    b.source = source->data + static_cast<int64_t>(r) * source->width * depth;
    uint8_t* first = data + lo * rowBytes;
    drawRow(b, first);
    if (hi - lo < 2) continue;
    if (whole && !transparent) {
      if (spanLo < spanHi)
        for (int64_t ty = lo + 1; ty < hi; ++ty)
          std::memcpy(data + ty * rowBytes + spanLo * depth, first + spanLo * depth, (spanHi - spanLo) * depth);
      continue;
    }
    // Holes of the transparent colour (or blocks that do not meet) keep what
    // the target had: only the written spans are copied down.
    ForEachOpaqueSpan(b, whole, [&](int64_t from, int64_t to) {
      for (int64_t ty = lo + 1; ty < hi; ++ty)
        std::memcpy(data + ty * rowBytes + from * depth, first + from * depth, (to - from) * depth);
    });
  }
  return 1;
}

int CBArray::CopyRect(const CBArray* source, int dstX, int dstY, int sx1, int sy1, int sx2, int sy2) {
  if (!source || !source->data || source->depth != depth || !data) return 0;
  if (!Inside(dstX, dstY)) return 0;
  if (sx1 > sx2) std::swap(sx1, sx2);
  if (sy1 > sy2) std::swap(sy1, sy2);
  if (!source->Inside(sx1, sy1) || !source->Inside(sx2, sy2)) return 0;
  const int columns = std::min(sx2 - sx1 + 1, width - dstX);
  const int rows = std::min(sy2 - sy1 + 1, height - dstY);
  const size_t bytes = static_cast<size_t>(columns) * depth;
  // Copying within one picture: walk the rows so that none is read after it
  // was overwritten.
  if (source == this && dstY > sy1) {
    for (int r = rows - 1; r >= 0; --r) std::memmove(Cell(dstX, dstY + r), source->Cell(sx1, sy1 + r), bytes);
  } else {
    for (int r = 0; r < rows; ++r) std::memmove(Cell(dstX, dstY + r), source->Cell(sx1, sy1 + r), bytes);
  }
  return 1;
}

// ---- reorientation -------------------------------------------------------------

int CBArray::Mirror(int type) {
  if (type < 1 || type > 7) {
    PrintMessage("ERROR (CBArray::Mirror): Invalid mirror type %d", type);
    return 0;
  }
  const uint64_t size = GetByteSize();
  if (!data || size == 0) {
    PrintMessage("ERROR (CBArray::Mirror): No image data");
    return 0;
  }
  const bool transposes = type == 1 || type == 3 || type == 5 || type == 7;
  if (transposes && width != height) {
    // The new cell would be read from outside the old rows; keep the picture.
    PrintMessage("ERROR (CBArray::Mirror): Type %d needs a square picture (%d x %d)", type, width, height);
    return 0;
  }
  uint8_t* temp = new (std::nothrow) uint8_t[size]();
  if (!temp) {
    PrintMessage("ERROR (CBArray::Mirror): Could not allocate temp array");
    return 0;
  }
  const int w = width, h = height;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int ox = x, oy = y;
      switch (type) {
        case 1:
          ox = y;
          oy = x;
          break;
        case 2:
          ox = w - 1 - x;
          oy = y;
          break;
        case 3:
          ox = w - 1 - y;
          oy = x;
          break;
        case 4:
          ox = x;
          oy = h - 1 - y;
          break;
        case 5:
          ox = y;
          oy = h - 1 - x;
          break;
        case 6:
          ox = w - 1 - x;
          oy = h - 1 - y;
          break;
        case 7:
          ox = w - 1 - y;
          oy = h - 1 - x;
          break;
      }
      std::memcpy(temp + (static_cast<int64_t>(w) * y + x) * depth, Cell(ox, oy), depth);
    }
  }
  std::memcpy(data, temp, size);
  delete[] temp;
  return 1;
}
