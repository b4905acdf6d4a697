// CVFRenderer: the element walk with its scale condition, point mapping, nested frames, pixel lists and debug output.
#include "display/vf_renderer.h"

#include <cmath>
#include <cstring>

#include "display/v_frame.h"
#include "framework/lists/b_array.h"
#include "framework/lists/vpi_list.h"
#include "framework/lists/vpt_list.h"
#include "framework/media/colors.h"
#include "framework/text/messages.h"

namespace {

// Draws a frame, which is a list of elements, into a target image by walking the list from
// position 1. Style elements change fields such as colour, offset, scale and mirroring, which stay
// in force for the elements after them; drawing elements map their points through these fields.
// Condition elements switch a walk state that skips parts of the list. A nested frame is found by
// ID in the frame set and drawn by the same walk, down to the depth limit set here. The target
// must be set before pixels can be drawn, and the frame set before frames are looked up.
constexpr uint8_t kMaxDepth = 32;

// Condition states of the element walk.
enum : uint8_t { kDrawing = 0, kSkipToEnd = 1, kSkipElse = 2 };

// trunc of a float as a pixel coordinate; false when it is not finite or
// does not fit an int.
bool ToPixel(float value, int64_t* out) {
  // NaN would pass both comparisons below, and casting it to an integer is undefined.
  if (!std::isfinite(value)) return false;
  const float t = std::trunc(value);
  // The upper bound is 2^31 itself, excluded, because a float cannot hold 2147483647 exactly.
  if (t < -2147483648.0f || t >= 2147483648.0f) return false;
  *out = static_cast<int64_t>(t);
  return true;
}

// Mirroring and adding the origin can leave the int range again after ToPixel, so those sums stay
// in 64 bits until tested here.
bool FitsInt(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

}  // namespace

CVFRenderer::CVFRenderer() { Reset(); }

// The data pointer and sizes are cached, so this must be called again when the image's buffer or
// size changes. A refused image clears all of them, which lets the drawing code test the pixel
// pointer alone. The depth is the bytes per pixel, 1 to 4.
int CVFRenderer::SetTarget(CBArray* image) {
  target = image;
  pixels = image ? image->data : nullptr;
  width = image ? image->width : 0;
  height = image ? image->height : 0;
  depth = image ? image->depth : 0;
  if (!pixels || depth < 1 || depth > 4) {
    target = nullptr;
    pixels = nullptr;
    width = height = depth = 0;
    return 0;
  }
  return 1;
}

// The result of this early sync can be ignored because FindFrame syncs again before each lookup.
int CVFRenderer::SetVFrameSet(CVPIList* set) {
  frameSet = set;
  frameIndex_.Sync(set);
  return 1;
}

// DrawVFrame calls this first, so a colour, offset or mode set by hand beforehand does not reach
// the frame's elements.
int CVFRenderer::Reset() {
  ResetPlacement();
  ResetStyle();
  return 1;
}

int CVFRenderer::ResetPlacement() {
  originX = originY = 0;
  frameScaleX = frameScaleY = 1.0f;
  return 1;
}

// Kept apart from the placement because the walk resets only the style after a nested frame.
int CVFRenderer::ResetStyle() {
  PackRGB(colour, 255, 255, 255);
  PackRGB(transparent, 0, 0, 0);
  offsetX = offsetY = 0;
  elementScaleX = elementScaleY = 1.0f;
  mirrorX1 = mirrorX2 = mirrorY1 = mirrorY2 = 0;
  adjustX1 = adjustY1 = adjustX2 = adjustY2 = 0.0f;
  mode = 0;
  debugNextLine = 0;
  return 1;
}

// Maps two points from frame to target coordinates; the four values are written only when all of
// them fit. With x1 10, total scale 2, origin 100, offset 5 and adjustment 0.5, the sum 125.5 is
// cut to 125. The offset is not scaled here, unlike in GetElementPos.
int CVFRenderer::TransformPoints(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) const {
  if (!x1 || !y1 || !x2 || !y2) return 0;
  const float tsx = elementScaleX * frameScaleX, tsy = elementScaleY * frameScaleY;
  const float ox = static_cast<float>(originX) + static_cast<float>(offsetX);
  const float oy = static_cast<float>(originY) + static_cast<float>(offsetY);
  int64_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  if (!ToPixel(static_cast<float>(*x1) * tsx + (ox + adjustX1), &X1) ||
      !ToPixel(static_cast<float>(*y1) * tsy + (oy + adjustY1), &Y1) ||
      !ToPixel(static_cast<float>(*x2) * tsx + (ox + adjustX2), &X2) ||
      !ToPixel(static_cast<float>(*y2) * tsy + (oy + adjustY2), &Y2))
    return 0;
  // Each end has its own mirror flag, so one end of a line can be mirrored alone. In a target 320
  // wide, 125 becomes 194.
  if (mirrorX1) X1 = width - X1 - 1;
  if (mirrorY1) Y1 = height - Y1 - 1;
  if (mirrorX2) X2 = width - X2 - 1;
  if (mirrorY2) Y2 = height - Y2 - 1;
  if (!FitsInt(X1) || !FitsInt(Y1) || !FitsInt(X2) || !FitsInt(Y2)) return 0;
  *x1 = static_cast<int32_t>(X1);
  *y1 = static_cast<int32_t>(Y1);
  *x2 = static_cast<int32_t>(X2);
  *y2 = static_cast<int32_t>(Y2);
  return 1;
}

// Places images, pixel lists and pattern boxes. Here the offset is scaled by the frame: offset 5
// at scale 2 from origin 100 gives 110. The element scale and the mirror flags play no part.
int CVFRenderer::GetElementPos(int32_t* x, int32_t* y) const {
  if (!x || !y) return 0;
  int64_t ex = 0, ey = 0;
  if (!ToPixel(static_cast<float>(offsetX) * frameScaleX + adjustX1, &ex) ||
      !ToPixel(static_cast<float>(offsetY) * frameScaleY + adjustY1, &ey))
    return 0;
  ex += originX;
  ey += originY;
  if (!FitsInt(ex) || !FitsInt(ey)) return 0;
  *x = static_cast<int32_t>(ex);
  *y = static_cast<int32_t>(ey);
  return 1;
}

// The values are x, y pairs, each drawn as a block the size of one scaled pixel. A position that
// cannot be mapped ends the call with 0, but the blocks before it stay drawn.
int CVFRenderer::DrawPixels(const CVFPixelList* list) {
  if (!list || !pixels) return 0;
  if (list->count > 0 && !list->values) return 0;
  const float tsx = elementScaleX * frameScaleX, tsy = elementScaleY * frameScaleY;
  int64_t w = 0, h = 0;
  int32_t baseX = 0, baseY = 0;
  if (!ToPixel(tsx + adjustX1, &w) || !ToPixel(tsy + adjustY1, &h) || !GetElementPos(&baseX, &baseY)) return 0;
  // A scale below 1 can truncate to nothing, as 0.4 does; one pixel is kept so that the dot does
  // not vanish. A negative size is left alone and draws nothing.
  if (w == 0) w = 1;
  if (h == 0) h = 1;
  const int64_t rowBytes = static_cast<int64_t>(width) * depth;
  // Testing i + 1 leaves out a last value that has no partner.
  for (int32_t i = 0; i + 1 < list->count; i += 2) {
    int64_t px = 0, py = 0;
    if (!ToPixel(static_cast<float>(list->values[i]) * tsx + adjustX1, &px) ||
        !ToPixel(static_cast<float>(list->values[i + 1]) * tsy + adjustY1, &py))
      return 0;
    // The block is clipped to the target: only its pixels inside are written.
    const int64_t left = baseX + px, top = baseY + py;
    // Clipping is done in 64 bits, since a block's position plus its size may exceed an int. A
    // block wholly outside gives an empty range.
    const int64_t x0 = left < 0 ? 0 : left, y0 = top < 0 ? 0 : top;
    const int64_t x1 = left + w > width ? width : left + w, y1 = top + h > height ? height : top + h;
    for (int64_t y = y0; y < y1; ++y)
      for (int64_t x = x0; x < x1; ++x) memcpy(pixels + y * rowBytes + x * depth, colour, static_cast<size_t>(depth));
  }
  return 1;
}

const CVPTList* CVFRenderer::FindFrame(uint16_t frameID) {
  if (!frameSet) return nullptr;
  // The index checks the set's stamp, so frames changed since the last draw
  // are seen; without an index the set's own search answers.
  if (!frameIndex_.Sync(frameSet)) return static_cast<const CVPTList*>(frameSet->GetByID(frameID));
  return static_cast<const CVPTList*>(frameIndex_.Find(frameID));
}

int CVFRenderer::DrawVFrameByID(uint16_t frameID, int32_t x, int32_t y, float scaleX, float scaleY) {
  const CVPTList* frame = FindFrame(frameID);
  if (!frame) return 0;
  return DrawVFrame(frame, x, y, scaleX, scaleY, 0);
}

// Both scales together set the size. The mirror flags are not used; only mode 1 selects the
// reversed drawing.
int CVFRenderer::DrawImage(const CBArray* image) {
  if (!image || !target) return 0;
  int32_t x = 0, y = 0;
  if (!GetElementPos(&x, &y)) return 0;
  const double tsx = static_cast<double>(elementScaleX * frameScaleX);
  const double tsy = static_cast<double>(elementScaleY * frameScaleY);
  if (mode == 1) return target->DrawImageScaledRev(image, x, y, tsx, tsy, transparent, 1);
  return target->DrawImageScaled(image, x, y, tsx, tsy, transparent);
}

// Returns 0 as soon as one element fails, leaving what was drawn before it in the target. The
// depth test also ends a frame that contains itself: the walk at depth 32 is refused, and that
// failure passes up through all the outer walks.
int CVFRenderer::DrawVFrame(const CVPTList* frame, int32_t x, int32_t y, float scaleX, float scaleY, uint8_t depthNow) {
  if (depthNow >= kMaxDepth || !frame) return 0;
  Reset();
  // These must follow Reset, which sets the origin to 0 and the frame scale to 1.
  originX = x;
  originY = y;
  frameScaleX = scaleX;
  frameScaleY = scaleY;
  uint8_t state = kDrawing;
  for (int32_t pos = 1; pos <= frame->GetSize(); ++pos) {
    const uint16_t kind = frame->GetTag(pos);
    // Skipped elements are not run, so an inner condition is not counted: the first else or end
    // found resumes drawing. Conditions therefore do not nest.
    if (state == kSkipToEnd) {
      if (kind == kVFCEnd || kind == kVFCElse) state = kDrawing;
      continue;
    }
    // Entered from an else met while drawing. Only an end element leaves this state; without one
    // the rest of the frame is skipped.
    if (state == kSkipElse) {
      if (kind == kVFCEnd) state = kDrawing;
      continue;
    }
    // A tag outside the known kinds is passed over and does not fail the frame.
    if (kind < 1 || kind > kVFLastKind) continue;
    if (!RunElement(frame, pos, x, y, scaleX, scaleY, depthNow, &state)) return 0;
  }
  return 1;
}

// Runs one element; 0 ends the whole walk. The placement arguments are carried along so that a
// nested frame can be given the same ones.
int CVFRenderer::RunElement(const CVPTList* frame, int32_t pos, int32_t x, int32_t y, float scaleX, float scaleY,
                            uint8_t depthNow, uint8_t* state) {
  const uint16_t kind = frame->GetTag(pos);
  const void* record = frame->Get(pos);
  // The cases below read the record without testing it again.
  if (VFKindHasRecord(kind) && !record) return 0;
  switch (kind) {
    case kVFLine: {
      const auto* c = static_cast<const CVFCoords*>(record);
      // TransformPoints overwrites its arguments, so the unmapped values are kept for the debug
      // output.
      const int32_t raw[4] = {c->x1, c->y1, c->x2, c->y2};
      int32_t m[4] = {raw[0], raw[1], raw[2], raw[3]};
      if (!pixels || !TransformPoints(&m[0], &m[1], &m[2], &m[3])) return 0;
      const int drawn = mode == 1 ? target->DrawLineTrunc(colour, m[0], m[1], m[2], m[3], 1)
                                  : target->DrawLine(colour, m[0], m[1], m[2], m[3]);
      // The request serves one line only. A line whose points cannot be mapped has already
      // returned and prints nothing.
      if (debugNextLine) {
        PrintLineDebug(pos, raw, m);
        debugNextLine = 0;
      }
      return drawn;
    }
    case kVFImage: return DrawImage(static_cast<const CBArray*>(record));
    case kVFImageRef: {
      const auto* ref = static_cast<const CWordPair*>(record);
      if (!frameSet) return 0;
      // Frame ID 0 refers to the frame being drawn, so an image can be reused within its own
      // frame.
      const CVPTList* source = ref->x == 0 ? frame : FindFrame(ref->x);
      // The tag is tested before the record is cast, as the position may hold an element of
      // another kind.
      if (!source || source->GetTag(ref->y) != kVFImage) return 0;
      return DrawImage(static_cast<const CBArray*>(source->Get(ref->y)));
    }
    case kVFVFill:
    case kVFHFill: {
      const auto* c = static_cast<const CVFCoords*>(record);
      int32_t m[4] = {c->x1, c->y1, c->x2, c->y2};
      if (!pixels || !TransformPoints(&m[0], &m[1], &m[2], &m[3])) return 0;
      // Mode 1 sets the first flag, mode 2 the second, mode 3 both, and other modes neither.
      const int first = (mode == 1 || mode == 3) ? 1 : 0;
      const int second = (mode == 2 || mode == 3) ? 1 : 0;
      if (kind == kVFVFill) return target->VFillFromLine(colour, colour, m[0], m[1], m[2], m[3], first, second);
      return target->HFillFromLine(colour, colour, m[0], m[1], m[2], m[3], first, second);
    }
    case kVFHFillFVL: {
      const auto* s = static_cast<const CVFFillSpec*>(record);
      // The line is vertical and has a single x. The unused second x still goes through the
      // mapping, and the element fails if it does not fit.
      int32_t fx = s->x, fy1 = s->y1, unused = 0, fy2 = s->y2;
      if (!pixels || !TransformPoints(&fx, &fy1, &unused, &fy2)) return 0;
      const int direction = s->direction == 1 ? 1 : s->direction == 2 ? 2 : 0;
      return target->HFillFromVLine(colour, colour, fx, fy1, fy2, direction);
    }
    case kVFBox: {
      const auto* c = static_cast<const CVFCoords*>(record);
      int32_t m[4] = {c->x1, c->y1, c->x2, c->y2};
      if (!pixels || !TransformPoints(&m[0], &m[1], &m[2], &m[3])) return 0;
      return target->FillBox(colour, m[0], m[1], m[2], m[3]);
    }
    case kVFFrame: {
      if (!frameSet) return 0;
      const CVPTList* nested = FindFrame(*static_cast<const uint16_t*>(record));
      if (!nested) return 0;
      // The nested frame starts at this frame's own position and scale; the offset and element
      // scale in force here do not move it.
      if (!DrawVFrame(nested, x, y, scaleX, scaleY, static_cast<uint8_t>(depthNow + 1))) return 0;
      // The nested walk leaves its own style behind, while origin and frame scale already equal
      // this frame's. Defaults are restored, not the earlier style, so a colour or offset set
      // before the nested frame must be set again after it.
      ResetStyle();
      return 1;
    }
    case kVFColor: {
      const auto* c = static_cast<const CColorRGB*>(record);
      PackRGB(colour, c->red, c->green, c->blue);
      return 1;
    }
    case kVFRev: {
      // All four flags are replaced at once, so a record of 0 turns mirroring off.
      const uint8_t bits = *static_cast<const uint8_t*>(record);
      mirrorX1 = (bits & kVFRevX1) ? 1 : 0;
      mirrorY1 = (bits & kVFRevY1) ? 1 : 0;
      mirrorX2 = (bits & kVFRevX2) ? 1 : 0;
      mirrorY2 = (bits & kVFRevY2) ? 1 : 0;
      return 1;
    }
    case kVFScale: {
      const auto* s = static_cast<const CVFScalePair*>(record);
      // Replaces the earlier element scale; successive scale elements do not multiply.
      elementScaleX = s->x;
      elementScaleY = s->y;
      return 1;
    }
    case kVFOffset: {
      const auto* o = static_cast<const CWordPair*>(record);
      // The record holds unsigned words, read here as signed: 65535 is an offset of -1.
      offsetX = static_cast<int16_t>(o->x);
      offsetY = static_cast<int16_t>(o->y);
      return 1;
    }
    case kVFRA:
    case kVFRA2: {
      // Rounding adjustments only matter once the frame is scaled.
      const auto* s = static_cast<const CVFScalePair*>(record);
      // Each axis is judged alone: at frame scale 2 by 1 only the x adjustments are taken. kVFRA
      // sets both ends, kVFRA2 just the second.
      if (frameScaleX != 1.0f) {
        adjustX2 = s->x;
        if (kind == kVFRA) adjustX1 = s->x;
      }
      if (frameScaleY != 1.0f) {
        adjustY2 = s->y;
        if (kind == kVFRA) adjustY1 = s->y;
      }
      return 1;
    }
    case kVFType: mode = *static_cast<const uint8_t*>(record); return 1;
    case kVFCScale: {
      const auto* s = static_cast<const CVFScalePair*>(record);
      // The condition fails when either axis is below its limit: frame scale 1 by 0.5 against
      // limits of 1 skips to the else or end. The element scale does not count.
      if (frameScaleX < s->x || frameScaleY < s->y) *state = kSkipToEnd;
      return 1;
    }
    // A condition's end met while drawing has nothing left to switch.
    case kVFCEnd:
    case kVFTest: return 1;
    // Reaching an else in the drawing state means the part before it was drawn, so the part after
    // it is skipped.
    case kVFCElse: *state = kSkipElse; return 1;
    case kVFPixels: return DrawPixels(static_cast<const CVFPixelList*>(record));
    case kVFCLine: {
      const auto* c = static_cast<const CVFCLineSpec*>(record);
      int32_t m[4] = {c->x1, c->y1, c->x2, c->y2};
      if (!pixels || !TransformPoints(&m[0], &m[1], &m[2], &m[3])) return 0;
      return target->DrawLineShifted(colour, m[0], m[1], m[2], m[3], c->truncate, static_cast<double>(c->shift));
    }
    case kVFPPatBox: {
      const auto* b = static_cast<const CVFPatBoxSpec*>(record);
      int32_t px = 0, py = 0;
      if (!pixels || !GetElementPos(&px, &py)) return 0;
      // The fast form draws the box at its stored size; its position has still been scaled by
      // GetElementPos.
      if (b->flags & kVFPatBoxFast)
        return target->DrawPatBox(px, py, b->width, b->height, colour, b->xSkip, b->ySkip, b->xStart, b->yStart);
      return target->DrawPatBoxScaled(px, py, b->width, b->height, colour, b->xSkip, b->ySkip, b->xStart, b->yStart,
                                      static_cast<double>(elementScaleX * frameScaleX),
                                      static_cast<double>(elementScaleY * frameScaleY));
    }
    case kVFDbgOn: debugNextLine = 1; return 1;
    case kVFDbg: PrintStateDump(pos, x, y); return 1;
    default: return 1;
  }
}

// Prints the mapped points, then for each coordinate the terms they came from. It must run before
// the style changes, since it reads the current fields.
void CVFRenderer::PrintLineDebug(int32_t pos, const int32_t* raw, const int32_t* mapped) const {
  PrintMessage("*** LINE:  E#%d  TP: %d %d %d %d", pos, mapped[0], mapped[1], mapped[2], mapped[3]);
  const float tsx = elementScaleX * frameScaleX, tsy = elementScaleY * frameScaleY;
  struct Axis {
    const char* name;
    float scale;
    int32_t origin, offset;
    float adjust;
    uint8_t mirror;
  };
  // The order must match the raw array: x1, y1, x2, y2.
  const Axis axes[4] = {{"x1", tsx, originX, offsetX, adjustX1, mirrorX1},
                        {"y1", tsy, originY, offsetY, adjustY1, mirrorY1},
                        {"x2", tsx, originX, offsetX, adjustX2, mirrorX2},
                        {"y2", tsy, originY, offsetY, adjustY2, mirrorY2}};
  for (int i = 0; i < 4; ++i) {
    const Axis& a = axes[i];
    // The same sum as in TransformPoints, before truncation and mirroring; the mirrored result
    // appears only in the first line printed.
    const float total = static_cast<float>(a.origin) + static_cast<float>(a.offset) + a.adjust;
    PrintMessageNNL("%s: %d * %g (%g) + %g  ", a.name, raw[i], static_cast<double>(a.scale),
                    static_cast<double>(static_cast<float>(raw[i]) * a.scale), static_cast<double>(total));
    PrintMessage("OS: %d + %d + %g  R: %d", a.origin, a.offset, static_cast<double>(a.adjust), a.mirror);
  }
}

// Writes the placement and style in force at this element and changes nothing. The per-end lines
// show the combined scale and the full sum of origin, offset and adjustment, as TransformPoints
// uses them.
void CVFRenderer::PrintStateDump(int32_t pos, int32_t x, int32_t y) const {
  PrintMessage("*** DBG: E#%d", pos);
  const float tsx = elementScaleX * frameScaleX, tsy = elementScaleY * frameScaleY;
  const float ox = static_cast<float>(originX) + static_cast<float>(offsetX);
  const float oy = static_cast<float>(originY) + static_cast<float>(offsetY);
  PrintMessage("X: ST %d  SC %g  ESC %g  OS %d  EOS %d", x, static_cast<double>(frameScaleX),
               static_cast<double>(elementScaleX), originX, offsetX);
  PrintMessage("X1: TSC %g  TOS %g  RA %g  RV %d", static_cast<double>(tsx), static_cast<double>(ox + adjustX1),
               static_cast<double>(adjustX1), mirrorX1);
  PrintMessage("X2: TSC %g  TOS %g  RA %g  RV %d", static_cast<double>(tsx), static_cast<double>(ox + adjustX2),
               static_cast<double>(adjustX2), mirrorX2);
  PrintMessage("Y: ST %d  SC %g  ESC %g  OS %d  EOS %d", y, static_cast<double>(frameScaleY),
               static_cast<double>(elementScaleY), originY, offsetY);
  PrintMessage("Y1: TSC %g  TOS %g  RA %g  RV %d", static_cast<double>(tsy), static_cast<double>(oy + adjustY1),
               static_cast<double>(adjustY1), mirrorY1);
  PrintMessage("Y2: TSC %g  TOS %g  RA %g  RV %d", static_cast<double>(tsy), static_cast<double>(oy + adjustY2),
               static_cast<double>(adjustY2), mirrorY2);
}
