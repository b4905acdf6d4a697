// Windows bitmap files read into 32-bit pixels.
#pragma once

#include <cstdint>
#include <memory>

namespace win {

struct Bitmap {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;  // as the file stores its pixels
  // width x height pixels of 4 bytes, bottom row first, each blue, green,
  // red and a 0 byte.
  std::unique_ptr<uint8_t[]> pixels;
};

// Reads a bitmap file of any depth, palette, bit-field or run-length form,
// rows stored either way up. Only a regular file opens; a picture of more
// than 2^31 bytes at 4 bytes a pixel is refused. False on any failure.
bool LoadBitmapFile(const char* enginePath, Bitmap* out);

}  // namespace win
