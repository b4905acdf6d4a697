// CBArray: the engine's picture and grid type, a rectangle of cells `depth` bytes wide.
#pragma once

#include <cstdint>

// Cell (x, y) starts at byte (width * y + x) * depth; rows follow each other
// from row 0 without padding. A 4-byte cell holds blue, green, red and 0.
// The object owns `data` (allocated with new uint8_t[]) unless it was handed
// over with Detach; a buffer given with Attach must come from new uint8_t[]
// as well.
class CBArray {
 public:
  uint8_t* data = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t depth = 0;

  CBArray() = default;
  ~CBArray();
  CBArray(const CBArray&) = delete;
  CBArray& operator=(const CBArray&) = delete;

  // Byte size of a width x height x depth buffer, 0 when a dimension is below
  // 1 or the size exceeds the largest picture the engine handles (2^31 bytes).
  static uint64_t ByteSize(int64_t width, int64_t height, int64_t depth);
  uint64_t GetByteSize() const { return ByteSize(width, height, depth); }

  // ---- set-up and access (1 done, 0 failure) ----
  int SetDims(int width, int height, int depth);
  int Alloc();  // the buffer is zeroed
  int Init(int width, int height, int depth);
  int Attach(uint8_t* buffer);
  int Detach();
  int SetBytes(const uint8_t* raw);
  int Copy(const CBArray* source);
  int GetDims(int* width, int* height, int* depth) const;
  int GetData(uint8_t** data) const;
  int Fill(uint8_t byte);
  int FillPattern(const uint8_t* pattern, int length);
  int SetPixel(const uint8_t* pixel, int x, int y);
  int GetPixel(uint8_t* out, int x, int y) const;
  int ReplaceColor(const uint8_t* from, const uint8_t* to);
  int CopyTransparent(const uint8_t* raw, const uint8_t* colour);

  // ---- drawing; every named coordinate must lie inside the picture ----
  int DrawLine(const uint8_t* pixel, int x1, int y1, int x2, int y2);
  int DrawLineTrunc(const uint8_t* pixel, int x1, int y1, int x2, int y2, int mode);
  int DrawLineShifted(const uint8_t* pixel, int x1, int y1, int x2, int y2, int mode, double offset);
  int DrawHLine(const uint8_t* pixel, int x1, int x2, int y);
  int DrawVLine(const uint8_t* pixel, int x, int y1, int y2);
  int FillBox(const uint8_t* pixel, int x1, int y1, int x2, int y2);
  int VFillFromLine(const uint8_t* pixel, const uint8_t* border, int x1, int y1, int x2, int y2, int up, int mode);
  int HFillFromLine(const uint8_t* pixel, const uint8_t* border, int x1, int y1, int x2, int y2, int left, int mode);
  int HFillFromVLine(const uint8_t* pixel, const uint8_t* border, int x, int y1, int y2, int direction);
  int DrawPatBox(int x, int y, int w, int h, const uint8_t* pixel, uint8_t xSkip, uint8_t ySkip, uint8_t xStart,
                 uint8_t yStart);
  int DrawPatBoxScaled(int x, int y, int w, int h, const uint8_t* pixel, uint8_t xSkip, uint8_t ySkip, uint8_t xStart,
                       uint8_t yStart, double scaleX, double scaleY);

  // ---- blits (same depth; the source must have data); clipped to the target ----
  int DrawImageScaled(const CBArray* source, int x, int y, double scaleX, double scaleY, const uint8_t* transparent);
  int DrawImageScaledRev(const CBArray* source, int x, int y, double scaleX, double scaleY, const uint8_t* transparent,
                         int reverse);
  int CopyRect(const CBArray* source, int dstX, int dstY, int sx1, int sy1, int sx2, int sy2);

  // ---- reorientation and the byte image file ----
  int Mirror(int type);
  int Save(const char* path) const;
  int Load(const char* path);

 private:
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint8_t* Cell(int x, int y) const {
    return data + (static_cast<int64_t>(width) * y + x) * static_cast<int64_t>(depth);
  }
  void Put(const uint8_t* pixel, int x, int y);
  bool Equals(int x, int y, const uint8_t* colour) const;
  void LineLoop(const uint8_t* pixel, int x1, int y1, int x2, int y2, double rounding, double shift);
  void WalkFill(const uint8_t* pixel, const uint8_t* border, int x, int y, int dx, int dy);
  // The walks of a vertical fill from `count` neighbouring columns from x0
  // on, rows[i] the row of column x0 + i's line cell.
  static constexpr int kFillChunk = 512;
  void WalkColumns(const uint8_t* pixel, const uint8_t* border, int x0, const int* rows, int count, int dy);
  void FreeData();
};
