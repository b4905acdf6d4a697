// Colour operations on 32-bit pixels (blue, green, red, 0) and on CBArray pictures.
#pragma once

#include <cstdint>

class CBArray;

void PackRGB(uint8_t* pixel, uint8_t red, uint8_t green, uint8_t blue);
void UnpackRGB(const uint8_t* pixel, uint8_t* red, uint8_t* green, uint8_t* blue);
int IsPixelColor(int x, int y, const uint8_t* colour, const uint8_t* pixels, int width, int height, int depth);
int CBADrawCircleMask(CBArray* picture);
// factors: four entries in pixel byte order (SetBGRFactors); mode 1 multiplies,
// any other mode adds. Pixels equal to the key (when given) are left alone.
int CBAAdjustAllColors(CBArray* picture, int mode, const float* factors, const uint8_t* key);
int CBAAdjustAllColorsEx(CBArray* picture, int mode, const float* factors, const uint8_t* key, const uint8_t* minimum);
void SetBGRFactors(float* factors, float red, float green, float blue);
// weights: four entries in pixel byte order; a negative weight leaves its channel.
int CBASetGreyscale(CBArray* picture, const float* weights, uint8_t key);
