// The image tools of the special options menu: the bitmap conversion, which
// turns a bitmap file into a byte image file, and the image viewer.
#pragma once

class CBArray;

// Reads a bitmap file into a new 4-byte-a-pixel image (blue, green, red, 0;
// the bottom row first), after drawing it four times enlarged in the main
// window as a preview; null on failure.
CBArray* LoadBitmapFile(const char* path);
int UIBitmapConversion();
int UIImageViewer();
