// Wave output: devices that play queued PCM buffers and hand each back when
// it has played.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace win {

// ---- wave output -----------------------------------------------------------
// A device plays the buffers written to it one after another and hands each
// finished buffer back through its callback. In the SDL back end every device
// is an SDL audio device with its own mixing callback; headless, a device is
// virtual: its buffers end on the virtual clock and what they played is logged.
struct WaveFormat {
  uint16_t formatTag = 1;  // PCM
  uint16_t channels = 1;
  uint32_t samplesPerSec = 22050;
  uint32_t avgBytesPerSec = 22050;
  uint16_t blockAlign = 1;
  uint16_t bitsPerSample = 8;
};
struct WaveHeader {
  enum : uint32_t { kDone = 1, kPrepared = 2, kBeginLoop = 4, kEndLoop = 8, kInQueue = 16 };
  const uint8_t* data = nullptr;
  uint32_t length = 0;
  uint32_t bytesRecorded = 0;
  // The owner's word and the device's flags are shared with the audio thread;
  // each is one 32-bit value read and written whole.
  std::atomic<uint32_t> user{0};
  std::atomic<uint32_t> flags{0};
  uint32_t loops = 0;
  WaveHeader* next = nullptr;
  uintptr_t reserved = 0;
};
struct WaveOut;
using HWAVEOUT = WaveOut*;
// Called for every buffer that has played, or that WaveOutReset took back:
// on the audio thread in the SDL back end, on the engine thread when headless
// and from WaveOutReset. kDone is set and kInQueue cleared before the call,
// and the device never touches the header after it. The callback may write
// the same buffer again (WaveOutWrite) but must not reset or close the device.
using WaveCallback = void (*)(HWAVEOUT, WaveHeader* header, void* user);
// 0 when there is no output device at all.
uint32_t WaveOutGetNumDevs();
// A device for a PCM format (8 or 16 bits, 1 to 8 channels); `name` labels
// what it plays in the log. Null when no device takes the format.
HWAVEOUT WaveOutOpen(const WaveFormat& format, WaveCallback callback, void* user, const char* name = nullptr);
bool WaveOutPrepareHeader(HWAVEOUT device, WaveHeader* header);
// Fails while the buffer is queued: the device may still read it.
bool WaveOutUnprepareHeader(HWAVEOUT device, WaveHeader* header);
// Queues a prepared buffer that is not already queued.
bool WaveOutWrite(HWAVEOUT device, WaveHeader* header);
// Takes back every queued buffer through the callback. When it returns, no
// callback of the device is running and none of its buffers is queued.
bool WaveOutReset(HWAVEOUT device);
// Resets the device, then closes it; the handle is gone.
bool WaveOutClose(HWAVEOUT device);
// Headless: one line for every buffer that ended, in the order they ended:
// "NAME: BYTES bytes, START-END ms" (virtual times), with ", stopped" added
// for a buffer cut short by WaveOutReset.
std::vector<std::string> WaveOutLog();
void WaveOutClearLog();
// Test hooks: the number of devices the headless back end reports (1 at
// start), and a switch that opens SDL devices even on the headless back end.
void WaveOutSetHeadlessDevices(uint32_t count);
void WaveOutForceSdl(bool force);

}  // namespace win
