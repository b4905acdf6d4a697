// Writes the demo scenario's sounds ("%d.wav": 2 a step, 3 a blocked step, 9
// the bad-input beep) as 8-bit mono wave files at 8000 samples a second.
//
// Build and run from the repository root:
//   g++ -std=c++20 -O2 -o /tmp/make_demo_sounds tools/make_demo_sounds.cpp && /tmp/make_demo_sounds demo/DATA1
// The output is kept in the repository; SSET.dat beside it names the sounds.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 8000;

void U32(std::string* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) *out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// ms milliseconds of the wave shape(t) (t in seconds, -1 .. 1), faded out.
bool WriteWave(const std::string& path, int ms, const std::function<double(double)>& shape) {
  const uint32_t samples = static_cast<uint32_t>(kRate * ms / 1000);
  std::string w = "RIFF";
  U32(&w, 36 + samples);
  w += "WAVEfmt ";
  U32(&w, 16);
  w += std::string("\x01\x00\x01\x00", 4);
  U32(&w, kRate);
  U32(&w, kRate);
  w += std::string("\x01\x00\x08\x00", 4);
  w += "data";
  U32(&w, samples);
  for (uint32_t i = 0; i < samples; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double fade = 1.0 - static_cast<double>(i) / samples;
    const double v = shape(t) * fade * 0.6;
    w += static_cast<char>(static_cast<uint8_t>(std::lround(128 + 127 * v)));
  }
  FILE* out = fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool ok = fwrite(w.data(), 1, w.size(), out) == w.size();
  return fclose(out) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "demo/DATA1";
  const double kPi = 3.14159265358979;
  const bool ok =
      WriteWave(dir + "/2.wav", 60, [&](double t) { return std::sin(2 * kPi * 180 * t) * std::exp(-t * 40); }) &&
      WriteWave(dir + "/3.wav", 150, [&](double t) { return std::sin(2 * kPi * 90 * t) > 0 ? 1.0 : -1.0; }) &&
      WriteWave(dir + "/9.wav", 120, [&](double t) { return std::sin(2 * kPi * 880 * t); });
  if (!ok) {
    fprintf(stderr, "could not write the sounds into %s\n", dir.c_str());
    return 1;
  }
  printf("wrote 3 sounds into %s\n", dir.c_str());
  return 0;
}
