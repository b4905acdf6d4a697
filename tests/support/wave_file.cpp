// The bytes of a small canonical PCM wave file.
#include "support/wave_file.h"

namespace testsupport {

std::string Wav(uint32_t ms) {
  const uint32_t bytes = ms * 8;
  std::string w = "RIFF";
  auto u32 = [&w](uint32_t v) {
    for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  u32(36 + bytes);
  w += "WAVEfmt ";
  u32(16);
  w += std::string("\x01\x00\x01\x00", 4);
  u32(8000);
  u32(8000);
  w += std::string("\x01\x00\x08\x00", 4);
  w += "data";
  u32(bytes);
  w.append(bytes, '\x80');
  return w;
}

}  // namespace testsupport
