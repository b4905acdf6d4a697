// Colour operations: packing, pixel tests, the round mask, channel adjustment and greyscale.
#include "framework/media/colors.h"

#include <cmath>
#include <cstring>

#include "framework/lists/b_array.h"
#include "framework/text/messages.h"

namespace {

// Channels beyond the four of a 32-bit pixel have no factor or weight.
constexpr int kChannels = 4;

// Changes the picture's bytes in place for both public adjusters, which differ in whether they
// pass a minimum; name is used only in the messages.
int AdjustColors(const char* name, CBArray* picture, int mode, const float* factors, const uint8_t* key,
                 const uint8_t* minimum) {
  if (!picture || !factors) {
    PrintMessage("ERROR (%s): Missing param(s)", name);
    return 0;
  }
  const uint64_t size = picture->GetByteSize();
  if (!picture->data || size == 0) {
    PrintMessage("ERROR (%s): Could not get array", name);
    return 0;
  }
  const int depth = picture->depth;
  const int channels = depth < kChannels ? depth : kChannels;
  for (uint64_t at = 0; at < size; at += depth) {
    uint8_t* p = picture->data + at;
    // The key is compared over all depth bytes, so it must hold at least that many, and a pixel
    // that differs in one byte is still adjusted.
    if (key && std::memcmp(p, key, depth) == 0) continue;
    for (int ch = 0; ch < channels; ++ch) {
      const double low = minimum ? minimum[ch] : 0.0;
      // Multiplying 200 by 1.5 gives 300, which is held to 255 below. Adding -30.5 to 10 gives
      // -20.5, cut to -20 and raised to 0, or to the channel's minimum.
      double v = mode == 1 ? p[ch] * static_cast<double>(factors[ch]) : p[ch] + static_cast<double>(factors[ch]);
      v = std::trunc(v);
      if (!(v >= low)) v = low;  // also a NaN factor
      if (v > 255.0) v = 255.0;
      p[ch] = static_cast<uint8_t>(v);
    }
  }
  return 1;
}

}  // namespace

// Four bytes are written, so the pixel needs room for all of them even in a picture of smaller
// depth.
void PackRGB(uint8_t* pixel, uint8_t red, uint8_t green, uint8_t blue) {
  if (!pixel) return;
  pixel[0] = blue;
  pixel[1] = green;
  pixel[2] = red;
  pixel[3] = 0;
}

void UnpackRGB(const uint8_t* pixel, uint8_t* red, uint8_t* green, uint8_t* blue) {
  if (!pixel) return;
  if (blue) *blue = pixel[0];
  if (green) *green = pixel[1];
  if (red) *red = pixel[2];
}

int IsPixelColor(int x, int y, const uint8_t* colour, const uint8_t* pixels, int width, int height, int depth) {
  if (!colour || !pixels || depth < 1) return 0;
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  // The product is formed in 64 bits so that a large picture cannot overflow it. With width 10 and
  // depth 4, the pixel at x 2, y 1 starts at byte (10 * 1 + 2) * 4 = 48.
  const uint8_t* p = pixels + (static_cast<int64_t>(width) * y + x) * static_cast<int64_t>(depth);
  return std::memcmp(p, colour, depth) == 0 ? 1 : 0;
}

int CBADrawCircleMask(CBArray* picture) {
  if (!picture || !picture->data) return 0;
  const int depth = picture->depth;
  if (depth < 1 || depth > kChannels) return 0;
  uint8_t pixel[kChannels] = {255, 255, 255, 0};
  // The radius comes from the width alone; widths up to 3 draw nothing and still succeed.
  const int r = picture->width / 2;
  if (r <= 1) return 1;
  // Half the length of the circle's chord at distance k from the centre, rounded to the nearest
  // whole pixel.
  auto span = [r](int k) {
    return static_cast<int>(std::sqrt(static_cast<double>(r) * r - static_cast<double>(k) * k) + 0.5);
  };
  // Fills mirrored rows outward from the middle until the chord is no longer than the distance
  // plus one. With r 10, k 1 covers columns 0 to 19 of rows 9 and 10, and the loop ends after k 7,
  // where d is 7. The second loop does the same with columns, which fills the parts these rows
  // leave out.
  for (int k = 1;; ++k) {
    const int d = span(k);
    picture->DrawHLine(pixel, r - d, r - 1 + d, r - k);
    picture->DrawHLine(pixel, r - d, r - 1 + d, r + k - 1);
    if (!(d > k + 1)) break;
  }
  for (int k = 1;; ++k) {
    const int d = span(k);
    picture->DrawVLine(pixel, r - k, r - d, r - 1 + d);
    picture->DrawVLine(pixel, r + k - 1, r - d, r - 1 + d);
    if (!(d > k + 1)) break;
  }
  return 1;
}

int CBAAdjustAllColors(CBArray* picture, int mode, const float* factors, const uint8_t* key) {
  return AdjustColors("CBAAdjustAllColors", picture, mode, factors, key, nullptr);
}

int CBAAdjustAllColorsEx(CBArray* picture, int mode, const float* factors, const uint8_t* key, const uint8_t* minimum) {
  return AdjustColors("CBAAdjustAllColorsEx", picture, mode, factors, key, minimum);
}

// The fourth factor of 0 keeps the fourth byte when adding but clears it when multiplying.
void SetBGRFactors(float* factors, float red, float green, float blue) {
  if (!factors) return;
  factors[0] = blue;
  factors[1] = green;
  factors[2] = red;
  factors[3] = 0.0f;
}

int CBASetGreyscale(CBArray* picture, const float* weights, uint8_t key) {
  if (!picture || !weights) {
    PrintMessage("ERROR (CBASetGreyscale): Missing param(s)");
    return 0;
  }
  const uint64_t size = picture->GetByteSize();
  if (!picture->data || size == 0) {
    PrintMessage("ERROR (CBASetGreyscale): Could not get array");
    return 0;
  }
  const int depth = picture->depth;
  const int channels = depth < kChannels ? depth : kChannels;
  int weighted = 0;
  // A weight of 0 counts as a channel here, while a negative or NaN weight does not.
  for (int ch = 0; ch < channels; ++ch)
    if (weights[ch] >= 0.0f) ++weighted;
  if (weighted == 0) return 1;
  for (uint64_t at = 0; at < size; at += depth) {
    uint8_t* p = picture->data + at;
    bool allKey = true;
    double sum = 0.0;
    for (int ch = 0; ch < channels; ++ch) {
      if (!(weights[ch] >= 0.0f)) continue;
      if (p[ch] != key) allKey = false;
      sum += p[ch] * static_cast<double>(weights[ch]);
    }
    if (allKey) continue;
    // The sum is divided by the number of weighted channels, not by the total of the weights.
    // Bytes 30, 60 and 90 with weights of 1 give 180 / 3 = 60; adding 0.5 first rounds to the
    // nearest whole number.
    const double mean = std::trunc(sum / weighted + 0.5);
    // The low byte of the mean; an infinite weight has none, so it gives 255.
    uint8_t g = std::isfinite(mean) ? static_cast<uint8_t>(static_cast<uint64_t>(std::fmod(mean, 256.0))) : 255;
    // A grey equal to the key would make the pixel pass for a key pixel, so it moves up by one;
    // 255 wraps to 0.
    if (g == key) g = static_cast<uint8_t>(g + 1);
    for (int ch = 0; ch < channels; ++ch)
      if (weights[ch] >= 0.0f) p[ch] = g;
  }
  return 1;
}
