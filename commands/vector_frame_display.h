// The vector frame display tool: a corridor of wall frames at growing
// distances, a test frame and an animated frame sequence drawn with the
// first-person renderer from a data set's VFSET.dat, set up by its
// VFDisplay.cfg (read afresh for every drawing) and shown in the window.
#pragma once

#include <cstdint>
#include <vector>

class CBArray;
class CVFRenderer;

struct VFDisplaySettings {
  int32_t width = 258, height = 128;  // SIZE
  int32_t scale = 3;
  int32_t column = 10, row = 30;     // POS, in units of the scale
  int32_t offsetX = 1, offsetY = 1;  // ROFFSET: where the nearest frame goes
  int32_t stepX = 64, stepY = 32;    // to the next distance (fixed)
  int32_t depth = 0;                 // DIST
  uint8_t showLeft = 1, showRight = 1, showEnd = 1;
  uint16_t testFrame = 0;                // TESTFRID
  int32_t testFrom = 0, testTo = 0;      // TESTFRDIST
  uint16_t endWall = 0;                  // CWALLID
  uint16_t leftWall = 0, leftClose = 0;  // LWALLID
  uint16_t rightWall = 0, rightClose = 0;
  std::vector<uint16_t> animation;  // AFRAMES
  int32_t animationDelay = 1000;    // ADELAY, milliseconds
  uint16_t border = 0;              // BORDER
  CVFRenderer* renderer = nullptr;  // during a drawing
};

int UIVectorFrameDisplay(uint16_t dataSet);
void InitVFDisplaySettings(VFDisplaySettings* settings);
// Reads the configuration, draws and shows; 1 done, 0 failed.
int RenderVFDisplay(VFDisplaySettings* settings, uint16_t dataSet, int32_t shift);
// One frame of the set at a distance from the nearest placement; 1 done.
int DrawVFrameAtDistance(VFDisplaySettings* settings, uint16_t frame, int32_t distance);
void ClearVFDisplay(const VFDisplaySettings* settings);
