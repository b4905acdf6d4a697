// The bytes of a small canonical PCM wave file, for tests that give the
// engine sounds to play.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// 8-bit mono PCM at 8000 samples a second, `ms` milliseconds of silence.
std::string Wav(uint32_t ms);

}  // namespace testsupport
