// CBADisplay, the bitmap display record, and DisplayCBArray: a whole 32-bit picture shown at a position with a scale.
#pragma once

#include <cstdint>

class CBArray;

class CBADisplay {
 public:
  CBArray* image = nullptr;  // not owned
  uint8_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t depth = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t scale = 0;

  int SetPosition(int x, int y, int scale);
  // x = column x scale, y = row x scale.
  int SetCellPosition(int column, int row);
  // Keeps the picture and copies its size and data pointer; null forgets it.
  int SetImage(CBArray* picture);
  // Shows the picture kept; 0 without one, for one that is not 32-bit, or
  // when the drawing fails.
  int Display();
};

int DisplayCBArray(const CBArray* picture, int x, int y, int scale);
