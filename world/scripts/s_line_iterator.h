// CSLineIterator: the cells of a straight line from a cell in one of the
// four directions, the cell itself first.
#pragma once

#include <cstdint>

class CSLineIterator {
 public:
  // direction 0 north, 1 east, 2 south, 3 west; distance in cells. 1.
  int Init(uint8_t direction, int16_t distance);
  void SetOrigin(uint16_t x, uint16_t y);
  // 1 with the next cell, 2 when the line is done, 0 for a direction above 3.
  int Next(int32_t* x, int32_t* y);

  uint8_t Direction = 0;
  int16_t Distance = 0;
  int16_t Step = 0;
  uint16_t OriginX = 0;
  uint16_t OriginY = 0;
};
