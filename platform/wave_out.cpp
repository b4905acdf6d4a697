// Wave output: the checks and header flags every device shares, with the
// device itself played by the back end's table (SDL audio devices fed by a
// mixing callback, or virtual devices whose buffers end on the headless clock).
#include "platform/backend.h"
#include "platform/wave_device.h"

namespace win {

namespace {

bool gForceSdl = false;

// The back end that plays the devices opened now.
const BackendOps& WaveBackend() { return gForceSdl ? backend::Sdl() : ActiveBackend(); }

bool FormatPlayable(const WaveFormat& f) {
  if (f.formatTag != 1 || f.channels < 1 || f.channels > 8) return false;
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
  if (f.samplesPerSec < 1 || f.samplesPerSec > 384000) return false;
  return f.blockAlign == f.channels * f.bitsPerSample / 8;
}

}  // namespace

uint32_t WaveOutGetNumDevs() { return WaveBackend().waveDeviceCount(); }

HWAVEOUT WaveOutOpen(const WaveFormat& format, WaveCallback callback, void* user, const char* name) {
  if (!callback || !FormatPlayable(format)) return nullptr;
  const BackendOps& ops = WaveBackend();
  WaveOut settings;
  settings.backend = &ops;
  settings.format = format;
  settings.callback = callback;
  settings.user = user;
  settings.name = name && *name ? name : "wave";
  return ops.waveOpen(settings);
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
  device->backend->waveWrite(device, header);
  return true;
}

bool WaveOutReset(HWAVEOUT device) {
  if (!device) return false;
  device->backend->waveReset(device);
  return true;
}

bool WaveOutClose(HWAVEOUT device) {
  if (!device) return false;
  return device->backend->waveClose(device);
}

void WaveOutForceSdl(bool force) { gForceSdl = force; }

}  // namespace win
