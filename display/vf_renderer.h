// CVFRenderer: draws vector frames into a CBArray image with a placement (origin, frame scale) and a drawing style.
#pragma once

#include <cstdint>

#include "framework/lists/vpi_index.h"

class CBArray;
class CVPIList;
class CVPTList;
struct CVFPixelList;

// Frame coordinates map to target pixels as trunc(coordinate x total scale +
// total offset), single-precision throughout; a mirrored coordinate is then
// reflected in the target (width - X - 1). The renderer writes no pixel
// outside its target: a mapped coordinate that is not finite or leaves the
// int range fails its element, and PIXELS blocks are clipped at the edges.
// Drawing allocates nothing.
class CVFRenderer {
 public:
  CBArray* target = nullptr;
  uint8_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t depth = 0;
  uint8_t colour[4] = {};       // packed pixel: blue, green, red, 0
  uint8_t transparent[4] = {};  // skipped when images are drawn
  int32_t originX = 0, originY = 0;
  float frameScaleX = 1.0f, frameScaleY = 1.0f;
  int32_t offsetX = 0, offsetY = 0;
  float elementScaleX = 1.0f, elementScaleY = 1.0f;
  uint8_t mirrorX1 = 0, mirrorX2 = 0, mirrorY1 = 0, mirrorY2 = 0;
  float adjustX1 = 0.0f, adjustY1 = 0.0f, adjustX2 = 0.0f, adjustY2 = 0.0f;
  uint8_t mode = 0;
  uint8_t debugNextLine = 0;
  CVPIList* frameSet = nullptr;  // not owned

  CVFRenderer();
  CVFRenderer(const CVFRenderer&) = delete;
  CVFRenderer& operator=(const CVFRenderer&) = delete;

  // 1 when the image has pixel data of 1 to 4 bytes a pixel (the colour is a
  // 4-byte pixel); otherwise 0 and nothing is drawn until another target.
  int SetTarget(CBArray* image);
  int SetVFrameSet(CVPIList* set);
  int Reset();
  int ResetPlacement();
  int ResetStyle();

  // Draws the frame with its origin at (x, y); 0 for a null frame, at depth
  // 32 or more, or when an element fails (what was drawn stays).
  int DrawVFrame(const CVPTList* frame, int32_t x, int32_t y, float scaleX, float scaleY, uint8_t depth = 0);
  // The frame of the ID in the frame set at depth 0; 0 when there is none.
  int DrawVFrameByID(uint16_t frameID, int32_t x, int32_t y, float scaleX, float scaleY);

  // Maps four coordinates in place (LINE, VFILL, HFILL, BOX, CLINE); 0 for a
  // null pointer or a coordinate that leaves the int range.
  int TransformPoints(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) const;
  // Where IMAGE, IMAGEREF, PIXELS and PPATBOX elements are placed.
  int GetElementPos(int32_t* x, int32_t* y) const;
  int DrawPixels(const CVFPixelList* list);

 private:
  // The frame of an ID through the index kept beside the set.
  const CVPTList* FindFrame(uint16_t frameID);
  int RunElement(const CVPTList* frame, int32_t pos, int32_t x, int32_t y, float scaleX, float scaleY, uint8_t depth,
                 uint8_t* state);
  int DrawImage(const CBArray* image);
  void PrintLineDebug(int32_t pos, const int32_t* raw, const int32_t* mapped) const;
  void PrintStateDump(int32_t pos, int32_t x, int32_t y) const;

  CVPIIndex frameIndex_;
};
