// CWavePlayer: loading a WAV file, and playing it synchronously, in the background, kept or looping.
#include "framework/media/wave_player.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "framework/files/file_utils.h"
#include "framework/media/os_window.h"

namespace {

// Set by the completion of a fire-and-forget buffer: nothing plays it any more.
constexpr uint32_t kReleased = 8;
constexpr uint32_t kHeaderBytes = 44;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

CWavePlayer::~CWavePlayer() {
  // Every buffer reads `data`: the device gives them all back before it goes.
  Close();
  delete[] data;
}

int CWavePlayer::Load(const char* path) {
  FILE* file = CheckedFOpen(path, "rb");
  if (!file) return 0;
  long length = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
  if (length < static_cast<long>(kHeaderBytes) || length > INT32_MAX || std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    return 0;
  }
  uint8_t* bytes = new (std::nothrow) uint8_t[length];
  if (!bytes) {
    std::fclose(file);
    return 0;
  }
  const size_t got = std::fread(bytes, 1, static_cast<size_t>(length), file);
  std::fclose(file);
  if (got != static_cast<size_t>(length)) {
    delete[] bytes;
    return 0;
  }
  // A second load replaces the sound: nothing may still play the old samples,
  // and the device was opened for the old format.
  Close();
  delete[] data;
  data = bytes;
  size = static_cast<uint32_t>(length);
  const uint8_t* f = data + 20;
  format.formatTag = U16(f);
  format.channels = U16(f + 2);
  format.samplesPerSec = U32(f + 4);
  format.avgBytesPerSec = U32(f + 8);
  format.blockAlign = U16(f + 12);
  format.bitsPerSample = U16(f + 14);
  name_ = path;
  return 1;
}

int CWavePlayer::Open() {
  if (deviceOpen) return 1;
  const uint32_t devices = win::WaveOutGetNumDevs();
  if (devices == 0) return 0;
  for (uint32_t attempt = 0; attempt < devices && !device; ++attempt)
    device = win::WaveOutOpen(format, Completion, this, name_.c_str());
  if (!device) return 0;
  deviceOpen = 1;
  return 1;
}

int CWavePlayer::Close() {
  if (!deviceOpen) return 1;
  if (buffer) buffer->user.store(kDone);
  // Closing resets the device first; once it is gone nothing reads the
  // buffers any more, whatever state they were left in.
  win::WaveOutClose(device);
  device = nullptr;
  deviceOpen = 0;
  delete buffer;
  buffer = nullptr;
  for (win::WaveHeader* h : released_) delete h;
  released_.clear();
  return 1;
}

// Audio thread (SDL) or engine thread (headless, and from a reset). Only the
// header's own words are touched.
void CWavePlayer::Completion(win::HWAVEOUT device, win::WaveHeader* header, void* /*user*/) {
  const uint32_t word = header->user.load();
  if (word & kLoop) {
    // Played to its end: round again. When that fails the buffer counts as
    // finished, so that the player can take it back.
    if (!win::WaveOutWrite(device, header)) header->user.fetch_or(kDone);
  } else if (word & kKeep) {
    header->user.fetch_or(kDone);
  } else if (!(word & kDone)) {
    header->user.fetch_or(kReleased);
  }
}

int CWavePlayer::FreeHeader(win::WaveHeader* header) {
  if (!win::WaveOutUnprepareHeader(device, header)) return 0;
  delete header;
  return 1;
}

int CWavePlayer::FreeCurrent() {
  if (!FreeHeader(buffer)) return 0;
  buffer = nullptr;
  return 1;
}

void CWavePlayer::ReclaimReleased() {
  size_t kept = 0;
  for (win::WaveHeader* h : released_) {
    // Fire-and-forget buffers are released by their completion; a replaced
    // kept buffer is done when it has played to its end.
    if ((h->user.load() & (kReleased | kDone)) && FreeHeader(h)) continue;
    released_[kept++] = h;
  }
  released_.resize(kept);
}

int CWavePlayer::Play(int keep, int loop) {
  if (!data || size < kHeaderBytes) return 0;
  if (!deviceOpen && !Open()) return 0;
  ReclaimReleased();
  const bool mine = keep || loop;
  // A kept or looping play replaces the current buffer. A finished one is
  // freed; a looping one is stopped, since once replaced it could never be
  // stopped again; a kept one still playing goes on to its end and is freed
  // after it, like a fire-and-forget buffer.
  if (mine && buffer) {
    const uint32_t word = buffer->user.load();
    if (word & kDone) {
      if (!FreeCurrent()) return 0;
    } else if (word & kLoop) {
      if (!Stop()) return 0;
    } else {
      released_.push_back(buffer);
      buffer = nullptr;
    }
  }
  win::WaveHeader* header = new (std::nothrow) win::WaveHeader;
  if (!header) return 0;
  header->data = data + kHeaderBytes;
  header->length = size - kHeaderBytes;
  header->user.store((loop ? kLoop : 0u) | (keep ? kKeep : 0u));
  if (!win::WaveOutPrepareHeader(device, header)) {
    delete header;
    return 0;
  }
  // Listed before it is queued: a fire-and-forget buffer may finish at once.
  if (!mine) released_.push_back(header);
  if (!win::WaveOutWrite(device, header)) {
    if (!mine) released_.pop_back();
    FreeHeader(header);
    return 0;
  }
  if (mine) buffer = header;
  return 1;
}

int CWavePlayer::Wait(uint32_t timeout, uint32_t poll) {
  if (!buffer) return 1;
  if (timeout == 0) return 0;
  if (poll == 0) poll = 1;  // a zero step would never reach the timeout
  uint32_t slept = 0;
  while (!(buffer->user.load() & kDone)) {
    if (slept >= timeout) return 0;
    ASleepNoPump(poll);
    slept += poll;
  }
  FreeCurrent();
  return 1;
}

int CWavePlayer::PollDone() {
  if (!buffer || !(buffer->user.load() & kDone)) return 0;
  return FreeCurrent();
}

int CWavePlayer::Stop() {
  if (!buffer) return 1;
  // Written before the reset, so that the completion the reset causes
  // neither plays the buffer again nor releases it.
  buffer->user.store(kDone);
  if (!win::WaveOutReset(device)) return 0;
  FreeCurrent();
  ReclaimReleased();
  return 1;
}
