// What every wave device holds, whichever back end plays it, and the steps of
// a device's queue both back ends share.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win_sound.h"

namespace win {

struct BackendOps;

// The part of a device the common code fills in; each back end's device
// extends it with its own queue.
struct WaveOut {
  const BackendOps* backend = nullptr;  // whose device it is
  WaveFormat format;
  WaveCallback callback = nullptr;
  void* user = nullptr;
  std::string name;
};

// Only whole sample frames are played, so that a looping buffer of an odd
// length never shifts the channels of the next pass.
inline uint32_t PlayableLength(const WaveOut* d, const WaveHeader* h) {
  return h->length - h->length % d->format.blockAlign;
}

inline void MarkReturned(WaveHeader* h) {
  h->flags.fetch_and(~static_cast<uint32_t>(WaveHeader::kInQueue));
  h->flags.fetch_or(WaveHeader::kDone);
}

}  // namespace win
