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

// TileFXOpts: the options of the script command that shows a tile effect.
struct TileFXOpts {
  uint16_t Sound = 65535;  // none
  uint8_t A = 0;
  uint8_t B = 0;
  uint8_t C = 0;
  uint8_t D = 0;
};

// The options of an overlay tile played over a cell or the whole screen: the
// pause after each frame in ms (65535: the effect's own 100 ms; 0: none), the
// overlay's transparent colour and, over the whole screen, whether empty
// cells stay empty.
struct TileOLFXRunOpts {
  uint16_t Delay = 65535;
  uint8_t Red = 0;
  uint8_t Green = 0;
  uint8_t Blue = 0;
  uint8_t SkipEmpty = 0;
};
