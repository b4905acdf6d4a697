// The vector frame display tool's loop, its configuration and its drawing.
#include "commands/vector_frame_display.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "display/ba_display.h"
#include "display/mv_display.h"
#include "display/v_frame.h"
#include "display/v_frame_set_file.h"
#include "display/vf_renderer.h"
#include "framework/files/data_file_reader.h"
#include "framework/files/file_utils.h"
#include "framework/lists/b_array.h"
#include "framework/lists/vpi_list.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "framework/text/text_scan.h"
#include "platform/win.h"

namespace {

// Beyond this many halvings a frame is below a pixel; a larger depth or
// distance draws nothing more and would only spin.
constexpr int32_t kMaxDistance = 32;

// Takes 64 bits so that a sum such as depth plus shift can be formed without overflow before it is
// cut: 30 + 5 gives 32, and 1 - 4 gives 0.
int32_t Clamp(int64_t distance) { return static_cast<int32_t>(std::clamp<int64_t>(distance, 0, kMaxDistance)); }

// The picture is the first-person view's own kind, and as large at most.
bool SizeAllowed(const VFDisplaySettings* s) {
  // Both drawing and clearing ask this before they create an image, so a size from the
  // configuration above the limit never reaches CBArray::Init.
  return s->width <= CMVDisplay::kMaxImageSide && s->height <= CMVDisplay::kMaxImageSide;
}

// The values of "VFDisplay.cfg"; 0 when a value that must be read is not.
int ReadVFDisplayConfig(VFDisplaySettings* s, const std::string& path) {
  // A file that is absent or cannot be opened counts as success: the defaults set just before the
  // call stay in force.
  if (!FileExists(path.c_str())) return 1;
  CDataFileReader reader;
  if (!reader.Open(path.c_str())) return 1;
  while (char* keyword = reader.NextKeyword()) {
    if (!*keyword) continue;
    std::string key(keyword);
    if (key == "DIST:") {
      // The test frame follows the depth, one step nearer than the end wall: DIST 4 puts the wall
      // at 4 and the test range at 3 to 3. A TESTFRDIST line only lasts when it comes after DIST,
      // as this overwrites both ends.
      if (!reader.ReadInt(&s->depth)) return 0;
      // Widened: the depth may be INT32_MIN.
      s->testFrom = s->testTo = ToInt32(int64_t{s->depth} - 1);
    } else if (key == "SHOWLWALLS:") {
      // The result of this read is not looked at, so a bad value here does not fail the whole file
      // as a bad DIST does.
      reader.ReadU8(&s->showLeft);
    } else if (key == "SHOWRWALLS:") {
      reader.ReadU8(&s->showRight);
    } else if (key == "SHOWCWALL:") {
      reader.ReadU8(&s->showEnd);
    } else if (key == "TESTFRID:") {
      reader.ReadU16(&s->testFrame);
    } else if (key == "TESTFRDIST:") {
      // A reversed range shrinks to its first distance: 5 2 becomes 5 to 5.
      if (reader.ReadInt(&s->testFrom) && reader.ReadInt(&s->testTo) && s->testTo < s->testFrom)
        s->testTo = s->testFrom;
    } else if (key == "CWALLID:") {
      reader.ReadU16(&s->endWall);
    } else if (key == "LWALLID:") {
      if (reader.ReadU16(&s->leftWall)) reader.ReadU16(&s->leftClose);
    } else if (key == "RWALLID:") {
      if (reader.ReadU16(&s->rightWall)) reader.ReadU16(&s->rightClose);
    } else if (key == "AFRAMES:") {
      uint8_t count = 0;
      if (!reader.ReadU8(&count)) return 0;
      // Sized before reading, so the list has exactly the announced number of frames; a line with
      // fewer fails the file. A count of 0 leaves it empty, and a later AFRAMES line replaces an
      // earlier one.
      s->animation.assign(count, 0);
      for (uint16_t& frame : s->animation) {
        if (!reader.ReadU16(&frame)) return 0;
      }
    } else if (key == "ADELAY:") {
      if (!reader.ReadInt(&s->animationDelay)) return 0;
    } else if (key == "ROFFSET:") {
      if (reader.ReadInt(&s->offsetX)) reader.ReadInt(&s->offsetY);
    } else if (key == "SIZE:") {
      if (reader.ReadInt(&s->width)) reader.ReadInt(&s->height);
    } else if (key == "POS:") {
      if (reader.ReadInt(&s->column)) reader.ReadInt(&s->row);
    } else if (key == "BORDER:") {
      if (!reader.ReadU16(&s->border)) return 0;
    }
    // Passes over what follows the values, and the whole line of an unknown keyword.
    reader.SkipLine();
  }
  return 1;
}

// The lines lie on the outermost pixels, hence the - 1. Top and bottom come last and so decide the
// colour of the corners.
int DrawPlainBorder(CBArray* image, int32_t width, int32_t height) {
  const uint8_t left[4] = {0, 191, 31, 0}, right[4] = {255, 0, 159, 0}, white[4] = {255, 255, 255, 0};
  image->DrawLine(left, 0, 0, 0, height - 1);
  image->DrawLine(right, width - 1, 0, width - 1, height - 1);
  image->DrawLine(white, 0, 0, width - 1, 0);
  image->DrawLine(white, 0, height - 1, width - 1, height - 1);
  return 1;
}

// Draws one picture of the corridor, with the animation frame (0 for none).
int DrawScene(VFDisplaySettings* s, CBArray* image, uint16_t animationFrame, int32_t depth) {
  // Each pass draws the whole picture anew; without clearing, the previous animation frame would
  // show through.
  image->Fill(0);
  if (s->border) {
    if (!s->renderer->DrawVFrameByID(s->border, 0, 0, 1.0f, 1.0f)) return 0;
  } else {
    DrawPlainBorder(image, s->width, s->height);
  }
  struct Side {
    uint16_t wall, close;
    uint8_t shown;
  };
  for (const Side& side :
       {Side{s->leftWall, s->leftClose, s->showLeft}, Side{s->rightWall, s->rightClose, s->showRight}}) {
    // A wall of 0 or a hidden side leaves out the closing frame as well.
    if (!side.wall || !side.shown) continue;
    // With a depth of 3 the wall is drawn at 0, 1 and 2, the closing frame at 2 and the end wall
    // at 3. With a depth of 0 the closing frame is asked for at -1, which DrawVFrameAtDistance
    // treats as 0.
    for (int32_t d = 0; d < depth; ++d) {
      if (!DrawVFrameAtDistance(s, side.wall, d)) return 0;
    }
    if (side.close && !DrawVFrameAtDistance(s, side.close, depth - 1)) return 0;
  }
  if (s->endWall && s->showEnd && !DrawVFrameAtDistance(s, s->endWall, depth)) return 0;
  // The ends are cut separately, so a range of -5 to 100 becomes 0 to 32 and the loop below stays
  // short.
  const int32_t from = Clamp(s->testFrom), to = Clamp(s->testTo);
  for (uint16_t frame : {s->testFrame, animationFrame}) {
    if (!frame) continue;
    for (int32_t d = from; d <= to; ++d) {
      if (!DrawVFrameAtDistance(s, frame, d)) return 0;
    }
  }
  // Column and row count in scaled pixels: the default 10, 30 at scale 3 lands at 30, 90 in the
  // window.
  return DisplayCBArray(image, ToInt32(int64_t{s->column} * s->scale), ToInt32(int64_t{s->row} * s->scale), s->scale);
}

}  // namespace

void InitVFDisplaySettings(VFDisplaySettings* settings) { *settings = VFDisplaySettings(); }

// Walks step by step, halving step and scale after each move. With the defaults, distance 0 is at
// 1,1 full size, 1 at 65,33 half size and 2 at 97,49 quarter size; the integer steps run out at
// 128,64, the vanishing point. The renderer must be set, which holds only while RenderVFDisplay
// draws.
int DrawVFrameAtDistance(VFDisplaySettings* s, uint16_t frame, int32_t distance) {
  int32_t x = s->offsetX, y = s->offsetY, stepX = s->stepX, stepY = s->stepY;
  float scale = 1.0f;
  for (int32_t d = 0; d < Clamp(distance); ++d) {
    x += stepX, y += stepY;
    scale /= 2.0f;
    stepX /= 2, stepY /= 2;
  }
  return s->renderer->DrawVFrameByID(frame, x, y, scale, scale);
}

int RenderVFDisplay(VFDisplaySettings* s, uint16_t dataSet, int32_t shift) {
  // The file sets only the keys it names, so values of an earlier data set, or a test distance
  // already shifted, would otherwise carry over.
  InitVFDisplaySettings(s);
  const std::string directory = "DATA" + std::to_string(dataSet);
  if (!ReadVFDisplayConfig(s, directory + "\\VFDisplay.cfg")) return 0;
  if (s->offsetX < 0 || s->offsetX >= s->width) {
    PrintMessage("ERROR: Invalid X offset of %d, resetting to 0", s->offsetX);
    s->offsetX = 0;
  }
  if (s->offsetY < 0 || s->offsetY >= s->height) {
    PrintMessage("ERROR: Invalid Y offset of %d, resetting to 0", s->offsetY);
    s->offsetY = 0;
  }
  if (!SizeAllowed(s)) {
    PrintMessage("ERROR: Image size of %d x %d is above the limit of %d x %d", s->width, s->height,
                 CMVDisplay::kMaxImageSide, CMVDisplay::kMaxImageSide);
    return 0;
  }
  CBArray image;
  if (!image.Init(s->width, s->height, 4)) return 0;
  CVFRenderer renderer;
  if (!renderer.SetTarget(&image)) return 0;
  // The deleter frees the frame set on every way out, including the failure just below.
  std::unique_ptr<CVPIList, void (*)(CVPIList*)> frames(LoadCreateVFrameSet(directory.c_str(), "VFSET.dat", nullptr),
                                                        FreeVFrameSet);
  if (!frames || !renderer.SetVFrameSet(frames.get())) return 0;
  s->renderer = &renderer;
  const int32_t depth = Clamp(int64_t{s->depth} + shift);
  // A single test distance moves along with the depth, while a real range stays where the file put
  // it. DIST 4 with a shift of 2 draws the end wall at 6 and the test frame at 5.
  if (s->testFrom == s->testTo) {
    s->testFrom = Clamp(int64_t{s->testFrom} + shift);
    s->testTo = s->testFrom;
  }
  // Without an animation there is still one pass, drawn with frame 0.
  const size_t passes = std::max<size_t>(1, s->animation.size());
  int result = 1;
  for (size_t pass = 0; pass < passes && result; ++pass) {
    result = DrawScene(s, &image, s->animation.empty() ? 0 : s->animation[pass], depth);
    // The pause lies only between passes, so the tool returns as soon as the last picture is
    // shown.
    if (result && pass + 1 < passes) {
      ASleep(static_cast<uint32_t>(std::max(0, s->animationDelay)));
      if (AIsQuitting()) break;  // a quit during the pause ends the drawing
    }
  }
  // The renderer is a local of this function, so the pointer must not outlive it. The returns
  // above all come before it is set.
  s->renderer = nullptr;
  return result;
}

// Covers the picture with an image nothing was drawn on, so it needs the settings of the last
// drawing to hit the same place and size.
void ClearVFDisplay(const VFDisplaySettings* s) {
  CBArray blank;
  if (!SizeAllowed(s) || !blank.Init(s->width, s->height, 4)) return;
  DisplayCBArray(&blank, ToInt32(int64_t{s->column} * s->scale), ToInt32(int64_t{s->row} * s->scale), s->scale);
}

int UIVectorFrameDisplay(uint16_t dataSet) {
  VFDisplaySettings settings;
  InitVFDisplaySettings(&settings);
  const int autoPause = GetTDAutoPause();
  // Both ways out of the loop put the saved value back; a new exit must do so too.
  SetTDAutoPause(0);
  PrintMessage("*** Vector Frame Display ***");
  PrintMessage("RETURN: Display");
  PrintMessage("ESCAPE: Exit");
  int32_t shift = 0;
  for (;;) {
    const uint32_t key = static_cast<uint32_t>(WaitInputKey());
    if (key == 0) break;
    bool draw = true;
    switch (key) {
      case win::VK_RETURN:
        PrintNewLine();
        PrintMessage("Displaying");
        break;
      case win::VK_UP:
      case win::VK_DOWN:
        // The shift is kept across drawings and data sets and is not limited here; RenderVFDisplay
        // cuts the resulting depth.
        shift += key == win::VK_UP ? 1 : -1;
        PrintNewLine();
        PrintMessage("POS: +%d", shift);
        break;
      case 'D':
        PrintNewLine();
        PrintMessage("Data ID? ");
        PrintNewLine();
        // Only the number changes here; the new set is drawn at the next RETURN or arrow key.
        InputWord(&dataSet);
        draw = false;
        break;
      case win::VK_ESCAPE:
        ClearVFDisplay(&settings);
        SetTDAutoPause(autoPause);
        return 1;
      default: draw = false; break;
    }
    // A failed drawing is reported and the loop goes on, so another data set can be chosen.
    if (draw && !RenderVFDisplay(&settings, dataSet, shift)) PrintMessage("ERROR in display");
  }
  SetTDAutoPause(autoPause);
  return 1;
}
