// Vector frames: the element kinds and records of a frame, and the free, copy and edit routines of frames and frame
// sets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "framework/lists/block_pool.h"

class CBArray;
class CVPIList;
class CVPTList;

// A vector frame is a CVPTList of element records, each slot tagged with its
// kind; a vector-frame set is a CVPIList of frames keyed by frame ID. The set
// owns its frames, a frame its records, an IMAGE element its CBArray.
enum VFElementKind : uint16_t {
  kVFLine = 1,
  kVFImage = 2,
  kVFImageRef = 3,
  kVFVFill = 4,
  kVFHFill = 5,
  kVFHFillFVL = 6,
  kVFBox = 7,
  kVFFrame = 8,
  kVFColor = 9,
  kVFRev = 10,
  kVFScale = 11,
  kVFOffset = 12,
  kVFRA = 13,
  kVFRA2 = 14,
  kVFType = 15,
  kVFCScale = 16,
  kVFCEnd = 17,
  kVFCElse = 18,
  kVFPixels = 19,
  kVFCLine = 20,
  kVFPPatBox = 21,
  kVFDbgOn = 22,
  kVFDbg = 23,
  kVFTest = 24,
};
constexpr uint16_t kVFLastKind = kVFTest;

// Mirror bits of a REV element.
enum : uint8_t { kVFRevX1 = 1, kVFRevY1 = 2, kVFRevX2 = 4, kVFRevY2 = 8 };
// Flag bits of a PPATBOX element.
enum : uint8_t { kVFPatBoxFast = 1 };

// The kinds without a record (CEND, CELSE, DBGON, DBG, TEST) hold this
// marker in place of a pointer; it is never freed or read.
void* VFMarker();
bool VFKindHasRecord(uint16_t kind);

// The records a set holds most of (lines, fills, boxes, colours, scales) are
// made by the thousand when a set is read, so they come from pools of blocks;
// each is still made with new and freed with delete.

// LINE, VFILL, HFILL, BOX. Coordinates are signed.
struct CVFCoords {
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;

  static void* operator new(size_t size) { return PooledNew<CVFCoords>(size); }
  static void* operator new(size_t size, const std::nothrow_t& tag) noexcept { return PooledNew<CVFCoords>(size, tag); }
  static void operator delete(void* p, size_t size) noexcept { PooledDelete<CVFCoords>(p, size); }
};
// IMAGEREF (frame ID, 1-based element position) and OFFSET (x, y, read as
// signed by the renderer).
struct CWordPair {
  uint16_t x = 0, y = 0;
};
// HFILLFVL: direction 1 left, 2 both ways, any other value right.
struct CVFFillSpec {
  int16_t x = 0, y1 = 0, y2 = 0;
  uint8_t direction = 0;
};
struct CColorRGB {
  uint8_t red = 0, green = 0, blue = 0;

  static void* operator new(size_t size) { return PooledNew<CColorRGB>(size); }
  static void* operator new(size_t size, const std::nothrow_t& tag) noexcept { return PooledNew<CColorRGB>(size, tag); }
  static void operator delete(void* p, size_t size) noexcept { PooledDelete<CColorRGB>(p, size); }
};
// SCALE, RA, RA2, CSCALE.
struct CVFScalePair {
  float x = 1.0f, y = 1.0f;

  static void* operator new(size_t size) { return PooledNew<CVFScalePair>(size); }
  static void* operator new(size_t size, const std::nothrow_t& tag) noexcept {
    return PooledNew<CVFScalePair>(size, tag);
  }
  static void operator delete(void* p, size_t size) noexcept { PooledDelete<CVFScalePair>(p, size); }
};
// PIXELS: count values (twice the number of points), x, y pairs.
struct CVFPixelList {
  int32_t count = 0;
  int16_t* values = nullptr;  // owned (new[])
  CVFPixelList() = default;
  ~CVFPixelList() { delete[] values; }
  CVFPixelList(const CVFPixelList&) = delete;
  CVFPixelList& operator=(const CVFPixelList&) = delete;
};
// CLINE: truncate mode 0 round, 1 truncate; shift of the line.
struct CVFCLineSpec {
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint8_t truncate = 0;
  float shift = 0.0f;
};
struct CVFPatBoxSpec {
  uint8_t flags = 0;
  uint16_t width = 0, height = 0;
  uint8_t xSkip = 0, ySkip = 0, xStart = 0, yStart = 0;
};

// Deletes one element record by its kind (nothing for the marker kinds or an
// unknown kind's null).
void DeleteVFElement(uint16_t kind, void* record);

// Deletes every element record of the frame, then the frame; null is ignored.
void FreeVFrame(CVPTList* frame);
// FreeVFrame on every frame of the set, then the set; null is ignored.
void FreeVFrameSet(CVPIList* set);
// Takes the frame of the ID out of the set and frees it; 0 for a null set,
// ID 0 or an ID no frame has.
int RemoveVFrame(CVPIList* set, uint16_t frameID);
// Deep copy into an empty frame: as many slots as the source, each element in
// the next free slot. 0 with its message when the destination already has
// slots, when its slots cannot be made or an element cannot be copied (the
// partial copy is left for the caller to free).
int InitByCopyVFrame(const CVPTList* source, CVPTList* destination);
// Every COLOR element equal to the old colour becomes the new one.
int ReplaceVFColor(CVPTList* frame, const CColorRGB* oldColor, const CColorRGB* newColor);
// The image of the n-th IMAGE element (n below 1 counts as 1), null when the
// frame has fewer; a null frame is reported.
CBArray* GetVFrameImage(const CVPTList* frame, int n);
