// Wave output: SDL audio devices fed by a mixing callback, or virtual devices
// whose buffers end on the headless clock.
#include <SDL.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <deque>
#include <new>

#include "platform/backend_internal.h"
#include "platform/win.h"

namespace win {

namespace {

// A buffer of a virtual device: when it starts and ends on the virtual clock.
// `repeat` marks a buffer written again by its own completion (a looping
// sound), which must not keep a wait with nothing else to do running forever.
struct Pending {
  WaveHeader* header;
  uint64_t start;
  uint64_t end;
  bool repeat;
};

}  // namespace

struct WaveOut {
  bool sdl = false;
  WaveFormat format;
  WaveCallback callback = nullptr;
  void* user = nullptr;
  std::string name;
  // Headless.
  std::deque<Pending> pending;
  // SDL: the queue is touched under the device's audio lock (the mixing
  // callback runs with it held).
  SDL_AudioDeviceID sdlDevice = 0;
  uint8_t silence = 0;
  std::deque<WaveHeader*> queue;
  uint32_t position = 0;  // bytes of the head buffer already mixed
};

namespace {

struct HeadlessWaves {
  std::vector<WaveOut*> devices;
  std::vector<std::string> log;
  uint32_t deviceCount = 1;
  uint64_t lastNow = 0;
  bool hooked = false;
  // The completion being delivered: a write from its callback continues the
  // device's time line where that buffer ended, not at the clock's time.
  WaveOut* completing = nullptr;
  WaveHeader* completingHeader = nullptr;
  uint64_t completionEnd = 0;
};

HeadlessWaves& HW() {
  static HeadlessWaves w;
  return w;
}

bool gForceSdl = false;
bool gSdlAudioTried = false;
bool gSdlAudioReady = false;
// The device whose mixing callback runs on this thread: writes from inside it
// already hold the audio lock.
thread_local WaveOut* tMixing = nullptr;

bool UseSdl() { return gForceSdl || !internal::IsHeadless(); }

bool FormatPlayable(const WaveFormat& f) {
  if (f.formatTag != 1 || f.channels < 1 || f.channels > 8) return false;
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
  if (f.samplesPerSec < 1 || f.samplesPerSec > 384000) return false;
  return f.blockAlign == f.channels * f.bitsPerSample / 8;
}

// Only whole sample frames are played, so that a looping buffer of an odd
// length never shifts the channels of the next pass.
uint32_t PlayableLength(const WaveOut* d, const WaveHeader* h) {
  return h->length - h->length % d->format.blockAlign;
}

void MarkReturned(WaveHeader* h) {
  h->flags.fetch_and(~static_cast<uint32_t>(WaveHeader::kInQueue));
  h->flags.fetch_or(WaveHeader::kDone);
}

bool Registered(WaveOut* d) {
  const auto& v = HW().devices;
  return std::find(v.begin(), v.end(), d) != v.end();
}

// ---- headless devices ---------------------------------------------------------

uint64_t DurationMs(const WaveOut* d, const WaveHeader* h) {
  const uint64_t bytesPerSec = static_cast<uint64_t>(d->format.samplesPerSec) * d->format.blockAlign;
  const uint64_t ms = (static_cast<uint64_t>(PlayableLength(d, h)) * 1000 + bytesPerSec - 1) / bytesPerSec;
  // Every buffer takes at least a millisecond, so that an empty looping
  // buffer still lets the clock move on.
  return std::max<uint64_t>(ms, 1);
}

void Log(const WaveOut* d, const Pending& p, uint64_t until, bool stopped) {
  char line[600];
  std::snprintf(line, sizeof(line), "%s: %" PRIu32 " bytes, %" PRIu64 "-%" PRIu64 " ms%s", d->name.c_str(),
                p.header->length, p.start, std::max(until, p.start), stopped ? ", stopped" : "");
  HW().log.emplace_back(line);
}

// The virtual clock starts again at 0 when a test resets the back end; the
// buffers still queued keep their remaining time.
void FollowClock(uint64_t now) {
  HeadlessWaves& w = HW();
  if (now < w.lastNow) {
    const uint64_t back = w.lastNow - now;
    for (WaveOut* d : w.devices)
      for (Pending& p : d->pending) {
        p.start = p.start > back ? p.start - back : 0;
        p.end = p.end > back ? p.end - back : 0;
      }
  }
  w.lastNow = now;
}

void EndDueBuffers(uint32_t nowMs) {
  HeadlessWaves& w = HW();
  FollowClock(nowMs);
  const std::vector<WaveOut*> devices = w.devices;  // callbacks may open devices
  for (WaveOut* d : devices) {
    while (Registered(d) && !d->pending.empty() && d->pending.front().end <= nowMs) {
      const Pending p = d->pending.front();
      d->pending.pop_front();
      Log(d, p, p.end, false);
      MarkReturned(p.header);
      w.completing = d;
      w.completingHeader = p.header;
      w.completionEnd = p.end;
      d->callback(d, p.header, d->user);
      w.completing = nullptr;
      w.completingHeader = nullptr;
    }
  }
}

uint32_t NextBufferEnd() {
  uint64_t next = UINT32_MAX;
  for (const WaveOut* d : HW().devices)
    for (const Pending& p : d->pending)
      if (!p.repeat) next = std::min(next, p.end);
  return static_cast<uint32_t>(next);
}

void HeadlessWrite(WaveOut* d, WaveHeader* h) {
  HeadlessWaves& w = HW();
  const uint64_t now = internal::Now();
  FollowClock(now);
  const bool fromCompletion = w.completing == d;
  uint64_t start = now;
  if (!d->pending.empty())
    start = d->pending.back().end;
  else if (fromCompletion)
    start = w.completionEnd;
  d->pending.push_back({h, start, start + DurationMs(d, h), fromCompletion && w.completingHeader == h});
}

void HeadlessReset(WaveOut* d) {
  const uint64_t now = internal::Now();
  FollowClock(now);
  std::deque<Pending> taken;
  taken.swap(d->pending);
  for (const Pending& p : taken) {
    Log(d, p, std::min(now, p.end), true);
    MarkReturned(p.header);
  }
  for (const Pending& p : taken) d->callback(d, p.header, d->user);
}

// ---- SDL devices ----------------------------------------------------------------

bool EnsureSdlAudio() {
  if (!gSdlAudioTried) {
    gSdlAudioTried = true;
    gSdlAudioReady = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  return gSdlAudioReady;
}

// Runs on SDL's audio thread with the device's audio lock held: copies the
// queued buffers into the stream, and hands each finished one to the callback.
void SDLCALL Mix(void* userdata, Uint8* stream, int len) {
  WaveOut* d = static_cast<WaveOut*>(userdata);
  tMixing = d;
  int filled = 0;
  // A run of empty looping buffers would never fill the stream.
  int finished = 0;
  while (filled < len && !d->queue.empty() && finished < 64) {
    WaveHeader* h = d->queue.front();
    const uint32_t length = PlayableLength(d, h);
    const uint32_t left = length > d->position ? length - d->position : 0;
    const uint32_t n = std::min<uint32_t>(left, static_cast<uint32_t>(len - filled));
    if (n) std::memcpy(stream + filled, h->data + d->position, n);
    filled += static_cast<int>(n);
    d->position += n;
    if (d->position >= length) {
      d->queue.pop_front();
      d->position = 0;
      ++finished;
      MarkReturned(h);
      d->callback(d, h, d->user);
    }
  }
  if (filled < len) std::memset(stream + filled, d->silence, static_cast<size_t>(len - filled));
  tMixing = nullptr;
}

bool SdlOpen(WaveOut* d) {
  if (!EnsureSdlAudio()) return false;
  SDL_AudioSpec want{};
  SDL_AudioSpec have{};
  want.freq = static_cast<int>(d->format.samplesPerSec);
  want.format = d->format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
  want.channels = static_cast<Uint8>(d->format.channels);
  // About 20 ms a callback: short sounds start soon after they are queued.
  Uint16 frames = 64;
  while (frames < 4096 && frames < d->format.samplesPerSec / 50) frames = static_cast<Uint16>(frames * 2);
  want.samples = frames;
  want.callback = Mix;
  want.userdata = d;
  // No changes allowed: SDL converts to whatever the hardware wants.
  d->sdlDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (d->sdlDevice == 0) return false;
  d->silence = have.silence;
  SDL_PauseAudioDevice(d->sdlDevice, 0);
  return true;
}

class AudioLock {
 public:
  explicit AudioLock(WaveOut* d) : device_(tMixing == d ? 0 : d->sdlDevice) {
    if (device_) SDL_LockAudioDevice(device_);
  }
  ~AudioLock() {
    if (device_) SDL_UnlockAudioDevice(device_);
  }
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

}  // namespace

uint32_t WaveOutGetNumDevs() {
  if (!UseSdl()) return HW().deviceCount;
  if (!EnsureSdlAudio()) return 0;
  const int n = SDL_GetNumAudioDevices(0);
  // -1: the driver cannot list its devices, but its default one may open.
  return n < 0 ? 1 : static_cast<uint32_t>(n);
}

HWAVEOUT WaveOutOpen(const WaveFormat& format, WaveCallback callback, void* user, const char* name) {
  if (!callback || !FormatPlayable(format)) return nullptr;
  const bool sdl = UseSdl();
  if (!sdl && HW().deviceCount == 0) return nullptr;
  WaveOut* d = new (std::nothrow) WaveOut;
  if (!d) return nullptr;
  d->sdl = sdl;
  d->format = format;
  d->callback = callback;
  d->user = user;
  d->name = name && *name ? name : "wave";
  if (sdl) {
    if (!SdlOpen(d)) {
      delete d;
      return nullptr;
    }
    return d;
  }
  HeadlessWaves& w = HW();
  if (!w.hooked) {
    w.hooked = true;
    internal::AddClockListener(EndDueBuffers);
    internal::AddDeadlineSource(NextBufferEnd);
  }
  if (w.devices.empty()) w.lastNow = internal::Now();
  w.devices.push_back(d);
  return d;
}

bool WaveOutPrepareHeader(HWAVEOUT device, WaveHeader* header) {
  if (!device || !header || (!header->data && header->length)) return false;
  header->flags.fetch_or(WaveHeader::kPrepared);
  return true;
}

bool WaveOutUnprepareHeader(HWAVEOUT device, WaveHeader* header) {
  if (!device || !header) return false;
  if (header->flags.load() & WaveHeader::kInQueue) return false;
  header->flags.fetch_and(~static_cast<uint32_t>(WaveHeader::kPrepared));
  return true;
}

bool WaveOutWrite(HWAVEOUT device, WaveHeader* header) {
  if (!device || !header) return false;
  const uint32_t flags = header->flags.load();
  if (!(flags & WaveHeader::kPrepared) || (flags & WaveHeader::kInQueue)) return false;
  header->flags.store((flags | WaveHeader::kInQueue) & ~static_cast<uint32_t>(WaveHeader::kDone));
  if (!device->sdl) {
    HeadlessWrite(device, header);
    return true;
  }
  AudioLock lock(device);
  device->queue.push_back(header);
  return true;
}

bool WaveOutReset(HWAVEOUT device) {
  if (!device) return false;
  if (!device->sdl) {
    HeadlessReset(device);
    return true;
  }
  std::deque<WaveHeader*> taken;
  {
    // Taking the lock waits for a mixing callback in progress to end.
    AudioLock lock(device);
    taken.swap(device->queue);
    device->position = 0;
  }
  for (WaveHeader* h : taken) MarkReturned(h);
  for (WaveHeader* h : taken) device->callback(device, h, device->user);
  return true;
}

bool WaveOutClose(HWAVEOUT device) {
  if (!device || tMixing == device) return false;
  WaveOutReset(device);
  if (device->sdl) {
    SDL_CloseAudioDevice(device->sdlDevice);
  } else {
    auto& v = HW().devices;
    v.erase(std::remove(v.begin(), v.end(), device), v.end());
  }
  delete device;
  return true;
}

std::vector<std::string> WaveOutLog() { return HW().log; }

void WaveOutClearLog() { HW().log.clear(); }

void WaveOutSetHeadlessDevices(uint32_t count) { HW().deviceCount = count; }

void WaveOutForceSdl(bool force) { gForceSdl = force; }

}  // namespace win
