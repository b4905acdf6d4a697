// The standard effect picture: each kind builds its picture from the cell's
// frame, a post mode then masks or overlays it with that frame, and the
// picture is shown in the cell.
#include "display/std_fx.h"

#include <cstring>

#include "display/m_display.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/media/colors.h"

namespace {

// Draws one still effect picture at a time into a display cell. Init sizes a single work picture
// from the display's frame set and switches animation off; the setters only store choices, which
// DrawAt reads when it fills the work picture from the cell's current frame and hands it to the
// display. Restore, also run on destruction, ends the hold on animation. A pixel whose first three
// bytes are 0 counts as see-through when frames are overlaid.
bool IsBlack(const uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }

}  // namespace

CStdFX::~CStdFX() { Restore(); }

int CStdFX::Init(CMDisplay* d) {
  if (!d || !d->GetFrameSet()) return 0;
  int w = 0, h = 0, depth = 0;
  if (!d->GetFrameSet()->GetDims(&w, &h, &depth) || depth < 3 || w < 1 || h < 1) return 0;
  auto picture = std::make_unique<CBArray>();
  if (!picture->Init(w, h, depth)) return 0;
  // Must run before savedAnimate is read: on a second Init with the same display the flag would
  // otherwise be the 0 set by the first. Coming after the last failure return, it leaves an
  // earlier setup intact when Init fails.
  Restore();
  display = d;
  frameSet = d->GetFrameSet();
  frameWidth = static_cast<int16_t>(w);
  frameHeight = static_cast<int16_t>(h);
  frameDepth = static_cast<int16_t>(depth);
  frameSize = static_cast<int16_t>(static_cast<int64_t>(w) * h * depth);
  work = std::move(picture);
  workData = work->data;
  savedAnimate = static_cast<uint8_t>(d->GetAnimate());
  d->SetAnimate(0);
  restored_ = false;
  return 1;
}

void CStdFX::SetColor(uint8_t red, uint8_t green, uint8_t blue) {
  colour[0] = blue;
  colour[1] = green;
  colour[2] = red;
}

int CStdFX::DrawAt(int sx, int sy) {
  if (!display || !work) return 0;
  const uint8_t* frame = display->GetCellFrame(sx, sy);
  if (!frame) return 0;
  const int depth = frameDepth;
  const int64_t pixels = static_cast<int64_t>(frameWidth) * frameHeight;
  const size_t bytes = static_cast<size_t>(work->GetByteSize());
  uint8_t pixel[4] = {colour[0], colour[1], colour[2], 0};
  const uint8_t* other = nullptr;
  if (kind >= 6 && kind <= 8) {
    other = frameSet ? frameSet->GetByID(value) : nullptr;
    if (!other) return 0;
  }
  int own = 0;
  switch (kind) {
    // Nothing is built here, since post mode 2 overwrites the three colour bytes of each pixel.
    case 1: own = 2; break;
    case 2:
      CBADrawCircleMask(work.get());
      own = 3;
      break;
    case 3:
      // Post mode 4 then puts the frame's non-black pixels back, so the colour stays only where
      // the frame is black.
      work->FillPattern(pixel, depth);
      own = 4;
      break;
    case 4:
      std::memcpy(workData, frame, bytes);
      work->DrawLine(pixel, 0, 0, frameWidth - 1, frameHeight - 1);
      work->DrawLine(pixel, frameWidth - 1, 0, 0, frameHeight - 1);
      break;
    case 5:
    case 8:
      std::memcpy(workData, frame, bytes);
      // Only pixels with odd x and y change: a 4 x 4 frame gives (1,1), (3,1), (1,3) and (3,3).
      for (int y = 1; y < frameHeight; y += 2) {
        for (int x = 1; x < frameWidth; x += 2) {
          const int64_t at = (static_cast<int64_t>(y) * frameWidth + x) * depth;
          if (kind == 5)
            std::memcpy(workData + at, pixel, 3);
          else if (!IsBlack(other + at))
            std::memcpy(workData + at, other + at, static_cast<size_t>(depth));
        }
      }
      break;
    case 6:
    case 7: {
      // 6 lays the frame `value` over the cell's frame, 7 the cell's frame over `value`.
      const uint8_t* under = kind == 6 ? frame : other;
      const uint8_t* over = kind == 6 ? other : frame;
      std::memcpy(workData, under, bytes);
      for (int64_t i = 0; i < pixels; ++i)
        if (!IsBlack(over + i * depth)) std::memcpy(workData + i * depth, over + i * depth, static_cast<size_t>(depth));
      break;
    }
    default: return 1;
  }
  // A nonzero postMode replaces the kind's own, and one outside 2 to 4 skips the step: kind 3 with
  // postMode 1 stays a plain fill.
  const int post = postMode ? postMode : own;
  if (post >= 2 && post <= 4) {
    for (int64_t i = 0; i < pixels; ++i) {
      const uint8_t* f = frame + i * depth;
      uint8_t* w = workData + i * depth;
      const bool black = IsBlack(f);
      if (post == 2)
        std::memset(w, black ? 255 : 0, 3);
      else if (post == 3 && !black)
        std::memset(w, 0, 3);
      else if (post == 4 && !black)
        std::memcpy(w, f, static_cast<size_t>(depth));
    }
  }
  return display->DisplayCellFrame(workData, sx, sy);
}

int CStdFX::Restore() {
  // A repeat call does nothing, so the destructor can follow an explicit Restore without
  // overriding a later SetAnimate.
  if (restored_ || !display) return 1;
  display->SetAnimate(savedAnimate);
  restored_ = true;
  return 1;
}
