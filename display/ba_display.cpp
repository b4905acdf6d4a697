// CBADisplay and DisplayCBArray: showing a 32-bit picture through the scaled blit.
#include "display/ba_display.h"

#include "framework/lists/b_array.h"
#include "framework/media/os_window.h"

int CBADisplay::SetPosition(int newX, int newY, int newScale) {
  x = newX;
  y = newY;
  scale = newScale;
  return 1;
}

int CBADisplay::SetCellPosition(int column, int row) {
  x = column * scale;
  y = row * scale;
  return 1;
}

int CBADisplay::SetImage(CBArray* picture) {
  image = picture;
  pixels = picture ? picture->data : nullptr;
  width = picture ? picture->width : 0;
  height = picture ? picture->height : 0;
  depth = picture ? picture->depth : 0;
  return 1;
}

int CBADisplay::Display() {
  // The blit reads 4 bytes a pixel; a picture of another depth would be read
  // past its end.
  if (!pixels || depth != 4) return 0;
  return DisplayScaledBitmap(pixels, width, height, x, y, scale, scale) ? 1 : 0;
}

int DisplayCBArray(const CBArray* picture, int x, int y, int scale) {
  if (!picture || !picture->data || picture->depth != 4) return 0;
  return DisplayScaledBitmap(picture->data, picture->width, picture->height, x, y, scale, scale) ? 1 : 0;
}
