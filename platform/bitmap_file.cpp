// Bitmap files decoded by SDL, handed out as bottom-up 32-bit pixels.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/win_bitmap.h"
#include "platform/win_files.h"

namespace win {

namespace {

constexpr uint64_t kMaxPictureBytes = 1ull << 31;

struct FileBytes {
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
};

bool ReadWhole(const char* enginePath, FileBytes* bytes) {
  FILE* file = OpenFile(enginePath, "rb");
  if (!file) return false;
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  long size = ok ? std::ftell(file) : -1;
  // SDL reads from memory through an int-sized view.
  ok = size >= 0 && size <= INT32_MAX && std::fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    bytes->size = static_cast<size_t>(size);
    bytes->data.reset(new uint8_t[bytes->size + 1]);
    ok = std::fread(bytes->data.get(), 1, bytes->size, file) == bytes->size;
  }
  std::fclose(file);
  return ok;
}

int32_t ReadS32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

// The size the header claims, checked before the decoder allocates for it.
bool SizeAllowed(const FileBytes& file) {
  const uint8_t* bytes = file.data.get();
  if (file.size < 26 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  int64_t width = ReadS32(&bytes[18]), height = ReadS32(&bytes[22]);
  if (ReadS32(&bytes[14]) == 12) {  // the old core header: 16-bit sizes
    width = bytes[18] | (bytes[19] << 8);
    height = static_cast<int16_t>(bytes[20] | (bytes[21] << 8));
  }
  width = std::llabs(width), height = std::llabs(height);
  return width > 0 && height > 0 && static_cast<uint64_t>(width * height) * 4 <= kMaxPictureBytes;
}

// The converter leaves the unused fourth byte of a pixel at 0xFF; the
// engine's images keep it 0.
void ClearFourthBytes(uint8_t* row, int width) {
  auto* pixel = reinterpret_cast<uint32_t*>(row);
  for (int x = 0; x < width; ++x) pixel[x] &= 0x00FFFFFFu;
}

}  // namespace

bool LoadBitmapFile(const char* enginePath, Bitmap* out) {
  FileBytes bytes;
  if (!enginePath || !out || !ReadWhole(enginePath, &bytes) || !SizeAllowed(bytes)) return false;
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data.get(), static_cast<int>(bytes.size));
  if (!stream) return false;
  SDL_Surface* decoded = SDL_LoadBMP_RW(stream, 1);
  if (!decoded) return false;
  const int bitsPerPixel = decoded->format->BitsPerPixel;
  // Pictures with a palette go through a converted surface; the others are
  // converted a row at a time straight into place.
  SDL_Surface* source = decoded;
  if (decoded->format->palette) {
    source = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(decoded);
    if (!source) return false;
  }
  const int width = source->w, height = source->h;
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  std::unique_ptr<uint8_t[]> pixels(new uint8_t[rowBytes * static_cast<size_t>(height)]);
  if (SDL_MUSTLOCK(source)) SDL_LockSurface(source);
  const auto* base = static_cast<const uint8_t*>(source->pixels);
  bool ok = true;
  for (int row = 0; row < height && ok; ++row) {
    const uint8_t* from = base + static_cast<size_t>(row) * static_cast<size_t>(source->pitch);
    uint8_t* to = pixels.get() + static_cast<size_t>(height - 1 - row) * rowBytes;
    if (source->format->format == SDL_PIXELFORMAT_RGB888)
      std::memcpy(to, from, rowBytes);
    else
      ok = SDL_ConvertPixels(width, 1, source->format->format, from, source->pitch, SDL_PIXELFORMAT_RGB888, to,
                             static_cast<int>(rowBytes)) == 0;
    ClearFourthBytes(to, width);
  }
  if (SDL_MUSTLOCK(source)) SDL_UnlockSurface(source);
  SDL_FreeSurface(source);
  if (!ok) return false;
  out->width = width;
  out->height = height;
  out->bitsPerPixel = bitsPerPixel;
  out->pixels = std::move(pixels);
  return true;
}

}  // namespace win
