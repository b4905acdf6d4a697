// A small PNG writer for snapshots of the client frame (8-bit RGB, zlib).
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/win_draw.h"

namespace win {

namespace {

// Most significant byte first, the order PNG uses for its numbers: 640 (0x280) goes out as 00 00
// 02 80.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  // Taken after the length is written, because the CRC covers the four type letters and the data
  // but not the length. An empty chunk such as IEND still gets a CRC over its type.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  PutU32(out, static_cast<uint32_t>(crc));
}

}  // namespace

bool WritePng(const char* hostPath, const Frame& frame) {
  if (!hostPath || frame.width <= 0 || frame.height <= 0) return false;
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(frame.height) * (frame.width * 3 + 1));
  for (int y = 0; y < frame.height; ++y) {
    raw.push_back(0);  // no filter
    const uint32_t* row = &frame.pixels[static_cast<size_t>(y) * frame.width];
    for (int x = 0; x < frame.width; ++x) {
      // A pixel is 0x00RRGGBB, so the shifts give red, green, blue and the top byte is dropped. A
      // 2 x 2 frame makes 2 x (1 + 6) = 14 raw bytes.
      raw.push_back(static_cast<uint8_t>(row[x] >> 16));
      raw.push_back(static_cast<uint8_t>(row[x] >> 8));
      raw.push_back(static_cast<uint8_t>(row[x]));
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  // packedSize goes in as the buffer's capacity and comes back as the bytes used, hence the resize
  // below.
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return false;
  packed.resize(packedSize);

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutU32(header, static_cast<uint32_t>(frame.width));
  PutU32(header, static_cast<uint32_t>(frame.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", {});
  // Opened only once the image is complete, so a failed compression leaves an existing file
  // untouched.
  FILE* f = fopen(hostPath, "wb");
  if (!f) return false;
  bool ok = fwrite(png.data(), 1, png.size(), f) == png.size();
  // fclose stands first so that it runs even after a short write; buffered bytes may fail only
  // here.
  ok = fclose(f) == 0 && ok;
  return ok;
}

}  // namespace win
