// FXDef: what a circle of visual effects draws in each of its cells.
#pragma once

#include <cstdint>

struct FXDef {
  uint8_t Mode = 0;  // 1 a standard effect object, else a tile
  uint8_t Kind = 0;
  uint8_t Red = 255;
  uint8_t Green = 255;
  uint8_t Blue = 255;
  uint16_t Value = 0;  // the frame of the standard effect, or the tile
  uint16_t Sound = 0;
  uint8_t PostMode = 0;
};
